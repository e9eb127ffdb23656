// The update check as the window shows it: the silent check without an address, a check on
// request, the panel's texts, the installer's hand-over to the desktop, the modeless About box
// and the advert picture's loading, decoding limit and hand-over to the preview.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <fstream>

#include "app/advert_picture.h"
#include "app/artwork_update.h"
#include "app/control_ids.h"
#include "app/installer_panel.h"
#include "app/notice_dialogs.h"
#include "app/pdf_preview.h"
#include "app/preview_pane.h"
#include "app/string_table.h"
#include "app/update_controls.h"
#include "app/update_dialog.h"
#include "app_test_support.h"
#include "controls/bitmap_progress_bar.h"
#include "controls/hover_button.h"
#include "foundation/settings.h"

namespace {

// Drives the update dialog, its installer panel, the About box and the advert through the main
// window, and calls the text, link and drawing helpers directly. A request enters at
// OnCheckForUpdate, shows the dialog and, with no usable address, ends at once in a message line
// there. Message boxes and opened addresses end up in ui_, so the tests read them from its lists
// instead of the screen. The update address is stored before the window is created, so that the
// silent check meets it too.
QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

class UpdateWindowTest : public AppTest {
 protected:
  MainWindow& WindowKeepingSetup() {
    MainWindowOptions options;
    options.ui = &ui_;
    // Copies the installer hooks out as the dialog is set up, so that a test can call them without
    // a download.
    options.adjustUpdate = [this](UpdateDialogSetup& setup) { installer_ = setup.installer; };
    window_ = std::make_unique<MainWindow>(options);
    return *window_;
  }
  // Finds a text line by control id. findChild gives null for an unknown id and callers use the
  // result at once, so the window and the id must exist.
  QLabel* Line(int id) { return window_->UpdateWindow()->findChild<QLabel*>(IdName(id)); }

  InstallerSetup installer_;
};

TEST_F(UpdateWindowTest, SilentCheckWithoutAnAddressDoesNothing) {
  MainWindow& window = Window();
  ASSERT_NE(window.UpdateWindow(), nullptr);
  EXPECT_FALSE(window.UpdateWindow()->isVisible());
  EXPECT_FALSE(window.UpdateWindow()->IsChecking());
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(UpdateWindowTest, CheckOnRequestShowsTheDialogAndRefusesPlainHttp) {
  {
    WriteSettingString(false, u"Update Description URL", u"http://127.0.0.1:1/desc.xml");
    MainWindow& window = Window();
    // A plain-http address set for the silent check is refused without showing anything.
    EXPECT_FALSE(window.UpdateWindow()->isVisible());
    window.OnCheckForUpdate();
    UpdateDialog* dialog = window.UpdateWindow();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    // Already false when OnCheckForUpdate returns, so the http address was turned down on the spot
    // and no check is left running.
    EXPECT_FALSE(dialog->IsChecking());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Online Update"));
    EXPECT_TRUE(Line(1080)->isVisible());
    EXPECT_EQ(Line(1080)->text(), Tr(495));
    EXPECT_EQ(Line(1081)->text(), Tr(496));
    EXPECT_FALSE(dialog->findChild<QAbstractButton*>(IdName(1084))->isVisible());
  }
}

TEST_F(UpdateWindowTest, CheckWithoutAnAddressSaysSoAndCloses) {
  MainWindow& window = Window();
  window.show();
  window.OnCheckForUpdate();
  UpdateDialog* dialog = window.UpdateWindow();
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->IsChecking());
  // A missing address has its own line, 1087, while a refused one uses 1080 and 1081.
  EXPECT_EQ(Line(1087)->text(), Tr("update.noAddress"));
  EXPECT_TRUE(Line(1087)->isVisible());
  EXPECT_FALSE(Line(1080)->isVisible());  // not the unreachable-Internet lines
  auto* close = dialog->findChild<QAbstractButton*>(IdName(2));
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->isVisible());
  close->click();
  EXPECT_FALSE(dialog->isVisible());
  // Esc closes it as well.
  window.OnCheckForUpdate();
  ASSERT_TRUE(dialog->isVisible());
  // Sent straight to the dialog, so the test does not depend on which window has the keyboard
  // focus; sendEvent returns after the event is handled.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(dialog, &escape);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(UpdateWindowTest, UpdateWithoutAnOfferedInstallerSaysUrlError) {
  MainWindow& window = Window();
  window.OnCheckForUpdate();
  window.UpdateWindow()->OnUpdate();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].caption, QStringLiteral("Error"));
  EXPECT_EQ(ui_.messages[0].text, QStringLiteral("URL error"));
  EXPECT_FALSE(window.UpdateWindow()->Panel()->isVisible());
}

TEST_F(UpdateWindowTest, VerifiedInstallerIsOpenedByTheDesktop) {
  WindowKeepingSetup();
  // launch is called below and must be set; quit is checked for being set but is not called.
  ASSERT_TRUE(installer_.launch);
  ASSERT_TRUE(installer_.quit);
  EXPECT_TRUE(installer_.launch("/tmp/updates/brevik-installer.deb"));
  ASSERT_EQ(ui_.urls.size(), 1);
  EXPECT_EQ(ui_.urls[0], QUrl::fromLocalFile(QStringLiteral("/tmp/updates/brevik-installer.deb")));
}

TEST_F(UpdateWindowTest, AnInstallerTheDesktopCannotOpenShowsTheDownloadStatus) {
  MainWindow& window = Window();
  InstallerPanel* panel = window.UpdateWindow()->Panel();
  // The panel is opened first, so the last check shows that the failure closed it.
  panel->show();
  static_cast<InstallerView&>(*panel).ShowFailure(InstallerFailure::kNotStarted,
                                                  "/tmp/updates/brevik-installer.deb");
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].caption, QStringLiteral("Download Status"));
  EXPECT_TRUE(ui_.messages[0].text.contains(QStringLiteral("/tmp/updates/brevik-installer.deb")))
      << ui_.messages[0].text.toStdString();
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(UpdateWindowTest, DialogAndPanelUseTheDrawnControls) {
  MainWindow& window = Window();
  window.OnCheckForUpdate();
  UpdateDialog* dialog = window.UpdateWindow();
  for (int id : {1084, 1004, 1170, 1095}) {
    auto* button = dialog->findChild<HoverButton*>(IdName(id));
    ASSERT_NE(button, nullptr) << id;
    // Each button is one cell of its own strip, as wide as its caption needs.
    EXPECT_EQ(button->size(), button->CellSize()) << id;
    EXPECT_EQ(button->width(), UpdateButtonWidth(button)) << id;
  }
  auto* bar = dialog->findChild<BitmapProgressBar*>(IdName(1091));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->size(), QSize(227, 10));
  EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(244, 244, 244));
  // Half the track filled: the fill's blue on the left half only.
  bar->setValue(50);
  // With half of the 227 pixels filled, the fill ends near x = 113. The samples at 56 and 170 sit
  // in the middle of each half, well away from that edge, and y = 5 is halfway down.
  const QImage half = bar->grab().toImage();
  EXPECT_GT(half.pixelColor(56, 5).blue(), 150);
  EXPECT_LT(half.pixelColor(56, 5).red(), 120);
  EXPECT_GT(half.pixelColor(170, 5).red(), 180);
  if (const QString shot = qEnvironmentVariable("BREVIK_UPDATE_SHOT"); !shot.isEmpty()) {
    dialog->Panel()->show();
    dialog->grab().save(shot);
  }
}

TEST_F(UpdateWindowTest, PanelTexts) {
  EXPECT_EQ(ProgressText(0), QStringLiteral("Total Progress: 0%"));
  EXPECT_EQ(ProgressText(50), QStringLiteral("Total Progress: 50%"));
  // 2048 bytes a second divided by 1024 gives the 2.
  EXPECT_EQ(SpeedText(ComputeProgressFigures(500, 1000, 2048)), QStringLiteral("2 Kb / S"));
  // 1000000 bytes left at 10000 a second take 100 seconds, which is 1 minute and 40 seconds.
  EXPECT_EQ(RemainingText(ComputeProgressFigures(0, 1000000, 10000)),
            QStringLiteral("1 minutes 40 seconds"));
  // With a speed of 0 there is no time to work out, so the amounts appear instead: 1000000 / 1024
  // is 976.6, shown as 977.
  EXPECT_EQ(RemainingText(ComputeProgressFigures(0, 1000000, 0)),
            QStringLiteral("Unknown, (0 Kb / 977 Kb)"));
  // Without a Content-Length the remaining time takes the "Unknown" form.
  EXPECT_EQ(RemainingText(ComputeProgressFigures(3000, -1, 5000)),
            QStringLiteral("Unknown, (3 Kb / 3 Kb)"));
}

TEST_F(UpdateWindowTest, AboutIsModeless) {
  MainWindow& window = Window();
  window.OnAbout();
  ASSERT_NE(window.AboutWindow(), nullptr);
  EXPECT_TRUE(window.AboutWindow()->isVisible());
  EXPECT_FALSE(window.AboutWindow()->isModal());
  // The About box is not run through ui_, so nothing is recorded there.
  EXPECT_TRUE(ui_.dialogs.isEmpty());
}

TEST_F(UpdateWindowTest, AdvertPictureIsDecodedWithinLimitsAndHandedToThePreview) {
  MainWindow& window = Window();
  const CPDFPreview* preview = window.Preview()->Preview();
  QImage banner(400, 60, QImage::Format_RGB32);
  banner.fill(Qt::darkCyan);
  const auto good = files_ / "advert-picture";
  ASSERT_TRUE(banner.save(Q(good), "PNG"));
  window.ShowAdvertPicture(Q(good), QStringLiteral("https://example.org/offer"));
  EXPECT_EQ(preview->AdvertPicture().size(), QSize(400, 60));
  EXPECT_EQ(preview->AdvertTarget(), QUrl("https://example.org/offer"));

  // Pictures that cannot or may not be decoded leave the shown advert as it was.
  QImage huge(4000, 4000, QImage::Format_RGB32);
  // One flat colour makes a small PNG, but decoded at 4 bytes a pixel it needs 64,000,000 bytes,
  // so file size alone would not tell that it is too big.
  huge.fill(Qt::red);
  const auto tooBig = files_ / "too-big";
  ASSERT_TRUE(huge.save(Q(tooBig), "PNG"));
  // Just 10,000 pixels in all, so what refuses this one is its width and not its area.
  QImage wide(5000, 2, QImage::Format_RGB32);
  wide.fill(Qt::red);
  const auto tooWide = files_ / "too-wide";
  ASSERT_TRUE(wide.save(Q(tooWide), "PNG"));
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the file is loaded.
  std::ofstream(files_ / "garbage") << "not a picture";
  for (const auto& bad : {tooBig, tooWide, files_ / "garbage", files_ / "missing"}) {
    EXPECT_TRUE(LoadAdvertPicture(Q(bad)).isNull()) << bad;
    // A different target is passed here; if a bad picture were accepted, the check after the loop
    // would find it.
    window.ShowAdvertPicture(Q(bad), QStringLiteral("https://example.org/other"));
  }
  EXPECT_EQ(preview->AdvertTarget(), QUrl("https://example.org/offer"));
}

TEST_F(UpdateWindowTest, AdvertLinkOpensOnlyWebAddresses) {
  const struct {
    const char* link;
    bool opens;
  } cases[] = {
      {"https://example.org/offer", true}, {"http://example.org/", true},
      {"file:///etc/passwd", false},       {"javascript:alert(1)", false},
      {"https:///nohost", false},          {"", false},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the count below belongs to this link alone.
    ui_.urls.clear();
    EXPECT_EQ(OpenAdvertLink(ui_, QUrl(QString::fromUtf8(c.link))), c.opens) << c.link;
    EXPECT_EQ(ui_.urls.size(), c.opens ? 1 : 0) << c.link;
  }
}

TEST_F(UpdateWindowTest, UpdateArtwork) {
  EXPECT_EQ(DrawUpdateProgressTrack().size(), QSize(227, 10));
  EXPECT_EQ(DrawUpdateProgressFill().size(), QSize(227, 10));
  EXPECT_EQ(DrawUpdateProgressTrack(2).size(), QSize(454, 20));
  EXPECT_EQ(DrawUpdateProgressFill(2).size(), QSize(454, 20));
  EXPECT_EQ(DrawUpdateSidePicture(144, 273).size(), QSize(144, 273));
  const QImage close = DrawAdvertCloseButton(16).toImage();
  EXPECT_EQ(close.size(), QSize(16, 16));
  // White cross on a dark square.
  EXPECT_GT(qGray(close.pixel(8, 8)), 200);
  // (1, 8) lies by the left edge at mid-height, away from both diagonals of the cross.
  EXPECT_LT(qGray(close.pixel(1, 8)), 80);
}

}  // namespace

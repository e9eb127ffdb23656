// The advertising picture on the preview's welcome screen: drawn centred on the bottom edge with
// its close button, closed for good by that button (remembered in the settings), and opening
// its address on a click only when that address is a web address.
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include "app/pdf_preview.h"
#include "app/preview_pane.h"
#include "app_test_support.h"
#include "foundation/settings.h"

namespace {

constexpr QColor kBanner(0x20, 0x90, 0x60);

class AdvertPreviewTest : public AppTest {
 protected:
  // The window shown with the welcome screen and an advert linking to `link`.
  CPDFPreview& ShowAdvert(const QString& link) {
    MainWindow& window = Window();
    window.show();
    QImage banner(400, 60, QImage::Format_RGB32);
    banner.fill(kBanner);
    const QString path = QString::fromStdString((files_ / "advert.png").string());
    EXPECT_TRUE(banner.save(path, "PNG"));
    window.ShowAdvertPicture(path, link);
    CPDFPreview& preview = *window.Preview()->Preview();
    preview.grab();  // paints, which places the click areas
    return preview;
  }
  void Click(CPDFPreview& preview, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, preview.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&preview, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, preview.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&preview, &release);
  }
};

TEST_F(AdvertPreviewTest, ThePictureShowsCentredOnTheBottomEdgeWithItsCloseButton) {
  CPDFPreview& preview = ShowAdvert(QStringLiteral("https://example.org/offer"));
  ASSERT_EQ(preview.CurrentScreen(), CPDFPreview::Screen::kWelcome);
  const QImage shot = preview.grab().toImage();
  EXPECT_TRUE(shot.save(ScreenshotFolder() + QStringLiteral("/preview_advert.png")));
  const int left = (preview.width() - 400) / 2;
  const int top = preview.height() - 60;
  EXPECT_EQ(shot.pixelColor(left + 10, top + 30), kBanner);
  EXPECT_EQ(shot.pixelColor(left + 390 - 30, preview.height() - 1), kBanner);
  // Outside the picture the welcome screen stays white.
  EXPECT_EQ(shot.pixelColor(left - 5, top + 30), QColor(Qt::white));
  EXPECT_EQ(preview.AdvertCloseArea(), QRect(left + 400 - 20, top, 20, 20));
  // The close button is dark with a light cross.
  EXPECT_LT(qGray(shot.pixel(left + 400 - 19, top + 10)), 100);
}

TEST_F(AdvertPreviewTest, TheCloseButtonHidesThePictureForGoodAndOpensNothing) {
  CPDFPreview& preview = ShowAdvert(QStringLiteral("https://example.org/offer"));
  Click(preview, preview.AdvertCloseArea().center());
  EXPECT_TRUE(preview.AdvertPicture().isNull());
  EXPECT_TRUE(ui_.urls.isEmpty());
  EXPECT_EQ(ReadSettingString(u"Show Advertise"), u"Hide");
  const QImage shot = preview.grab().toImage();
  EXPECT_EQ(shot.pixelColor(preview.width() / 2, preview.height() - 10), QColor(Qt::white));
  EXPECT_TRUE(preview.AdvertCloseArea().isEmpty());
  // Closed once, it stays away for the rest of the run.
  preview.SetAdvertPicture(QPixmap(40, 40), QUrl("https://example.org/next"));
  EXPECT_TRUE(preview.AdvertPicture().isNull());
}

TEST_F(AdvertPreviewTest, AClickOnThePictureOpensOnlyAWebAddress) {
  const struct {
    const char* link;
    bool opens;
  } cases[] = {
      {"https://example.org/offer", true},
      {"http://example.org/offer", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
  };
  for (const auto& c : cases) {
    ui_.urls.clear();
    CPDFPreview& preview = ShowAdvert(QString::fromUtf8(c.link));
    Click(preview, QPoint(preview.width() / 2, preview.height() - 10));
    ASSERT_EQ(ui_.urls.size(), c.opens ? 1 : 0) << c.link;
    if (c.opens) {
      EXPECT_EQ(ui_.urls.front(), QUrl(QString::fromUtf8(c.link)));
    }
    EXPECT_FALSE(preview.AdvertPicture().isNull()) << c.link;
  }
}

}  // namespace

// The preview area of the main window: fitting, zoom limits, page moves, turns, the page box and
// the three screens, with pictures written for a person to look at.
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>

#include "app/bitmap_qt.h"
#include "app/control_ids.h"
#include "app/detect_tables_dialog.h"
#include "app/file_list.h"
#include "app/pdf_preview.h"
#include "app/preview_pane.h"
#include "app/preview_scroll_bar.h"
#include "app_test_support.h"
#include "model/page_area.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

class PreviewTest : public AppTest {
 protected:
  // The window with one file of `pages` letter pages imported and shown.
  MainWindow& WithFile(int pages) {
    MainWindow& window = Window();
    window.show();
    WriteTextPdf(files_ / "report.pdf", pages);
    window.ImportFiles({Q(files_ / "report.pdf")});
    window.FileList()->SelectOnly(0);
    return window;
  }
  CFileEntry& Entry(MainWindow& window) { return *window.Entries().FindByNumber(1); }
  // The page stack of the row numbered `number`.
  CPageStack& Stack(MainWindow& window, int number = 1) {
    return window.Previews().Find(window.Entries().FindByNumber(number))->Stack();
  }
  QString PageBox(MainWindow& window) {
    return window.findChild<QLineEdit*>(IdName(kIdPageNumber))->text();
  }
};

TEST_F(PreviewTest, SelectingAFileShowsPageOneFittedToTheWidth) {
  MainWindow& window = WithFile(3);
  PreviewPane& pane = *window.Preview();
  CPDFPreview& preview = *pane.Preview();
  ASSERT_EQ(preview.CurrentScreen(), CPDFPreview::Screen::kPageView);
  const CPageStack& stack = Stack(window);
  // Three letter pages are taller than the view: the vertical bar takes its width.
  EXPECT_TRUE(pane.VerticalBar()->isVisible());
  EXPECT_FALSE(pane.HorizontalBar()->isVisible());
  EXPECT_NEAR(stack.GetExtent().x, pane.ViewRect().width(), 0.5);
  EXPECT_NEAR(stack.Zoom(), pane.ViewRect().width() / 612.0 * 72, 0.01);
  EXPECT_FLOAT_EQ(stack.ScrollY(), 0);
  EXPECT_EQ(preview.PageImage().width(), pane.ViewRect().width());
  EXPECT_EQ(PageBox(window), QStringLiteral("1"));
  EXPECT_EQ(preview.PageImage().pixel(pane.ViewRect().width() / 2, 5), qRgb(255, 255, 255));
}

TEST_F(PreviewTest, ZoomStopsAtItsLimits) {
  MainWindow& window = Window();
  window.show();
  PdfFixture pdf;
  pdf.AddPage("", 100, 100);  // small, so the highest zoom renders quickly
  pdf.Save(files_ / "small.pdf");
  window.ImportFiles({Q(files_ / "small.pdf")});
  window.FileList()->SelectOnly(0);
  PreviewPane& pane = *window.Preview();
  const CPageStack& stack = Stack(window);
  pane.ZoomTo(636);
  pane.ZoomBy(PreviewPane::kZoomStep);
  EXPECT_FLOAT_EQ(stack.Zoom(), 640);
  EXPECT_TRUE(pane.HorizontalBar()->isVisible());
  pane.ZoomBy(PreviewPane::kZoomStep);
  EXPECT_FLOAT_EQ(stack.Zoom(), 640);
  pane.ZoomTo(40);
  pane.ZoomBy(-PreviewPane::kZoomStep);
  EXPECT_FLOAT_EQ(stack.Zoom(), 36);
  EXPECT_FALSE(pane.VerticalBar()->isVisible());
  EXPECT_LT(stack.ScrollY(), 0);  // a page smaller than the view is centred
}

TEST_F(PreviewTest, RotationTurnsOnlyThePageAtTheMiddleOfTheView) {
  MainWindow& window = WithFile(3);
  PreviewPane& pane = *window.Preview();
  CFileEntry& entry = Entry(window);
  pane.GoToPage(2);
  ASSERT_EQ(PageBox(window), QStringLiteral("2"));
  pane.RotateCurrentPage(true);
  EXPECT_EQ(entry.Edits().Rotation(2), 90);
  EXPECT_EQ(entry.Edits().Rotation(1), 0);
  EXPECT_EQ(entry.Edits().Rotation(3), 0);
  for (int i = 0; i < 3; ++i) pane.RotateCurrentPage(true);
  EXPECT_EQ(entry.Edits().Rotation(2), 0);
  pane.RotateCurrentPage(false);
  EXPECT_EQ(entry.Edits().Rotation(2), 270);
  // The turned page's picture is the cached upright one.
  EXPECT_TRUE(Stack(window).Cache().Contains(2));
}

TEST_F(PreviewTest, ThePageBoxFollowsScrollingAndPageMoves) {
  MainWindow& window = WithFile(4);
  PreviewPane& pane = *window.Preview();
  PreviewScrollBar& bar = *pane.VerticalBar();
  bar.setValue(bar.maximum());
  EXPECT_EQ(PageBox(window), QStringLiteral("4"));
  bar.setValue(0);
  EXPECT_EQ(PageBox(window), QStringLiteral("1"));
  pane.GoToPage(-1);
  EXPECT_EQ(PageBox(window), QStringLiteral("2"));
  pane.GoToPage(-2);
  pane.GoToPage(-2);
  EXPECT_EQ(PageBox(window), QStringLiteral("1"));
  pane.GoToPage(99);
  EXPECT_EQ(PageBox(window), QStringLiteral("4"));
  CPageStack& stack = Stack(window);
  EXPECT_NEAR(stack.ScrollY(), stack.PageTopPixels(4), 1);
  for (int i = 0; i < 3; ++i) pane.OnWheel(120);  // three notches up, 30 pixels each
  EXPECT_NEAR(stack.ScrollY(), stack.PageTopPixels(4) - 90, 1);
}

TEST_F(PreviewTest, AWiderWindowCentresThePagesAndKeepsTheZoom) {
  MainWindow& window = WithFile(3);
  PreviewPane& pane = *window.Preview();
  const CPageStack& stack = Stack(window);
  const float zoom = stack.Zoom();
  window.resize(MainWindow::kInitialWidth + 200, MainWindow::kInitialHeight);
  EXPECT_EQ(pane.ViewRect().width() + pane.VerticalBar()->width(),
            MainWindow::kInitialWidth + 200 - 474);
  EXPECT_FLOAT_EQ(stack.Zoom(), zoom);
  EXPECT_NEAR(stack.ScrollX(), -(pane.ViewRect().width() - stack.GetExtent().x) / 2, 0.5);
  EXPECT_EQ(pane.Preview()->PageImage().width(), pane.ViewRect().width());
}

TEST_F(PreviewTest, LockedFilesShowTheNoticeAndAnEmptyListTheWelcome) {
  MainWindow& window = Window();
  window.show();
  WriteTextPdf(files_ / "locked.pdf", 1, "secret");
  window.ImportFiles({Q(files_ / "locked.pdf")});
  window.FileList()->SelectOnly(0);
  CPDFPreview& preview = *window.Preview()->Preview();
  EXPECT_EQ(preview.CurrentScreen(), CPDFPreview::Screen::kPasswordNotice);
  window.Preview()->ZoomBy(PreviewPane::kZoomStep);  // nothing to zoom
  window.OnClear();
  EXPECT_EQ(preview.CurrentScreen(), CPDFPreview::Screen::kWelcome);
  EXPECT_FALSE(window.Preview()->VerticalBar()->isVisible());
}

TEST_F(PreviewTest, AWelcomeLinkOpensItsPage) {
  MainWindow& window = Window();
  window.show();
  CPDFPreview& preview = *window.Preview()->Preview();
  preview.grab();  // paints, which places the links
  ASSERT_EQ(preview.LinkAreas().size(), 2u);
  const QRect help = preview.LinkAreas().front().first;
  QMouseEvent press(QEvent::MouseButtonPress, help.center(), preview.mapToGlobal(help.center()),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&preview, &press);
  ASSERT_EQ(ui_.urls.size(), 1);
  EXPECT_EQ(ui_.urls.front(), preview.LinkAreas().front().second);
}

TEST_F(PreviewTest, ScreenshotsOfTheWelcomeTheNoticeAndAPage) {
  MainWindow& window = Window();
  window.show();
  CPDFPreview& preview = *window.Preview()->Preview();
  EXPECT_TRUE(preview.grab().save(ScreenshotFolder() + QStringLiteral("/preview_welcome.png")));
  WriteTextPdf(files_ / "locked.pdf", 1, "secret");
  WriteTextPdf(files_ / "report.pdf", 2);
  window.ImportFiles({Q(files_ / "locked.pdf"), Q(files_ / "report.pdf")});
  window.FileList()->SelectOnly(0);
  EXPECT_TRUE(
      preview.grab().save(ScreenshotFolder() + QStringLiteral("/preview_password_notice.png")));
  window.FileList()->SelectOnly(1);
  ASSERT_EQ(preview.CurrentScreen(), CPDFPreview::Screen::kPageView);
  EXPECT_TRUE(window.grab().save(ScreenshotFolder() + QStringLiteral("/preview_page.png")));
  // Only the shown file keeps rendered pages.
  const CPageStack& shown = Stack(window, 2);
  EXPECT_GT(shown.Cache().Count(), 0u);
  WriteTextPdf(files_ / "other.pdf", 1);
  window.ImportFiles({Q(files_ / "other.pdf")});
  window.FileList()->SelectOnly(2);
  EXPECT_EQ(shown.Cache().Count(), 0u);
}

TEST_F(PreviewTest, DetectionOverAllPagesReportsProgressAndCancelStopsAfterThePage) {
  const std::filesystem::path tables = SamplesDir() / "tables.pdf";
  if (!std::filesystem::exists(tables)) GTEST_SKIP() << "no samples";
  MainWindow& window = Window();
  window.ImportFiles({Q(tables)});
  window.FileList()->SelectOnly(0);
  CFileEntry& entry = Entry(window);
  ASSERT_GT(entry.PageCount(), 0);

  ui_.onDialog = [this](QDialog& dialog) {
    auto& detect = static_cast<CDlgDetectTable&>(dialog);
    EXPECT_TRUE(WaitFor([&detect] { return detect.Done(); }));
    return FakeUi::kOk;
  };
  window.DetectTablesOnAllPages();
  EXPECT_EQ(ui_.dialogs.back(), QStringLiteral("284"));
  int tablesFound = 0;
  for (int page = 1; page <= entry.PageCount(); ++page) {
    EXPECT_FALSE(entry.Edits().AutoDetect(page));
    for (const std::unique_ptr<CPageArea>& area : entry.Edits().Areas(page))
      tablesFound += area->kind == kAreaTable;
  }
  EXPECT_EQ(tablesFound, 4);

  // A second file: Cancel lets at most the page in progress finish. However many pages the
  // thread finished before the dialog's Cancel was pressed (on a busy machine the main thread may
  // wait a long while for its turn), the pages finished once the stop is asked for, plus the one
  // in progress then, are all that are swapped in; the rest keep their areas.
  constexpr int kLongFilePages = 400;
  WriteTextPdf(files_ / "report.pdf", kLongFilePages);
  window.ImportFiles({Q(files_ / "report.pdf")});
  window.FileList()->SelectOnly(1);
  CFileEntry& second = *window.Entries().FindByNumber(2);
  int swapped = -1;
  int finishedAtStop = -1;
  ui_.onDialog = [this, &swapped, &finishedAtStop](QDialog& dialog) {
    auto& detect = static_cast<CDlgDetectTable&>(dialog);
    detect.Cancel();
    // Read after the stop was asked for: no page is started from here on.
    finishedAtStop = detect.PagesFinished();
    EXPECT_EQ(detect.ProgressText(), QStringLiteral("Canceling..."));
    EXPECT_TRUE(WaitFor([&detect] { return detect.Done(); }));
    swapped = detect.PagesSwappedIn();
    return FakeUi::kOk;
  };
  window.DetectTablesOnAllPages();
  EXPECT_GE(swapped, finishedAtStop);
  EXPECT_LE(swapped, finishedAtStop + 1);
  for (int page = 1; page <= kLongFilePages; ++page)
    EXPECT_EQ(second.Edits().AutoDetect(page), page > swapped) << page;
}

// What the preview widget shows on screen, in the stack's 32-bit pixels.
QImage Grabbed(CPDFPreview& preview) {
  return preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels two pictures differ in; every one when their sizes differ.
qsizetype DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  qsizetype differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  }
  return differing;
}

TEST_F(PreviewTest, AViewShownFromSharedRowsShowsTheComposedViewsPixels) {
  MainWindow& window = WithFile(3);
  PreviewPane& pane = *window.Preview();
  CPDFPreview& preview = *pane.Preview();
  CPageStack& stack = Stack(window);
  const float w = static_cast<float>(pane.ViewRect().width());
  const float h = static_cast<float>(pane.ViewRect().height());
  auto composed = [&] { return ToQImage(stack.RenderView(w, h).picture); };
  // Page 1 fills the view: it is shown from the kept picture's rows, its edges drawn over them.
  ASSERT_TRUE(preview.ShowsSharedRows());
  const QImage shared = Grabbed(preview);
  EXPECT_EQ(DifferingPixels(shared, composed()), 0);
  // The rows stay whole on screen after the stack lets go of every picture and spare.
  stack.DropPictures();
  preview.repaint();
  EXPECT_EQ(DifferingPixels(Grabbed(preview), shared), 0);
  // Across the gap between pages the view is composed into a picture of the preview's own.
  stack.SetScrollY(stack.PageTopPixels(2) - 50);
  pane.RenderPreview();
  EXPECT_FALSE(preview.ShowsSharedRows());
  EXPECT_EQ(DifferingPixels(Grabbed(preview), composed()), 0);
  // And back: shared rows again, the same pixels as before.
  stack.SetScrollY(0);
  pane.RenderPreview();
  EXPECT_TRUE(preview.ShowsSharedRows());
  EXPECT_EQ(DifferingPixels(Grabbed(preview), shared), 0);
}

}  // namespace

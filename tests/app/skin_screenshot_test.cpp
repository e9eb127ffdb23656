// The skinned main window in English and in Chinese, at one and two times the size, with a file
// in the preview (its drawn scroll bar and page buttons), written into the screenshot folder for
// a person to look at.
#include <QDir>
#include <QImage>

#include "app/control_ids.h"
#include "app/preview_scroll_bar.h"
#include "app/string_table.h"
#include "app/ui_language.h"
#include "app_test_support.h"
#include "controls/hover_button.h"

namespace {

class SkinScreenshotTest : public AppTest {
 protected:
  void TearDown() override {
    SetCurrentUiLanguage(1033);
    LoadUiStrings(1033);
    AppTest::TearDown();
  }
};

TEST_F(SkinScreenshotTest, MainWindowInEnglishAndChineseAtBothScales) {
  WriteTextPdf(files_ / "report.pdf", 3);
  for (int language : {1033, 2052}) {
    SetCurrentUiLanguage(language);
    LoadUiStrings(language);
    MainWindow& window = Window();
    window.show();
    window.ImportFiles({QString::fromStdString((files_ / "report.pdf").string())});
    // The preview's scroll bar and page buttons are the drawn ones.
    auto* bar = window.findChild<PreviewScrollBar*>(IdName(kIdVScroll));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), bar->CellSize());
    for (int id : {kIdPrev, kIdNext, kIdZoomIn, kIdZoomOut}) {
      auto* button = window.findChild<HoverButton*>(IdName(id));
      ASSERT_NE(button, nullptr) << id;
      EXPECT_EQ(button->size(), button->CellSize()) << id;
    }
    for (int scale : {1, 2}) {
      QImage picture(window.size() * scale, QImage::Format_ARGB32_Premultiplied);
      picture.setDevicePixelRatio(scale);
      picture.fill(Qt::transparent);
      window.render(&picture);
      EXPECT_EQ(picture.width(), MainWindow::kInitialWidth * scale);
      // The title band is the skin's blue, and the cut corner leaves the window.
      const QColor title = picture.pixelColor(300 * scale, 16 * scale);
      EXPECT_GT(title.blue(), 150);
      EXPECT_LT(title.red(), 100);
      EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
      EXPECT_TRUE(
          picture.save(ScreenshotFolder() +
                       QStringLiteral("/main_window_skin_%1_x%2.png").arg(language).arg(scale)));
    }
  }
}

}  // namespace

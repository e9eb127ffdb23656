// The area drawing on a page-sized picture: a marked table area with rules, its handles and a cell
// selection, written beside the other screenshots and checked pixel by pixel where it matters.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <memory>

#include "app/area_painter.h"
#include "app_test_support.h"
#include "support/area_tool_host.h"

namespace {

// A page of 300 x 400 points shown at 150 %, 20 pixels in from the picture's corner.
constexpr double kScale = 1.5;
constexpr int kMargin = 20;

class PageHost : public StubAreaHost {
 public:
  int PageAtViewPoint(ViewPoint p) override {
    const PagePoint at = ViewToPage(p, 1);
    return at.x >= 0 && at.y >= 0 && at.x < 300 && at.y < 400 ? 1 : 0;
  }
  PagePoint ViewToPage(ViewPoint p, int) override {
    return {static_cast<float>((p.x - kMargin) / kScale),
            static_cast<float>((p.y - kMargin) / kScale)};
  }
  AreaList* PageAreas(int page) override { return page == 1 ? &areas : nullptr; }
  CPageArea* AddPageArea(std::unique_ptr<CPageArea> area) override {
    areas.push_back(std::move(area));
    return areas.back().get();
  }

  AreaList areas;
};

ViewPoint View(float x, float y) {
  return {static_cast<int>(x * kScale) + kMargin, static_cast<int>(y * kScale) + kMargin};
}

void Press(CAreaTool& tool, ViewPoint from, ViewPoint to) {
  tool.OnMouseHover(from);
  tool.OnLButtonDown(from);
  tool.OnMouseDrag(to);
  tool.OnLButtonUp(to);
}

}  // namespace

TEST(AreaPainter, MarkedTableWithRulesHandlesAndSelection) {
  PageHost host;
  CAreaTool tool(host);
  tool.SetShowTips(false);
  Press(tool, View(40, 60), View(260, 220));  // a table area of 220 x 160 points
  tool.SetMode(AreaToolMode::kAddRow);
  for (float y : {100.f, 140.f, 180.f}) Press(tool, View(100, y), View(100, y));
  tool.SetMode(AreaToolMode::kAddColumn);
  for (float x : {120.f, 190.f}) Press(tool, View(x, 120), View(x, 120));
  tool.SetMode(AreaToolMode::kEditTable);
  Press(tool, View(60, 80), View(150, 120));  // two rows by two columns selected
  ASSERT_EQ(tool.Selection().cells.size(), 4u);
  ASSERT_NE(tool.CurrentArea(), nullptr);

  QImage image(300 * kScale + 2 * kMargin, 400 * kScale + 2 * kMargin, QImage::Format_ARGB32);
  image.fill(QColor(0x80, 0x80, 0x80));
  QPainter painter(&image);
  painter.fillRect(QRectF(kMargin, kMargin, 300 * kScale, 400 * kScale), Qt::white);
  AreaPageMapping map;
  map.toView = [](PagePoint p) { return QPointF(p.x * kScale + kMargin, p.y * kScale + kMargin); };
  map.toPage = [&](QPoint p) { return host.ViewToPage({p.x(), p.y()}, 1); };
  DrawPageAreas(painter, tool, host.areas, 1, 0, map);
  painter.end();
  EXPECT_TRUE(image.save(ScreenshotFolder() + QStringLiteral("/area_table_marked.png")));

  auto pixel = [&](float x, float y) { return image.pixelColor(View(x, y).x, View(x, y).y); };
  // Outside the area the page stays white; inside it is tinted blue-green.
  EXPECT_EQ(pixel(20, 300), QColor(Qt::white));
  const QColor inside = pixel(230, 200);
  EXPECT_LT(inside.red(), 255);
  EXPECT_GT(inside.blue(), inside.red());
  // The selection is darker than the plain table fill.
  EXPECT_LT(pixel(80, 90).red(), inside.red() - 40);
  // A rule of the grid is drawn in the table pen's blue.
  const QColor rule = image.pixelColor(View(200, 140).x, static_cast<int>(140 * kScale) + kMargin);
  EXPECT_LT(rule.red(), 120);
  EXPECT_GT(rule.blue(), 200);
  // The handle in the middle of the right side is a light disc.
  const QColor handle = image.pixelColor(static_cast<int>(260 * kScale) + kMargin - 1,
                                         static_cast<int>(140 * kScale) + kMargin);
  EXPECT_GT(handle.red(), 150);
  EXPECT_LT(std::abs(handle.red() - handle.blue()), 40);
}

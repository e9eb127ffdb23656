// Rebuilding the table of one marked area of a page by each grid builder: a borderless table
// whose columns line up, with one cell text that wraps onto a second line, printed upright or
// turned a quarter on the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/doc_processor.h"
#include "foundation/text.h"
#include "layout/tables/table_grid_options.h"
#include "pipeline/page_pipeline.h"
#include "support/pdf_fixture.h"
#include "support/table_spans.h"
#include "support/temp_dir.h"
#include "support/turned_table.h"

namespace {

// Left edges of the three text columns and the PDF baselines of the four rows (points).
constexpr float kColumnLeft[] = {72, 200, 330};
constexpr float kRowBaseline[] = {700, 670, 640, 610};
// The second line of the wrapping cell lies this far under its first.
constexpr float kWrapStep = 14;

// How the table is printed: upright, or turned a quarter with its text running up the page
// (rising) or down it (falling).
enum class Printed { kUpright, kRising, kFalling };

// The upright table's area in PDF user space: its top-left corner and its size.
constexpr float kAreaLeft = 60;
constexpr float kAreaTop = 715;
constexpr float kAreaWidth = 360;
constexpr float kAreaHeight = 120;
// Where the turned table's area lies in PDF user space: x 200..320, y 300..660. A rising table
// keeps the upright area's top-left corner at (kTurnedLeft, kTurnedFoot), a falling one at
// (kTurnedLeft + kAreaHeight, kTurnedFoot + kAreaWidth).
constexpr float kTurnedLeft = 200;
constexpr float kTurnedFoot = 300;
constexpr float kPageHeight = 792;

// One cell text shown at (x, baseline) of the upright table in its own text object, placed as
// the table is printed: a turned table turns about the upright area's top-left corner.
std::string Show(float x, float baseline, const std::string& text,
                 Printed printed = Printed::kUpright) {
  const float dx = x - kAreaLeft;
  const float dy = baseline - kAreaTop;
  std::string matrix = "1 0 0 1 " + std::to_string(x) + " " + std::to_string(baseline);
  if (printed == Printed::kRising) {
    matrix =
        "0 1 -1 0 " + std::to_string(kTurnedLeft - dy) + " " + std::to_string(kTurnedFoot + dx);
  } else if (printed == Printed::kFalling) {
    matrix = "0 -1 1 0 " + std::to_string(kTurnedLeft + kAreaHeight + dy) + " " +
             std::to_string(kTurnedFoot + kAreaWidth - dx);
  }
  return "BT /F1 10 Tf " + matrix + " Tm (" + text + ") Tj ET\n";
}

// Four rows of three cells without a rule; the first cell of the second row wraps ("long" then
// "text" under it, next to each other in the content stream).
std::string BorderlessTable(Printed printed = Printed::kUpright) {
  std::string content;
  const char* names[4][3] = {{"Name", "Count", "Price"},
                             {"long", "12", "3.50"},
                             {"Pears", "7", "2.10"},
                             {"Plums", "30", "0.90"}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      content += Show(kColumnLeft[c], kRowBaseline[r], names[r][c], printed);
      if (r == 1 && c == 0)
        content += Show(kColumnLeft[0], kRowBaseline[1] - kWrapStep, "text", printed);
    }
  }
  return content;
}

class TableAreaAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PdfFixture pdf;
    const int page = pdf.AddPage(BorderlessTable());
    pdf.AddFont(page, "F1");
    const auto path = dir_.path() / "borderless.pdf";
    pdf.Save(path);
    ASSERT_EQ(processor_.Open(Utf8ToWide(path.string()), "", ""), 1);
  }

  // An area around the table, in page points from the top.
  static void MarkTable(CPageArea& area) {
    area.rect = {60, 792 - 715, 360, 715 - 595};
    area.page = 1;
  }

  TempDir dir_;
  CDocProcessor processor_{WithoutFontManager{}};
};

// Whether some boundary lies strictly between a and b.
bool BoundBetween(const std::vector<float>& bounds, float a, float b) {
  for (float v : bounds) {
    if (v > a && v < b) return true;
  }
  return false;
}

TEST_F(TableAreaAnalysisTest, DataStructuresGiveTheTrueRowsAndColumns) {
  CPageArea area;
  MarkTable(area);
  ASSERT_TRUE(AnalyzePreviewTableArea(processor_, 1, area, {.dataStructureGrid = true}));
  ASSERT_NE(area.table, nullptr);
  const nsPDFData::CLogicTable& t = *area.table;
  // Four rows (the wrapped cell text stays in its row) and three columns.
  EXPECT_EQ(t.rowBounds.size(), 5u);
  EXPECT_EQ(t.colBounds.size(), 4u);
  EXPECT_EQ(t.cells.size(), 12u) << Spans(t);
  // The column boundaries lie in the free space between the text columns.
  EXPECT_TRUE(BoundBetween(t.colBounds, 100, kColumnLeft[1])) << t.colBounds[1];
  EXPECT_TRUE(BoundBetween(t.colBounds, 220, kColumnLeft[2])) << t.colBounds[2];
  // No row boundary between "long" and "text".
  EXPECT_FALSE(
      BoundBetween(t.rowBounds, 792 - kRowBaseline[1], 792 - kRowBaseline[1] + kWrapStep - 6));
  EXPECT_NE(area.leftRule, nullptr);
  EXPECT_NE(area.topRule, nullptr);
}

TEST_F(TableAreaAnalysisTest, IndividualDataCutsEveryLineIntoItsOwnRow) {
  CPageArea area;
  MarkTable(area);
  ASSERT_TRUE(AnalyzePreviewTableArea(processor_, 1, area, {.individualDataGrid = true}));
  ASSERT_NE(area.table, nullptr);
  const nsPDFData::CLogicTable& t = *area.table;
  // Five rows: "text" under "long" is a row of its own; the same three columns.
  EXPECT_EQ(t.rowBounds.size(), 6u);
  EXPECT_EQ(t.colBounds.size(), 4u);
  EXPECT_EQ(t.cells.size(), 15u) << Spans(t);
  // The chosen builder wins over the other flag.
  CPageArea both;
  MarkTable(both);
  ASSERT_TRUE(AnalyzePreviewTableArea(processor_, 1, both,
                                      {.dataStructureGrid = true, .individualDataGrid = true}));
  EXPECT_EQ(both.table->rowBounds, t.rowBounds);
}

TEST_F(TableAreaAnalysisTest, FailuresLeaveTheAreaAsItWas) {
  CPageArea area;
  MarkTable(area);
  ASSERT_TRUE(AnalyzePreviewTableArea(processor_, 1, area, {.dataStructureGrid = true}));
  const std::vector<float> rows = area.table->rowBounds;
  const std::size_t hRules = area.hRules.size();

  // Unusable areas, pages that cannot be built: false, and the area keeps its table and rules.
  for (RectF bad : {RectF{std::numeric_limits<float>::quiet_NaN(), 10, 100, 100},
                    RectF{5000, 5000, 100, 100}, RectF{60, 77, -10, 120}}) {
    CPageArea other;
    other.rect = bad;
    EXPECT_FALSE(AnalyzePreviewTableArea(processor_, 1, other, {.dataStructureGrid = true}));
    EXPECT_EQ(other.table, nullptr);
  }
  const RectF kept = area.rect;
  EXPECT_FALSE(AnalyzePreviewTableArea(processor_, 2, area, {.dataStructureGrid = true}));
  ASSERT_NE(area.table, nullptr);
  EXPECT_EQ(area.table->rowBounds, rows);
  EXPECT_EQ(area.hRules.size(), hRules);
  EXPECT_FLOAT_EQ(area.rect.y, kept.y);
}

// ---- tables printed turned a quarter ----

// A re-read area's grid: its boundaries (page points from the top) and its cells as
// "rows x columns" spans, 1-based.
struct ReadGrid {
  std::vector<float> rows;
  std::vector<float> cols;
  std::set<std::string> cells;
  bool bordered = false;
};

std::string CellSpan(int firstRow, int lastRow, int firstCol, int lastCol) {
  return std::to_string(firstRow) + "-" + std::to_string(lastRow) + "x" + std::to_string(firstCol) +
         "-" + std::to_string(lastCol);
}

// The grid the preview's re-reading gives an area of the one page `content` draws.
ReadGrid ReadArea(const std::string& content, const RectF& rect, const TableGridOptions& grids) {
  TempDir dir;
  PdfFixture pdf;
  const int page = pdf.AddPage(content);
  pdf.AddFont(page, "F1");
  const auto path = dir.path() / "page.pdf";
  pdf.Save(path);
  CDocProcessor processor{WithoutFontManager{}};
  ReadGrid read;
  if (processor.Open(Utf8ToWide(path.string()), "", "") != 1) return read;
  CPageArea area;
  area.rect = rect;
  area.page = 1;
  if (!AnalyzePreviewTableArea(processor, 1, area, grids) || area.table == nullptr) return read;
  read.rows = area.table->rowBounds;
  read.cols = area.table->colBounds;
  for (const auto& c : area.table->cells)
    read.cells.insert(CellSpan(c->firstRow, c->lastRow, c->firstCol, c->lastCol));
  auto at = [](const DrawItem* rule, float want, bool rows) {
    return rule != nullptr &&
           std::fabs((rows ? rule->ruleRect.y : rule->ruleRect.x) - want) < 0.01f;
  };
  read.bordered = at(area.leftRule, rect.x, false) && at(area.topRule, rect.y, true) &&
                  at(area.rightRule, RightOf(rect), false) &&
                  at(area.bottomRule, BottomOf(rect), true);
  return read;
}

std::vector<float> Shifted(std::vector<float> bounds, float by, bool mirrored) {
  for (float& v : bounds) v = mirrored ? by - v : v + by;
  if (mirrored) std::reverse(bounds.begin(), bounds.end());
  return bounds;
}

// The upright table's grid as the turned table prints it on the page: the upright rows stand as
// columns across the page (first at the left when rising, at the right when falling) and the
// upright columns as rows along it (first at the foot when rising, at the head when falling).
ReadGrid AsPrinted(const ReadGrid& upright, Printed printed) {
  const bool rising = printed == Printed::kRising;
  const int rowCount = static_cast<int>(upright.rows.size()) - 1;
  const int colCount = static_cast<int>(upright.cols.size()) - 1;
  ReadGrid turned;
  turned.bordered = upright.bordered;
  if (rising) {
    turned.cols = Shifted(upright.rows, kTurnedLeft + kAreaTop - kPageHeight, false);
    turned.rows = Shifted(upright.cols, kPageHeight - kTurnedFoot + kAreaLeft, true);
  } else {
    turned.cols = Shifted(upright.rows, kTurnedLeft + kAreaHeight + kPageHeight - kAreaTop, true);
    turned.rows = Shifted(upright.cols, kPageHeight - kTurnedFoot - kAreaWidth - kAreaLeft, false);
  }
  for (const std::string& cell : upright.cells) {
    int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    if (std::sscanf(cell.c_str(), "%d-%dx%d-%d", &r1, &r2, &c1, &c2) != 4) continue;
    turned.cells.insert(rising ? CellSpan(colCount + 1 - c2, colCount + 1 - c1, r1, r2)
                               : CellSpan(c1, c2, rowCount + 1 - r2, rowCount + 1 - r1));
  }
  return turned;
}

void ExpectSameGrid(const ReadGrid& read, const ReadGrid& expected) {
  // Boundaries agree to a fraction of a point: only the glyph boxes' rounding differs.
  constexpr float kTolerance = 0.5f;
  ASSERT_EQ(read.rows.size(), expected.rows.size());
  ASSERT_EQ(read.cols.size(), expected.cols.size());
  for (std::size_t i = 0; i < read.rows.size(); ++i)
    EXPECT_NEAR(read.rows[i], expected.rows[i], kTolerance) << "row boundary " << i;
  for (std::size_t i = 0; i < read.cols.size(); ++i)
    EXPECT_NEAR(read.cols[i], expected.cols[i], kTolerance) << "column boundary " << i;
  EXPECT_EQ(read.cells, expected.cells);
  EXPECT_EQ(read.bordered, expected.bordered);
}

// The area the turned table's text fills on the page, from the top.
constexpr RectF kTurnedArea = {kTurnedLeft, kPageHeight - kTurnedFoot - kAreaWidth, kAreaHeight,
                               kAreaWidth};
constexpr RectF kUprightArea = {kAreaLeft, kPageHeight - kAreaTop, kAreaWidth, kAreaHeight};

// The borderless table printed rising and falling is re-read by each text builder into the rows
// and columns of its upright twin, standing where the turned table is printed.
TEST(TurnedAreaAnalysisTest, ATurnedTableReadsAsItsUprightTwinByEitherTextBuilder) {
  const TableGridOptions byStructure{.dataStructureGrid = true};
  const TableGridOptions byValue{.individualDataGrid = true};
  for (const TableGridOptions& grids : {byStructure, byValue}) {
    SCOPED_TRACE(grids.individualDataGrid ? "by each value" : "by data structure");
    const ReadGrid upright = ReadArea(BorderlessTable(), kUprightArea, grids);
    ASSERT_GT(upright.cells.size(), 1u);
    EXPECT_TRUE(upright.bordered);
    for (const Printed printed : {Printed::kRising, Printed::kFalling}) {
      SCOPED_TRACE(printed == Printed::kRising ? "rising" : "falling");
      ExpectSameGrid(ReadArea(BorderlessTable(printed), kTurnedArea, grids),
                     AsPrinted(upright, printed));
    }
  }
}

// A ruled table printed sideways is re-read by each builder onto its printed rules, and an
// upright table beside it reads as it does alone.
TEST(TurnedAreaAnalysisTest, RuledSidewaysTableKeepsItsRulesAndUprightAreasAreUnchanged) {
  const fixture::TurnedRows rows = {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}};
  // The fixture's grid: three 18 pt bands from x 200, three 120 pt stretches up from y 300.
  const RectF frame = {200, kPageHeight - 660, 54, 360};
  ReadGrid printed;
  printed.cols = {200, 218, 236, 254};
  printed.rows = {132, 252, 372, 492};
  printed.bordered = true;
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 3; ++c) printed.cells.insert(CellSpan(r, r, c, c));
  }
  for (const TableGridOptions& grids :
       {TableGridOptions{}, TableGridOptions{.dataStructureGrid = true},
        TableGridOptions{.individualDataGrid = true}}) {
    SCOPED_TRACE(std::to_string(grids.dataStructureGrid) +
                 std::to_string(grids.individualDataGrid));
    for (const fixture::TurnedText turn :
         {fixture::TurnedText::kRising, fixture::TurnedText::kFalling}) {
      ExpectSameGrid(ReadArea(fixture::TurnedTable(rows, turn), frame, grids), printed);
    }
    // The upright table at the page's head, alone and beside a sideways one lower down.
    const RectF head = kUprightArea;
    const std::string beside =
        BorderlessTable() + fixture::TurnedTable(rows, fixture::TurnedText::kRising, 200, 100);
    ExpectSameGrid(ReadArea(beside, head, grids), ReadArea(BorderlessTable(), head, grids));
  }
}

}  // namespace

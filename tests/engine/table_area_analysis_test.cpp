// Rebuilding the table of one marked area of a page by each grid builder: a borderless table
// whose columns line up, with one cell text that wraps onto a second line.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/doc_processor.h"
#include "foundation/text.h"
#include "layout/tables/table_grid_options.h"
#include "pipeline/page_pipeline.h"
#include "support/pdf_fixture.h"
#include "support/table_spans.h"
#include "support/temp_dir.h"

namespace {

// Left edges of the three text columns and the PDF baselines of the four rows (points).
constexpr float kColumnLeft[] = {72, 200, 330};
constexpr float kRowBaseline[] = {700, 670, 640, 610};
// The second line of the wrapping cell lies this far under its first.
constexpr float kWrapStep = 14;

// One cell text shown at (x, baseline) in its own text object.
std::string Show(float x, float baseline, const std::string& text) {
  return "BT /F1 10 Tf " + std::to_string(x) + " " + std::to_string(baseline) + " Td (" + text +
         ") Tj ET\n";
}

// Four rows of three cells without a rule; the first cell of the second row wraps ("long" then
// "text" under it, next to each other in the content stream).
std::string BorderlessTable() {
  std::string content;
  const char* names[4][3] = {{"Name", "Count", "Price"},
                             {"long", "12", "3.50"},
                             {"Pears", "7", "2.10"},
                             {"Plums", "30", "0.90"}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      content += Show(kColumnLeft[c], kRowBaseline[r], names[r][c]);
      if (r == 1 && c == 0) content += Show(kColumnLeft[0], kRowBaseline[1] - kWrapStep, "text");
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

}  // namespace

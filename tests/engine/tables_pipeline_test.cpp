// Ruled tables and decorations on pages that went through the document engine: the drawing
// groups and words of a real page run through the decoration and table passes as a conversion
// runs them after the words.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/doc_processor.h"
#include "foundation/measure.h"
#include "foundation/text.h"
#include "pipeline/conversion_session.h"
#include "processor_test_util.h"
#include "support/pdf_fixture.h"
#include "support/table_spans.h"
#include "support/temp_dir.h"
#include "support/turned_table.h"
#include "test_profiles.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextPage;

namespace {

// "rows x cols" of every table of the page, in order.
std::string Shapes(const CTextPage& page) {
  std::string out;
  for (const CPageArea* area : page.tableAreas) {
    out += std::to_string(area->table->rowBounds.size() - 1) + "x" +
           std::to_string(area->table->colBounds.size() - 1) + " ";
  }
  return out;
}

std::vector<std::string> FlowTexts(const CTextPage& page) {
  std::vector<std::string> out;
  for (const CTextBase* b : page.blocks)
    for (const CTextBase* p : nsPDFData::AsLine(b)->children)
      for (const CTextBase* l : nsPDFData::AsLine(p)->children)
        for (const CTextBase* w : nsPDFData::AsLine(l)->words)
          out.push_back(WideToUtf8(nsPDFData::AsWord(w)->text));
  return out;
}

const nsPDFData::CTextWord* FindWord(const CTextPage& page, const std::string& text) {
  for (const CTextBase* b : page.blocks)
    for (const CTextBase* p : nsPDFData::AsLine(b)->children)
      for (const CTextBase* l : nsPDFData::AsLine(p)->children)
        for (const CTextBase* w : nsPDFData::AsLine(l)->words) {
          if (WideToUtf8(nsPDFData::AsWord(w)->text) == text) return nsPDFData::AsWord(w);
        }
  return nullptr;
}

class TablesPipelineTest : public ::testing::Test {
 protected:
  CTextPage* Convert(const std::filesystem::path& path, int pageNumber = 1) {
    processor_.SetMeasureCallback(MeasureText);
    ChangeSettings(processor_, [](ProcessorSettings& s) { s.output = DocumentProfile(); });
    session_.reset();
    if (processor_.Open(Utf8ToWide(path.string()), "", "") <= 0) return nullptr;
    session_ = std::make_unique<ConversionSession>(processor_);
    return session_->ProcessPage(pageNumber, TableSearch{.detect = true});
  }

  // The 3 x 4 grid (x 100..400, top-down y 100..180) whose header row has no inner verticals,
  // a word in every cell and an underlined word below it. `bars` draws 0.5 pt filled bars.
  std::filesystem::path HeaderGrid(bool bars) {
    std::string c = "0 0 0 RG 0 0 0 rg 1 w ";
    const float ys[] = {692, 672, 652, 632, 612};
    for (float y : ys) {
      c += bars ? "100 " + std::to_string(y - 0.25f) + " 300 0.5 re f "
                : "100 " + std::to_string(y) + " m 400 " + std::to_string(y) + " l S ";
    }
    for (int x : {100, 200, 300, 400}) {
      const bool inner = x != 100 && x != 400;
      const float top = inner ? 672 : 692;
      c += bars ? std::to_string(x - 0.25f) + " 612 0.5 " + std::to_string(top - 612) + " re f "
                : std::to_string(x) + " 612 m " + std::to_string(x) + " " + std::to_string(top) +
                      " l S ";
    }
    c += "BT /F1 10 Tf 110 678 Td (Header) Tj ET ";
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        c += "BT /F1 10 Tf " + std::to_string(110 + col * 100) + " " +
             std::to_string(658 - row * 20) + " Td (" +
             std::string(1, static_cast<char>('a' + col)) + std::to_string(row + 2) + ") Tj ET ";
      }
    }
    c += "BT /F1 10 Tf 100 500 Td (under) Tj ET 0.5 w 100 498 m 125 498 l S";
    PdfFixture pdf;
    const int page = pdf.AddPage(c);
    pdf.AddFont(page, "F1");
    const auto path = dir_ / (bars ? "bars.pdf" : "grid.pdf");
    pdf.Save(path);
    return path;
  }

  // A page holding a line of prose over a ruled table printed sideways, drawn over `under`, its
  // grid's lower left corner at (x, 300).
  std::filesystem::path TurnedTablePage(const fixture::TurnedRows& rows, fixture::TurnedText turn,
                                        const std::string& name, const std::string& under = "",
                                        float x = 200) {
    PdfFixture pdf;
    const int page = pdf.AddPage("BT /F1 10 Tf 72 720 Td (Landscape table) Tj ET\n" + under +
                                 fixture::TurnedTable(rows, turn, x));
    pdf.AddFont(page, "F1");
    const auto path = dir_ / (name + ".pdf");
    pdf.Save(path);
    return path;
  }

  TempDir dir_;
  CDocProcessor processor_{WithoutFontManager{}};
  std::unique_ptr<ConversionSession> session_;  // ends before the processor closes
};

// The folder of the sample PDFs, or empty when they are not at hand.
std::filesystem::path Samples() {
  const std::filesystem::path dir = SamplesDir();
  return !dir.empty() && std::filesystem::exists(dir / "tables.pdf") ? dir
                                                                     : std::filesystem::path();
}

}  // namespace

TEST_F(TablesPipelineTest, StrokedAndBarGridsWithASpanningHeader) {
  for (bool bars : {false, true}) {
    CTextPage* page = Convert(HeaderGrid(bars));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->tableAreas.size(), 1u) << bars;
    const nsPDFData::CLogicTable& t = *page->tableAreas[0]->table;
    EXPECT_EQ(t.rowBounds.size(), 5u) << bars;
    EXPECT_EQ(t.colBounds.size(), 4u) << bars;
    EXPECT_EQ(Spans(t),
              "1-1x1-3 2-2x1-1 2-2x2-2 2-2x3-3 3-3x1-1 3-3x2-2 3-3x3-3 4-4x1-1 4-4x2-2 4-4x3-3 ")
        << bars;
    for (const auto& cell : t.cells) EXPECT_NE(cell->content, nullptr) << bars;
    EXPECT_EQ(FlowTexts(*page), std::vector<std::string>{"under"}) << bars;
    const nsPDFData::CTextWord* under = FindWord(*page, "under");
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->format.underline, 1) << bars;
    EXPECT_EQ(under->format.underlineKind, 1) << bars;
    EXPECT_TRUE(page->drawGroups.empty()) << bars;
  }
}

// The words of a cell, in the order a writer reads them.
std::string CellText(const CTextBase* node) {
  if (node == nullptr) return "";
  if (const auto* word = nsPDFData::AsWord(node)) return WideToUtf8(word->text);
  std::string out;
  const nsPDFData::CTextLine* line = nsPDFData::AsLine(node);
  if (line == nullptr) return out;
  for (const CTextBase* w : line->words) out += (out.empty() ? "" : " ") + CellText(w);
  for (const CTextBase* child : line->children) {
    const std::string text = CellText(child);
    if (!text.empty()) out += (out.empty() ? "" : " ") + text;
  }
  return out;
}

// A table printed sideways, its text rising or falling, is one table of the page whose cells
// read upright in the table's own order; its text leaves the floating items and its rules the
// drawings.
TEST_F(TablesPipelineTest, ATablePrintedSidewaysReadsUprightInItsCells) {
  const fixture::TurnedRows rows = {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}};
  for (const fixture::TurnedText turn :
       {fixture::TurnedText::kRising, fixture::TurnedText::kFalling}) {
    const bool rising = turn == fixture::TurnedText::kRising;
    CTextPage* page = Convert(TurnedTablePage(rows, turn, rising ? "rising" : "falling"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(Shapes(*page), "3x3 ") << rising;
    const nsPDFData::CLogicTable& t = *page->tableAreas[0]->table;
    std::vector<std::string> cells;
    for (const auto& cell : t.cells) cells.push_back(CellText(cell->content.get()));
    EXPECT_EQ(cells,
              (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "c2", "a3", "b3", "c3"}))
        << rising;
    // The table stands at the grid's top-left corner, turned: as wide as the grid is tall.
    EXPECT_NEAR(page->tableAreas[0]->rect.x, 200, 2) << rising;
    EXPECT_NEAR(page->tableAreas[0]->rect.y, 792 - 660, 2) << rising;
    EXPECT_NEAR(page->tableAreas[0]->rect.width, 360, 2) << rising;
    // Its picture is cut from where it is printed.
    const RectF printed = page->tableAreas[0]->printedRect;
    EXPECT_NEAR(printed.x, 200, 2) << rising;
    EXPECT_NEAR(printed.y, 792 - 660, 2) << rising;
    EXPECT_NEAR(printed.width, 54, 2) << rising;
    EXPECT_NEAR(printed.height, 360, 2) << rising;
    EXPECT_TRUE(page->floatItems.empty()) << rising;
    EXPECT_TRUE(page->drawGroups.empty()) << rising;
    EXPECT_EQ(FlowTexts(*page), (std::vector<std::string>{"Landscape", "table"})) << rising;
  }
}

// A sideways table near the page's right edge is wider upright than its frame was: standing at
// the frame's corner it ran 148 points past the page's edge. It moves left to end at the edge,
// and its picture is still cut from where it is printed.
TEST_F(TablesPipelineTest, ATablePrintedSidewaysNearTheEdgeMovesLeftToFitThePage) {
  const fixture::TurnedRows rows = {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}};
  for (const fixture::TurnedText turn :
       {fixture::TurnedText::kRising, fixture::TurnedText::kFalling}) {
    const bool rising = turn == fixture::TurnedText::kRising;
    CTextPage* page = Convert(TurnedTablePage(rows, turn, rising ? "rising" : "falling", "", 400));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(Shapes(*page), "3x3 ") << rising;
    const CPageArea& area = *page->tableAreas[0];
    EXPECT_NEAR(area.rect.x, 612 - 360, 2) << rising;
    EXPECT_NEAR(RightOf(area.rect), 612, 2) << rising;
    EXPECT_NEAR(area.printedRect.x, 400, 2) << rising;
    std::vector<std::string> cells;
    for (const auto& cell : area.table->cells) cells.push_back(CellText(cell->content.get()));
    EXPECT_EQ(cells,
              (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "c2", "a3", "b3", "c3"}))
        << rising;
  }
}

// The red, green, blue and alpha of every cell's background, in the table's order.
std::vector<std::array<double, 4>> CellFills(const nsPDFData::CLogicTable& table) {
  std::vector<std::array<double, 4>> fills;
  for (const auto& cell : table.cells)
    fills.push_back({cell->fillRed, cell->fillGreen, cell->fillBlue, cell->fillAlpha});
  return fills;
}

// A ruled table printed sideways whose header row is shaded grey keeps that shading in its
// cells, as the same table printed upright does, and the shading leaves the drawings with the
// rules.
TEST_F(TablesPipelineTest, ATablePrintedSidewaysKeepsItsCellShading) {
  // Three rows 18 pt high of three columns 120 pt wide, the grid's top-left corner at (200, 660)
  // in PDF user space, as the sideways tables below stand once turned upright.
  std::string upright = "0.75 g 200 642 360 18 re f 0 g 0 G 0.8 w\n";
  for (int r = 0; r <= 3; ++r) {
    const std::string y = std::to_string(660 - 18 * r);
    upright += "200 " + y + " m 560 " + y + " l S\n";
  }
  for (int c = 0; c <= 3; ++c) {
    const std::string x = std::to_string(200 + 120 * c);
    upright += x + " 606 m " + x + " 660 l S\n";
  }
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      upright += "BT /F1 10 Tf " + std::to_string(206 + 120 * c) + " " +
                 std::to_string(647 - 18 * r) + " Td (" + static_cast<char>('a' + c) +
                 std::to_string(r + 1) + ") Tj ET\n";
    }
  }
  PdfFixture pdf;
  pdf.AddFont(pdf.AddPage(upright), "F1");
  pdf.Save(dir_ / "upright.pdf");
  CTextPage* page = Convert(dir_ / "upright.pdf");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Shapes(*page), "3x3 ");
  const std::vector<std::array<double, 4>> expected = CellFills(*page->tableAreas[0]->table);
  ASSERT_EQ(expected.size(), 9u);
  EXPECT_GT(expected[0][0], 150);  // the header is grey, the body not shaded
  EXPECT_LT(expected[0][0], 250);
  EXPECT_EQ(expected[8][0], 0);

  const fixture::TurnedRows rows = {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}};
  for (const fixture::TurnedText turn :
       {fixture::TurnedText::kRising, fixture::TurnedText::kFalling}) {
    const bool rising = turn == fixture::TurnedText::kRising;
    // The header row is the band at the grid's left when rising, at its right when falling.
    const std::string header =
        std::string("0.75 g ") + (rising ? "200" : "236") + " 300 18 360 re f 0 g\n";
    page = Convert(TurnedTablePage(rows, turn, rising ? "rising" : "falling", header));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(Shapes(*page), "3x3 ") << rising;
    EXPECT_EQ(CellFills(*page->tableAreas[0]->table), expected) << rising;
    EXPECT_TRUE(page->drawGroups.empty()) << rising;
  }
}

// Turned text outside any ruled grid stays a floating line.
TEST_F(TablesPipelineTest, TurnedTextWithoutRulesStaysFloating) {
  PdfFixture pdf;
  const int index = pdf.AddPage(
      "BT /F1 10 Tf 0 1 -1 0 300 300 Tm (Margin note) Tj ET\n0 G 1 w 72 600 m 500 600 l S\n");
  pdf.AddFont(index, "F1");
  const auto path = dir_ / "note.pdf";
  pdf.Save(path);
  CTextPage* page = Convert(path);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->tableAreas.empty());
  ASSERT_EQ(page->floatItems.size(), 1u);
  EXPECT_EQ(page->floatItems[0]->rotation, 90);
}

// Spans of a grid of single cells, except the cells given as "r1-r2xc1-c2" at their first slot
// (the slots they cover are left out).
std::string GridSpans(int rows, int cols, const std::vector<std::array<int, 4>>& merged = {}) {
  std::vector<std::vector<bool>> covered(rows + 1, std::vector<bool>(cols + 1, false));
  std::string out;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      if (covered[r][c]) continue;
      int lastRow = r, lastCol = c;
      for (const auto& m : merged) {
        if (m[0] == r && m[2] == c) lastRow = m[1], lastCol = m[3];
      }
      for (int rr = r; rr <= lastRow; ++rr)
        for (int cc = c; cc <= lastCol; ++cc) covered[rr][cc] = true;
      out += std::to_string(r) + "-" + std::to_string(lastRow) + "x" + std::to_string(c) + "-" +
             std::to_string(lastCol) + " ";
    }
  }
  return out;
}

TEST_F(TablesPipelineTest, SampleTables) {
  const std::filesystem::path dir = Samples();
  if (dir.empty()) GTEST_SKIP() << "no sample PDFs here";
  CTextPage* page = Convert(dir / "tables.pdf");
  ASSERT_NE(page, nullptr);
  // A shaded header with numbers, a cell across three columns, a cell down three rows, and the
  // first 11 rows of the 12 x 6 grid (its last row goes over to the next page).
  ASSERT_EQ(Shapes(*page), "6x4 5x5 7x3 11x6 ");
  EXPECT_EQ(Spans(*page->tableAreas[0]->table), GridSpans(6, 4));
  EXPECT_EQ(Spans(*page->tableAreas[1]->table), GridSpans(5, 5, {{2, 2, 2, 4}}));
  EXPECT_EQ(Spans(*page->tableAreas[2]->table), GridSpans(7, 3, {{3, 5, 1, 1}}));
  EXPECT_EQ(Spans(*page->tableAreas[3]->table), GridSpans(11, 6));
  for (const auto& cell : page->tableAreas[0]->table->cells) {
    EXPECT_EQ(cell->fillAlpha > 0, cell->firstRow == 1) << cell->firstRow << "," << cell->firstCol;
  }
  // Only the paragraph between the tables stays in the flow.
  for (const std::string& word : FlowTexts(*page))
    EXPECT_EQ(word.find_first_of("0123456789"), std::string::npos) << word;
  EXPECT_TRUE(page->drawGroups.empty());

  // One row alone is no table: it stays text.
  CTextPage* two = session_->ProcessPage(2, TableSearch{.detect = true});
  ASSERT_NE(two, nullptr);
  EXPECT_TRUE(two->tableAreas.empty());
  EXPECT_EQ(FlowTexts(*two).size(), 6u);
}

TEST_F(TablesPipelineTest, SampleSheet) {
  const std::filesystem::path dir = Samples();
  if (dir.empty()) GTEST_SKIP() << "no sample PDFs here";
  CTextPage* page = Convert(dir / "sheet.pdf");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Shapes(*page), "26x5 ");
  EXPECT_EQ(Spans(*page->tableAreas[0]->table), GridSpans(26, 5));
  for (const auto& cell : page->tableAreas[0]->table->cells) EXPECT_NE(cell->content, nullptr);
  EXPECT_TRUE(FlowTexts(*page).empty());
}

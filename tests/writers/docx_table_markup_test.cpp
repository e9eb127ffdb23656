// Ruled tables: grid, rows, spans, merges, borders and shading.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "support/package_check.h"
#include "writers/docx/page_markup.h"
#include "writers/docx_job.h"
#include "writers/page_builder.h"

namespace {

using fixture::AddCell;
using fixture::AddTable;
using fixture::CountOf;
using nsPDFData::CTextLine;

// Writes one table with a relationship list that is thrown away afterwards, so a test that looks
// at the links has to create the writer itself, as the one with a link in a cell does. The offset
// is in points.
std::string TableXml(const nsPDFData::CLogicTable& table, TextHolder holder = TextHolder::kPageFlow,
                     float pageLeftOffset = 0) {
  DocxRelationshipList rels;
  return DocxPageMarkup(fixture::JobContext(), rels, pageLeftOffset)
      .BuildLogicTableXml(table, holder);
}

class TableMarkup : public ::testing::Test {
 protected:
  // Holds the tables a test adds. A test may add several, one per case, without their mixing,
  // because the markup is built from the returned table and not from this line.
  CTextLine column{nsPDFData::kTextParagraph};
};

TEST_F(TableMarkup, FourCellGoldenText) {
  // Row boundaries come first, then column boundaries, in points. Twenty points to a twip's
  // inverse give the numbers below: rows 20 points high become 400 twips, columns 100 points wide
  // become 2000, and the left edge at 50 becomes an indent of 1000.
  nsPDFData::CLogicTable& table = AddTable(column, {100, 120, 140}, {50, 150, 250});
  for (int r = 1; r <= 2; ++r) {
    // A cell is placed by first row, first column, last row and last column, all counted from 1
    // and inclusive.
    for (int c = 1; c <= 2; ++c) AddCell(table, r, c, r, c);
  }
  // A cell without content still gets a paragraph, because WordprocessingML wants a cell to end
  // with one.
  const std::string empty = "<w:p><w:pPr/></w:p>";
  // The cells' borders, the same on every side, are the table's.
  const std::string cell =
      "<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr>" + empty + "</w:tc>";
  const std::string row = "<w:tr><w:trPr><w:trHeight w:val=\"400\" w:hRule=\"exact\"/></w:trPr>" +
                          cell + cell + "</w:tr>";
  EXPECT_EQ(TableXml(table),
            "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:jc w:val=\"left\"/>"
            "<w:tblInd w:w=\"1000\" w:type=\"dxa\"/><w:tblBorders>"
            "<w:top w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>"
            "<w:left w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>"
            "<w:bottom w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>"
            "<w:right w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>"
            "<w:insideH w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>"
            "<w:insideV w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>"
            "</w:tblBorders><w:tblLayout w:type=\"fixed\"/>"
            "<w:tblCellMar><w:top w:type=\"dxa\" w:w=\"0\"/><w:left w:type=\"dxa\" w:w=\"0\"/>"
            "<w:bottom w:type=\"dxa\" w:w=\"0\"/><w:right w:type=\"dxa\" w:w=\"0\"/>"
            "</w:tblCellMar><w:tblLook w:val=\"01E0\"/></w:tblPr>"
            "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>" +
                row + row + "</w:tbl>");
  // Inside a text box the table has no indent; a page offset moves it left.
  EXPECT_EQ(TableXml(table, TextHolder::kTextBox).find("w:tblInd"), std::string::npos);
  // 4.1 points are 82 twips, and 1000 less 82 is 918.
  EXPECT_NE(TableXml(table, TextHolder::kPageFlow, 4.1f).find("<w:tblInd w:w=\"918\""),
            std::string::npos);
}

// A table with a right-to-left paragraph in a cell says that its columns run left to right, as
// they do by default: a reader that takes the first cell's direction for the table's would set
// them the other way round.
TEST_F(TableMarkup, ATableHoldingRightToLeftTextKeepsItsColumnsLeftToRight) {
  for (const bool rightToLeft : {true, false}) {
    nsPDFData::CLogicTable& table = AddTable(column, {100, 120}, {50, 150, 250});
    CLogicCell& figures = AddCell(table, 1, 1, 1, 1, "-1.5");
    AddCell(table, 1, 2, 1, 2, "south");
    // The flag is set on the first paragraph inside the cell, not on the cell or the table, so the
    // writer has to look into the cells' content to find it.
    nsPDFData::AsLine(nsPDFData::AsLine(figures.content)->children.front())->rightToLeft =
        rightToLeft ? 1 : 0;
    const std::string xml = TableXml(table);
    // Comparing the two truth values checks both directions: the element stands first in the
    // table's properties when the flag is set, and is missing from there when it is not.
    EXPECT_EQ(xml.rfind("<w:tbl><w:tblPr><w:bidiVisual w:val=\"0\"/><w:tblW ", 0) == 0, rightToLeft)
        << xml;
  }
}

TEST_F(TableMarkup, IndentStandsHalfTheLeadingBorderRightOfTheFirstColumn) {
  // Readers put the first column boundary half the first cell's left border left of the indent.
  struct Case {
    double alpha;  // 0: the border is not drawn
    float width;
    const char* indent;
  };
  // The first column starts at 50 points, or 1000 twips. A border 2 points wide is 40 twips, half
  // of which moves the indent to 1020; one of 0.5 points adds 5. A border with alpha 0 is not
  // drawn and adds nothing, whatever its width.
  for (const Case& c : {Case{255, 2, "1020"}, Case{255, 0.5f, "1005"}, Case{0, 2, "1000"}}) {
    // Each case has a holder of its own, which lives only as long as the case.
    CTextLine holder{nsPDFData::kTextParagraph};
    nsPDFData::CLogicTable& table = AddTable(holder, {100, 120}, {50, 150});
    CLogicCell& cell = AddCell(table, 1, 1, 1, 1);
    cell.borders.colors[kSideLeft].alpha = c.alpha;
    cell.borders.widths[kSideLeft] = c.width;
    const std::string xml = TableXml(table);
    EXPECT_NE(xml.find(std::string("<w:tblInd w:w=\"") + c.indent + "\""), std::string::npos)
        << c.width << " " << c.alpha << ": " << xml;
    // The columns keep their widths.
    EXPECT_NE(xml.find("<w:gridCol w:w=\"2000\"/>"), std::string::npos);
  }
}

TEST_F(TableMarkup, SpansAndMerges) {
  // Four rows and three columns, each 10 points or 200 twips, so the cell across all three columns
  // is 600 wide.
  nsPDFData::CLogicTable& table = AddTable(column, {0, 10, 20, 30, 40}, {0, 10, 20, 30});
  AddCell(table, 1, 1, 1, 3, "wide");
  AddCell(table, 2, 1, 4, 2, "tall");
  AddCell(table, 2, 3, 2, 3);
  AddCell(table, 3, 3, 3, 3);
  AddCell(table, 4, 3, 4, 3);
  const std::string xml = TableXml(table);
  EXPECT_EQ(CountOf(xml, "<w:tr>"), 4);
  // One cell in the first row, the tall cell once in each of the three rows it covers, and the
  // three single cells beside it.
  EXPECT_EQ(CountOf(xml, "<w:tc>"), 1 + 3 + 3);
  EXPECT_NE(xml.find("<w:tcW w:w=\"600\" w:type=\"dxa\"/><w:gridSpan w:val=\"3\"/>"),
            std::string::npos)
      << xml;
  // A merged cell opens with "restart" in its first row and has a bare w:vMerge in the two rows
  // after it. The column span is repeated in all three.
  EXPECT_EQ(CountOf(xml, "<w:gridSpan w:val=\"2\"/><w:vMerge w:val=\"restart\"/>"), 1);
  EXPECT_EQ(CountOf(xml, "<w:gridSpan w:val=\"2\"/><w:vMerge/>"), 2);
  // The text belongs to the opening cell; the continued ones must not write it again.
  EXPECT_EQ(CountOf(xml, ">tall<"), 1);
}

TEST_F(TableMarkup, CellInTheFirstColumnMakesEveryRowItCovers) {
  nsPDFData::CLogicTable& table = AddTable(column, {0, 10, 20}, {0, 10, 20});
  // Nothing begins in the first column of row 2, but this cell reaches into it, and that is enough
  // for the row to be written.
  AddCell(table, 1, 1, 2, 1);
  AddCell(table, 1, 2, 1, 2);
  AddCell(table, 2, 2, 2, 2);
  EXPECT_EQ(CountOf(TableXml(table), "<w:tr>"), 2);
}

TEST_F(TableMarkup, RowWithoutAFirstColumnCellIsLeftOut) {
  nsPDFData::CLogicTable& table = AddTable(column, {0, 10, 20}, {0, 10, 20});
  AddCell(table, 1, 1, 1, 1);
  AddCell(table, 1, 2, 1, 2);
  // Here nothing covers the first column of row 2, so the whole row is left out and this cell with
  // it: only the two cells of row 1 remain.
  AddCell(table, 2, 2, 2, 2);
  const std::string xml = TableXml(table);
  EXPECT_EQ(CountOf(xml, "<w:tr>"), 1);
  EXPECT_EQ(CountOf(xml, "<w:tc>"), 2);
}

TEST_F(TableMarkup, BordersAndShading) {
  nsPDFData::CLogicTable& table = AddTable(column, {0, 10}, {0, 10, 20});
  CLogicCell& cell = AddCell(table, 1, 1, 1, 1);
  // A cell without lines makes the transparent line the table's, which the first cell's right
  // side keeps.
  AddCell(table, 1, 2, 1, 2);
  // The arguments after the side are red, green and blue up to 255, then the dash kind and the
  // width in points. Widths are written in eighths of a point and cut down: 0.5 becomes 4, 2
  // becomes 16, and 0.1 becomes 0 but still keeps its line kind and colour. Dash kinds 0, 2 and 4
  // come out as single, dotted and dotDotDash.
  fixture::SetBorder(cell, kSideLeft, 255, 0, 0, 2, 0.5f);
  fixture::SetBorder(cell, kSideTop, 10, 20, 30, 0, 0.1f);
  fixture::SetBorder(cell, kSideBottom, 0, 0, 0, 4, 2);
  cell.fillRed = 255;
  cell.fillGreen = 255;
  cell.fillAlpha = 255;
  const std::string xml = TableXml(table);
  // The sides stand in the order top, left, bottom, although they were set in another one. The
  // right side is missing because it equals the table's border.
  EXPECT_NE(xml.find("<w:tcBorders>"
                     "<w:top w:space=\"0\" w:color=\"0A141E\" w:val=\"single\" w:sz=\"0\"/>"
                     "<w:left w:space=\"0\" w:color=\"FF0000\" w:val=\"dotted\" w:sz=\"4\"/>"
                     "<w:bottom w:space=\"0\" w:color=\"000000\" w:val=\"dotDotDash\" w:sz=\"16\"/>"
                     "</w:tcBorders>"),
            std::string::npos)
      << xml;
  // The w:insideH that follows shows that this right side is the table's own and not a cell's.
  EXPECT_NE(xml.find("<w:right w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>"
                     "<w:insideH "),
            std::string::npos)
      << xml;
  EXPECT_NE(
      xml.find(
          "</w:tcBorders><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"FFFF00\"/></w:tcPr>"),
      std::string::npos)
      << xml;
}

// What each written cell states of its borders: the children of its w:tcBorders, "" without.
std::vector<std::string> CellBorders(const std::string& xml) {
  std::vector<std::string> borders;
  const std::string open = "<w:tcBorders>", close = "</w:tcBorders>";
  for (std::size_t at = xml.find("<w:tc>"); at != std::string::npos;
       at = xml.find("<w:tc>", at + 1)) {
    const std::size_t end = xml.find("</w:tcPr>", at);
    const std::size_t start = xml.find(open, at);
    // The search for the borders may run on into a later cell. A match behind the end of this
    // cell's properties therefore counts as none, and the cell gets an empty entry so that the
    // list stays in step with the written cells.
    if (start == std::string::npos || start > end) {
      borders.emplace_back();
      continue;
    }
    const std::size_t from = start + open.size();
    borders.push_back(xml.substr(from, xml.find(close, from) - from));
  }
  return borders;
}

// Half-point black lines on the cell's four sides.
void RuleBlack(CLogicCell& cell) {
  // In the markup 0.5 points read as a size of 4, the value in the expected strings below.
  for (int side : {kSideLeft, kSideRight, kSideTop, kSideBottom})
    fixture::SetBorder(cell, side, 0, 0, 0, kDashSolid, 0.5f);
}

TEST_F(TableMarkup, CellsStateOnlyTheSidesThatDifferFromTheTablesBorder) {
  const std::string black = " w:space=\"0\" w:color=\"000000\" w:val=\"single\" w:sz=\"4\"/>";
  const std::string red = " w:space=\"0\" w:color=\"FF0000\" w:val=\"dashSmallGap\" w:sz=\"4\"/>";
  const std::string none = " w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>";
  struct Case {
    const char* name;
    std::vector<std::array<int, 4>> cells;  // first row, first column, last row, last column
    // A plain function pointer, so the lambdas in the table cannot capture anything. The index is
    // the cell's place in the case's list.
    void (*rule)(CLogicCell& cell, std::size_t index);
    std::string tableLook;
    std::vector<std::string> cellBorders;  // per written w:tc, in the order of the markup
  };
  const Case cases[] = {
      {"uniformly ruled cells leave their borders to the table",
       {{1, 1, 1, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}, {2, 2, 2, 2}},
       [](CLogicCell& cell, std::size_t) { RuleBlack(cell); },
       black,
       {"", "", "", ""}},
      {"a cell with one side of its own states that side only",
       {{1, 1, 1, 1}, {1, 2, 1, 2}, {1, 3, 1, 3}},
       [](CLogicCell& cell, std::size_t index) {
         RuleBlack(cell);
         // One of the twelve sides is red. The table keeps the black line, and the cell names its
         // bottom without repeating the other three.
         if (index == 1) fixture::SetBorder(cell, kSideBottom, 255, 0, 0, kDashDash, 0.5f);
       },
       black,
       {"", "<w:bottom" + red, ""}},
      {"a merged cell of its own states its side in every row it spans",
       {{1, 1, 2, 1}, {1, 2, 1, 2}, {2, 2, 2, 2}},
       [](CLogicCell& cell, std::size_t index) {
         RuleBlack(cell);
         // The merged cell is written in both rows, so its red side appears at places 0 and 2 of
         // the expected list, each time ahead of its neighbour in the second column.
         if (index == 0) fixture::SetBorder(cell, kSideLeft, 255, 0, 0, kDashDash, 0.5f);
       },
       black,
       {"<w:left" + red, "", "<w:left" + red, ""}},
      {"rules under the rows only make the transparent line the table's",
       {{1, 1, 1, 1}, {1, 2, 1, 2}, {1, 3, 1, 3}},
       [](CLogicCell& cell, std::size_t) {
         // Three of the twelve sides are drawn and nine are transparent. The transparent line goes
         // to the table, and each cell states its own bottom.
         fixture::SetBorder(cell, kSideBottom, 0, 0, 0, kDashSolid, 0.5f);
       },
       none,
       {"<w:bottom" + black, "<w:bottom" + black, "<w:bottom" + black}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share a grid of two rows and three columns, and some fill just a part of it. A
    // second row without any cell is not written, so it adds nothing to the expected list.
    nsPDFData::CLogicTable& table = AddTable(column, {0, 10, 20}, {0, 10, 20, 30});
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      const auto& [r0, c0, r1, c1] = c.cells[i];
      c.rule(AddCell(table, r0, c0, r1, c1), i);
    }
    const std::string xml = TableXml(table);
    std::string tableBorders = "<w:tblBorders>";
    // The table states its border for six sides, the two inner ones included, and all six must
    // look the same.
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
      tableBorders += std::string("<w:") + side + c.tableLook;
    EXPECT_EQ(CountOf(xml, tableBorders + "</w:tblBorders>"), 1) << xml;
    EXPECT_EQ(CellBorders(xml), c.cellBorders) << xml;
  }
}

// A spacer of `height` points before the rest of the cell's content.
void OpenWithSpacer(CLogicCell& cell, float height) {
  auto* content = nsPDFData::AsLine(cell.content.get());
  // The helper puts the new spacer at the end of the content, so the next two lines move it to the
  // front. Called repeatedly, this leaves the spacer added last as the first one.
  CTextLine& spacer = fixture::AddSpacer(*content, height);
  content->children.pop_back();
  content->children.push_front(&spacer);
}

TEST_F(TableMarkup, CellsThatAllOpenWithTheSameGapShareItAsTheirTopMargin) {
  struct Case {
    const char* name;
    std::vector<std::array<int, 4>> cells;    // first row, first column, last row, last column
    std::vector<std::vector<float>> spacers;  // per cell, the spacers it opens with (points)
    int topMargin;                            // twips
    int spacerParagraphs;
  };
  // The margin is the table's and applies to each of its cells, so the gap can move there only
  // when all cells open with the same one: 4.35 points are 87 twips, and 10 and 4.35 together are
  // 287. With a single cell at 5 points, or with no gap, the margin stays 0 and the spacers remain
  // as paragraphs. A cell spanning rows keeps them as well, even with equal gaps; its spacer is
  // written once, which makes three and not four.
  const Case cases[] = {
      {"the same gap in every cell",
       {{1, 1, 1, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}, {2, 2, 2, 2}},
       {{4.35f}, {4.35f}, {4.35f}, {4.35f}},
       87,
       0},
      {"gaps of two spacers",
       {{1, 1, 1, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}, {2, 2, 2, 2}},
       {{10, 4.35f}, {10, 4.35f}, {10, 4.35f}, {10, 4.35f}},
       287,
       0},
      {"a cell with a gap of its own",
       {{1, 1, 1, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}, {2, 2, 2, 2}},
       {{4.35f}, {4.35f}, {4.35f}, {5}},
       0,
       4},
      {"a cell without a gap",
       {{1, 1, 1, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}, {2, 2, 2, 2}},
       {{4.35f}, {4.35f}, {4.35f}, {}},
       0,
       3},
      {"a cell that spans rows",
       {{1, 1, 2, 1}, {1, 2, 1, 2}, {2, 2, 2, 2}},
       {{4.35f}, {4.35f}, {4.35f}},
       0,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nsPDFData::CLogicTable& table = AddTable(column, {0, 20, 40}, {0, 50, 100});
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      const auto& [r0, c0, r1, c1] = c.cells[i];
      CLogicCell& cell = AddCell(table, r0, c0, r1, c1, "text" + std::to_string(i));
      // Each spacer goes in front of those already there, so the list is walked from its end to
      // leave the spacers in the order written in the case.
      for (auto height = c.spacers[i].rbegin(); height != c.spacers[i].rend(); ++height)
        OpenWithSpacer(cell, *height);
    }
    const std::string xml = TableXml(table);
    EXPECT_EQ(CountOf(xml, "<w:tblCellMar><w:top w:type=\"dxa\" w:w=\"" +
                               std::to_string(c.topMargin) + "\"/>"),
              1)
        << xml;
    // An exact line height that closes the paragraph's properties marks a spacer here, so the
    // count tells how many were written as paragraphs.
    EXPECT_EQ(CountOf(xml, "w:lineRule=\"exact\"/></w:pPr>"), c.spacerParagraphs) << xml;
    // Taking the gap away must not take the text with it or write it twice.
    for (std::size_t i = 0; i < c.cells.size(); ++i)
      EXPECT_EQ(CountOf(xml, ">text" + std::to_string(i) + "<"), 1) << xml;
  }
}

// The space before a cell's first paragraph is part of the gap the cell opens with: shared by
// every cell, it too becomes the table's top cell margin, and the paragraphs write none.
TEST_F(TableMarkup, SpaceBeforeSharedByEveryCellJoinsTheTopMargin) {
  struct Case {
    const char* name;
    std::vector<float> spaceBefore;  // per cell (points)
    float spacer;                    // opening every cell (points); 0: none
    int topMargin;                   // twips
    int paragraphsWithSpaceBefore;
  };
  // 2.35 points are 47 twips. With a spacer of 4.35 in front the gap is 6.7 points, or 134 twips,
  // which is also 47 and 87 added up. One cell at 3 points prevents the sharing, and then all four
  // paragraphs write their own space.
  const Case cases[] = {
      {"the same space before in every cell", {2.35f, 2.35f, 2.35f, 2.35f}, 0, 47, 0},
      {"spacers and space before", {2.35f, 2.35f, 2.35f, 2.35f}, 4.35f, 134, 0},
      {"a cell with a space of its own", {2.35f, 2.35f, 2.35f, 3}, 0, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nsPDFData::CLogicTable& table = AddTable(column, {0, 20, 40}, {0, 50, 100});
    for (int i = 0; i < 4; ++i) {
      CLogicCell& cell =
          AddCell(table, i / 2 + 1, i % 2 + 1, i / 2 + 1, i % 2 + 1, "text" + std::to_string(i));
      auto* content = nsPDFData::AsLine(cell.content.get());
      // This has to come before the spacer is added: afterwards the first child would be the
      // spacer and no longer the paragraph with the text.
      nsPDFData::AsLine(content->children.front())->spaceBefore = c.spaceBefore[i];
      if (c.spacer > 0) OpenWithSpacer(cell, c.spacer);
    }
    const std::string xml = TableXml(table);
    EXPECT_EQ(CountOf(xml, "<w:tblCellMar><w:top w:type=\"dxa\" w:w=\"" +
                               std::to_string(c.topMargin) + "\"/>"),
              1)
        << xml;
    EXPECT_EQ(CountOf(xml, "w:before="), c.paragraphsWithSpaceBefore) << xml;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CountOf(xml, ">text" + std::to_string(i) + "<"), 1);
  }
}

TEST_F(TableMarkup, CellsOutsideTheGridAreLeftOutAndDegenerateTablesVanish) {
  nsPDFData::CLogicTable& table = AddTable(column, {0, 10}, {0, 10});
  AddCell(table, 1, 1, 1, 1);
  // The grid has a single column, so a cell across columns 2 to 5 lies outside it.
  AddCell(table, 1, 2, 1, 5);
  // Rows count from 1, so a cell that begins in row 0 is left out although it ends inside the
  // grid.
  AddCell(table, 0, 1, 1, 1);
  EXPECT_EQ(CountOf(TableXml(table), "<w:tc>"), 1);
  // One column boundary encloses no column, so there is nothing to write, not even an empty table.
  nsPDFData::CLogicTable& single = AddTable(column, {0, 10}, {0});
  AddCell(single, 1, 1, 1, 1);
  EXPECT_EQ(TableXml(single), "");
}

TEST_F(TableMarkup, LinkInACellAddsARelationshipAndNestedTableIsClosed) {
  nsPDFData::CLogicTable& table = AddTable(column, {0, 20}, {0, 100});
  CLogicCell& cell = AddCell(table, 1, 1, 1, 1, "site");
  // The way to the word leads from the cell's content through its paragraph and its line.
  auto* content = nsPDFData::AsLine(cell.content.get());
  auto* paragraph = nsPDFData::AsLine(content->children.front());
  auto* line = nsPDFData::AsLine(paragraph->children.front());
  auto* word = nsPDFData::AsWord(line->words.front());
  word->linkKind = kLinkWeb;
  word->linkText = u"https://example.org";
  // The inner table is added after the paragraph and so ends the cell's content. The writer then
  // has to put an empty paragraph behind it, since a cell may not end with a table.
  nsPDFData::CLogicTable& inner = AddTable(*content, {0, 10}, {0, 50});
  AddCell(inner, 1, 1, 1, 1);
  // This list is kept here because the test counts its entries after the markup is built.
  DocxRelationshipList rels;
  const std::string xml =
      DocxPageMarkup(fixture::JobContext(), rels).BuildLogicTableXml(table, TextHolder::kPageFlow);
  EXPECT_EQ(rels.size(), 1u);
  EXPECT_NE(xml.find("</w:tbl><w:p><w:pPr/></w:p></w:tc>"), std::string::npos) << xml;
}

}  // namespace

TEST_F(TableMarkup, ATableWiderThanWordTakesIsSetAsBandsOfItsColumns) {
  // Word refuses a document with a table of more than 63 columns: seventy columns 5 points wide
  // from x = 50 go in as two tables of 35, the second indented to its own first column (225 pt),
  // with a paragraph between them so that readers keep them apart.
  const std::vector<float> columnBounds = fixture::EvenColumnBounds(50.0f, 5.0f, 70);
  // Seventy columns need 71 boundaries, from 50 to 400 points; the three row boundaries make two
  // rows.
  nsPDFData::CLogicTable& table = AddTable(column, {100, 120, 140}, columnBounds);
  fixture::FillGrid(table);
  const std::string xml = TableXml(table);
  EXPECT_EQ(CountOf(xml, "<w:tbl>"), 2);
  // Exactly one seam joins the two tables, and the paragraph in it is empty.
  EXPECT_EQ(CountOf(xml, "</w:tbl><w:p><w:pPr/></w:p><w:tbl>"), 1);
  // Both bands together have the seventy columns again, so none is lost or repeated where the
  // table is cut.
  EXPECT_EQ(CountOf(xml, "<w:gridCol "), 70);
  for (std::size_t at = xml.find("<w:tblGrid>"); at != std::string::npos;
       at = xml.find("<w:tblGrid>", at + 1)) {
    // Each grid is cut out and counted by itself, because the total above says nothing about how
    // the columns are shared out.
    const std::string grid = xml.substr(at, xml.find("</w:tblGrid>", at) - at);
    EXPECT_LE(CountOf(grid, "<w:gridCol "), 63);
  }
  // The second band starts after 35 columns of 5 points: 50 plus 175 is 225 points, or 4500 twips.
  EXPECT_NE(xml.find("<w:tblInd w:w=\"4500\""), std::string::npos);
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 70; ++c) {
      // The angle brackets belong to the search, so that r1c1 is not also found inside r1c10. Each
      // of the 140 texts must appear once, whichever band its column went to.
      const std::string text = ">r" + std::to_string(r) + "c" + std::to_string(c) + "<";
      EXPECT_EQ(CountOf(xml, text), 1) << text;
    }
  }
}

// Ruled tables: grid, rows, spans, merges, borders and shading.
#include <gtest/gtest.h>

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

std::string TableXml(const nsPDFData::CLogicTable& table, TextHolder holder = TextHolder::kPageFlow,
                     float pageLeftOffset = 0) {
  DocxRelationshipList rels;
  return DocxPageMarkup(fixture::JobContext(), rels, pageLeftOffset)
      .BuildLogicTableXml(table, holder);
}

class TableMarkup : public ::testing::Test {
 protected:
  CTextLine column{nsPDFData::kTextParagraph};
};

TEST_F(TableMarkup, FourCellGoldenText) {
  nsPDFData::CLogicTable& table = AddTable(column, {100, 120, 140}, {50, 150, 250});
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 2; ++c) AddCell(table, r, c, r, c);
  }
  const std::string empty = "<w:p><w:pPr/></w:p>";
  const std::string cell =
      "<w:tc><w:tcPr><w:tcW  w:w=\"2000\" w:type=\"dxa\"/><w:tcBorders>"
      "<w:top w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>"
      "<w:left w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>"
      "<w:bottom w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>"
      "<w:right w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>"
      "</w:tcBorders></w:tcPr>" +
      empty + "</w:tc>";
  const std::string row = "<w:tr><w:trPr><w:trHeight  w:val=\"400\" w:hRule=\"exact\"/></w:trPr>" +
                          cell + cell + "</w:tr>";
  EXPECT_EQ(TableXml(table),
            "<w:tbl><w:tblPr><w:tblW  w:w=\"0\" w:type=\"auto\"/><w:jc w:val=\"left\"/>"
            "<w:tblInd  w:w=\"1000\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/>"
            "<w:tblCellMar><w:top  w:type=\"dxa\" w:w=\"0\"/><w:left  w:type=\"dxa\" w:w=\"0\"/>"
            "<w:bottom  w:type=\"dxa\" w:w=\"0\"/><w:right  w:type=\"dxa\" w:w=\"0\"/>"
            "</w:tblCellMar><w:tblLook w:val=\"01E0\"/></w:tblPr>"
            "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>" +
                row + row + "</w:tbl>");
  // Inside a text box the table has no indent; a page offset moves it left.
  EXPECT_EQ(TableXml(table, TextHolder::kTextBox).find("w:tblInd"), std::string::npos);
  EXPECT_NE(TableXml(table, TextHolder::kPageFlow, 4.1f).find("<w:tblInd  w:w=\"918\""),
            std::string::npos);
}

TEST_F(TableMarkup, SpansAndMerges) {
  nsPDFData::CLogicTable& table = AddTable(column, {0, 10, 20, 30, 40}, {0, 10, 20, 30});
  AddCell(table, 1, 1, 1, 3, "wide");
  AddCell(table, 2, 1, 4, 2, "tall");
  AddCell(table, 2, 3, 2, 3);
  AddCell(table, 3, 3, 3, 3);
  AddCell(table, 4, 3, 4, 3);
  const std::string xml = TableXml(table);
  EXPECT_EQ(CountOf(xml, "<w:tr>"), 4);
  EXPECT_EQ(CountOf(xml, "<w:tc>"), 1 + 3 + 3);
  EXPECT_NE(xml.find("<w:tcW  w:w=\"600\" w:type=\"dxa\"/><w:gridSpan w:val=\"3\"/>"),
            std::string::npos)
      << xml;
  EXPECT_EQ(CountOf(xml, "<w:gridSpan w:val=\"2\"/><w:vMerge w:val=\"restart\"/>"), 1);
  EXPECT_EQ(CountOf(xml, "<w:gridSpan w:val=\"2\"/><w:vMerge />"), 2);
  EXPECT_EQ(CountOf(xml, ">tall<"), 1);
}

TEST_F(TableMarkup, CellInTheFirstColumnMakesEveryRowItCovers) {
  nsPDFData::CLogicTable& table = AddTable(column, {0, 10, 20}, {0, 10, 20});
  AddCell(table, 1, 1, 2, 1);
  AddCell(table, 1, 2, 1, 2);
  AddCell(table, 2, 2, 2, 2);
  EXPECT_EQ(CountOf(TableXml(table), "<w:tr>"), 2);
}

TEST_F(TableMarkup, RowWithoutAFirstColumnCellIsLeftOut) {
  nsPDFData::CLogicTable& table = AddTable(column, {0, 10, 20}, {0, 10, 20});
  AddCell(table, 1, 1, 1, 1);
  AddCell(table, 1, 2, 1, 2);
  AddCell(table, 2, 2, 2, 2);
  const std::string xml = TableXml(table);
  EXPECT_EQ(CountOf(xml, "<w:tr>"), 1);
  EXPECT_EQ(CountOf(xml, "<w:tc>"), 2);
}

TEST_F(TableMarkup, BordersAndShading) {
  nsPDFData::CLogicTable& table = AddTable(column, {0, 10}, {0, 10});
  CLogicCell& cell = AddCell(table, 1, 1, 1, 1);
  fixture::SetBorder(cell, kSideLeft, 255, 0, 0, 2, 0.5f);
  fixture::SetBorder(cell, kSideTop, 10, 20, 30, 0, 0.1f);
  fixture::SetBorder(cell, kSideBottom, 0, 0, 0, 4, 2);
  cell.fillRed = 255;
  cell.fillGreen = 255;
  cell.fillAlpha = 255;
  const std::string xml = TableXml(table);
  EXPECT_NE(xml.find("<w:top w:space=\"0\" w:color=\"0A141E\" w:val=\"single\" w:sz=\"0\"/>"
                     "<w:left w:space=\"0\" w:color=\"FF0000\" w:val=\"dotted\" w:sz=\"4\"/>"
                     "<w:bottom w:space=\"0\" w:color=\"000000\" w:val=\"dotDotDash\" w:sz=\"16\"/>"
                     "<w:right w:space=\"0\" w:color=\"auto\" w:val=\"nil\" w:sz=\"0\"/>"),
            std::string::npos)
      << xml;
  EXPECT_NE(
      xml.find(
          "</w:tcBorders><w:shd  w:val=\"clear\" w:color=\"auto\" w:fill=\"FFFF00\"/></w:tcPr>"),
      std::string::npos)
      << xml;
}

TEST_F(TableMarkup, CellsOutsideTheGridAreLeftOutAndDegenerateTablesVanish) {
  nsPDFData::CLogicTable& table = AddTable(column, {0, 10}, {0, 10});
  AddCell(table, 1, 1, 1, 1);
  AddCell(table, 1, 2, 1, 5);
  AddCell(table, 0, 1, 1, 1);
  EXPECT_EQ(CountOf(TableXml(table), "<w:tc>"), 1);
  nsPDFData::CLogicTable& single = AddTable(column, {0, 10}, {0});
  AddCell(single, 1, 1, 1, 1);
  EXPECT_EQ(TableXml(single), "");
}

TEST_F(TableMarkup, LinkInACellAddsARelationshipAndNestedTableIsClosed) {
  nsPDFData::CLogicTable& table = AddTable(column, {0, 20}, {0, 100});
  CLogicCell& cell = AddCell(table, 1, 1, 1, 1, "site");
  auto* content = nsPDFData::AsLine(cell.content.get());
  auto* paragraph = nsPDFData::AsLine(content->children.front());
  auto* line = nsPDFData::AsLine(paragraph->children.front());
  auto* word = nsPDFData::AsWord(line->words.front());
  word->linkKind = kLinkWeb;
  word->linkText = u"https://example.org";
  nsPDFData::CLogicTable& inner = AddTable(*content, {0, 10}, {0, 50});
  AddCell(inner, 1, 1, 1, 1);
  DocxRelationshipList rels;
  const std::string xml =
      DocxPageMarkup(fixture::JobContext(), rels).BuildLogicTableXml(table, TextHolder::kPageFlow);
  EXPECT_EQ(rels.size(), 1u);
  EXPECT_NE(xml.find("</w:tbl><w:p><w:pPr/></w:p></w:tc>"), std::string::npos) << xml;
}

}  // namespace

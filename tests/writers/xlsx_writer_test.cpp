// Whole table-path jobs: workbooks read back from their package, CSV files from their folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/paths.h"
#include "foundation/text.h"
#include "support/file_bytes.h"
#include "support/package_check.h"
#include "support/temp_dir.h"
#include "writers/page_builder.h"
#include "writers/xlsx/table_sheet_export.h"
#include "writers/xlsx/xlsx_table_writer.h"

namespace {

namespace fs = std::filesystem;
using fixture::Rect;

bool HalfSizeMeasure(const WString& text, const WString&, float size, bool, bool, float& width,
                     float& height) {
  width = 0.5f * size * static_cast<float>(text.size());
  height = 1.2f * size;
  return true;
}

WriterJob SheetJob(const fs::path& output, const TempDir& temp, int pageCount) {
  WriterJob job;
  job.outputPath = Utf8ToWide(output.string());
  job.pageCount = pageCount;
  job.programFolder = ProgramFolderW();
  job.tempFolder = Utf8ToWide(temp.str());
  job.measure = &HalfSizeMeasure;
  return job;
}

// A line of text, then a table: a header row merged over two columns, then a number, a long
// digit string and a name with letters from outside code page 936.
std::unique_ptr<nsPDFData::CTextPage> TablePage(const std::string& heading) {
  auto page = fixture::MakePage();
  fixture::AddTextBlock(*page, Rect(40, 40, 300, 12), heading);
  nsPDFData::CTextLine& block = fixture::AddBlock(*page, Rect(40, 80, 300, 60));
  nsPDFData::CTextLine& column = fixture::AddColumn(block, Rect(40, 80, 300, 60));
  nsPDFData::CLogicTable& table = fixture::AddTable(column, {80, 100, 120}, {40, 140, 340});
  fixture::AddCell(table, 1, 1, 1, 2, "Header");
  fixture::AddCell(table, 2, 1, 2, 1, "42");
  fixture::AddCell(table, 2, 2, 2, 2, "12345678901234567890");
  return page;
}

TEST(XlsxWriter, WorkbookHoldsRowsTablesMergesAndNumbers) {
  TempDir temp;
  const fs::path output = temp / "out.xlsx";
  TableSheetOptions options;
  CTableSheetExport writer(options);
  ASSERT_TRUE(writer.Begin(SheetJob(output, temp, 1)));
  writer.AddPage(*TablePage("Müller Straße Łódź"), 1);
  ASSERT_TRUE(writer.End());
  EXPECT_TRUE(fixture::FoldersIn(temp.str()).empty());

  const auto entries = fixture::ReadZip(output.string());
  EXPECT_TRUE(fixture::PackageProblems(entries).empty());
  for (const char* part : {"_rels/.rels", "docProps/core.xml", "xl/theme/theme1.xml",
                           "xl/printerSettings/printerSettings1.bin", "docProps/app.xml",
                           "xl/worksheets/_rels/sheet1.xml.rels"}) {
    EXPECT_EQ(entries.count(part), 1u) << part;
  }
  EXPECT_NE(entries.at("xl/_rels/workbook.xml.rels").find("Target=\"worksheets/sheet1.xml\""),
            std::string::npos);
  const std::string& sheet = entries.at("xl/worksheets/sheet1.xml");
  // The heading on row 1, a blank row, the table on rows 3 and 4, a blank row.
  EXPECT_NE(sheet.find("<mergeCells count=\"1\"><mergeCell ref=\"A3:B3\"/></mergeCells>"),
            std::string::npos)
      << sheet;
  // Table cells share one style: the cell's font, a thin border, centred vertically.
  EXPECT_NE(sheet.find("<c r=\"A4\" s=\"2\"><v>42</v></c>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<c r=\"B4\" s=\"2\" t=\"s\"><v>3</v></c>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<c r=\"B3\" s=\"2\"/>"), std::string::npos) << sheet;
  const std::string& strings = entries.at("xl/sharedStrings.xml");
  EXPECT_NE(strings.find("<t>Müller</t>"), std::string::npos) << strings;
  EXPECT_NE(strings.find("<t> Łódź</t>"), std::string::npos) << strings;
  EXPECT_NE(strings.find("12345678901234567890"), std::string::npos);
  // Four items; the number cell refers to none.
  EXPECT_NE(strings.find("count=\"3\" uniqueCount=\"4\""), std::string::npos) << strings;
}

TEST(XlsxWriter, EverySheetItListsIsWrittenEvenWhenItsPageNeverCame) {
  for (bool oneSheet : {true, false}) {
    SCOPED_TRACE(oneSheet);
    TempDir temp;
    const fs::path output = temp / "out.xlsx";
    TableSheetOptions options;
    options.oneSheet = oneSheet;
    CTableSheetExport writer(options);
    ASSERT_TRUE(writer.Begin(SheetJob(output, temp, 2)));
    writer.AddPage(*TablePage("first page"), 1);
    ASSERT_TRUE(writer.End());
    const auto entries = fixture::ReadZip(output.string());
    EXPECT_TRUE(fixture::PackageProblems(entries).empty());
    ASSERT_EQ(entries.count("xl/worksheets/sheet1.xml"), 1u);
    EXPECT_EQ(entries.count("xl/worksheets/sheet2.xml"), oneSheet ? 0u : 1u);
    EXPECT_NE(entries.at("xl/sharedStrings.xml").find("<t>first</t>"), std::string::npos);
    EXPECT_NE(entries.at("xl/worksheets/sheet1.xml").find("<mergeCell "), std::string::npos);
  }
}

// A sheet holds at most 1,048,576 rows and readers leave out the rest: a one-sheet job's page
// whose rows would pass them starts the next sheet (here with room for six rows a sheet; each
// page takes five: its heading, a blank row, two table rows and a blank row).
TEST(XlsxWriter, OneSheetPagesPastWhatASheetHoldsGoOnInTheNextSheet) {
  TempDir temp;
  TableSheetOptions options;
  options.oneSheet = true;
  {
    CXlsxTableWriter writer(options, &HalfSizeMeasure, 3, Utf8ToWide(temp.str()), 6);
    for (int position = 1; position <= 3; ++position)
      writer.AddPage(*TablePage("page" + std::to_string(position)), position);
    ASSERT_TRUE(writer.WriteParts());
  }
  const auto read = [&temp](const std::string& part) { return ReadBytes(temp / part); };
  const std::string workbook = read("xl/workbook.xml");
  for (int sheet = 1; sheet <= 3; ++sheet) {
    SCOPED_TRACE(sheet);
    const std::string name = "Sheet" + std::to_string(sheet);
    EXPECT_NE(workbook.find("name=\"" + name + "\""), std::string::npos) << workbook;
    const std::string xml = read("xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
    // Each sheet numbers its rows from 1, its table's merged heading on row 3.
    EXPECT_NE(xml.find("<dimension ref=\"A1:B5\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<mergeCells count=\"1\"><mergeCell ref=\"A3:B3\"/></mergeCells>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("<row r=\"6\""), std::string::npos) << xml;
  }
  EXPECT_FALSE(fs::exists(temp / "xl/worksheets/sheet4.xml"));
  // Each page's heading is on the first row of its own sheet.
  const std::string strings = read("xl/sharedStrings.xml");
  EXPECT_NE(strings.find("<t>page3</t>"), std::string::npos) << strings;
}

TEST(XlsxWriter, KeptFormattingWritesLinksBordersFillsAndWrap) {
  TempDir temp;
  const fs::path output = temp / "out.xlsx";
  auto page = TablePage("see the site");
  // Two linked words on the heading line: the line's first link is the one kept.
  auto* heading = nsPDFData::AsLine(
      fixture::AddTextBlock(*page, Rect(40, 200, 300, 12), "link one two").children.front());
  auto word = heading->words.begin();
  nsPDFData::AsWord(*++word)->linkText = u"http://example.org/?a=1&b=2";
  nsPDFData::AsWord(*++word)->linkText = u"http://example.org/other";
  nsPDFData::CTextLine& tableBlock = fixture::AddBlock(*page, Rect(40, 240, 300, 60));
  nsPDFData::CTextLine& column = fixture::AddColumn(tableBlock, Rect(40, 240, 300, 60));
  nsPDFData::CLogicTable& table = fixture::AddTable(column, {240, 270}, {40, 140});
  CLogicCell& cell = fixture::AddCell(table, 1, 1, 1, 1, "upper");
  // A second line in the cell.
  auto* paragraph = nsPDFData::AsLine(nsPDFData::AsLine(cell.content.get())->children.front());
  fixture::AddWord(fixture::AddLine(*paragraph, Rect(40, 255, 100, 10)), "lower",
                   Rect(45, 255, 25, 10), 10);
  fixture::SetBorder(cell, kSideBottom, 255, 0, 0, kDashDash, 1.0f);
  cell.fillRed = 216;
  cell.fillGreen = 225;
  cell.fillBlue = 242;
  cell.fillAlpha = 255;

  TableSheetOptions options;
  options.keepFormatting = true;
  CTableSheetExport writer(options);
  ASSERT_TRUE(writer.Begin(SheetJob(output, temp, 1)));
  writer.AddPage(*page, 1);
  ASSERT_TRUE(writer.End());
  const auto entries = fixture::ReadZip(output.string());
  EXPECT_TRUE(fixture::PackageProblems(entries).empty());
  const std::string& sheet = entries.at("xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<hyperlinks><hyperlink ref=\"A6\" r:id=\"rId1\"/></hyperlinks>"),
            std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find("r:id=\"rId2\"/></worksheet>"), std::string::npos);
  const std::string& rels = entries.at("xl/worksheets/_rels/sheet1.xml.rels");
  EXPECT_NE(rels.find("Target=\"http://example.org/?a=1&amp;b=2\""), std::string::npos) << rels;
  EXPECT_EQ(rels.find("other"), std::string::npos);
  const std::string& styles = entries.at("xl/styles.xml");
  EXPECT_NE(styles.find("<bottom style=\"dashed\"><color rgb=\"FFFF0000\"/></bottom>"),
            std::string::npos)
      << styles;
  EXPECT_NE(styles.find("<fgColor rgb=\"FFD8E1F2\"/>"), std::string::npos);
  EXPECT_NE(styles.find("<alignment wrapText=\"1\" horizontal=\"left\" vertical=\"center\"/>"),
            std::string::npos);
  // The first line of the cell ends with a line break, the last does not.
  const std::string& strings = entries.at("xl/sharedStrings.xml");
  EXPECT_NE(strings.find("<t>upper\r\n</t>"), std::string::npos) << strings;
  EXPECT_NE(strings.find("<t>lower</t>"), std::string::npos);
}

TEST(XlsxWriter, EndFailsWhenThePackageCannotBeWritten) {
  TempDir temp;
  CTableSheetExport writer(TableSheetOptions{});
  ASSERT_TRUE(writer.Begin(SheetJob(temp / "missing" / "out.xlsx", temp, 1)));
  writer.AddPage(*TablePage("text"), 1);
  EXPECT_FALSE(writer.End());
  EXPECT_TRUE(fixture::FoldersIn(temp.str()).empty());
}

TEST(CsvWriter, FilesAreUtf8WithEveryRow) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string table = "\"Header\",,\n\"42\",\"12345678901234567890\",\n,\n";
  // All content: each line and a blank row after its paragraph; a blank row after the table and
  // one after the paragraph that holds it.
  const std::string first = "\"Müller Straße Łódź\",\n,\n" + table + ",\n";
  const std::string second = "\"second page\",\n,\n" + table + ",\n";
  struct Case {
    bool oneSheet;
    bool allContent;
    std::vector<std::pair<std::string, std::string>> files;
  };
  const Case cases[] = {
      {true, true, {{"sheet.csv", bom + first + second}}},
      {false, true, {{"Page1.csv", bom + first}, {"Page2.csv", bom + second}}},
      // Tables only: the lines outside tables are left out.
      {false, false, {{"Page1.csv", bom + table}, {"Page2.csv", bom + table}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.oneSheet << c.allContent);
    TempDir temp;
    const fs::path folder = temp / "out";
    TableSheetOptions options;
    options.fileKind = SheetFileKind::kCsvFolder;
    options.oneSheet = c.oneSheet;
    options.allContent = c.allContent;
    CTableSheetExport writer(options);
    ASSERT_TRUE(writer.Begin(SheetJob(folder, temp, 2)));
    writer.AddPage(*TablePage("Müller Straße Łódź"), 1);
    writer.AddPage(*TablePage("second page"), 2);
    ASSERT_TRUE(writer.End());
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) count += entry.is_regular_file();
    EXPECT_EQ(count, c.files.size());
    for (const auto& [name, bytes] : c.files) EXPECT_EQ(ReadBytes(folder / name), bytes) << name;
  }
}

// The CSV file the table path writes for one page.
std::string TablePathCsv(nsPDFData::CTextPage& page) {
  TempDir temp;
  TableSheetOptions options;
  options.fileKind = SheetFileKind::kCsvFolder;
  CTableSheetExport csv(options);
  EXPECT_TRUE(csv.Begin(SheetJob(temp / "csv", temp, 1)));
  csv.AddPage(page, 1);
  EXPECT_TRUE(csv.End());
  return ReadBytes(temp / "csv" / "Page1.csv");
}

// The shared strings of the workbook the table path writes for one page; empty without them.
std::string TablePathSharedStrings(nsPDFData::CTextPage& page) {
  TempDir temp;
  CTableSheetExport book(TableSheetOptions{});
  EXPECT_TRUE(book.Begin(SheetJob(temp / "out.xlsx", temp, 1)));
  book.AddPage(page, 1);
  EXPECT_TRUE(book.End());
  const auto entries = fixture::ReadZip((temp / "out.xlsx").string());
  const auto part = entries.find("xl/sharedStrings.xml");
  EXPECT_NE(part, entries.end());
  return part != entries.end() ? part->second : std::string();
}

// A table the layout placed in a floating item is written as the tables of the flow are, by
// the CSV writer and by the workbook.
TEST(SheetWriters, TablesInFloatingItemsAreWritten) {
  auto page = fixture::MakePage();
  fixture::AddTextBlock(*page, Rect(72, 72, 200, 12), "flow text");
  // A floating table: a float item whose object is the table itself.
  auto& holder = fixture::AddBlock(*page, Rect(0, 0, 1, 1));
  auto& column = fixture::AddColumn(holder, Rect(0, 0, 1, 1));
  fixture::CLogicTable& table = fixture::AddTable(column, {300, 320, 340}, {72, 200, 300});
  fixture::FillGrid(table);
  page->blocks.pop_back();  // the table lives only in the float item
  auto* item = fixture::BuilderArena().Make<CFloatItem>();
  item->object = &table;
  page->floatItems.push_back(item);

  const std::string text = TablePathCsv(*page);
  EXPECT_NE(text.find("\"r1c1\",\"r1c2\","), std::string::npos) << text;
  EXPECT_NE(text.find("\"r2c1\",\"r2c2\","), std::string::npos) << text;

  EXPECT_NE(TablePathSharedStrings(*page).find("r2c2"), std::string::npos);
}

// Text the layout set apart from the flow (here a table heading turned upright, whose words stand
// one above the other) is written by the table path as rows of its own, after the tables, with
// the blank between its words. Before, the CSV writer and the workbook left it out.
TEST(SheetWriters, FloatingTextIsWrittenAsRows) {
  auto page = fixture::MakePage();
  fixture::AddTextBlock(*page, Rect(72, 72, 200, 12), "flow text");
  fixture::AddUprightLine(*page,
                          {{"Total", Rect(116, 125, 14, 22)}, {"amount", Rect(116, 89, 14, 33)}});

  const std::string text = TablePathCsv(*page);
  EXPECT_NE(text.find("\"flow text\",\n,\n\"Total amount\",\n,\n"), std::string::npos) << text;

  const std::string strings = TablePathSharedStrings(*page);
  EXPECT_NE(strings.find(">Total</t>"), std::string::npos) << strings;
  EXPECT_NE(strings.find("> amount</t>"), std::string::npos) << strings;
}

// A Hebrew line in reading order (as the flow leaves it): its first word stands at the right of
// the page and its brackets beside other words than the ones they read next to. The table path
// writes the blanks the ordering kept, none before the first word.
TEST(SheetWriters, ALineInReadingOrderKeepsItsOwnBlanks) {
  auto page = fixture::MakePage();
  nsPDFData::CTextLine& block = fixture::AddBlock(*page, Rect(72, 72, 300, 12));
  nsPDFData::CTextLine& column = fixture::AddColumn(block, block.rect);
  nsPDFData::CTextLine& paragraph = fixture::AddParagraph(column, block.rect);
  nsPDFData::CTextLine& line = fixture::AddLine(paragraph, block.rect);
  line.rightToLeft = 1;
  const struct {
    const char* text;
    float x;
    float width;
    int spacesAfter;
  } words[] = {{"הצפוני", 300, 40, 1},
               {"(", 295, 4, 0},
               {"North", 100, 30, 1},
               {"Reservoir", 133, 60, 0},
               {")", 96, 4, 0}};
  for (const auto& w : words) {
    nsPDFData::CTextWord& word = fixture::AddWord(line, w.text, Rect(w.x, 72, w.width, 12));
    word.spacesAfter = w.spacesAfter;
    word.rightToLeft = w.text == words[0].text ? 1 : 0;
  }
  const std::string text = TablePathCsv(*page);
  EXPECT_NE(text.find("\"הצפוני (North Reservoir)\""), std::string::npos) << text;

  std::string cell;
  const std::string strings = TablePathSharedStrings(*page);
  for (std::size_t at = strings.find("<t"); at != std::string::npos; at = strings.find("<t", at)) {
    at = strings.find('>', at) + 1;
    cell += strings.substr(at, strings.find('<', at) - at);
  }
  EXPECT_EQ(cell, "הצפוני (North Reservoir)") << strings;
}

}  // namespace

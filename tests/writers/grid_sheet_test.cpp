// The data-structure path's writing: the tables of several pages stacked, the cell text of sheets
// and CSV files, column widths and row heights, and the writer's life from Begin to End. The
// grids come from the layout's builder, as in a conversion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/paths.h"
#include "foundation/text.h"
#include "layout/tables/sheet_grid.h"
#include "support/package_check.h"
#include "support/temp_dir.h"
#include "writers/page_builder.h"
#include "writers/xlsx/grid_cell_text.h"
#include "writers/xlsx/grid_sheet_export.h"
#include "writers/xlsx/grid_workbook.h"

namespace fs = std::filesystem;
using namespace fixture;

namespace {

// Every character, the space included, is 4 points wide.
bool MeasureFourPoints(const WString& text, const WString&, float, bool, bool, float& width,
                       float& height) {
  width = 4.0f * static_cast<float>(text.size());
  height = 10;
  return true;
}

bool MeasureNothing(const WString&, const WString&, float, bool, bool, float& width,
                    float& height) {
  width = 0;
  height = 0;
  return true;
}

// One line at `y` whose words stand at the given x positions, each `width` wide.
CTextLine& AddRow(CTextPage& page, float y, const std::vector<std::pair<std::string, float>>& words,
                  float width = 30, float size = 10) {
  CTextLine& block = AddBlock(page, Rect(0, y, 600, size));
  CTextLine& column = AddColumn(block, Rect(0, y, 600, size));
  CTextLine& paragraph = AddParagraph(column, Rect(0, y, 600, size));
  const float x0 = words.front().second;
  const float x1 = words.back().second + width;
  CTextLine& line = AddLine(paragraph, Rect(x0, y, x1 - x0, size));
  for (const auto& [text, x] : words) AddWord(line, text, Rect(x, y, width, size), size);
  return line;
}

// The text of every grid cell, row by row; "" for empty and filler cells.
std::vector<std::vector<std::string>> CellTexts(const GridTable& table) {
  const RunMeasureContext context{&MeasureFourPoints, false, false};
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : table.grid) {
    rows.emplace_back();
    for (int cell : row) {
      rows.back().push_back(cell > 0 ? GridCsvText(context, table.shown[cell - 1]) : std::string());
    }
  }
  return rows;
}

using Texts = std::vector<std::vector<std::string>>;

TEST(GridTable, PagesStackWithAFillerRowBetweenThem) {
  std::vector<GridTable> tables;
  for (const char* text : {"one", "two", "three"}) {
    auto page = MakePage();
    AddRow(*page, 100, {{text, 40}, {"x", 200}});
    tables.push_back(BuildPageTable(*page));
  }
  // A page without text adds no rows, but still a filler row after it.
  tables.insert(tables.begin() + 1, GridTable{});
  // The last page goes on from the one before: no filler row, its repeated header row left out.
  auto last = MakePage();
  AddRow(*last, 100, {{"head", 40}, {"x", 200}, {"more", 300}});
  AddRow(*last, 120, {{"four", 40}, {"x", 200}, {"more", 300}});
  tables.push_back(BuildPageTable(*last));
  tables.back().continuation.join = SheetJoin::kContinuesAbove;
  tables.back().continuation.repeatedHeaderRows = 1;

  GridStacker stacker;
  std::vector<GridStacker::Placement> placements;
  for (const GridTable& table : tables) placements.push_back(stacker.Add(table));
  // Rows: one, filler, (the empty page) filler, two, filler, three, four.
  const std::vector<bool> fillers = {false, true, true, true, false};
  const std::vector<int> firstRows = {0, 2, 3, 5, 6};
  for (std::size_t t = 0; t < tables.size(); ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(placements[t].fillerFirst, fillers[t]);
    EXPECT_EQ(placements[t].firstStackRow, firstRows[t]);
  }
  EXPECT_EQ(placements.back().firstPageRow, 1u);
  EXPECT_EQ(stacker.Rows(), 7);
  EXPECT_EQ(stacker.Columns(), 3);
  EXPECT_TRUE(stacker.AnyShown());
  GridStacker nothing;
  nothing.Add(GridTable{});
  nothing.Add(GridTable{});
  EXPECT_FALSE(nothing.AnyShown());
}

TEST(GridCellText, GapsBecomeMeasuredSpacesInSheetsAndOneSpaceInCsv) {
  auto page = MakePage();
  // The space is 4 points, narrowed to 3.2: a gap of 7.5 points holds two of them.
  CTextLine& line = AddRow(*page, 100, {{"a\"<b", 40}, {"c", 77.5f}});
  const GridPiece piece = SplitLineIntoPieces(line).front();
  const RunMeasureContext context{&MeasureFourPoints, false, false};
  const std::string runs = BuildGridCellRuns(context, RunFormatting::kPlain, piece, 0, 0);
  EXPECT_NE(runs.find(">  c</t>"), std::string::npos) << runs;
  EXPECT_NE(runs.find(">a\"&lt;b</t>"), std::string::npos) << runs;
  EXPECT_EQ(GridCsvText(context, piece), "a\"<b c");
  // Nothing measured and no font size: no division by zero, no spaces.
  GridWord word;
  word.rect = Rect(10, 0, 5, 5);
  const RunMeasureContext blind{&MeasureNothing, false, false};
  EXPECT_EQ(GridSpaceWidth(blind, word), 0.0f);
  EXPECT_EQ(SpacesForGap(12, GridSpaceWidth(blind, word)), 0);
  word.format.size = 10;
  EXPECT_FLOAT_EQ(GridSpaceWidth(blind, word), 2.0f);
}

// A spreadsheet printed with a date column right against the next one: the date's last digit
// and the region's first letter are 2 points apart, less than the narrowed 3.2-point space.
// Before, the cell read "2026-11-02North". Pieces of one word, a tenth of the size apart or
// less, still join; but text drawn apart from a line (other text drawn between them: a text frame
// set against the body) that comes within 0.5 points of it stands apart ("signalFRAMED" before).
TEST(GridCellText, WordsSetCloserThanASpaceKeepABlankButPiecesOfAWordJoin) {
  const RunMeasureContext context{&MeasureFourPoints, false, false};
  struct Case {
    float gap;
    const char* csv;
    const char* run;
    int secondItem = 2;             // where the second word was drawn; the first was drawn first
    bool tiltedAfterBreak = false;  // the words lie on a tilted line, the text broken between
  };
  for (const Case& c :
       {Case{2.0f, "2026-11-02 North", "> North</t>"}, Case{0.5f, "2026-11-02North", ">North</t>"},
        Case{7.5f, "2026-11-02 North", ">  North</t>"},
        Case{0.5f, "2026-11-02 North", "> North</t>", 9},
        Case{0.1f, "2026-11-02North", ">North</t>", 9},
        Case{-4.0f, "2026-11-02 North", "> North</t>", 2, true}}) {
    auto page = MakePage();
    CTextLine& line = AddRow(*page, 100, {{"2026-11-02", 40}, {"North", 70 + c.gap}});
    nsPDFData::AsWord(line.words.front())->itemNo = 1;
    nsPDFData::AsWord(line.words.back())->itemNo = c.secondItem;
    nsPDFData::AsWord(line.words.back())->tiltedAfterBreak = c.tiltedAfterBreak ? 1 : 0;
    const GridPiece piece = SplitLineIntoPieces(line).front();
    EXPECT_EQ(GridCsvText(context, piece), c.csv) << c.gap << " " << c.secondItem;
    const std::string runs = BuildGridCellRuns(context, RunFormatting::kPlain, piece, 0, 0);
    EXPECT_NE(runs.find(c.run), std::string::npos) << c.gap << " " << c.secondItem << runs;
  }
}

TEST(GridCellText, ALineInReadingOrderRightToLeftTakesNoIndentForItsFirstWord) {
  // The line spans 260 to 330; in reading order its first word is the one at its right end.
  CharFormat format;
  format.size = 10;
  GridLine line{Rect(260, 100, 70, 10), {}};
  line.words.push_back(GridWord{u"\u05e9\u05dc\u05d5\u05dd", Rect(300, 100, 30, 10), format});
  line.words.push_back(GridWord{u"\u05e2\u05d5\u05dc\u05dd", Rect(260, 100, 30, 10), format});
  const GridPiece piece{line.rect, {line}, false};
  const RunMeasureContext context{&MeasureFourPoints, false, false};
  EXPECT_EQ(GridCsvText(context, piece), "שלום עולם");
  const std::string runs = BuildGridCellRuns(context, RunFormatting::kPlain, piece, 0, 0);
  EXPECT_NE(runs.find(">שלום</t>"), std::string::npos) << runs;
}

TEST(GridCellText, KeptFormattingUnderlinesWithTheUnderlineElement) {
  auto page = MakePage();
  CTextLine& line = AddRow(*page, 100, {{"under", 40}});
  auto* word = nsPDFData::AsWord(line.words.front());
  word->format.underline = 1;
  word->format.bold = 1;
  const GridPiece piece = SplitLineIntoPieces(line).front();
  const RunMeasureContext context{&MeasureFourPoints, false, false};
  const std::string kept = BuildGridCellRuns(context, RunFormatting::kKept, piece, 0, 0);
  EXPECT_NE(kept.find("<b/>"), std::string::npos) << kept;
  EXPECT_NE(kept.find("<u/>"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("outline"), std::string::npos) << kept;
  const std::string plain = BuildGridCellRuns(context, RunFormatting::kPlain, piece, 0, 0);
  EXPECT_EQ(plain.find("<u/>"), std::string::npos) << plain;
}

TEST(GridCellText, CsvRowsQuoteFieldsAndLeaveEmptyCellsEmpty) {
  auto page = MakePage();
  AddRow(*page, 100, {{"a\"b", 40}, {"mid", 120}, {"end", 200}});
  AddRow(*page, 120, {{"x", 40}, {"z", 200}});
  const RunMeasureContext context{&MeasureFourPoints, false, false};
  EXPECT_EQ(GridCsvFile(context, BuildPageTable(*page)),
            "\"a\"\"b\",\"mid\",\"end\",\n\"x\",,\"z\",\n");
  EXPECT_EQ(GridCsvFile(context, GridTable{}), "\"\"");
}

TEST(GridCellText, AFloatingBoxKeepsItsLinesApartByLineFeeds) {
  auto page = MakePage();
  CFloatItem& item = AddTextBox(*page, Rect(300, 100, 100, 10), "first line");
  // A second paragraph 12 points below the first line.
  CTextLine& paragraph =
      AddParagraph(*nsPDFData::AsLine(item.object.get()), Rect(300, 122, 100, 10));
  CTextLine& second = AddLine(paragraph, Rect(300, 122, 100, 10));
  AddWord(second, "second", Rect(300, 122, 40, 10), 10);
  const std::vector<GridPiece> pieces = CollectPagePieces(*page, page->rect);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_TRUE(pieces[0].floating);
  // Unmeasured spaces are a fifth of the size: the box's 3-point word gap holds one.
  const RunMeasureContext context{&MeasureNothing, false, false};
  EXPECT_EQ(GridCsvText(context, pieces[0]), "first line\nsecond");
  // At its own position, the first line needs no line feed before it and the second two.
  const std::string runs = BuildGridCellRuns(context, RunFormatting::kPlain, pieces[0],
                                             pieces[0].rect.x, pieces[0].rect.y);
  EXPECT_EQ(runs.find(">\n</t>"), std::string::npos) << runs;
  EXPECT_NE(runs.find(">\n\n</t>"), std::string::npos) << runs;
}

// A table heading turned a quarter to read upwards: "amount" stands 3 points above "Total", the
// two boxes level across. Before, no blank went between them ("Totalamount").
TEST(GridCellText, AnUprightLineKeepsTheBlanksBetweenItsWords) {
  auto page = MakePage();
  AddUprightLine(*page, {{"Total", Rect(116, 125, 14, 22)}, {"amount", Rect(116, 89, 14, 33)}});
  const std::vector<GridPiece> pieces = CollectPagePieces(*page, page->rect);
  ASSERT_EQ(pieces.size(), 1u);
  // Unmeasured spaces are a fifth of the size: 2 points, so the 3-point gap holds one.
  const RunMeasureContext context{&MeasureNothing, false, false};
  EXPECT_EQ(GridCsvText(context, pieces[0]), "Total amount");
  const std::string runs =
      BuildGridCellRuns(context, RunFormatting::kPlain, pieces[0], pieces[0].rect.x, 0);
  EXPECT_NE(runs.find("> amount</t>"), std::string::npos) << runs;
}

TEST(GridWorkbook, ColumnWidthsAndRowHeightsStayInTheirRanges) {
  auto page = MakePage(2000, 800);
  // Column widths: 30 points, 700 points, and 700 points in the last column.
  AddRow(*page, 100, {{"narrow", 40}, {"wide", 200}, {"last", 1000}}, 30);
  AddRow(*page, 200, {{"w", 200}, {"l", 1000}}, 700, 40);
  AddRow(*page, 400, {{"9pt", 40}}, 30, 9);
  const GridTable table = BuildPageTable(*page);
  ASSERT_EQ(table.Columns(), 3);
  const std::vector<float> widths = GridColumnWidths(table);
  EXPECT_FLOAT_EQ(widths[0], 8.38f);
  EXPECT_FLOAT_EQ(widths[1], 25.14f);
  EXPECT_FLOAT_EQ(widths[2], 120.0f);
  EXPECT_EQ(GridRowHeights(table), (std::vector<float>{13.5f, 27.0f, 13.5f}));
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GridWorkbook, CellsGetTheirTypeStyleAndPlace) {
  const fs::path folder =
      fs::temp_directory_path() /
      ("grid-workbook-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(folder);
  auto page = MakePage();
  AddRow(*page, 100, {{"code", 40}, {"0042", 200}, {"12345678901234567890", 300}}, 60);
  AddRow(*page, 120, {{"x", 40}, {"-.5", 300}}, 60);
  // A text box below: in the stacked sheet its cell starts at its own line, not at the made-up
  // row boundary far above it.
  AddTextBox(*page, Rect(40, 300, 100, 10), "boxed");
  const GridTable table = BuildPageTable(*page);
  {
    CGridWorkbook book(Utf8ToWide(folder.string()), 1, true, false, &MeasureFourPoints);
    GridStacker stacker;
    book.AddStackedPage(table, stacker.Add(table));
    ASSERT_TRUE(book.WriteStackedSheets(stacker));
    ASSERT_TRUE(book.WriteParts());
  }
  const std::string sheet = ReadText(folder / "xl/worksheets/sheet1.xml");
  const std::string strings = ReadText(folder / "xl/sharedStrings.xml");
  fs::remove_all(folder);
  EXPECT_NE(sheet.find("<dimension ref=\"A1:C3\"/>"), std::string::npos) << sheet;
  // Leading zeros a number cannot show keep the cell text.
  EXPECT_NE(sheet.find("<c r=\"B1\" s=\"2\" t=\"s\"><v>1</v></c>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<c r=\"C1\" s=\"2\" t=\"s\"><v>2</v></c>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<c r=\"C2\" s=\"2\"><v>-0.5</v></c>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<c r=\"B2\" s=\"1\"/>"), std::string::npos) << sheet;
  // Every shown cell has an item of its own, numbers included.
  EXPECT_NE(strings.find("count=\"6\""), std::string::npos) << strings;
  EXPECT_EQ(strings.find("\n"), std::string::npos) << strings;
}

// A sheet holds at most 1,048,576 rows and readers leave out the rest: a one-sheet job's rows
// past that go on in a second sheet, numbered from 1 again (here with room for two rows a sheet).
TEST(GridWorkbook, StackedRowsPastWhatASheetHoldsGoOnInTheNextSheet) {
  TempDir temp;
  {
    CGridWorkbook book(Utf8ToWide(temp.str()), 2, true, false, &MeasureFourPoints, 2);
    GridStacker stacker;
    for (const char* text : {"first", "second"}) {
      auto page = MakePage();
      AddRow(*page, 100, {{text, 40}, {"x", 200}});
      const GridTable table = BuildPageTable(*page);
      book.AddStackedPage(table, stacker.Add(table));
    }
    ASSERT_EQ(stacker.Rows(), 3);
    ASSERT_TRUE(book.WriteStackedSheets(stacker));
    ASSERT_TRUE(book.WriteParts());
  }
  const std::string first = ReadText(temp / "xl/worksheets/sheet1.xml");
  const std::string second = ReadText(temp / "xl/worksheets/sheet2.xml");
  const std::string workbook = ReadText(temp / "xl/workbook.xml");
  // The first page's row and the filler row; then the second page's row as row 1.
  EXPECT_NE(first.find("<dimension ref=\"A1:B2\"/>"), std::string::npos) << first;
  EXPECT_NE(first.find("<c r=\"A1\" s=\"2\" t=\"s\"><v>0</v></c>"), std::string::npos) << first;
  EXPECT_NE(second.find("<dimension ref=\"A1:B1\"/>"), std::string::npos) << second;
  EXPECT_NE(second.find("<c r=\"A1\" s=\"2\" t=\"s\"><v>2</v></c>"), std::string::npos) << second;
  EXPECT_NE(workbook.find("name=\"Sheet1\""), std::string::npos) << workbook;
  EXPECT_NE(workbook.find("name=\"Sheet2\""), std::string::npos) << workbook;
  EXPECT_NE(ReadText(temp / "[Content_Types].xml").find("/xl/worksheets/sheet2.xml"),
            std::string::npos);
}

class GridExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("grid-export-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path folder_;
};

TEST_F(GridExportTest, OneSheetCsvStacksPagesThatAreGoneByTheEnd) {
  TableSheetOptions options;
  options.fileKind = SheetFileKind::kCsvFolder;
  options.oneSheet = true;
  CGridSheetExport writer(options);
  WriterJob job;
  job.outputPath = Utf8ToWide((folder_ / "one").string());
  job.pageCount = 2;
  job.measure = &MeasureFourPoints;
  ASSERT_TRUE(writer.Begin(job));
  for (int position = 1; position <= 2; ++position) {
    // Each page dies right after its call: the stacked sheet must not need it.
    auto page = MakePage();
    AddRow(*page, 100, {{"p" + std::to_string(position), 40}, {"5", 200}});
    BuildPageTextGrid(*page);
    writer.AddPage(*page, position);
  }
  EXPECT_TRUE(writer.End());
  // A page of one line is no table: each page is its line, a filler row between the pages.
  EXPECT_EQ(Read(folder_ / "one" / "sheet.csv"), "\xEF\xBB\xBF\"p1 5\",\n,\n\"p2 5\",\n");

  // The next job starts from its own settings.
  options.oneSheet = false;
  CGridSheetExport perPage(options);
  job.outputPath = Utf8ToWide((folder_ / "pages").string());
  ASSERT_TRUE(perPage.Begin(job));
  EXPECT_FALSE(perPage.Settings().oneSheet);
  for (int position = 1; position <= 2; ++position) {
    auto page = MakePage();
    AddRow(*page, 100, {{"q" + std::to_string(position), 40}});
    BuildPageTextGrid(*page);
    perPage.AddPage(*page, position);
  }
  EXPECT_TRUE(perPage.End());
  EXPECT_EQ(Read(folder_ / "pages" / "Page2.csv"), "\xEF\xBB\xBF\"q2\",\n");
}

// A page's rows are written as the page comes, before a wider page that comes later is known:
// the sheet still gives every row the widest page's columns.
TEST_F(GridExportTest, OneSheetRowsReachTheWidestPageWhicheverComesFirst) {
  for (SheetFileKind kind : {SheetFileKind::kCsvFolder, SheetFileKind::kWorkbook}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TableSheetOptions options;
    options.fileKind = kind;
    options.oneSheet = true;
    CGridSheetExport writer(options);
    WriterJob job;
    job.outputPath =
        Utf8ToWide((folder_ / (kind == SheetFileKind::kWorkbook ? "one.xlsx" : "one")).string());
    job.pageCount = 2;
    job.programFolder = ProgramFolderW();
    job.tempFolder = Utf8ToWide(folder_.string());
    job.measure = &MeasureFourPoints;
    ASSERT_TRUE(writer.Begin(job));
    for (int position = 1; position <= 2; ++position) {
      auto page = MakePage();
      std::vector<std::pair<std::string, float>> words = {{"a", 40}, {"b", 200}};
      if (position == 2) words.push_back({"c", 300});
      AddRow(*page, 100, words);
      page->textGrid = std::make_unique<GridTable>(BuildPageTable(*page));
      writer.AddPage(*page, position);
    }
    ASSERT_TRUE(writer.End());
    if (kind == SheetFileKind::kCsvFolder) {
      EXPECT_EQ(Read(folder_ / "one" / "sheet.csv"),
                "\xEF\xBB\xBF\"a\",\"b\",,\n,,,\n\"a\",\"b\",\"c\",\n");
      continue;
    }
    const std::string sheet =
        fixture::ReadZip((folder_ / "one.xlsx").string())["xl/worksheets/sheet1.xml"];
    EXPECT_NE(sheet.find("<dimension ref=\"A1:C3\"/>"), std::string::npos) << sheet;
    EXPECT_EQ(CountOf(sheet, "spans=\"1:3\""), 3) << sheet;
    // The first page's row and the filler row are filled out with cells of no style.
    EXPECT_NE(sheet.find("<c r=\"C1\" s=\"0\"/></row>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<c r=\"C2\" s=\"0\"/></row>"), std::string::npos) << sheet;
    EXPECT_EQ(CountOf(sheet, "<c "), 9) << sheet;
  }
}

TEST_F(GridExportTest, BeginResetsTheSettingsOfTheJobBefore) {
  TableSheetOptions options;
  options.fileKind = SheetFileKind::kCsvFolder;
  options.oneSheet = true;
  options.keepFormatting = true;
  CGridSheetExport writer(options);
  WriterJob job;
  job.outputPath = Utf8ToWide((folder_ / "a").string());
  job.pageCount = 3;
  ASSERT_TRUE(writer.Begin(job));
  auto page = MakePage();
  AddRow(*page, 100, {{"kept", 40}});
  BuildPageTextGrid(*page);
  writer.AddPage(*page, 1);
  // Cancelled: the job never reaches End. The next job must not see its page.
  writer.Abort();
  job.outputPath = Utf8ToWide((folder_ / "b").string());
  job.pageCount = 1;
  ASSERT_TRUE(writer.Begin(job));
  EXPECT_EQ(writer.Settings().outputPath, job.outputPath);
  auto next = MakePage();
  AddRow(*next, 100, {{"fresh", 40}});
  BuildPageTextGrid(*next);
  writer.AddPage(*next, 1);
  EXPECT_TRUE(writer.End());
  EXPECT_EQ(Read(folder_ / "b" / "sheet.csv"), "\xEF\xBB\xBF\"fresh\",\n");
  EXPECT_FALSE(fs::exists(folder_ / "a" / "sheet.csv"));
}

TEST(GridExport, PerPageWorkbooksListEverySheetAndLeaveNoWorkingFolder) {
  TempDir temp;
  TableSheetOptions options;
  CGridSheetExport writer(options);
  for (const char* name : {"first.xlsx", "second.xlsx"}) {
    SCOPED_TRACE(name);
    WriterJob job;
    job.outputPath = Utf8ToWide((temp / name).string());
    job.pageCount = 3;
    job.programFolder = ProgramFolderW();
    job.tempFolder = Utf8ToWide(temp.str());
    job.measure = &MeasureFourPoints;
    ASSERT_TRUE(writer.Begin(job));
    for (int position = 1; position <= 3; ++position) {
      auto page = MakePage();
      if (position != 2) AddRow(*page, 100, {{"page", 40}, {std::to_string(position), 200}});
      BuildPageTextGrid(*page);
      writer.AddPage(*page, position);
    }
    ASSERT_TRUE(writer.End());
    EXPECT_TRUE(fixture::FoldersIn(temp.str()).empty());
    const auto entries = fixture::ReadZip((temp / name).string());
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml",
                             "xl/worksheets/sheet3.xml", "xl/theme/theme1.xml"}) {
      EXPECT_EQ(entries.count(part), 1u) << part;
    }
    // Each job counts its own strings: two pages of one line (no table) each.
    const std::string strings =
        entries.count("xl/sharedStrings.xml") ? entries.at("xl/sharedStrings.xml") : std::string();
    EXPECT_NE(strings.find("uniqueCount=\"2\""), std::string::npos) << strings;
    const std::string workbook =
        entries.count("xl/workbook.xml") ? entries.at("xl/workbook.xml") : std::string();
    EXPECT_NE(workbook.find("name=\"Page3\""), std::string::npos) << workbook;
  }
}

}  // namespace

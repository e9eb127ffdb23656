// A table printed turned a quarter, without rules, marked in the preview and re-read there by
// data structure or by each value: the workbook written from the marked area holds the table
// upright, cell for cell, as re-read and as the user then edits its grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/convert_driver.h"
#include "engine/doc_processor.h"
#include "foundation/text.h"
#include "layout/tables/area_edits.h"
#include "layout/tables/table_grid_options.h"
#include "pipeline/page_pipeline.h"
#include "support/package_check.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"
#include "support/turned_table.h"

namespace fs = std::filesystem;

namespace {

using Grid = std::vector<std::vector<std::string>>;

class QuietControl : public JobControl {
 public:
  void ReportProgress(int, float) override {}
  bool CheckCancel() override { return false; }
  void AddNoTextFile(const WString&) override {}
};

const Grid kItems = {{"Item", "Colour", "Weight"},
                     {"Anchor", "Grey", "3.5"},
                     {"Beacon", "Red", "1.25"},
                     {"Cinder", "Black", "0.75"}};

// The fixture's table: four bands 18 pt wide from x 200, three stretches 120 pt long up from
// y 300 (PDF user space), so on the page from the top it fills x 200..272, y 132..492.
constexpr RectF kTableArea = {200, 792 - 660, 72, 360};

// The sheet of the page: its heading line, then the table.
Grid WithHeading(const Grid& table) {
  Grid sheet = {{"Landscape table below"}};
  sheet.insert(sheet.end(), table.begin(), table.end());
  return sheet;
}

// The first sheet's filled cells as rows of texts (values as written, blanks collapsed).
Grid SheetCells(const std::map<std::string, std::string>& entries) {
  pugi::xml_document strings, sheet;
  if (entries.count("xl/sharedStrings.xml"))
    strings.load_string(entries.at("xl/sharedStrings.xml").c_str());
  if (entries.count("xl/worksheets/sheet1.xml"))
    sheet.load_string(entries.at("xl/worksheets/sheet1.xml").c_str());
  std::vector<std::string> shared;
  for (pugi::xml_node si : strings.child("sst").children("si")) {
    std::string text;
    for (pugi::xpath_node t : si.select_nodes(".//t")) text += t.node().text().get();
    shared.push_back(text);
  }
  Grid grid;
  for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
    std::vector<std::string> cells;
    for (pugi::xml_node cell : row.children("c")) {
      if (!cell.child("v")) continue;
      const std::string value = cell.child_value("v");
      std::istringstream words(
          std::string(cell.attribute("t").value()) == "s" ? shared.at(std::stoul(value)) : value);
      std::string collapsed;
      for (std::string word; words >> word;) collapsed += (collapsed.empty() ? "" : " ") + word;
      cells.push_back(collapsed);
    }
    if (!cells.empty()) grid.push_back(cells);
  }
  return grid;
}

class TurnedAreaOutputs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    driver_ = new DocumentDriver();
    driver_->Prepare();
  }
  static void TearDownTestSuite() {
    delete driver_;
    driver_ = nullptr;
  }

  // A one-page PDF: a heading and the table printed turned, without rules.
  fs::path Draw(fixture::TurnedText turn) {
    PdfFixture pdf;
    const int page = pdf.AddPage(
        "BT /F1 10 Tf 72 740 Td (Landscape table below) Tj ET\n" +
        fixture::TurnedTable(kItems, turn, 200, 300, 18, 120, fixture::TurnedGrid::kBare));
    pdf.AddFont(page, "F1");
    const fs::path path =
        in_.path() / (turn == fixture::TurnedText::kRising ? "rising.pdf" : "falling.pdf");
    pdf.Save(path);
    return path;
  }

  // The table area marked over the printed table and re-read by the preview.
  static std::shared_ptr<CPageArea> ReadInPreview(const fs::path& pdf,
                                                  const TableGridOptions& grids) {
    CDocProcessor processor(WithoutFontManager{});
    if (processor.Open(Utf8ToWide(pdf.string()), "", "") != 1) return nullptr;
    auto area = std::make_shared<CPageArea>();
    area->rect = kTableArea;
    area->page = 1;
    if (!AnalyzePreviewTableArea(processor, 1, *area, grids)) return nullptr;
    return area;
  }

  // The first page of `pdf` written to a workbook by borders with `area` marked, detection off.
  Grid ConvertMarked(const fs::path& pdf, const std::shared_ptr<CPageArea>& area) {
    CFileEntry entry;
    entry.SetSourcePath(Utf8ToWide(pdf.string()));
    entry.SetNumber(1);
    entry.Options().format = kFormatXlsx;
    CConversionJob job;
    const TempDir& folder = *outputs_.emplace_back(std::make_unique<TempDir>());
    EXPECT_TRUE(BuildConversionJob(entry, Utf8ToWide(folder.str()), u"All Pages", job));
    job.sheetMethod = kTablesByBorders;
    job.autoDetect = false;
    job.pages = {1};
    PageSettings marked;
    marked.areas = {area};
    job.pageSettings.assign(1, marked);
    QuietControl control;
    const JobOutcome outcome = driver_->ConvertJob(job, control);
    EXPECT_EQ(outcome.result, kConvertDone);
    const std::map<std::string, std::string> entries =
        fixture::ReadZip(WideToUtf8(outcome.outputPath));
    EXPECT_TRUE(fixture::PackageProblems(entries).empty());
    return SheetCells(entries);
  }

  static DocumentDriver* driver_;
  TempDir in_;
  std::vector<std::unique_ptr<TempDir>> outputs_;
};

DocumentDriver* TurnedAreaOutputs::driver_ = nullptr;

TEST_F(TurnedAreaOutputs, ARereadTurnedAreaIsWrittenUprightCellForCell) {
  const TableGridOptions byStructure{.dataStructureGrid = true};
  const TableGridOptions byValue{.individualDataGrid = true};
  for (const fixture::TurnedText turn :
       {fixture::TurnedText::kRising, fixture::TurnedText::kFalling}) {
    SCOPED_TRACE(turn == fixture::TurnedText::kRising ? "rising" : "falling");
    const fs::path pdf = Draw(turn);
    for (const TableGridOptions& grids : {byStructure, byValue}) {
      SCOPED_TRACE(grids.individualDataGrid ? "by each value" : "by data structure");
      const std::shared_ptr<CPageArea> area = ReadInPreview(pdf, grids);
      ASSERT_NE(area, nullptr);
      ASSERT_NE(area->table, nullptr);
      // On the page the table's four rows stand as four columns.
      EXPECT_EQ(area->table->colBounds.size(), 5u);
      EXPECT_EQ(area->table->rowBounds.size(), 4u);
      EXPECT_EQ(ConvertMarked(pdf, area), WithHeading(kItems));
    }
  }
}

// The user takes out the line between the table's last two columns, which on the page is a row
// line: the workbook joins those columns' texts in every row.
TEST_F(TurnedAreaOutputs, AnEditedRereadGridIsWrittenAsEdited) {
  for (const fixture::TurnedText turn :
       {fixture::TurnedText::kRising, fixture::TurnedText::kFalling}) {
    const bool rising = turn == fixture::TurnedText::kRising;
    SCOPED_TRACE(rising ? "rising" : "falling");
    const fs::path pdf = Draw(turn);
    const std::shared_ptr<CPageArea> area = ReadInPreview(pdf, {.dataStructureGrid = true});
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->table->rowBounds.size(), 4u);
    // The last column lies at the page's head when the text rises, at its foot when it falls.
    RemoveAreaRowLine(*area, rising ? 1 : 2);
    RebuildAreaTable(*area);
    ASSERT_NE(area->table, nullptr);
    EXPECT_EQ(area->table->rowBounds.size(), 3u);
    EXPECT_EQ(ConvertMarked(pdf, area), WithHeading({{"Item", "Colour Weight"},
                                                     {"Anchor", "Grey 3.5"},
                                                     {"Beacon", "Red 1.25"},
                                                     {"Cinder", "Black 0.75"}}));
  }
}

}  // namespace

// The data-structure sheet grid table by table: wrapped cells joined into one row, text outside
// the tables one line per row, two tables two grids, a ruled table's cells from its rules.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/text.h"
#include "layout/tables/region_grids.h"
#include "layout/tables/sheet_grid.h"
#include "model/logic_table.h"
#include "model/node_arena.h"
#include "model/text_line.h"
#include "model/text_page.h"
#include "model/text_word.h"
#include "sheet_page_fixture.h"

using nsPDFData::CLogicTable;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

namespace {

using namespace sheet_fixture;

// A line of several words starting at x, each word 30 wide and 5 apart.
std::vector<std::pair<std::string, float>> Words(const std::string& text, float x) {
  std::vector<std::pair<std::string, float>> words;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    words.push_back({text.substr(start, end - start), x});
    x += 35;
    start = end + 1;
  }
  return words;
}

// A table row: each cell's words at its column's x, as one page line cut at the wide gaps.
void AddCells(CTextPage& page, float y, const std::vector<std::pair<std::string, float>>& cells,
              float height = 13.74f) {
  std::vector<std::pair<std::string, float>> words;
  for (const auto& [text, x] : cells) {
    for (auto& word : Words(text, x)) words.push_back(word);
  }
  AddRow(page, y, words, 30, height);
}

TEST(RegionGrids, CellsWrappedOverSeveralLinesJoinIntoOneRow) {
  auto page = MakePage();
  // Lines 12 apart and 13.74 high, as a PDF's words are: the lines of one cell overlap a little.
  AddCells(*page, 100, {{"Site", 72}, {"Notes", 220}, {"Count", 430}});
  AddCells(*page, 120, {{"Cedar", 72}, {"nectar kelp", 220}, {"4", 430}});
  AddCells(*page, 132, {{"and moss", 220}});
  AddCells(*page, 148, {{"Granite", 72}, {"plain rock", 220}, {"9", 430}});
  AddCells(*page, 164, {{"Harbour", 72}, {"drift wood", 220}, {"12", 430}});
  AddCells(*page, 176, {{"with shells", 220}});
  AddCells(*page, 188, {{"and sand", 220}});
  GridTable table = BuildPageTable(*page);
  JoinWrappedRows(table);
  EXPECT_EQ(CellTexts(table), (Texts{{"Site", "Notes", "Count"},
                                     {"Cedar", "nectar kelp and moss", "4"},
                                     {"Granite", "plain rock", "9"},
                                     {"Harbour", "drift wood with shells and sand", "12"}}));
  EXPECT_EQ(table.rowBounds.size(), 5u);
}

TEST(RegionGrids, ARowOfFiguresWithAnEmptyCellIsNoWrappedLine) {
  // The second row leaves its region empty; its figures are as wide as those above, so they
  // start where those do, like wrapped lines would.
  auto page = MakePage();
  AddCells(*page, 100, {{"Item", 72}, {"Region", 160}, {"Units", 300}});
  AddCells(*page, 114, {{"Anchor", 72}, {"East", 160}, {"80", 300}});
  AddCells(*page, 128, {{"Beacon", 72}, {"89", 300}});
  GridTable table = BuildPageTable(*page);
  JoinWrappedRows(table);
  EXPECT_EQ(CellTexts(table),
            (Texts{{"Item", "Region", "Units"}, {"Anchor", "East", "80"}, {"Beacon", "", "89"}}));
}

// A slide's two bulleted lists read as a grid, the right one a line longer: its last item starts
// under the item above, yet a bullet opens a new item. Before, it joined the row above ("●
// ●", "Dry summer Supply chain").
TEST(RegionGrids, ARowOpeningWithABulletIsNoWrappedLine) {
  auto page = MakePage();
  AddCells(*page, 100, {{"●", 40}, {"Finalise", 84}, {"Risks", 452}});
  AddCells(*page, 114, {{"●", 40}, {"Hire", 84}, {"●", 400}, {"Contractor", 452}});
  AddCells(*page, 128, {{"●", 40}, {"Publish", 84}, {"●", 400}, {"Dry summer", 452}});
  AddCells(*page, 142, {{"●", 400}, {"Supply chain", 452}});
  GridTable table = BuildPageTable(*page);
  JoinWrappedRows(table);
  EXPECT_EQ(CellTexts(table), (Texts{{"\u25CF", "Finalise", "", "Risks"},
                                     {"●", "Hire", "●", "Contractor"},
                                     {"●", "Publish", "●", "Dry summer"},
                                     {"", "", "●", "Supply chain"}}));
}

// Rows of pieces as the page shows them, one row per y: the words of each cell at its x.
std::vector<GridPiece> PiecesOf(CTextPage& page) { return CollectPagePieces(page, page.rect); }

TEST(RegionGrids, AlignedRowsOfShortCellsAreATableAndProseIsNot) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::pair<std::string, float>>> rows;
    std::size_t regions;
  };
  const Case cases[] = {
      {"short cells in columns",
       {{{"Station", 72}, {"Count", 300}},
        {{"Cedar", 72}, {"14", 300}},
        {{"Granite", 72}, {"7", 300}}},
       1},
      // Two columns of prose: long pieces side by side.
      {"prose columns",
       {{{"the harbour lantern glowed over the quarry", 72},
         {"and ravens circled the pillars of", 320}},
        {{"timber while the meadow drifted toward it", 72},
         {"the lagoon beyond the hollow grove", 320}},
        {{"as signal fires burned along the estuary", 72},
         {"until the morning tide came in", 320}}},
       0},
      // Justified prose cut at its wide gaps: the middle pieces do not line up.
      {"justified gaps",
       {{{"anchor", 72}, {"beacon", 150}, {"cedar", 260}},
        {{"drift", 72}, {"ember", 190}, {"fjord", 300}},
        {{"grove", 72}, {"hollow", 125}, {"island", 235}}},
       0},
      // A bulleted list: the marker and the item's text are no two columns.
      {"bulleted list",
       {{{"\xE2\x80\xA2", 72}, {"granite", 100}}, {{"\xE2\x80\xA2", 72}, {"lantern", 100}}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = MakePage();
    float y = 100;
    for (const auto& row : c.rows) {
      AddCells(*page, y, row, 10);
      y += 14;
    }
    EXPECT_EQ(FindAlignedTextRegions(PiecesOf(*page)).size(), c.regions);
  }
}

TEST(RegionGrids, ThePageGridHoldsEachTableApartAndOtherTextLineByLine) {
  auto page = MakePage();
  AddRow(*page, 60, Words("a heading line", 72), 30, 10);
  AddCells(*page, 100, {{"Station", 72}, {"Count", 300}}, 10);
  AddCells(*page, 114, {{"Cedar", 72}, {"14", 300}}, 10);
  AddRow(*page, 160, Words("a line of text between", 72), 30, 10);
  AddCells(*page, 200, {{"Item", 72}, {"Colour", 200}, {"Weight", 400}}, 10);
  AddCells(*page, 214, {{"Anchor", 72}, {"Grey", 200}, {"3.5", 400}}, 10);
  const GridTable grid = BuildRegionGrid(*page);
  EXPECT_EQ(CellTexts(grid), (Texts{{"a heading line", "", ""},
                                    {"Station", "Count", ""},
                                    {"Cedar", "14", ""},
                                    {"a line of text between", "", ""},
                                    {"Item", "Colour", "Weight"},
                                    {"Anchor", "Grey", "3.5"}}));
  // Two tables one right under the other keep an empty row between them.
  auto page2 = MakePage();
  AddCells(*page2, 100, {{"Station", 72}, {"Count", 300}}, 10);
  AddCells(*page2, 114, {{"Cedar", 72}, {"14", 300}}, 10);
  AddCells(*page2, 150, {{"Item", 72}, {"Colour", 200}, {"Weight", 400}}, 10);
  AddCells(*page2, 164, {{"Anchor", 72}, {"Grey", 200}, {"3.5", 400}}, 10);
  EXPECT_EQ(CellTexts(BuildRegionGrid(*page2)), (Texts{{"Station", "Count", ""},
                                                       {"Cedar", "14", ""},
                                                       {"", "", ""},
                                                       {"Item", "Colour", "Weight"},
                                                       {"Anchor", "Grey", "3.5"}}));
}

}  // namespace

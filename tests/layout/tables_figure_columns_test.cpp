// Pieces of table text cut where figures end on the edge of a column of figures or text starts
// on the left edge of a column of text, and the columns of a printed sheet read over the whole
// table: figures of neighbouring columns that nearly touch, a date printed against the text of
// the next column, a left-aligned heading above narrow right-aligned figures, empty cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text.h"
#include "layout/tables/column_starts.h"
#include "layout/tables/number_columns.h"
#include "layout/tables/sheet_grid.h"
#include "sheet_page_fixture.h"

namespace {

using namespace sheet_fixture;

// Advance widths of 10 pt Helvetica: 5.56 for a digit, 2.78 for a point or comma.
float FigureWidth(const std::string& text) {
  float width = 0;
  for (char c : text) width += (c >= '0' && c <= '9') ? 5.56f : 2.78f;
  return width;
}

// A figure printed right-aligned to `right`.
WordAt Figure(const std::string& text, float right) {
  const float width = FigureWidth(text);
  return {text, right - width, width};
}

// A text printed from `x`, about as wide as 10 pt text.
WordAt Label(const std::string& text, float x) {
  return {text, x, 4.5f * static_cast<float>(text.size())};
}

// The words of each piece, one space apart.
std::vector<std::string> PieceTexts(const std::vector<GridPiece>& pieces) {
  std::vector<std::string> texts;
  for (const GridPiece& piece : pieces) {
    std::string text;
    for (const GridLine& line : piece.lines) {
      for (const GridWord& word : line.words)
        text += (text.empty() ? "" : " ") + WideToUtf8(word.text);
    }
    texts.push_back(text);
  }
  return texts;
}

// A case of cutting: rows of words, one line each, 14 points apart, and the pieces they give.
struct CutCase {
  const char* name;
  std::vector<std::vector<WordAt>> rows;
  std::vector<std::string> pieces;
};

// The pieces of the case's page, cut by `cut`.
std::vector<std::string> CutPieceTexts(const CutCase& c,
                                       std::vector<GridPiece> (*cut)(std::vector<GridPiece>)) {
  auto page = MakePage();
  float y = 100;
  for (const auto& row : c.rows) {
    AddRowOfWords(*page, y, row);
    y += 14;
  }
  return PieceTexts(cut(CollectPagePieces(*page, page->rect)));
}

TEST(FigureColumns, FiguresAreTheTextsTablesPrintAsNumbers) {
  for (const char* text : {"7", "73.54", "30,004.32", "-12", "(8.50)", "12%", "$4", "+14"})
    EXPECT_TRUE(IsFigureText(Utf8ToWide(text))) << text;
  for (const char* text : {"", "-", "Units", "12a", "1/2", "N.A."})
    EXPECT_FALSE(IsFigureText(Utf8ToWide(text))) << text;
}

TEST(FigureColumns, APieceIsCutInFrontOfAFigureOnAColumnEdge) {
  const CutCase cases[] = {
      {"figures of two columns nearly touching in three rows",
       {{Figure("73.54", 350), Figure("30004.32", 394)},
        {Figure("2500.36", 350), Figure("30004.32", 394)},
        {Figure("1250.00", 350), Figure("11250.00", 394)}},
       {"73.54", "30004.32", "2500.36", "30004.32", "1250.00", "11250.00"}},
      {"two rows are no column",
       {{Figure("73.54", 350), Figure("30004.32", 394)},
        {Figure("2500.36", 350), Figure("30004.32", 394)}},
       {"73.54 30004.32", "2500.36 30004.32"}},
      {"a label close to a figure whose column stands apart in three rows",
       {{Label("East", 258), Figure("35", 290)},
        {Figure("7", 290)},
        {Figure("12", 290)},
        {Figure("9", 290)}},
       {"East", "35", "7", "12", "9"}},
      {"a label close to a figure of a column joined everywhere else",
       {{Label("East", 258), Figure("35", 290)},
        {Label("West", 258), Figure("35", 290)},
        {Label("Nord", 258), Figure("35", 290)}},
       {"East 35", "West 35", "Nord 35"}},
      {"a blank between thousands",
       {{Figure("12", 272), Figure("500", 290)},
        {Figure("980", 290)},
        {Figure("310", 290)},
        {Figure("405", 290)}},
       {"12 500", "980", "310", "405"}},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CutPieceTexts(c, CutAtFigureColumns), c.pieces);
  }
}

TEST(FigureColumns, APrintedSheetKeepsEachColumnOnEveryRow) {
  // Text headings printed from the left of their columns, figures to the right; "Units" holds
  // figures too narrow to reach under their heading, and the prices and totals nearly touch.
  const float units = 290, price = 350, total = 394;
  auto page = MakePage();
  AddRowOfWords(*page, 100,
                {Label("Item", 72), Label("Region", 160), Label("Units", 252), Label("Price", 312),
                 Label("Total", 356)});
  AddRowOfWords(*page, 114,
                {Label("Anchor", 72), Label("North", 160), Figure("7", units),
                 Figure("73.54", price), Figure("514.78", total)});
  AddRowOfWords(*page, 128,
                {Label("Beacon", 72), Label("South", 160), Figure("12", units),
                 Figure("2500.36", price), Figure("30004.32", total)});
  AddRowOfWords(*page, 142,
                {Label("Dredge", 72), Figure("64", units), Figure("469.14", price),
                 Figure("30024.96", total)});
  AddRowOfWords(*page, 156, {Label("Ember", 72), Label("West", 160), Figure("19.99", price)});
  AddRowOfWords(*page, 170,
                {Label("Garnet", 72), Label("South", 160), Figure("48", units),
                 Figure("73.54", price), Figure("30004.32", total)});
  const GridTable table = BuildPageTable(*page);
  EXPECT_EQ(CellTexts(table), (Texts{{"Item", "Region", "Units", "Price", "Total"},
                                     {"Anchor", "North", "7", "73.54", "514.78"},
                                     {"Beacon", "South", "12", "2500.36", "30004.32"},
                                     {"Dredge", "", "64", "469.14", "30024.96"},
                                     {"Ember", "West", "", "19.99", ""},
                                     {"Garnet", "South", "48", "73.54", "30004.32"}}));
  // The heading's column reaches from the region's column to the figures' right edge.
  ASSERT_EQ(table.columnBounds.size(), 6u);
  EXPECT_FLOAT_EQ(table.columnBounds[3], units);
}

TEST(FigureColumns, AThinColumnBesideAFilledRowStaysAColumn) {
  // A note printed in one row beside a figure of the next column: it shares that row, so it is
  // no part of the figures' column.
  auto page = MakePage();
  AddRowOfWords(*page, 100, {Label("Cedar", 72), Label("note", 252), Figure("7", 290)});
  AddRowOfWords(*page, 114, {Label("Heron", 72), Figure("12", 290)});
  AddRowOfWords(*page, 128, {Label("Raven", 72), Figure("9", 290)});
  EXPECT_EQ(CellTexts(BuildPageTable(*page)),
            (Texts{{"Cedar", "note", "7"}, {"Heron", "", "12"}, {"Raven", "", "9"}}));
}

TEST(TextColumns, APieceIsCutInFrontOfAWordOnTheLeftEdgeOfAColumnOfText) {
  const CutCase cases[] = {
      {"dates printed 2 points before the next column's words, its heading a cell of its own",
       {{Label("Date", 110), Label("Region", 162)},
        {Figure("2026-11-02", 160), Label("North", 162)},
        {Figure("2026-04-02", 160), Label("Central", 162)},
        {Figure("2026-07-02", 160), Label("West", 162)}},
       {"Date", "Region", "2026-11-02", "North", "2026-04-02", "Central", "2026-07-02", "West"}},
      {"no headings, but a column of figures ends against it",
       {{Figure("2026-11-02", 160), Label("North", 162)},
        {Figure("2026-04-02", 160), Label("Central", 162)},
        {Figure("2026-07-02", 160), Label("West", 162)}},
       {"2026-11-02", "North", "2026-04-02", "Central", "2026-07-02", "West"}},
      {"no row has a cell of its own there and no figures end against it",
       {{Label("Anchor", 133), Label("North", 162)},
        {Label("Beacon", 133), Label("Central", 162)},
        {Label("Cedar", 137.5f), Label("West", 162)}},
       {"Anchor North", "Beacon Central", "Cedar West"}},
      {"running text whose words meet one x by chance, other lines running across it",
       {{Label("one", 72), Label("wide", 88.5f), Label("line", 110)},
        {Label("an", 72), Label("ordinary", 84)},
        {Label("two", 72), Label("wide", 88.5f), Label("more", 110)},
        {Label("stretches", 72), Label("on", 116)},
        {Label("six", 72), Label("wide", 88.5f), Label("then", 110)},
        {Label("so", 72), Label("across", 84)},
        {Label("Note", 110)}},
       {"one wide line", "an ordinary", "two wide more", "stretches on", "six wide then",
        "so across", "Note"}},
      {"a word drawn in two pieces that touch",
       {{Label("Item", 72), Label("Kind", 100)},
        {Label("Anch", 81.5f), Label("or", 100)},
        {Label("Bea", 86), Label("con", 100)},
        {Label("Cedar", 72), Label("tree", 100)}},
       {"Item", "Kind", "Anch or", "Bea con", "Cedar", "tree"}},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CutPieceTexts(c, CutAtTextColumns), c.pieces);
  }
}

TEST(TextColumns, ASheetPrintedWithItsColumnsCloseKeepsEachColumnOnEveryRow) {
  // A spreadsheet printed without grid lines: dates right-aligned 2 points before the regions,
  // and regions long enough to come within 5 points of the items. Before, every row read
  // "2026-11-02 North" in one cell and "Central Flanges" in another.
  auto page = MakePage();
  AddRowOfWords(*page, 100,
                {Label("Order", 58), Label("Date", 110), Label("Region", 162),
                 Label("Item", 198.5f), Figure("Units", 290)});
  AddRowOfWords(*page, 114,
                {Label("A-1001", 58), Figure("2026-11-02", 160), Label("North", 162),
                 Label("Gadgets", 198.5f), Figure("326", 290)});
  AddRowOfWords(*page, 128,
                {Label("A-1002", 58), Figure("2026-04-02", 160), Label("Central", 162),
                 Label("Flanges", 198.5f), Figure("591", 290)});
  AddRowOfWords(*page, 142,
                {Label("A-1003", 58), Figure("2026-07-02", 160), Label("West", 162),
                 Label("Hinges", 198.5f), Figure("66", 290)});
  EXPECT_EQ(CellTexts(BuildPageTable(*page)),
            (Texts{{"Order", "Date", "Region", "Item", "Units"},
                   {"A-1001", "2026-11-02", "North", "Gadgets", "326"},
                   {"A-1002", "2026-04-02", "Central", "Flanges", "591"},
                   {"A-1003", "2026-07-02", "West", "Hinges", "66"}}));
}

}  // namespace

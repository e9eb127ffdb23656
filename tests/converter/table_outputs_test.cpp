// Tables as people draw them, converted end to end and read back cell for cell: a table ruled
// by three horizontal rules among prose, two such tables on one page, a box with only a header
// rule, rules coarser than the text's rows, wrapped cells, a table without rules, a printed
// sheet whose figures nearly touch (bare and between three rules), and two columns of prose that
// must give no table.
// Each goes through the workbook by borders, the workbook by data structures and Word.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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

// ---- drawing the fixtures (PDF user space: y grows upwards) ----

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string Num(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

std::string Text(float x, float y, const std::string& text, bool bold = false) {
  return "BT /" + std::string(bold ? "F2" : "F1") + " 10 Tf " + Num(x) + " " + Num(y) + " Td (" +
         Escape(text) + ") Tj ET\n";
}

std::string HRule(float x0, float x1, float y) {
  return "0.8 w " + Num(x0) + " " + Num(y) + " m " + Num(x1) + " " + Num(y) + " l S\n";
}

const char* const kProse[] = {
    "The harbour lantern glowed over the granite quarry while ravens circled the timber",
    "pillars and the meadow drifted toward the lagoon beyond the hollow willow grove",
    "and the signal fires burned along the estuary until the morning tide came in"};

// Three lines of prose from `y` down; returns the y below them.
float Prose(std::string& c, float y, int lines = 3) {
  for (int i = 0; i < lines; ++i, y -= 14) c += Text(72, y, kProse[i % 3]);
  return y;
}

// The table every fixture shows, with the cell texts a sheet must keep as printed.
const Grid kStations = {{"Station", "Species", "Count", "Share"},
                        {"Cedar", "Raven", "14", "0.50"},
                        {"Granite", "Heron", "7", "2505.90"},
                        {"Harbour", "Oyster", "+14", "78,924.54"},
                        {"Willow", "\xE2\x80\xA2", "007", "12.25"}};
const Grid kItems = {{"Item", "Colour", "Weight"},
                     {"Anchor", "Grey", "3.5"},
                     {"Beacon", "Red", "1.25"},
                     {"Cinder", "Black", "0.75"}};
const Grid kWrapped = {{"Site", "Notes", "Count"},
                       {"Cedar", "nectar kelp and moss", "4"},
                       {"Granite", "plain rock", "9"},
                       {"Harbour", "drift wood with shells and sand", "12"}};

// The PDF spelling of a cell text (the bullet in the fonts' WinAnsi encoding).
std::string PdfText(const std::string& text) {
  return text == "\xE2\x80\xA2" ? std::string("\x95") : text;
}

// The rows of a table from `y` down, cells at the columns' x; a cell "a|b" wraps over two lines.
// With `rules`: a rule above the header, one below it and one at the foot. Returns the bottom.
float Table(std::string& c, float y, const Grid& rows, const std::vector<float>& columns,
            bool rules, float right = 546) {
  if (rules) c += HRule(66, right, y);
  y -= 14;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::size_t lines = 1;
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      std::stringstream parts(rows[r][i]);
      std::string part;
      std::size_t k = 0;
      while (std::getline(parts, part, '|')) {
        c += Text(columns[i], y - 12.0f * static_cast<float>(k), PdfText(part), r == 0);
        ++k;
      }
      lines = std::max(lines, k);
    }
    y -= 12.0f * static_cast<float>(lines) + 4;
    if (r == 0) {
      y += 2;
      if (rules) c += HRule(66, right, y + 8);
      y -= 4;
    }
  }
  if (rules) c += HRule(66, right, y + 6);
  return y;
}

const std::vector<float> kFourColumns = {72, 200, 330, 460};

std::string ThreeRuleAmongProse() {
  std::string c;
  float y = Prose(c, 740);
  y = Table(c, y - 20, kStations, kFourColumns, true);
  Prose(c, y - 30);
  return c;
}

std::string TwoTables() {
  std::string c;
  float y = Prose(c, 740, 2);
  y = Table(c, y - 20, kStations, kFourColumns, true);
  y = Prose(c, y - 30, 2);
  Table(c, y - 20, kItems, {72, 250, 430}, true, 500);
  return c;
}

std::string VRule(float x, float y0, float y1) {
  return "0.8 w " + Num(x) + " " + Num(y0) + " m " + Num(x) + " " + Num(y1) + " l S\n";
}

// The top and bottom of a drawn box.
struct BoxSides {
  float top = 0;
  float bottom = 0;
};

// Two lines of prose, then the station table in an outer box with a rule under its header.
BoxSides BoxedStations(std::string& c) {
  const float top = Prose(c, 740, 2) - 20;
  const float bottom = Table(c, top, kStations, kFourColumns, false) + 6;
  c += "0.8 w 66 " + Num(bottom) + " 480 " + Num(top - bottom) + " re S\n";
  c += HRule(66, 546, top - 20);
  return {top, bottom};
}

// An outer box and a rule under the header, no inner verticals.
std::string FramedWithHeaderRule() {
  std::string c;
  BoxedStations(c);
  return c;
}

// An outer box, column rules and a header rule, but no rules between the body rows: the ruled
// body cells each hold four rows of text.
std::string CoarseRules() {
  std::string c;
  const BoxSides box = BoxedStations(c);
  for (float x : {194.0f, 324.0f, 454.0f}) c += VRule(x, box.bottom, box.top);
  return c;
}

// An outer box with column rules in the header row only; the body rows are parted by rules
// across the box, so each ruled body row spans every column.
std::string HeaderColumnRules() {
  std::string c;
  const BoxSides box = BoxedStations(c);
  for (float x : {194.0f, 324.0f, 454.0f}) c += VRule(x, box.top - 20, box.top);
  for (std::size_t r = 2; r < kStations.size(); ++r)
    c += HRule(66, 546, box.top - 20 - 16.0f * static_cast<float>(r - 1));
  return c;
}

std::string WrappedCells() {
  const Grid rows = {{"Site", "Notes", "Count"},
                     {"Cedar", "nectar kelp|and moss", "4"},
                     {"Granite", "plain rock", "9"},
                     {"Harbour", "drift wood|with shells|and sand", "12"}};
  std::string c;
  Table(c, 700, rows, {72, 220, 430}, true, 520);
  return c;
}

std::string WithoutRules() {
  std::string c;
  float y = Prose(c, 740, 2);
  y = Table(c, y - 20, kStations, kFourColumns, false);
  Prose(c, y - 30, 2);
  return c;
}

// Advance width of a figure in 10 pt Helvetica: 5.56 a digit, 2.78 a point or comma.
float FigureWidth(const std::string& text) {
  float width = 0;
  for (char ch : text) width += (ch >= '0' && ch <= '9') ? 5.56f : 2.78f;
  return width;
}

// A spreadsheet printed without grid lines: texts and headings from the left of their columns,
// figures to the right. The units are too narrow to reach under their heading, some prices and
// totals nearly touch (less than a blank apart), and some cells are empty.
const Grid kPrintedSheet = {{"Item", "Region", "Units", "Price", "Total"},
                            {"Anchor", "North", "7", "73.54", "514.78"},
                            {"Beacon", "South", "12", "2500.36", "30004.32"},
                            {"Cinder", "East", "35", "73.54", "857.90"},
                            {"Dredge", "", "64", "469.14", "30024.96"},
                            {"Ember", "West", "", "19.99", ""},
                            {"Flint", "North", "9", "1250.00", "11250.00"},
                            {"Garnet", "South", "48", "73.54", "30004.32"},
                            {"Harbour", "East", "6", "", ""}};

// With `rules`: a rule above the headings, one below them and one at the foot.
std::string SheetPrint(bool rules) {
  const float lefts[] = {72, 160, 252, 312, 356};
  const float rights[] = {0, 0, 290, 350, 394};
  std::string c = Text(72, 740, "Stock by region");
  if (rules) c += HRule(66, 400, 712) + HRule(66, 400, 696) + HRule(66, 400, 584);
  float y = 700;
  for (std::size_t r = 0; r < kPrintedSheet.size(); ++r, y -= 14) {
    for (std::size_t i = 0; i < kPrintedSheet[r].size(); ++i) {
      const std::string& cell = kPrintedSheet[r][i];
      if (cell.empty()) continue;
      const bool figure = r > 0 && i >= 2;
      c += Text(figure ? rights[i] - FigureWidth(cell) : lefts[i], y, cell);
    }
  }
  return c;
}

std::string PrintedSheet() { return SheetPrint(false); }
std::string RuledSheet() { return SheetPrint(true); }

// Two justified columns of prose between a header rule and a footer rule.
std::string TwoColumnProse() {
  std::string c = HRule(72, 540, 760) + HRule(72, 540, 280);
  for (int column = 0; column < 2; ++column) {
    for (int i = 0; i < 30; ++i) {
      const std::string line = kProse[(i + column) % 3];
      c += Text(72.0f + 248.0f * static_cast<float>(column), 740.0f - 15.0f * static_cast<float>(i),
                line.substr(0, 44));
    }
  }
  return c;
}

// The station table's headings at `y` with a rule under them, then its body rows, each of the
// `sections` (by body row) a heading of one cell over its row. Returns the y of the next row.
float StationRows(std::string& c, float y, const std::map<std::size_t, std::string>& sections) {
  for (std::size_t i = 0; i < 4; ++i) c += Text(kFourColumns[i], y, kStations[0][i], true);
  c += HRule(66, 546, y - 4);
  y -= 18;
  for (std::size_t r = 1; r < kStations.size(); ++r, y -= 14) {
    if (sections.count(r)) {
      c += Text(72, y, sections.at(r), true);
      y -= 14;
    }
    for (std::size_t i = 0; i < 4; ++i) c += Text(kFourColumns[i], y, PdfText(kStations[r][i]));
  }
  return y;
}

// The station table under a two-line header: "Birds" heads the species and count columns with a
// short rule under it, and a short rule over the two figure columns sets off a total row.
std::string SpannedHeader() {
  std::string c;
  float y = Prose(c, 740, 2) - 20;
  c += HRule(66, 546, y);
  y -= 14;
  c += Text(72, y, "Survey", true) + Text(250, y, "Birds", true) + Text(460, y, "Ratio", true);
  c += HRule(194, 390, y - 4);
  y = StationRows(c, y - 16, {});
  c += HRule(324, 546, y + 10);
  y -= 2;
  c += Text(72, y, "Total") + Text(330, y, "42") + Text(460, y, "99.75");
  c += HRule(66, 546, y - 6);
  Prose(c, y - 40, 2);
  return c;
}

// The rows with rows added, each before the row of `rows` it names (the rows' count: at the end).
Grid WithRows(Grid rows, const std::map<std::size_t, std::vector<std::string>>& added) {
  for (auto it = added.rbegin(); it != added.rend(); ++it)
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(it->first), it->second);
  return rows;
}

const Grid kSpanned = WithRows(kStations, {{0, {"Survey", "Birds", "", "Ratio"}},
                                           {kStations.size(), {"Total", "", "42", "99.75"}}});

// Rows of the station table with a section heading of one cell between them.
std::string SectionRows() {
  std::string c;
  float y = Prose(c, 740, 2) - 20;
  c += HRule(66, 546, y);
  y = StationRows(c, y - 14, {{1, "Inland sites"}, {3, "Coastal sites"}});
  c += HRule(66, 546, y + 6);
  Prose(c, y - 30, 2);
  return c;
}

const Grid kSections =
    WithRows(kStations, {{1, {"Inland sites", "", "", ""}}, {3, {"Coastal sites", "", "", ""}}});

// The station table with eight body rows, for grids whose ruled rows hold several of them.
const Grid kEightStations = {{"Station", "Species", "Count", "Share"},
                             {"Cedar", "Raven", "14", "0.50"},
                             {"Granite", "Heron", "7", "2505.90"},
                             {"Harbour", "Oyster", "+14", "78,924.54"},
                             {"Willow", "\xE2\x80\xA2", "007", "12.25"},
                             {"Quarry", "Gull", "3", "1.75"},
                             {"Meadow", "Lark", "21", "4.00"},
                             {"Lagoon", "Tern", "9", "0.25"},
                             {"Hollow", "Owl", "5", "8.50"}};

// How the text of a grid's cells is drawn: line by line across the table, or cell by cell.
enum class TextOrder { kByLine, kByCell };

// A box with column rules, a rule under the header and a rule under every four body rows, so
// each ruled body row lumps four rows of text.
std::string LumpedRows(TextOrder order) {
  std::string c;
  const float top = 700;
  for (std::size_t i = 0; i < 4; ++i)
    c += Text(kFourColumns[i], top - 14, kEightStations[0][i], true);
  c += HRule(66, 546, top - 20);
  const float firstLine = top - 34;
  const float groupHeight = 4 * 12 + 8;
  auto lineY = [&](std::size_t body) {
    const std::size_t group = body / 4;
    return firstLine - groupHeight * static_cast<float>(group) -
           12.0f * static_cast<float>(body % 4);
  };
  const std::size_t bodyRows = kEightStations.size() - 1;
  if (order == TextOrder::kByLine) {
    for (std::size_t b = 0; b < bodyRows; ++b) {
      for (std::size_t i = 0; i < 4; ++i)
        c += Text(kFourColumns[i], lineY(b), PdfText(kEightStations[b + 1][i]));
    }
  } else {
    for (std::size_t g = 0; g < bodyRows; g += 4) {
      for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t b = g; b < g + 4; ++b)
          c += Text(kFourColumns[i], lineY(b), PdfText(kEightStations[b + 1][i]));
      }
    }
  }
  const float bottom = firstLine - 2 * groupHeight + 12;
  c += HRule(66, 546, firstLine - groupHeight + 12);
  c += "0.8 w 66 " + Num(bottom) + " 480 " + Num(top - bottom) + " re S\n";
  for (float x : {194.0f, 324.0f, 454.0f}) c += VRule(x, bottom, top);
  return c;
}

std::string LumpedRowsByLine() { return LumpedRows(TextOrder::kByLine); }
std::string LumpedRowsByCell() { return LumpedRows(TextOrder::kByCell); }

// A full grid whose narrow cells wrap their notes over two lines in two columns of a row (the
// next word would not have fit): each ruled row is one row of the table.
std::string WrappedGrid() {
  const Grid rows = {{"Site", "Notes", "Remarks"},
                     {"Cedar", "nectar kelp|and moss", "calm water|at dawn"},
                     {"Granite", "plain rock|and sand", "strong wind|at noon"}};
  std::string c;
  const float top = 700;
  const std::vector<float> columns = {72, 220, 296};
  float y = top - 14;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      std::stringstream parts(row[i]);
      std::string part;
      for (float k = 0; std::getline(parts, part, '|'); ++k)
        c += Text(columns[i], y - 12 * k, part, &row == &rows.front());
    }
    c += HRule(66, 360, y - 18);
    y -= 30;
  }
  const float bottom = y + 12;
  c += "0.8 w 66 " + Num(bottom) + " 294 " + Num(top - bottom) + " re S\n";
  for (float x : {214.0f, 290.0f}) c += VRule(x, bottom, top);
  return c;
}

const Grid kWrappedGrid = {{"Site", "Notes", "Remarks"},
                           {"Cedar", "nectar kelp and moss", "calm water at dawn"},
                           {"Granite", "plain rock and sand", "strong wind at noon"}};

// The station table without rules, every other body row shaded; in two colours, the rows between
// them shaded lighter.
std::string ShadedRows(bool twoColours) {
  std::string c;
  float y = Prose(c, 740, 2) - 20;
  const float rowHeight = 18;
  for (std::size_t r = 0; r < kStations.size(); ++r, y -= rowHeight) {
    const char* const grey = r % 2 == 1 ? "0.85" : twoColours && r > 0 ? "0.95" : nullptr;
    if (grey != nullptr)
      c += std::string(grey) + " g 66 " + Num(y - rowHeight) + " 480 " + Num(rowHeight) +
           " re f 0 g\n";
    for (std::size_t i = 0; i < 4; ++i)
      c += Text(kFourColumns[i], y - 13, PdfText(kStations[r][i]), r == 0);
  }
  Prose(c, y - 30, 2);
  return c;
}

std::string ShadedRowsInTurn() { return ShadedRows(false); }
std::string ShadedRowsInTwoColours() { return ShadedRows(true); }

const std::vector<std::string> kWeekDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// A form to fill in: a full grid of the days' headings over seven empty rows. Nearly all its
// cells are empty, but a row of headings makes it a table, not a plot's grid.
std::string EmptyForm() {
  std::string c;
  for (int i = 0; i <= 7; ++i) {
    const float x = 66 + 60.0f * static_cast<float>(i);
    c += VRule(x, 556, 700);
    if (i < 7) c += Text(x + 6, 686, kWeekDays[static_cast<std::size_t>(i)], true);
  }
  for (int r = 0; r <= 8; ++r) c += HRule(66, 486, 700 - 18.0f * static_cast<float>(r));
  return c;
}

Grid EmptyFormInWord() {
  Grid rows(8, std::vector<std::string>(7));
  rows[0] = kWeekDays;
  return rows;
}

// A bar chart: grid lines both ways, tick labels outside the grid, a value over each bar.
std::string BarChart() {
  std::string c = Text(150, 640, "Catch by region", true);
  for (int i = 0; i <= 4; ++i) {
    const float y = 400 + 50.0f * static_cast<float>(i);
    const float x = 100 + 75.0f * static_cast<float>(i);
    c += HRule(100, 400, y) + VRule(x, 400, 600);
    c += Text(80, y - 3, std::to_string(10 * i));
  }
  const char* const regions[] = {"North", "South", "East", "West"};
  const float heights[] = {120, 80, 160, 60};
  for (int i = 0; i < 4; ++i) {
    const float x = 120 + 75.0f * static_cast<float>(i);
    c += "0.3 0.5 0.8 rg " + Num(x) + " 400 35 " + Num(heights[i]) + " re f 0 g\n";
    c += Text(x + 8, 404 + heights[i], std::to_string(static_cast<int>(heights[i] / 5)));
    c += Text(x, 385, regions[i]);
  }
  return c;
}

// A scatter plot: grid lines both ways, tick labels outside, dots and two labels among them.
std::string ScatterPlot() {
  std::string c;
  for (int i = 0; i <= 4; ++i) {
    const float step = 50.0f * static_cast<float>(i);
    c += HRule(100, 400, 400 + step) + VRule(100 + 75.0f * static_cast<float>(i), 400, 600);
    c += Text(80, 397 + step, std::to_string(10 * i)) +
         Text(95 + 75.0f * static_cast<float>(i), 385, std::to_string(i));
  }
  for (int i = 0; i < 6; ++i) {
    const float x = 130 + 45.0f * static_cast<float>(i), y = 430 + 25.0f * static_cast<float>(i);
    c += Num(x) + " " + Num(y) + " m " + Num(x + 3) + " " + Num(y) + " l " + Num(x + 3) + " " +
         Num(y + 3) + " l f\n";
  }
  c += Text(140, 440, "Cedar") + Text(330, 560, "Willow");
  return c;
}

// Two framed panels side by side, each a title over a plotted line.
std::string PlotPanels() {
  std::string c = "0.8 w 72 400 468 200 re S\n" + VRule(306, 400, 600) + HRule(72, 540, 580);
  c += Text(80, 586, "Harbour catch", true) + Text(314, 586, "Quarry output", true);
  c += "1 w 90 420 m 140 500 l 190 460 l 240 560 l 290 520 l S\n";
  c += "1 w 324 520 m 374 430 l 424 470 l 474 440 l 524 560 l S\n";
  return c;
}

// The station table in a full grid whose body rows are shaded in turn, fills drawn to the rules:
// fills on the grid are the table's, not a chart's.
std::string ShadedGrid() {
  std::string c;
  const float top = 700;
  const float rowHeight = 18;
  const float bottom = top - rowHeight * static_cast<float>(kStations.size());
  for (std::size_t r = 1; r < kStations.size(); r += 2) {
    const float y = top - rowHeight * static_cast<float>(r + 1);
    c += "0.85 g 66 " + Num(y) + " 480 " + Num(rowHeight) + " re f 0 g\n";
  }
  for (std::size_t r = 0; r < kStations.size(); ++r) {
    const float y = top - rowHeight * static_cast<float>(r);
    for (std::size_t i = 0; i < 4; ++i)
      c += Text(kFourColumns[i], y - 13, PdfText(kStations[r][i]), r == 0);
    if (r > 0) c += HRule(66, 546, y);
  }
  c += "0.8 w 66 " + Num(bottom) + " 480 " + Num(top - bottom) + " re S\n";
  for (float x : {194.0f, 324.0f, 454.0f}) c += VRule(x, bottom, top);
  return c;
}

// The rows of a table in a full grid of rules from `top` down, 18 points a row, the columns'
// rules 6 points left of their text and the right edge at `right`. Returns the bottom.
float FullGrid(std::string& c, float top, const Grid& rows, const std::vector<float>& columns,
               float right = 546) {
  const float rowHeight = 18;
  const float bottom = top - rowHeight * static_cast<float>(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const float y = top - rowHeight * static_cast<float>(r);
    for (std::size_t i = 0; i < rows[r].size(); ++i)
      c += Text(columns[i], y - 13, PdfText(rows[r][i]), r == 0);
    if (r > 0) c += HRule(columns.front() - 6, right, y);
  }
  c += "0.8 w " + Num(columns.front() - 6) + " " + Num(bottom) + " " +
       Num(right - columns.front() + 6) + " " + Num(top - bottom) + " re S\n";
  for (std::size_t i = 1; i < columns.size(); ++i) c += VRule(columns[i] - 6, bottom, top);
  return bottom;
}

// A table ruled by three horizontal rules above a table in a full grid: each is read where it
// stands, the upper one first, though the grid is found by a search of its own before it.
std::string BandAboveGrid() {
  std::string c;
  float y = Prose(c, 740, 2);
  y = Table(c, y - 20, kStations, kFourColumns, true);
  y = Prose(c, y - 30, 2);
  FullGrid(c, y - 20, kItems, {72, 250, 430}, 500);
  return c;
}

// The rows `from` to `to` (exclusive) of `rows`, under `rows`' header when `header`.
Grid RowsOf(const Grid& rows, std::size_t from, std::size_t to, bool header) {
  Grid part;
  if (header) part.push_back(rows.front());
  part.insert(part.end(), rows.begin() + static_cast<std::ptrdiff_t>(from),
              rows.begin() + static_cast<std::ptrdiff_t>(to));
  return part;
}

// The eight-station table printed over two pages: its header and first four rows at the foot
// of the first page, the other four at the head of the second.
const Grid kFirstPageRows = RowsOf(kEightStations, 1, 5, true);
const Grid kSecondPageRows = RowsOf(kEightStations, 5, 9, true);
const Grid kSecondPageBody = RowsOf(kEightStations, 5, 9, false);
const std::vector<float> kOtherColumns = {72, 180, 300, 420};

// How a table printed over two pages is drawn: in a full grid of rules, or as bare text that
// only the data-structure method reads as a table.
enum class Drawn { kRuled, kBare };

// One part of the table from `top` down; returns its bottom.
float TablePart(std::string& c, float top, const Grid& rows, const std::vector<float>& columns,
                Drawn drawn) {
  if (drawn == Drawn::kBare) return Table(c, top, rows, columns, false);
  return FullGrid(c, top, rows, columns, columns == kFourColumns ? 546 : 500);
}

// The first page: two lines of prose, the table's first part, and with `proseBelow` more prose
// under it.
std::string FirstPage(bool proseBelow, Drawn drawn) {
  std::string c;
  const float bottom = TablePart(c, Prose(c, 740, 2) - 20, kFirstPageRows, kFourColumns, drawn);
  if (proseBelow) Prose(c, bottom - 30, 2);
  return c;
}

// The second page: the rest of the table at its head (under prose with `proseAbove`).
std::string SecondPage(const Grid& rows, const std::vector<float>& columns, bool proseAbove,
                       Drawn drawn) {
  std::string c;
  const float top = proseAbove ? Prose(c, 740, 2) - 20 : 740;
  TablePart(c, top, rows, columns, drawn);
  return c;
}

// ---- reading the outputs back ----

// Text elements that hold only blanks are text too.
constexpr unsigned kKeepBlanks = pugi::parse_default | pugi::parse_ws_pcdata;

// The text a number cell shows under its number format (the formats the writers use).
std::string Shown(const std::string& value, const std::string& format) {
  if (format.empty() || format == "General") return value;
  const std::size_t point = format.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(format.size() - point - 1);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::stod(value));
  std::string text = buffer;
  if (format.find(',') != std::string::npos) {
    const std::size_t end = text.find('.') == std::string::npos ? text.size() : text.find('.');
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(end) - 3; at > 0; at -= 3)
      text.insert(static_cast<std::size_t>(at), ",");
  }
  return text;
}

std::string BuiltInFormat(int id) {
  switch (id) {
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    default: return "";
  }
}

// The first sheet as rows of shown cell texts (blanks collapsed), columns by reference.
Grid SheetGrid(const std::map<std::string, std::string>& entries) {
  pugi::xml_document strings, sheet, styles;
  if (entries.count("xl/sharedStrings.xml"))
    strings.load_string(entries.at("xl/sharedStrings.xml").c_str(), kKeepBlanks);
  sheet.load_string(entries.at("xl/worksheets/sheet1.xml").c_str(), kKeepBlanks);
  styles.load_string(entries.at("xl/styles.xml").c_str());
  std::vector<std::string> shared;
  for (pugi::xml_node si : strings.child("sst").children("si")) {
    std::string text;
    for (pugi::xpath_node t : si.select_nodes(".//t")) text += t.node().text().get();
    shared.push_back(text);
  }
  std::map<int, std::string> codes;
  for (pugi::xml_node f : styles.child("styleSheet").child("numFmts").children("numFmt"))
    codes[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
  std::vector<std::string> xfFormats;
  for (pugi::xml_node xf : styles.child("styleSheet").child("cellXfs").children("xf")) {
    const int id = xf.attribute("numFmtId").as_int();
    xfFormats.push_back(codes.count(id) ? codes[id] : BuiltInFormat(id));
  }
  Grid grid;
  for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
    const std::size_t r = static_cast<std::size_t>(row.attribute("r").as_int());
    if (grid.size() < r) grid.resize(r);
    for (pugi::xml_node cell : row.children("c")) {
      const std::string ref = cell.attribute("r").value();
      std::size_t column = 0;
      for (char ch : ref) {
        if (ch >= 'A' && ch <= 'Z') column = column * 26 + static_cast<std::size_t>(ch - 'A' + 1);
      }
      if (!cell.child("v")) continue;
      std::string text = cell.child_value("v");
      if (std::string(cell.attribute("t").value()) == "s") {
        text = shared.at(std::stoul(text));
      } else {
        const std::size_t style = cell.attribute("s").as_uint();
        text = Shown(text, style < xfFormats.size() ? xfFormats[style] : "");
      }
      std::string collapsed;
      std::istringstream words(text);
      for (std::string word; words >> word;) collapsed += (collapsed.empty() ? "" : " ") + word;
      auto& line = grid[r - 1];
      if (line.size() < column) line.resize(column);
      line[column - 1] = collapsed;
    }
  }
  return grid;
}

// The rows of a CSV file of the writers' shape (every field ends with ","; a field in quotes may
// hold line breaks), blanks collapsed as in SheetGrid.
Grid CsvGrid(const std::string& csv) {
  Grid grid(1);
  std::string field;
  bool quoted = false;
  std::size_t i = csv.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  auto collapse = [](const std::string& text) {
    std::string collapsed;
    std::istringstream words(text);
    for (std::string word; words >> word;) collapsed += (collapsed.empty() ? "" : " ") + word;
    return collapsed;
  };
  for (; i < csv.size(); ++i) {
    const char ch = csv[i];
    if (quoted) {
      if (ch == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        field += ch;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      grid.back().push_back(collapse(field));
      field.clear();
    } else if (ch == '\n') {
      grid.emplace_back();
    }
  }
  if (grid.back().empty()) grid.pop_back();
  return grid;
}

std::size_t Filled(const std::vector<std::string>& row) {
  return static_cast<std::size_t>(
      std::count_if(row.begin(), row.end(), [](const std::string& s) { return !s.empty(); }));
}

// The sheet's tables: runs of rows with two or more filled cells (and rows of one cell between
// two such rows: section headings), without their empty columns.
std::vector<Grid> SheetTables(const Grid& sheet) {
  std::vector<Grid> tables;
  Grid current;
  auto close = [&] {
    if (current.empty()) return;
    std::size_t width = 0;
    for (const auto& row : current) width = std::max(width, row.size());
    std::vector<bool> used(width, false);
    for (auto& row : current) {
      row.resize(width);
      for (std::size_t c = 0; c < width; ++c) used[c] = used[c] || !row[c].empty();
    }
    Grid trimmed;
    for (const auto& row : current) {
      trimmed.emplace_back();
      for (std::size_t c = 0; c < width; ++c)
        if (used[c]) trimmed.back().push_back(row[c]);
    }
    tables.push_back(trimmed);
    current.clear();
  };
  for (std::size_t r = 0; r < sheet.size(); ++r) {
    const bool heading = !current.empty() && Filled(sheet[r]) == 1 && r + 1 < sheet.size() &&
                         Filled(sheet[r + 1]) >= 2;
    if (Filled(sheet[r]) >= 2 || heading) {
      current.push_back(sheet[r]);
    } else {
      close();
    }
  }
  close();
  return tables;
}

// Word's tables, row by row, each cell as `cellValue` reads it.
template <class CellValue>
std::vector<Grid> WordTableCells(const std::map<std::string, std::string>& entries,
                                 CellValue cellValue) {
  pugi::xml_document document;
  document.load_string(entries.at("word/document.xml").c_str(), kKeepBlanks);
  std::vector<Grid> tables;
  for (pugi::xpath_node tbl : document.select_nodes("//w:tbl")) {
    Grid grid;
    for (pugi::xml_node tr : tbl.node().children("w:tr")) {
      grid.emplace_back();
      for (pugi::xml_node tc : tr.children("w:tc")) grid.back().push_back(cellValue(tc));
    }
    tables.push_back(grid);
  }
  return tables;
}

// Word's tables, each row's cells as their paragraphs' text joined by blanks.
std::vector<Grid> WordTables(const std::map<std::string, std::string>& entries) {
  return WordTableCells(entries, [](pugi::xml_node tc) {
    std::string text;
    for (pugi::xml_node p : tc.children("w:p")) {
      std::string paragraph;
      for (pugi::xpath_node t : p.select_nodes(".//w:t")) paragraph += t.node().text().get();
      if (!paragraph.empty()) text += (text.empty() ? "" : " ") + paragraph;
    }
    return text;
  });
}

// The shading of Word's table cells, row by row, as each cell's fill colour ("" when unshaded).
std::vector<Grid> WordCellFills(const std::map<std::string, std::string>& entries) {
  return WordTableCells(entries, [](pugi::xml_node tc) {
    return std::string(tc.child("w:tcPr").child("w:shd").attribute("w:fill").value());
  });
}

enum class Output { kSheetByBorders, kSheetByData, kWord };

// A page as a new entry has it: tables found automatically, no marked areas.
PageSettings AutomaticPage() {
  PageSettings settings;
  settings.autoDetect = true;
  return settings;
}

struct FixtureCase {
  const char* name;
  std::string (*draw)();
  std::vector<Grid> sheetTables;  // by both methods, unless `onlyByData`
  std::vector<Grid> wordTables;
  bool onlyByData = false;  // a table without rules: only the data-structure method reads it
};

class TableOutputs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    driver_ = new DocumentDriver();
    driver_->Prepare();
  }
  static void TearDownTestSuite() {
    delete driver_;
    driver_ = nullptr;
  }

  // A one-page PDF of `content`.
  fs::path Draw(const std::string& name, const std::string& content) {
    return DrawPages(name, {content});
  }

  std::map<std::string, std::string> Convert(const fs::path& pdf, Output output) {
    return ConvertFirstPage(pdf, output, true, AutomaticPage());
  }

  // The table areas the preview's detection offers on the first page of `pdf`.
  static std::vector<std::shared_ptr<CPageArea>> DetectedAreas(const fs::path& pdf) {
    CDocProcessor processor(WithoutFontManager{});
    std::vector<std::shared_ptr<CPageArea>> areas;
    if (processor.Open(Utf8ToWide(pdf.string()), "", "") < 1) return areas;
    const std::unique_ptr<nsPDFData::CTextPage> page = DetectTablesPreview(processor, 1);
    if (page == nullptr) return areas;
    for (const CPageArea* area : page->tableAreas) areas.push_back(area->CopyForPage(1));
    return areas;
  }

  // The first page of `pdf` converted with `areas` marked on it, detection off.
  std::map<std::string, std::string> ConvertMarked(
      const fs::path& pdf, Output output, const std::vector<std::shared_ptr<CPageArea>>& areas) {
    PageSettings marked;
    marked.areas = areas;
    return ConvertFirstPage(pdf, output, false, marked);
  }

  // The first page of `pdf` converted to `output` with `settings`, detection on or off.
  std::map<std::string, std::string> ConvertFirstPage(const fs::path& pdf, Output output,
                                                      bool autoDetect,
                                                      const PageSettings& settings) {
    CFileEntry entry;
    entry.SetSourcePath(Utf8ToWide(pdf.string()));
    entry.SetNumber(1);
    entry.Options().format = output == Output::kWord ? kFormatDocx : kFormatXlsx;
    CConversionJob job;
    const TempDir& folder = *outputs_.emplace_back(std::make_unique<TempDir>());
    EXPECT_TRUE(BuildConversionJob(entry, Utf8ToWide(folder.str()), u"All Pages", job));
    job.sheetMethod = output == Output::kSheetByBorders ? kTablesByBorders : kTablesByDataStructure;
    job.autoDetect = autoDetect;
    job.pages = {1};
    job.pageSettings.assign(1, settings);
    QuietControl control;
    const JobOutcome outcome = driver_->ConvertJob(job, control);
    EXPECT_EQ(outcome.result, kConvertDone);
    return fixture::ReadZip(WideToUtf8(outcome.outputPath));
  }

  // A PDF of a page per content, each with the fonts F1 and F2 (bold).
  fs::path DrawPages(const std::string& name, const std::vector<std::string>& contents) {
    PdfFixture pdf;
    for (const std::string& content : contents) {
      const int page = pdf.AddPage(content);
      pdf.AddFont(page, "F1");
      pdf.AddFont(page, "F2", "Helvetica-Bold");
    }
    const fs::path path = in_ / (name + ".pdf");
    pdf.Save(path);
    return path;
  }

  // Every page of `pdf` on one sheet, as the workbook's or the CSV file's rows.
  Grid OneSheet(const fs::path& pdf, int pages, OutputFormat format, TableMethod method) {
    CFileEntry entry;
    entry.SetSourcePath(Utf8ToWide(pdf.string()));
    entry.SetNumber(1);
    entry.Options().format = format;
    CConversionJob job;
    const TempDir& folder = *outputs_.emplace_back(std::make_unique<TempDir>());
    EXPECT_TRUE(BuildConversionJob(entry, Utf8ToWide(folder.str()), u"All Pages", job));
    job.sheetMethod = method;
    job.oneSheet = true;
    job.autoDetect = true;
    job.pages.clear();
    for (int p = 1; p <= pages; ++p) job.pages.push_back(p);
    job.pageSettings.assign(static_cast<std::size_t>(pages), AutomaticPage());
    QuietControl control;
    const JobOutcome outcome = driver_->ConvertJob(job, control);
    EXPECT_EQ(outcome.result, kConvertDone);
    if (format == kFormatXlsx) return SheetGrid(fixture::ReadZip(WideToUtf8(outcome.outputPath)));
    std::ifstream in(fs::path(WideToUtf8(outcome.outputPath)) / "sheet.csv", std::ios::binary);
    return CsvGrid(std::string(std::istreambuf_iterator<char>(in), {}));
  }

  static DocumentDriver* driver_;
  TempDir in_;
  std::vector<std::unique_ptr<TempDir>> outputs_;
};

DocumentDriver* TableOutputs::driver_ = nullptr;

TEST_F(TableOutputs, EveryFixtureGivesItsTablesCellForCell) {
  const FixtureCase cases[] = {
      {"three_rules", ThreeRuleAmongProse, {kStations}, {kStations}},
      {"two_tables", TwoTables, {kStations, kItems}, {kStations, kItems}},
      {"band_above_grid", BandAboveGrid, {kStations, kItems}, {kStations, kItems}},
      {"framed", FramedWithHeaderRule, {kStations}, {kStations}},
      {"coarse_rules", CoarseRules, {kStations}, {kStations}},
      {"header_column_rules", HeaderColumnRules, {kStations}, {kStations}},
      {"wrapped", WrappedCells, {kWrapped}, {kWrapped}},
      {"without_rules", WithoutRules, {kStations}, {}, true},
      {"two_column_prose", TwoColumnProse, {}, {}},
      {"printed_sheet", PrintedSheet, {kPrintedSheet}, {}, true},
      {"ruled_sheet", RuledSheet, {kPrintedSheet}, {kPrintedSheet}},
      {"spanned_header", SpannedHeader, {kSpanned}, {kSpanned}},
      {"section_rows", SectionRows, {kSections}, {kSections}},
      {"lumped_rows_by_line", LumpedRowsByLine, {kEightStations}, {kEightStations}},
      {"lumped_rows_by_cell", LumpedRowsByCell, {kEightStations}, {kEightStations}},
      {"wrapped_grid", WrappedGrid, {kWrappedGrid}, {kWrappedGrid}},
      {"shaded_grid", ShadedGrid, {kStations}, {kStations}},
      {"shaded_rows", ShadedRowsInTurn, {kStations}, {kStations}},
      {"two_colour_rows", ShadedRowsInTwoColours, {kStations}, {kStations}},
      {"empty_form", EmptyForm, {{kWeekDays}}, {EmptyFormInWord()}},
      {"bar_chart", BarChart, {}, {}},
      {"scatter_plot", ScatterPlot, {}, {}},
      {"plot_panels", PlotPanels, {}, {}},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path pdf = Draw(c.name, c.draw());
    EXPECT_EQ(SheetTables(SheetGrid(Convert(pdf, Output::kSheetByData))), c.sheetTables);
    const std::vector<Grid> byBorders = c.onlyByData ? std::vector<Grid>{} : c.sheetTables;
    EXPECT_EQ(SheetTables(SheetGrid(Convert(pdf, Output::kSheetByBorders))), byBorders);
    EXPECT_EQ(WordTables(Convert(pdf, Output::kWord)), c.wordTables);
  }
}

// A ruled table printed sideways on a portrait page, its text running up the page or down it,
// is written upright, cell for cell, in the workbook by both methods and in Word.
TEST_F(TableOutputs, ATablePrintedSidewaysIsWrittenUprightCellForCell) {
  for (const fixture::TurnedText turn :
       {fixture::TurnedText::kRising, fixture::TurnedText::kFalling}) {
    const bool rising = turn == fixture::TurnedText::kRising;
    SCOPED_TRACE(rising ? "rising" : "falling");
    const fs::path pdf =
        Draw(rising ? "sideways_rising" : "sideways_falling",
             Text(72, 740, "Landscape table below") + fixture::TurnedTable(kItems, turn));
    for (const Output output : {Output::kSheetByBorders, Output::kSheetByData, Output::kWord}) {
      const std::map<std::string, std::string> entries = Convert(pdf, output);
      EXPECT_TRUE(fixture::PackageProblems(entries).empty());
      if (output == Output::kWord) {
        EXPECT_EQ(WordTables(entries), std::vector<Grid>{kItems});
      } else {
        EXPECT_EQ(SheetTables(SheetGrid(entries)), std::vector<Grid>{kItems});
      }
    }
  }
}

// A ruled table printed sideways whose header row is shaded grey keeps the shading in Word's
// cells, found or marked, as the same table printed upright does.
TEST_F(TableOutputs, ATablePrintedSidewaysKeepsItsCellShadingInWord) {
  // The upright twin stands where the sideways grids stand once turned upright.
  std::string upright = "0.75 g 200 642 360 18 re f 0 g\n";
  FullGrid(upright, 660, kItems, {206, 326, 446}, 560);
  const std::vector<Grid> expected =
      WordCellFills(Convert(Draw("shaded_upright", upright), Output::kWord));
  ASSERT_EQ(expected.size(), 1u);
  ASSERT_EQ(expected[0].size(), kItems.size());
  EXPECT_NE(expected[0][0][0], "");
  EXPECT_EQ(expected[0][1][0], "");
  for (const fixture::TurnedText turn :
       {fixture::TurnedText::kRising, fixture::TurnedText::kFalling}) {
    const bool rising = turn == fixture::TurnedText::kRising;
    SCOPED_TRACE(rising ? "rising" : "falling");
    // The header row is the band at the grid's left when rising, at its right when falling.
    const std::string header =
        std::string("0.75 g ") + (rising ? "200" : "254") + " 300 18 360 re f 0 g\n";
    const fs::path pdf =
        Draw(rising ? "shaded_rising" : "shaded_falling",
             Text(72, 740, "Landscape table below") + header + fixture::TurnedTable(kItems, turn));
    const std::map<std::string, std::string> found = Convert(pdf, Output::kWord);
    EXPECT_TRUE(fixture::PackageProblems(found).empty());
    EXPECT_EQ(WordCellFills(found), expected);
    const std::vector<std::shared_ptr<CPageArea>> areas = DetectedAreas(pdf);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(WordCellFills(ConvertMarked(pdf, Output::kWord, areas)), expected);
  }
}

// The tables the preview's detection offers, marked and converted with detection off: a table
// printed sideways (rising or falling) is read turned upright, and an upright ruled table reads
// as it did, cell for cell in the workbook by both methods and in Word.
TEST_F(TableOutputs, DetectedAreasMarkedOnThePageAreWrittenCellForCell) {
  struct MarkedCase {
    const char* name;
    std::string content;
    const Grid& table;
  };
  const MarkedCase cases[] = {
      {"marked_rising",
       Text(72, 740, "Landscape table below") +
           fixture::TurnedTable(kItems, fixture::TurnedText::kRising),
       kItems},
      {"marked_falling",
       Text(72, 740, "Landscape table below") +
           fixture::TurnedTable(kItems, fixture::TurnedText::kFalling),
       kItems},
      {"marked_upright", WrappedGrid(), kWrappedGrid},
  };
  for (const MarkedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path pdf = Draw(c.name, c.content);
    const std::vector<std::shared_ptr<CPageArea>> areas = DetectedAreas(pdf);
    ASSERT_EQ(areas.size(), 1u);
    for (const Output output : {Output::kSheetByBorders, Output::kSheetByData, Output::kWord}) {
      const std::map<std::string, std::string> entries = ConvertMarked(pdf, output, areas);
      EXPECT_TRUE(fixture::PackageProblems(entries).empty());
      if (output == Output::kWord) {
        EXPECT_EQ(WordTables(entries), std::vector<Grid>{c.table});
      } else {
        EXPECT_EQ(SheetTables(SheetGrid(entries)), std::vector<Grid>{c.table});
      }
    }
  }
}

// A table printed sideways without rules, marked and re-read in the preview by data structure or
// by each value, is written upright cell for cell in the workbook by borders, as re-read and once
// the user takes out the line between its last two columns (a row line on the page).
TEST_F(TableOutputs, ARereadSidewaysAreaIsWrittenAsReadAndAsEdited) {
  // The fixture's text fills x 200..272 and y 132..492 of the page, from the top.
  const RectF marked = {200, 132, 72, 360};
  const Grid joined = {{"Item", "Colour Weight"},
                       {"Anchor", "Grey 3.5"},
                       {"Beacon", "Red 1.25"},
                       {"Cinder", "Black 0.75"}};
  for (const fixture::TurnedText turn :
       {fixture::TurnedText::kRising, fixture::TurnedText::kFalling}) {
    const bool rising = turn == fixture::TurnedText::kRising;
    const fs::path pdf =
        Draw(rising ? "bare_rising" : "bare_falling",
             Text(72, 740, "Landscape table below") +
                 fixture::TurnedTable(kItems, turn, 200, 300, 18, 120, fixture::TurnedGrid::kBare));
    CDocProcessor processor(WithoutFontManager{});
    ASSERT_EQ(processor.Open(Utf8ToWide(pdf.string()), "", ""), 1);
    for (const TableGridOptions grids : {TableGridOptions{.dataStructureGrid = true},
                                         TableGridOptions{.individualDataGrid = true}}) {
      SCOPED_TRACE(std::string(rising ? "rising" : "falling") +
                   (grids.individualDataGrid ? " by each value" : " by data structure"));
      auto area = std::make_shared<CPageArea>();
      area->rect = marked;
      area->page = 1;
      ASSERT_TRUE(AnalyzePreviewTableArea(processor, 1, *area, grids));
      // On the page the table's four rows stand as four columns.
      ASSERT_EQ(area->table->colBounds.size(), 5u);
      ASSERT_EQ(area->table->rowBounds.size(), 4u);
      EXPECT_EQ(SheetTables(SheetGrid(ConvertMarked(pdf, Output::kSheetByBorders, {area}))),
                std::vector<Grid>{kItems});
      // The last column lies at the page's head when the text rises, at its foot when it falls.
      RemoveAreaRowLine(*area, rising ? 1 : 2);
      RebuildAreaTable(*area);
      ASSERT_NE(area->table, nullptr);
      EXPECT_EQ(SheetTables(SheetGrid(ConvertMarked(pdf, Output::kSheetByBorders, {area}))),
                std::vector<Grid>{joined});
    }
  }
}

// A table printed on over a page break under its repeated header is one table on a sheet of the
// whole document, ruled (by both methods) or bare (by the data-structure method, which alone
// reads it). Tables stay apart when the second part's columns stand elsewhere, when text lies
// above it or below the first part, and when the second part repeats no header.
TEST_F(TableOutputs, ATableGoingOnUnderItsRepeatedHeaderIsWrittenOnceOnOneSheet) {
  struct ContinuedCase {
    const char* name;
    bool proseBelow;
    const Grid& second;
    const std::vector<float>& columns;
    bool proseAbove;
    std::vector<Grid> tables;
  };
  const ContinuedCase cases[] = {
      {"continued", false, kSecondPageRows, kFourColumns, false, {kEightStations}},
      {"other_columns",
       false,
       kSecondPageRows,
       kOtherColumns,
       false,
       {kFirstPageRows, kSecondPageRows}},
      {"prose_above",
       false,
       kSecondPageRows,
       kFourColumns,
       true,
       {kFirstPageRows, kSecondPageRows}},
      {"prose_below",
       true,
       kSecondPageRows,
       kFourColumns,
       false,
       {kFirstPageRows, kSecondPageRows}},
      {"no_repeated_header",
       false,
       kSecondPageBody,
       kFourColumns,
       false,
       {kFirstPageRows, kSecondPageBody}},
  };
  for (const Drawn drawn : {Drawn::kRuled, Drawn::kBare}) {
    const bool bare = drawn == Drawn::kBare;
    const std::vector<TableMethod> methods =
        bare ? std::vector<TableMethod>{kTablesByDataStructure}
             : std::vector<TableMethod>{kTablesByBorders, kTablesByDataStructure};
    for (const ContinuedCase& c : cases) {
      const fs::path pdf = DrawPages(
          std::string(c.name) + (bare ? "_bare" : "_ruled"),
          {FirstPage(c.proseBelow, drawn), SecondPage(c.second, c.columns, c.proseAbove, drawn)});
      for (OutputFormat format : {kFormatXlsx, kFormatCsv}) {
        for (TableMethod method : methods) {
          SCOPED_TRACE(testing::Message()
                       << c.name << (bare ? " bare" : " ruled") << " format "
                       << static_cast<int>(format) << " method " << static_cast<int>(method));
          EXPECT_EQ(SheetTables(OneSheet(pdf, 2, format, method)), c.tables);
        }
      }
    }
  }
}

TEST_F(TableOutputs, NumberCellsStoreNumbersWhereTheyShowTheSame) {
  // Cell texts that stay text, and numbers that keep their digits by their format.
  const fs::path pdf = Draw("numbers", ThreeRuleAmongProse());
  const auto entries = Convert(pdf, Output::kSheetByData);
  const std::string sheet = entries.at("xl/worksheets/sheet1.xml");
  for (const char* value : {"<v>0.50</v>", "<v>2505.90</v>", "<v>78924.54</v>", "<v>14</v>"})
    EXPECT_NE(sheet.find(value), std::string::npos) << value;
  const std::string styles = entries.at("xl/styles.xml");
  EXPECT_NE(styles.find("numFmtId=\"2\""), std::string::npos) << styles;
  EXPECT_NE(styles.find("numFmtId=\"4\""), std::string::npos) << styles;
  const std::string strings = entries.at("xl/sharedStrings.xml");
  for (const char* text : {">+14<", ">007<", "\xE2\x80\xA2"})
    EXPECT_NE(strings.find(text), std::string::npos) << text;
}

TEST_F(TableOutputs, CsvCellsJoinWrappedLinesWithABlank) {
  const fs::path pdf = Draw("wrapped", WrappedCells());
  CFileEntry entry;
  entry.SetSourcePath(Utf8ToWide(pdf.string()));
  entry.SetNumber(1);
  entry.Options().format = kFormatCsv;
  for (TableMethod method : {kTablesByBorders, kTablesByDataStructure}) {
    SCOPED_TRACE(static_cast<int>(method));
    CConversionJob job;
    const TempDir& folder = *outputs_.emplace_back(std::make_unique<TempDir>());
    ASSERT_TRUE(BuildConversionJob(entry, Utf8ToWide(folder.str()), u"All Pages", job));
    job.sheetMethod = method;
    job.autoDetect = true;
    job.pages = {1};
    job.pageSettings.assign(1, AutomaticPage());
    QuietControl control;
    const JobOutcome outcome = driver_->ConvertJob(job, control);
    ASSERT_EQ(outcome.result, kConvertDone);
    std::string csv;
    for (const auto& item : fs::recursive_directory_iterator(WideToUtf8(outcome.outputPath))) {
      if (item.path().extension() != ".csv") continue;
      std::ifstream in(item.path(), std::ios::binary);
      csv.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_NE(csv.find("\"Cedar\",\"nectar kelp and moss\",\"4\","), std::string::npos) << csv;
    EXPECT_NE(csv.find("\"drift wood with shells and sand\""), std::string::npos) << csv;
  }
}

}  // namespace

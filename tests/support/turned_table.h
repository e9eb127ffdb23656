#pragma once
// A ruled table printed sideways on a portrait page, as page content: a full grid of rules whose
// cell texts run up the page (rising) or down it (falling), so the table reads upright only when
// the page is turned a quarter.
#include <cstdio>
#include <string>
#include <vector>

namespace fixture {

using TurnedRows = std::vector<std::vector<std::string>>;

// How the table's text runs on the page.
enum class TurnedText { kRising, kFalling };

// Whether the table's grid is drawn or only its text is printed.
enum class TurnedGrid { kRuled, kBare };

// Each table row is a band `rowHeight` wide across the page (the first at the left when rising,
// at the right when falling); each column a stretch `columnWidth` long up the page (the first at
// the foot when rising, at the head when falling). The grid's lower left corner is at (x, y) in
// PDF user space; the text is 10 pt in font /F1. A bare table prints its text alone.
inline std::string TurnedTable(const TurnedRows& rows, TurnedText turn, float x = 200,
                               float y = 300, float rowHeight = 18, float columnWidth = 120,
                               TurnedGrid grid = TurnedGrid::kRuled) {
  auto num = [](float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return std::string(buffer);
  };
  const std::size_t columns = rows.empty() ? 0 : rows.front().size();
  const float width = rowHeight * static_cast<float>(rows.size());
  const float height = columnWidth * static_cast<float>(columns);
  std::string c = "0 G 0.8 w\n";
  for (std::size_t r = 0; grid == TurnedGrid::kRuled && r <= rows.size(); ++r) {
    const float at = x + rowHeight * static_cast<float>(r);
    c += num(at) + " " + num(y) + " m " + num(at) + " " + num(y + height) + " l S\n";
  }
  for (std::size_t i = 0; grid == TurnedGrid::kRuled && i <= columns; ++i) {
    const float at = y + columnWidth * static_cast<float>(i);
    c += num(x) + " " + num(at) + " m " + num(x + width) + " " + num(at) + " l S\n";
  }
  const bool rising = turn == TurnedText::kRising;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      const float band = rowHeight * static_cast<float>(r);
      const float along = columnWidth * static_cast<float>(i);
      const float tx = rising ? x + band + 13 : x + width - band - 13;
      const float ty = rising ? y + along + 6 : y + height - along - 6;
      c += std::string("BT /F1 10 Tf ") + (rising ? "0 1 -1 0 " : "0 -1 1 0 ") + num(tx) + " " +
           num(ty) + " Tm (" + rows[r][i] + ") Tj ET\n";
    }
  }
  return c;
}

}  // namespace fixture

// A table's borders stated once at table level and only the differing sides in its cells (see
// table_borders.h). The table's look is the one most cell sides carry, so that the fewest sides
// are written again.
#include "writers/docx/table_borders.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "foundation/markup.h"
#include "foundation/xml_append.h"
#include "writers/docx/property_order.h"
#include "writers/docx/table_markup.h"

namespace docx {
namespace {

// Line width in points to the eighths of a point of a border's size.
constexpr int kBorderSizePerPoint = 8;
// Distinct looks counted in one table; a table ruled in more looks than this gains little from
// a table-level border, and counting stays linear in its cells.
constexpr std::size_t kMaxLooksCounted = 16;

// Where each Side sits in CellBorderSet, which keeps its sides as left, right, top, bottom.
constexpr std::array<CellSide, 4> kSetSideOf = {kSideTop, kSideLeft, kSideBottom, kSideRight};
constexpr std::array<const char*, 4> kCellSideNames = {"w:top", "w:left", "w:bottom", "w:right"};
// Indexed by TableBorderSide.
constexpr std::array<const char*, 6> kTableSideNames = {"w:top",   "w:left",    "w:bottom",
                                                        "w:right", "w:insideH", "w:insideV"};

void AppendBorder(std::string& out, const char* name, const BorderLook& look) {
  XmlTagAppender border = AppendXmlTag(out, name);
  border.Attr("w:space", "0");
  if (look.drawn) {
    out += " w:color=\"";
    AppendRgbFloatHex(out, look.red, look.green, look.blue);
    out += '"';
    border.Attr("w:val", look.style);
  } else {
    border.Attr("w:color", "auto").Attr("w:val", "nil");
  }
  border.Attr("w:sz", look.size).Empty();
}

}  // namespace

std::string_view WordBorderStyleName(int dash) {
  switch (dash) {
    case kDashDash: return "dashSmallGap";
    case kDashDot: return "dotted";
    case kDashDashDot: return "dotDash";
    case kDashDashDotDot: return "dotDotDash";
    default: return "single";
  }
}

BorderLook LookOfSide(const CellBorderSet& borders, CellSide side) {
  BorderLook look;
  const RgbaColor& colour = borders.colors[side];
  look.drawn = colour.alpha != 0;
  if (look.drawn) {
    look.style = WordBorderStyleName(borders.dashes[side]);
    look.red = static_cast<float>(colour.red);
    look.green = static_cast<float>(colour.green);
    look.blue = static_cast<float>(colour.blue);
  }
  look.size = static_cast<int>(borders.widths[side] * kBorderSizePerPoint);
  return look;
}

std::optional<BorderLook> MostCommonBorderLook(const nsPDFData::CLogicTable& table) {
  const int rows = static_cast<int>(table.rowBounds.size()) - 1;
  const int columns = static_cast<int>(table.colBounds.size()) - 1;
  std::vector<std::pair<BorderLook, int>> counts;
  counts.reserve(kMaxLooksCounted);
  for (const auto& cell : table.cells) {
    if (cell == nullptr || !CellFitsGrid(*cell, rows, columns)) continue;
    for (CellSide side : kSetSideOf) {
      const BorderLook look = LookOfSide(cell->borders, side);
      auto counted = counts.begin();
      while (counted != counts.end() && !(counted->first == look)) ++counted;
      if (counted != counts.end())
        ++counted->second;
      else if (counts.size() < kMaxLooksCounted)
        counts.emplace_back(look, 1);
    }
  }
  if (counts.empty()) return std::nullopt;
  const auto* most = &counts.front();
  for (const auto& counted : counts) {
    if (counted.second > most->second) most = &counted;
  }
  return most->first;
}

void AppendTableBorders(std::string& out, const BorderLook& look) {
  out += "<w:tblBorders>";
  for (int side = 0; side <= static_cast<int>(TableBorderSide::kInsideV); ++side)
    AppendBorder(out, kTableSideNames[side], look);
  out += "</w:tblBorders>";
}

void AppendCellBorders(std::string& out, const CellBorderSet& borders,
                       const std::optional<BorderLook>& tableLook) {
  bool opened = false;
  for (int side = 0; side <= static_cast<int>(Side::kRight); ++side) {
    const BorderLook look = LookOfSide(borders, kSetSideOf[side]);
    if (tableLook && look == *tableLook) continue;
    if (!opened) out += "<w:tcBorders>";
    opened = true;
    AppendBorder(out, kCellSideNames[side], look);
  }
  if (opened) out += "</w:tcBorders>";
}

}  // namespace docx

#pragma once
// The children of WordprocessingML's property elements must come in the schema's sequence: the
// readers that follow the schema refuse or repair a file whose order differs. Every builder of a
// property element names its children by the kinds below, and PropertyChildren writes them in
// the kinds' order whatever order they were added in (the properties of runs, text paragraphs
// and table cells, the most numerous, are written kind by kind in the same order without
// collecting them), so the order lives here and nowhere else.
// Each list holds the children this writer uses, in the schema's sequence.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "foundation/wstring.h"

namespace docx {

// Children of w:rPr.
enum class RunPart {
  kFonts,
  kBold,
  kBoldComplex,  // w:bCs, the bold of right-to-left text
  kItalic,
  kItalicComplex,  // w:iCs
  kStrike,
  kColor,
  kSpacing,
  kScale,
  kKern,  // w:kern, pair kerning
  kSize,  // w:sz and w:szCs, which follow each other
  kHighlight,
  kUnderline,
  kVerticalAlign,  // w:vertAlign: superscript or subscript
  kRightToLeft,
};
// Run properties are written kind by kind up to this one, straight into the run's buffer.
constexpr RunPart kLastRunPart = RunPart::kRightToLeft;

// Children of w:pPr.
enum class ParagraphPart {
  kStyle,
  kTabs,
  kAutoSpaceDE,
  kAutoSpaceDN,
  kBidi,
  kSpacing,
  kIndent,
  kJustification,   // w:jc
  kMarkProperties,  // the paragraph mark's own run properties
};

// Children of w:tblPr.
enum class TablePart {
  kVisualOrder,
  kWidth,
  kAlignment,
  kIndent,
  kBorders,
  kLayout,
  kCellMargins,
  kLook,
};

// Children of w:tcPr.
enum class CellPart {
  kWidth,
  kGridSpan,
  kVerticalMerge,
  kBorders,
  kShading,
};

// The sides inside w:tcBorders and w:tblCellMar.
enum class Side {
  kTop,
  kLeft,
  kBottom,
  kRight,
};

// The sides inside w:tblBorders: the table's edges, then the lines between its rows and between
// its columns.
enum class TableBorderSide {
  kTop,
  kLeft,
  kBottom,
  kRight,
  kInsideH,
  kInsideV,
};

// The markup of a property element's children, written in the order of their kinds.
template <typename Part>
class PropertyChildren {
 public:
  void Add(Part part, std::string markup) {
    // Room for a usual element's children at once: a page of many short runs builds one of
    // these for every run.
    if (parts_.empty()) parts_.reserve(kUsualChildren);
    parts_.emplace_back(part, std::move(markup));
  }
  bool empty() const { return parts_.empty(); }

  // The children's markup in the schema's sequence; children of one kind keep the order they
  // were added in.
  std::string Markup() const {
    std::size_t length = 0;
    for (const auto& part : parts_) length += part.second.size();
    std::string xml;
    xml.reserve(length);
    const auto byKind = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Builders mostly add the children in order already.
    if (std::is_sorted(parts_.begin(), parts_.end(), byKind)) {
      for (const auto& part : parts_) xml += part.second;
      return xml;
    }
    std::vector<const std::pair<Part, std::string>*> sorted;
    sorted.reserve(parts_.size());
    for (const auto& part : parts_) sorted.push_back(&part);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&byKind](const auto* a, const auto* b) { return byKind(*a, *b); });
    for (const auto* part : sorted) xml += part->second;
    return xml;
  }

 private:
  // Children of a run's or a paragraph's properties the writer usually gives.
  static constexpr std::size_t kUsualChildren = 8;
  std::vector<std::pair<Part, std::string>> parts_;
};

}  // namespace docx

// Vertical placement of recognised units. The page is walked top to bottom as a word processor
// lays it out: each block starts where the one above ended (or below a spacer section of its
// own, when it has several columns), and inside a column a running bottom follows the units.
// The gap between the running bottom and a unit's top becomes ten-point spacer paragraphs and a
// rest, or the paragraph's space before when small; the unit's line height is its measured text
// height when the next unit leaves room for it, else a share of a line or the distance to it.
// Tops and gaps are rounded up to twentieths of a point, the step the markup can hold, and a
// unit's box moves by the rounding so that the page does not drift.
#include "layout/flow/recognised_spacing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/logic_table.h"
#include "model/text_word.h"

using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

// Gaps up to this size (points) between blocks or units are not worth a spacer.
constexpr float kNegligibleGap = 0.95f;
// A gap up to this size (points) above a line becomes the paragraph's space before.
constexpr float kSpaceBeforeGap = 4;
// Spacer paragraphs are at most this tall (points): taller ones are cut in such pieces.
constexpr float kSpacerPiece = 10;
// The spacer above a multi-column block is shortened by this (points) before rounding.
constexpr float kBlockGapAllowance = 10;
// A unit whose box is taller than its measured line by more than this (points) shrinks to it.
constexpr float kShrinkSlack = 2;
// Columns after the first start this much (points) lower, below their column-break paragraph.
constexpr float kColumnBreakHeight = 0.95f;
// Below a line's lines are set proportionally when the next line is this close (times the
// largest size).
constexpr float kCrowdedLineFactor = 1.1f;
// A table is followed by a spacer of this fraction of its height (single-column flow only).
constexpr float kTableSpacerFraction = 0.01f;
// Gaps no larger than this (points) are not cut into pieces.
constexpr float kUncutGap = 0.01f;
// A unit whose words cannot be measured stands this tall at least (points): a line of no height
// would not show.
constexpr float kMinUnitHeight = 0.05f;
// Text boxes of floating objects start this far (points) left of their text and are wider and
// taller by these factors, so that a word processor's slightly different metrics do not cut
// their text.
constexpr float kBoxLeftAllowance = 2;
constexpr float kBoxWidthGrowth = 1.2f;
constexpr float kBoxHeightGrowth = 1.1f;
constexpr float kTableBoxHeightGrowth = 1.01f;
// A floating line taller than its measured height by more than kShrinkSlack keeps this much
// (points) above the measured height.
constexpr float kFloatLineAllowance = 1;

bool IsTableUnit(const CTextLine& unit) { return unit.kind == nsPDFData::kTextTable; }

// The tallest line height of the unit's words as the placement measured them; a table's own
// height (its box's); -1 when no word was measured.
float MeasuredUnitHeight(const CTextLine& unit, const RectF& box) {
  if (IsTableUnit(unit)) return box.height;
  return unit.recognised.textHeight > 0 ? unit.recognised.textHeight : -1;
}

// The largest word size of a line; -1 without words.
float MaxWordSize(const CTextLine& line) {
  float size = -1;
  for (const CTextBase* item : line.words) {
    if (const auto* word = nsPDFData::AsWord(item)) size = std::max(size, word->format.size);
  }
  return size;
}

// The line height of a unit standing in `box`, `height` tall, whose follower starts at
// `nextTop`; returns the running bottom after it.
float SetLineHeight(const CTextLine& unit, const RectF& box, float nextTop, float height,
                    bool multiColumn, RecognisedVerticalPlacement& placement) {
  if (IsTableUnit(unit)) {
    placement.lineRule = RecognisedLineRule::kExact;
    placement.lineValue = height;
    const float bottom = box.y + box.height;
    return multiColumn ? bottom : bottom + kTableSpacerFraction * box.height;
  }
  const float distance = nextTop - box.y;
  if (height <= distance) {
    placement.lineRule = RecognisedLineRule::kExact;
    placement.lineValue = Up20(height);
    return box.y + placement.lineValue;
  }
  if (distance > 0 && distance < kCrowdedLineFactor * MaxWordSize(unit)) {
    placement.lineRule = RecognisedLineRule::kProportional;
    placement.lineValue = Up20(static_cast<float>(12 * distance / height));
    return box.y + height * placement.lineValue / 12;
  }
  // A follower at or above this line's top: the line keeps its own height.
  placement.lineRule = RecognisedLineRule::kExact;
  placement.lineValue = Up20(distance > 0 ? distance : height);
  return box.y + placement.lineValue;
}

// Spacer paragraphs for a gap: pieces of kSpacerPiece and the rest, or the gap in one.
void SetSpacers(float gap, RecognisedVerticalPlacement& placement) {
  const int pieces = gap > kUncutGap ? static_cast<int>(gap) / static_cast<int>(kSpacerPiece) : 0;
  if (pieces >= 2) {
    for (int i = 0; i < pieces - 1; ++i) placement.spacers.push_back(kSpacerPiece);
    placement.spacers.push_back(gap - kSpacerPiece * static_cast<float>(pieces - 1));
  } else if (gap > 0) {
    placement.spacers.push_back(gap);
  }
}

float PlaceUnits(CTextLine& container, const RectF& ownBox, const RecognisedUnitFrame& frame);

void PlaceTableCellsVertically(CLogicTable& table) {
  const int rows = static_cast<int>(table.rowBounds.size()) - 1;
  const int columns = static_cast<int>(table.colBounds.size()) - 1;
  if (rows < 1 || columns < 1) return;
  for (const auto& cell : table.cells) {
    if (cell == nullptr || cell->firstRow < 1 || cell->firstCol < 1 || cell->lastRow > rows ||
        cell->lastCol > columns) {
      continue;
    }
    if (auto* text = nsPDFData::AsLine(cell->content.get())) {
      const float top = table.rowBounds[cell->firstRow - 1] + cell->borders.widths[kSideTop];
      PlaceUnits(*text, text->rect, {.top = top, .bottom = table.rowBounds[cell->lastRow]});
    }
  }
}

// As PlaceRecognisedUnitsVertically; a container that is its own unit stands in `ownBox`.
float PlaceUnits(CTextLine& container, const RectF& ownBox, const RecognisedUnitFrame& frame) {
  std::vector<CTextLine*> units;
  for (CTextBase* child : container.children) {
    if (auto* unit = nsPDFData::AsLine(child)) units.push_back(unit);
  }
  if (container.children.empty()) units.push_back(&container);
  const bool multiColumn = frame.multiColumn;
  float y = frame.top;
  float endY = frame.top;
  for (std::size_t i = 0; i < units.size(); ++i) {
    CTextLine& unit = *units[i];
    RecognisedVerticalPlacement& placement = unit.recognised.vertical;
    placement = RecognisedVerticalPlacement();
    placement.placed = true;
    RectF box = &unit == &container ? ownBox : unit.rect;
    const bool table = IsTableUnit(unit);
    float lineHeight = MeasuredUnitHeight(unit, box);
    // A unit without measurable words keeps its own box as its line.
    if (lineHeight <= 0) lineHeight = std::max(box.height, kMinUnitHeight);
    if (lineHeight + kShrinkSlack < box.height) {
      box.y += box.height - lineHeight;
      box.height = lineHeight;
    }
    if (i == 0 && frame.belowColumnBreak) {
      y += kColumnBreakHeight;
      placement.columnBreakHeight = kColumnBreakHeight;
    }
    float gap = box.y - y;
    if (gap < 0 && !table) {
      box.y -= gap;
      box.height += gap;
      gap = 0;
    } else if (gap > 0) {
      if (!table) {
        const float rounded = Up20(gap);
        if (rounded - gap > 0) {
          box.y += rounded - gap;
          box.height -= rounded - gap;
        }
        gap = rounded;
      }
      if (gap <= kSpaceBeforeGap) {
        placement.spaceBefore = gap;
        gap = 0;
      }
    }
    SetSpacers(gap, placement);
    const float nextTop = i + 1 < units.size() ? units[i + 1]->rect.y : frame.bottom;
    endY = SetLineHeight(unit, box, nextTop, lineHeight, multiColumn, placement);
    if (auto* held = nsPDFData::AsTable(&unit)) {
      PlaceTableCellsVertically(*held);
      if (!multiColumn) placement.spacerBelow = kTableSpacerFraction * box.height;
    }
    y = endY;
  }
  return endY;
}

// The gap above a block: a spacer section when the block has several columns and the gap is
// worth one. Returns how far above the block's top its columns start.
float PlaceBlockGap(CTextLine& block, float topOffset) {
  const float gap = block.rect.y - topOffset;
  block.recognised.vertical.sectionSpacer = -1;
  if (gap <= kNegligibleGap || block.children.size() == 1) return gap;
  block.recognised.vertical.sectionSpacer = gap;
  const float rest = gap - kBlockGapAllowance;
  return rest <= 0 ? 0 : rest - Up20(rest);
}

// The columns of a block side by side, from `top` down to `nextTop`; returns the lowest running
// bottom of its columns, or `pageBottom` when it is lower.
float PlaceBlockColumns(CTextLine& block, float top, float nextTop, float pageBottom) {
  if (block.children.empty()) return pageBottom;
  std::vector<CTextLine*> columns;
  for (CTextBase* child : block.children) {
    if (auto* column = nsPDFData::AsLine(child)) columns.push_back(column);
  }
  const bool multiColumn = columns.size() > 1;
  const float bottom = multiColumn ? nextTop - kNegligibleGap : nextTop;
  for (std::size_t j = 0; j < columns.size(); ++j) {
    float run = PlaceUnits(
        *columns[j], columns[j]->rect,
        {.top = top, .bottom = bottom, .belowColumnBreak = j > 0, .multiColumn = multiColumn});
    if (multiColumn && j + 1 < columns.size()) run += kColumnBreakHeight;
    pageBottom = std::max(pageBottom, run);
  }
  return pageBottom;
}

// A floating object's text box; a line taller than its measured text shrinks to it first.
void PlaceFloatingObject(const CFloatItem& item, CTextLine& object) {
  RectF rect = object.rect;
  const float lineHeight = MeasuredUnitHeight(object, object.rect);
  if (lineHeight > 0 && lineHeight + kShrinkSlack < item.rect.height) {
    rect.y = item.rect.y + item.rect.height - lineHeight;
    rect.height = lineHeight + kFloatLineAllowance;
  }
  PlaceUnits(object, rect, {.top = rect.y, .bottom = rect.y + rect.height});
  RectF box{rect.x - kBoxLeftAllowance, rect.y, rect.width * kBoxWidthGrowth,
            rect.height * kBoxHeightGrowth};
  if (IsTableUnit(object)) box = {rect.x, rect.y, rect.width, rect.height * kTableBoxHeightGrowth};
  object.recognised.vertical.textBox = box;
}

}  // namespace

float Up20(float value) { return (1 - std::trunc(-20 * value)) / 20; }

float PlaceRecognisedUnitsVertically(CTextLine& container, const RecognisedUnitFrame& frame) {
  return PlaceUnits(container, container.rect, frame);
}

void PlaceRecognisedPageVertically(nsPDFData::CTextPage& page) {
  std::vector<CTextLine*> blocks;
  for (CTextBase* item : page.blocks) {
    if (auto* block = nsPDFData::AsLine(item)) blocks.push_back(block);
  }
  float pageBottom = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    CTextLine& block = *blocks[i];
    const float offset = PlaceBlockGap(block, pageBottom);
    const float nextTop = i + 1 < blocks.size() ? blocks[i + 1]->rect.y : page.rect.height;
    pageBottom = PlaceBlockColumns(block, block.rect.y - offset, nextTop, pageBottom);
  }
  for (CFloatItem* item : page.floatItems) {
    if (item == nullptr || item->rotation != 0) continue;
    if (auto* object = nsPDFData::AsLine(item->object.get())) PlaceFloatingObject(*item, *object);
  }
}

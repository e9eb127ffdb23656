// Text rows of a table area. Blocks at the same height become one row, side-by-side paragraphs
// that overlap horizontally become one cell text, and a row whose cell texts all leave free the
// same horizontal band is cut there into sub-rows: two rows of a table that the text extraction
// saw as one block come apart again. Lines written one after the other stay together as a cell
// text that wraps, except in ruled cells where two or more cell texts of the row stack entries
// across the same cut: lines short of their cell's right rule by more than the next word. Lines
// move between containers; they are never copied.
#include "layout/tables/table_text_rows.h"

#include <algorithm>
#include <memory>

#include "layout/flow/flow_geometry.h"
#include "layout/flow/flow_measure.h"
#include "layout/tables/stacked_entries.h"

namespace {

// Whether two lines written one after the other (the second's items follow the first's) stay
// together as a wrapping cell text, or a free band between them may cut the row.
enum class WrappedLines { kKeepTogether, kCut };

using nsPDFData::AsLine;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextLineView;

// A cell text starting or ending this far inside its row leaves a band free above or below it.
constexpr float kRowEdgeInset = 4;
// Lines further apart than this leave the whole space between them free; closer ones a narrow band.
constexpr float kWideLineGap = 2;
// The narrow band cut between close or overlapping lines, centred between them.
constexpr float kNarrowBandHeight = 2;
// Overlapping lines count as two when their measured heights, times this, fall short of the span
// they cover together.
constexpr float kOverlapHeightShare = 0.8f;
// Rows of text stacked in ruled cells are clear when at least this many cell texts of a row hold
// lines on both sides of the same cut.
constexpr int kMinStackedCells = 2;

RectF Band(float top, float height) { return {0, top, 0, height}; }

RectF NarrowBandAround(float middle) {
  return Band(middle - kNarrowBandHeight * 0.5f, kNarrowBandHeight);
}

// The band free between line l and the next line n of one cell text, if any.
bool BandBetweenLines(CTextBase* l, CTextBase* n, TextMeasureCallback measure, WrappedLines wrapped,
                      RectF& band) {
  if (wrapped == WrappedLines::kKeepTogether &&
      LineItemRange(l).highest + 1 == LineItemRange(n).lowest)
    return false;
  const float overlap = IntersectRect(n->rect, l->rect).height;
  const float lBottom = BottomOf(l->rect);
  if (overlap < -kWideLineGap) {
    band = Band(lBottom, n->rect.y - lBottom);
    return true;
  }
  if (overlap < 0) {
    band = NarrowBandAround(n->rect.y - (n->rect.y - lBottom) * 0.5f);
    return true;
  }
  const float measured = MeasureLineHeight(l, measure) + MeasureLineHeight(n, measure);
  if (measured * kOverlapHeightShare < BottomOf(n->rect) - l->rect.y) {
    band = NarrowBandAround(n->rect.y + (lBottom - n->rect.y) * 0.5f);
    return true;
  }
  return false;
}

// The bands of the row that the cell text leaves free: above its first line, between its lines,
// below its last line.
std::vector<RectF> FreeBands(const CTextLine& row, const CTextLine& paragraph,
                             TextMeasureCallback measure, WrappedLines wrapped) {
  std::vector<RectF> bands;
  const auto& lines = paragraph.children;
  if (lines.empty()) return bands;
  const RectF& first = lines.front()->rect;
  if (first.y > row.rect.y + kRowEdgeInset)
    bands.push_back(Band(row.rect.y + kRowEdgeInset, first.y - (row.rect.y + kRowEdgeInset)));
  for (auto it = lines.begin(); std::next(it) != lines.end(); ++it) {
    RectF band;
    if (BandBetweenLines(*it, *std::next(it), measure, wrapped, band)) bands.push_back(band);
  }
  const float lastBottom = BottomOf(lines.back()->rect);
  const float rowFloor = BottomOf(row.rect) - kRowEdgeInset;
  if (lastBottom < rowFloor) bands.push_back(Band(lastBottom, rowFloor - lastBottom));
  return bands;
}

// The bands free in every cell text of the row; empty when some cell text leaves none.
std::vector<RectF> CommonFreeBands(const CTextLine& row, TextMeasureCallback measure,
                                   WrappedLines wrapped) {
  std::vector<RectF> common;
  bool first = true;
  for (const CTextBase* object : row.children) {
    const CTextLine* paragraph = AsLine(object);
    if (paragraph == nullptr) return {};
    std::vector<RectF> bands = FreeBands(row, *paragraph, measure, wrapped);
    if (bands.empty()) return {};
    if (first) {
      common = std::move(bands);
      first = false;
    } else {
      OverlapByHeight(common, bands);
    }
    if (common.empty()) return {};
  }
  return common;
}

// How many cell texts of the row stack entries across the cut: the first word of the line under
// it would have fit on the line over it, before the cell's right wall.
int StackedCellsAcrossCut(const CTextLine& row, float cut, const std::vector<RectF>& walls) {
  int stacked = 0;
  for (const CTextBase* object : row.children) {
    const CTextLine* paragraph = AsLine(object);
    if (paragraph == nullptr) continue;
    const CTextBase* over = nullptr;
    const CTextBase* under = nullptr;
    for (const CTextBase* line : paragraph->children) {
      const float centre = line->rect.y + line->rect.height * 0.5f;
      if (centre < cut) {
        over = line;
      } else if (under == nullptr) {
        under = line;
      }
    }
    if (over != nullptr && under != nullptr && NextWordFitsOnLine(*over, *under, walls)) ++stacked;
  }
  return stacked;
}

// The bands at which the row is cut: those free in every cell text, and, given the walls of
// ruled cells, those between any two lines where two or more cell texts stack entries.
std::vector<RectF> RowCutBands(const CTextLine& row, TextMeasureCallback measure,
                               WrappedLines wrapped, const std::vector<RectF>* walls) {
  std::vector<RectF> bands = CommonFreeBands(row, measure, wrapped);
  if (walls == nullptr || wrapped == WrappedLines::kCut) return bands;
  for (const RectF& band : CommonFreeBands(row, measure, WrappedLines::kCut)) {
    const bool known = std::any_of(bands.begin(), bands.end(), [&](const RectF& b) {
      return IntersectRect(b, band).height > 0;
    });
    if (!known &&
        StackedCellsAcrossCut(row, band.y + band.height * 0.5f, *walls) >= kMinStackedCells)
      bands.push_back(band);
  }
  std::sort(bands.begin(), bands.end(), [](const RectF& a, const RectF& b) { return a.y < b.y; });
  return bands;
}

// Moves the lines of every cell text whose centre lies above `cut` into a new row made in
// `arena`.
CTextLineView* TakeLinesAbove(nsPDFData::NodeArena& arena, CTextLine& row, float cut) {
  CTextLineView* taken = arena.Make<CTextLineView>(nsPDFData::kTextBlock);
  for (CTextBase* object : row.children) {
    CTextLine* paragraph = AsLine(object);
    if (paragraph == nullptr) continue;
    CTextLineView* moved = nullptr;
    while (!paragraph->children.empty()) {
      CTextBase* line = paragraph->children.front();
      if (!(line->rect.y + line->rect.height * 0.5f < cut)) break;
      if (moved == nullptr) {
        moved = arena.Make<CTextLineView>(nsPDFData::kTextParagraph);
        taken->children.push_back(moved);
      }
      paragraph->children.pop_front();
      moved->children.push_back(line);
    }
  }
  RecomputeBounds(taken);
  return taken;
}

void DropEmptyParagraphs(CTextLine& row) {
  for (auto it = row.children.begin(); it != row.children.end();) {
    CTextLine* paragraph = AsLine(*it);
    if (paragraph != nullptr && paragraph->children.empty()) {
      it = row.children.erase(it);
    } else {
      ++it;
    }
  }
}

void SplitRows(BlockList& rows, TextMeasureCallback measure, WrappedLines wrapped,
               const std::vector<RectF>* walls) {
  BlockList pending(rows.arena());
  pending.swap(rows);
  while (!pending.empty()) {
    CTextBase* object = pending.front();
    pending.pop_front();
    CTextLine* row = AsLine(object);
    if (row == nullptr || row->children.size() < 2) {
      rows.push_back(object);
      continue;
    }
    for (const RectF& band : RowCutBands(*row, measure, wrapped, walls)) {
      CTextLineView* part = TakeLinesAbove(rows.arena(), *row, band.y + band.height * 0.5f);
      // A band that no line lies above cuts off nothing: no empty row is kept for it.
      if (part->children.empty()) continue;
      rows.push_back(part);
    }
    DropEmptyParagraphs(*row);
    if (row->children.empty()) continue;
    RecomputeBounds(row);
    rows.push_back(row);
  }
}

}  // namespace

void MergeBlocksIntoRows(BlockList& rows) {
  rows.sort(nsPDFData::LessByTop);
  if (rows.empty()) return;
  auto current = rows.begin();
  for (auto it = std::next(current); it != rows.end();) {
    CTextLine* row = AsLine(*current);
    CTextLine* next = AsLine(*it);
    if (row != nullptr && next != nullptr && IntersectRect(next->rect, row->rect).height > 0) {
      row->children.splice(row->children.end(), next->children);
      row->rect = UnionRect(row->rect, next->rect);
      it = rows.erase(it);
    } else {
      current = it;
      ++it;
    }
  }
}

void MergeRowParagraphs(BlockList& rows) {
  for (CTextBase* object : rows) {
    CTextLine* row = AsLine(object);
    if (row == nullptr || row->children.empty()) continue;
    auto& paragraphs = row->children;
    paragraphs.sort(nsPDFData::LessByLeft);
    auto current = paragraphs.begin();
    for (auto it = std::next(current); it != paragraphs.end();) {
      CTextLine* paragraph = AsLine(*current);
      CTextLine* next = AsLine(*it);
      if (paragraph != nullptr && next != nullptr &&
          IntersectRect(next->rect, paragraph->rect).width > 0) {
        paragraph->children.splice(paragraph->children.end(), next->children);
        paragraph->rect = UnionRect(paragraph->rect, next->rect);
        it = paragraphs.erase(it);
        paragraph->children.sort(nsPDFData::LessByTop);
      } else {
        if (paragraph != nullptr) paragraph->children.sort(nsPDFData::LessByTop);
        current = it;
        ++it;
      }
    }
    RecomputeBounds(row);
  }
}

void SplitRowsAtCommonGaps(BlockList& rows, TextMeasureCallback measure,
                           const std::vector<RectF>* walls) {
  SplitRows(rows, measure, WrappedLines::kKeepTogether, walls);
}

void SplitRowsAtLineGaps(BlockList& rows, TextMeasureCallback measure) {
  SplitRows(rows, measure, WrappedLines::kCut, nullptr);
}

void OverlapByHeight(std::vector<RectF>& a, const std::vector<RectF>& b) {
  std::vector<RectF> overlaps;
  for (const RectF& x : a) {
    for (const RectF& y : b) {
      const RectF common = IntersectRect(y, x);
      if (common.height > 0) overlaps.push_back(Band(common.y, common.height));
    }
  }
  a.swap(overlaps);
}

// Text rows of a table area. Rows come from blocks whose heights overlap; cell texts from
// paragraphs whose widths overlap. A row holding several cell texts may really be several rows
// set side by side in tall blocks: where every cell text has free space at the same height (the
// bands above, between and below its lines), the row is cut at the middle of that shared band.
// Lines that continue each other in the content stream (the data-structure method) are one
// wrapped cell text and never give a band between them.
#include "layout/tables/text_rows.h"

#include <algorithm>
#include <memory>

#include "layout/flow/flow_geometry.h"
#include "layout/flow/flow_measure.h"

namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextLineCopy;

// Free space this close to a row's top or bottom edge is the row's margin, not a gap.
constexpr float kRowEdgeMargin = 4;
// Lines closer than this (or overlapping by less) still leave a thin band between them.
constexpr float kNearLineGap = 2;
// The height of that thin band, centred between the lines.
constexpr float kThinGapHeight = 2;
// Overlapping lines are separate lines when their measured heights, together and times this,
// are less than the span from the first's top to the second's bottom.
constexpr float kOverlapHeightShare = 0.8f;

std::uint8_t OwnsWords(CTextBase* object) {
  const CTextLineCopy* copy = nsPDFData::AsLineCopy(object);
  return copy != nullptr ? copy->ownsWords : 0;
}

// The free bands of one paragraph within its row.
std::vector<RectF> ParagraphGaps(CTextLine& row, CTextLine& paragraph, bool keepContinued,
                                 TextMeasureCallback measure) {
  std::vector<RectF> gaps;
  if (paragraph.children.empty()) return gaps;
  auto band = [&](float top, float bottom) { gaps.push_back({0, top, 0, bottom - top}); };
  CTextBase* first = paragraph.children.front();
  if (first->rect.y > row.rect.y + kRowEdgeMargin) band(row.rect.y + kRowEdgeMargin, first->rect.y);
  for (auto it = paragraph.children.begin(); std::next(it) != paragraph.children.end(); ++it) {
    CTextBase* l = *it;
    CTextBase* n = *std::next(it);
    if (keepContinued && LineItemRange(l).highest + 1 == LineItemRange(n).lowest) continue;
    const float overlap = IntersectRect(n->rect, l->rect).height;
    if (overlap < -kNearLineGap) {
      band(BottomOf(l->rect), n->rect.y);
    } else if (overlap < 0) {
      const float middle = n->rect.y - (n->rect.y - BottomOf(l->rect)) * 0.5f;
      band(middle - kThinGapHeight / 2, middle + kThinGapHeight / 2);
    } else if ((MeasureLineHeight(l, measure) + MeasureLineHeight(n, measure)) *
                   kOverlapHeightShare <
               BottomOf(n->rect) - l->rect.y) {
      const float middle = n->rect.y + (BottomOf(l->rect) - n->rect.y) * 0.5f;
      band(middle - kThinGapHeight / 2, middle + kThinGapHeight / 2);
    }
  }
  CTextBase* last = paragraph.children.back();
  if (BottomOf(last->rect) < BottomOf(row.rect) - kRowEdgeMargin)
    band(BottomOf(last->rect), BottomOf(row.rect) - kRowEdgeMargin);
  return gaps;
}

// The bands every paragraph of the row shares; empty when some paragraph has none.
std::vector<RectF> CommonGaps(CTextLine& row, bool keepContinued, TextMeasureCallback measure) {
  std::vector<RectF> common;
  bool first = true;
  for (CTextBase* child : row.children) {
    CTextLine* paragraph = nsPDFData::AsLine(child);
    if (paragraph == nullptr) continue;
    std::vector<RectF> gaps = ParagraphGaps(row, *paragraph, keepContinued, measure);
    if (gaps.empty()) return {};
    if (first) {
      common = std::move(gaps);
      first = false;
    } else {
      OverlapByHeight(common, gaps);
    }
    if (common.empty()) return {};
  }
  return common;
}

// Moves the lines above `cut` of every paragraph of the row into a new row.
std::unique_ptr<CTextLineCopy> CutRowAbove(CTextLine& row, float cut) {
  const std::uint8_t owns = OwnsWords(&row);
  auto part = std::make_unique<CTextLineCopy>(nsPDFData::kTextBlock, owns);
  for (CTextBase* child : row.children) {
    CTextLine* paragraph = nsPDFData::AsLine(child);
    if (paragraph == nullptr) continue;
    std::unique_ptr<CTextLineCopy> moved;
    while (!paragraph->children.empty()) {
      CTextBase* line = paragraph->children.front();
      if (line->rect.y + line->rect.height * 0.5f >= cut) break;
      if (moved == nullptr)
        moved = std::make_unique<CTextLineCopy>(nsPDFData::kTextParagraph, OwnsWords(paragraph));
      paragraph->children.pop_front();
      moved->children.push_back(line);
    }
    if (moved != nullptr) {
      RecomputeBounds(moved.get());
      part->children.push_back(moved.release());
    }
  }
  RecomputeBounds(part.get());
  return part;
}

void SplitRows(BlockList& rows, bool keepContinued, TextMeasureCallback measure) {
  BlockList taken;
  taken.swap(rows);
  for (CTextBase* object : taken) {
    CTextLine* row = nsPDFData::AsLine(object);
    if (row == nullptr || row->children.size() < 2) {
      rows.push_back(object);
      continue;
    }
    const std::vector<RectF> gaps = CommonGaps(*row, keepContinued, measure);
    if (gaps.empty()) {
      rows.push_back(object);
      continue;
    }
    for (const RectF& gap : gaps)
      rows.push_back(CutRowAbove(*row, gap.y + gap.height * 0.5f).release());
    for (auto it = row->children.begin(); it != row->children.end();) {
      CTextLine* paragraph = nsPDFData::AsLine(*it);
      if (paragraph != nullptr && paragraph->children.empty()) {
        delete paragraph;
        it = row->children.erase(it);
      } else {
        ++it;
      }
    }
    RecomputeBounds(row);
    rows.push_back(object);
  }
}

}  // namespace

void MergeBlocksIntoRows(BlockList& rows) {
  rows.sort(nsPDFData::LessByTop);  // std::list::sort is stable
  auto current = rows.begin();
  if (current == rows.end()) return;
  for (auto it = std::next(current); it != rows.end();) {
    CTextLine* row = nsPDFData::AsLine(*current);
    CTextLine* next = nsPDFData::AsLine(*it);
    if (row != nullptr && next != nullptr && IntersectRect(next->rect, row->rect).height > 0) {
      row->children.splice(row->children.end(), next->children);
      row->rect = UnionRect(row->rect, next->rect);
      delete next;
      it = rows.erase(it);
    } else {
      current = it;
      ++it;
    }
  }
}

void MergeRowParagraphs(BlockList& rows) {
  for (CTextBase* object : rows) {
    CTextLine* row = nsPDFData::AsLine(object);
    if (row == nullptr) continue;
    row->children.sort(nsPDFData::LessByLeft);
    auto current = row->children.begin();
    for (auto it = current == row->children.end() ? current : std::next(current);
         it != row->children.end();) {
      CTextLine* paragraph = nsPDFData::AsLine(*current);
      CTextLine* next = nsPDFData::AsLine(*it);
      if (paragraph != nullptr && next != nullptr &&
          IntersectRect(next->rect, paragraph->rect).width > 0) {
        paragraph->children.splice(paragraph->children.end(), next->children);
        paragraph->rect = UnionRect(paragraph->rect, next->rect);
        delete next;
        it = row->children.erase(it);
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

void OverlapByHeight(std::vector<RectF>& a, const std::vector<RectF>& b) {
  std::vector<RectF> overlaps;
  for (const RectF& gapA : a) {
    for (const RectF& gapB : b) {
      const float top = std::max(gapA.y, gapB.y);
      const float bottom = std::min(BottomOf(gapA), BottomOf(gapB));
      if (bottom - top > 0) overlaps.push_back({0, top, 0, bottom - top});
    }
  }
  a = std::move(overlaps);
}

void SplitRowsAtCommonGaps(BlockList& rows, TextMeasureCallback measure) {
  SplitRows(rows, true, measure);
}

void SplitRowsAtLineGaps(BlockList& rows, TextMeasureCallback measure) {
  SplitRows(rows, false, measure);
}

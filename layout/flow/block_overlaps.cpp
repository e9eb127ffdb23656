// Overlap resolution: after merging, the lines of a paragraph may still overlap vertically.
// Lines overlapping nearly fully are one line painted twice or in pieces and are joined, unless
// one is much taller (then it floats); tables in the way float; what still touches is laid out
// again from the heights the output fonts measure, so the document shows no overprinting.
#include "layout/flow/block_overlaps.h"

#include <algorithm>
#include <iterator>

#include "layout/flow/flow_measure.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/table_placement.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

using ChildIt = nsPDFData::NodeList::iterator;

// Lines overlapping by more than this share of the shorter one's height are in each other's way...
constexpr float kInTheWay = 0.2f;
// ...and by more than this share they are one line.
constexpr float kSameLine = 0.8f;
// A line this many times taller than the one it overlaps floats instead of joining.
constexpr float kOutsizedLine = 2.5f;
// Boxes of neighbouring lines overlapping by no more than this (points) are lines set tight
// and printed on a coarse grid (a twip, with float noise), not overprinted: they keep their
// places, which tell where the writer set them.
constexpr float kPrintedGridOverlap = 0.055f;

// Unlinks a child from its paragraph into a floating item; returns the iterator after it.
ChildIt FloatChild(CTextPage* page, CTextLine* paragraph, ChildIt it) {
  CTextBase* child = *it;
  ChildIt after = paragraph->children.erase(it);
  AddFloatItem(page, child, child->rect);
  RecomputeBounds(paragraph);
  return after;
}

void JoinLines(CTextLine* into, CTextLine* from) {
  bool front = into->rect.x > from->rect.x;
  into->words.splice(front ? into->words.begin() : into->words.end(), from->words);
  into->rect = UnionRect(from->rect, into->rect);
}

void ResolveOverlaps(CTextPage* page, CTextLine* paragraph) {
  auto& children = paragraph->children;
  children.sort(LessByTop);
  ChildIt c = children.begin();
  while (c != children.end() && std::next(c) != children.end()) {
    ChildIt n = std::next(c);
    CTextBase* cur = *c;
    CTextBase* nxt = *n;
    float ov = OverlapHeight(nxt->rect, cur->rect);
    float minH = std::min(cur->rect.height, nxt->rect.height);
    if (!(ov > kInTheWay * minH)) {
      c = n;
    } else if (IsTable(cur)) {
      c = FloatChild(page, paragraph, c);
    } else if (IsTable(nxt)) {
      FloatChild(page, paragraph, n);
    } else if (ov > kSameLine * minH) {
      float ratio = flow::SafeRatio(std::max(cur->rect.height, nxt->rect.height), minH);
      if (ratio > kOutsizedLine) {
        if (cur->rect.height > nxt->rect.height) {
          c = FloatChild(page, paragraph, c);
        } else {
          FloatChild(page, paragraph, n);
        }
      } else {
        JoinLines(static_cast<CTextLine*>(cur), static_cast<CTextLine*>(nxt));
        children.erase(n);
      }
    } else {
      c = n;
    }
  }
}

void RespaceTouchingRuns(CTextLine* paragraph, TextMeasureCallback callback) {
  auto& children = paragraph->children;
  children.sort(LessByTop);
  std::vector<CTextLine*> run;
  float top = 0;
  auto join = [&run](CTextBase* b) {
    auto* line = static_cast<CTextLine*>(b);
    if (run.empty() || run.back() != line) run.push_back(line);
  };
  for (ChildIt c = children.begin(); c != children.end() && std::next(c) != children.end(); ++c) {
    CTextBase* cur = *c;
    CTextBase* nxt = *std::next(c);
    float ov = OverlapHeight(nxt->rect, cur->rect);
    if (ov <= kPrintedGridOverlap) {
      if (!run.empty()) {
        join(cur);
        RespaceLines(run, top, BottomOf(cur->rect), callback);
        run.clear();
      }
    } else if (IsTable(cur)) {
      top = BottomOf(cur->rect);
      join(nxt);
    } else if (IsTable(nxt)) {
      join(cur);
      if (run.size() >= 2) RespaceLines(run, top, BottomOf(cur->rect), callback);
      run.clear();
    } else {
      if (run.empty()) top = cur->rect.y;
      join(cur);
    }
  }
  if (!run.empty()) {
    join(children.back());
    RespaceLines(run, top, BottomOf(children.back()->rect), callback);
  }
}

}  // namespace

void ShiftWords(CTextLine* line, float dy, float s, float bottom) {
  for (CTextBase* b : line->words) {
    auto* w = static_cast<CTextWord*>(b);
    w->rect.y += dy;
    w->rect.height = w->measuredHeight * s;
    if (BottomOf(w->rect) > bottom) w->rect.y = bottom - w->rect.height;
  }
}

void RespaceLines(const std::vector<CTextLine*>& run, float top, float bottom,
                  TextMeasureCallback callback) {
  if (run.empty()) return;
  if (top < 0) top = 0;
  float total = 0;
  for (CTextLine* line : run) {
    line->measuredHeight = MeasureLineHeight(line, callback);
    total += line->measuredHeight;
  }
  // Lines without words measure -1: no meaningful proportion exists.
  if (!(total > 0)) return;
  float scale = (bottom - top) / total;
  CTextLine* first = run.front();
  CTextLine* last = run.back();
  if (scale <= 1 && last->measuredHeight < last->rect.height) {
    scale = (last->rect.y + last->measuredHeight - top) / total;
  } else if (scale > 1 && first->measuredHeight < first->rect.height) {
    top = BottomOf(first->rect) - first->measuredHeight * scale;
    scale = (bottom - top) / total;
  }
  float y = top;
  for (CTextLine* line : run) {
    line->rect.y = y;
    line->rect.height = line->measuredHeight * scale;
    float d = line->rect.height;
    y += d;
    float s = scale;
    if (scale > 1) {
      line->rect.height = line->measuredHeight;
      s = 1;
    }
    ShiftWords(line, d, s, BottomOf(line->rect));
  }
}

void ResolveBlockOverlaps(CTextPage* page) {
  for (CTextBase* b : page->blocks) {
    auto* block = static_cast<CTextLine*>(b);
    for (CTextBase* p : block->children) ResolveOverlaps(page, static_cast<CTextLine*>(p));
    for (CTextBase* p : block->children)
      RespaceTouchingRuns(static_cast<CTextLine*>(p), page->measureCallback);
    RecomputeBounds(block);
  }
}

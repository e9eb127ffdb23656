// Line joining: one line painted twice (a shadow, a bold effect, a repaint) or in overlapping
// pieces arrives as two lines with words on top of each other. The words in the overlap are
// paired left to right: a word whose text the other contains is a duplicate and goes, and a
// character repeated at the seam of two pieces is trimmed.
#include "layout/flow/merge_lines.h"

#include <algorithm>
#include <vector>

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

CTextWord* W(CTextBase* b) { return static_cast<CTextWord*>(b); }

// Words overlapping by more than this share of the narrower are the same word painted twice.
constexpr float kSameWordShare = 0.1f;
// Pieces overlapping by more than this (points) may repeat a character at their seam.
constexpr float kSeamOverlap = 1;

bool Contains(const WString& haystack, const WString& needle) {
  return haystack.find(needle) != WString::npos;
}

// Drops the last character of a word that repeats at a seam; the word's cached measurements no
// longer describe its text.
void TrimLastChar(CTextWord* w) {
  if (w->text.size() <= 1) return;
  w->text.pop_back();
  if (w->charRects.size() > w->text.size()) w->charRects.resize(w->text.size());
  w->measuredWidth = 0;
  w->measuredHeight = 0;
}

void FinishMerge(CTextLine* p, CTextLine* q, const std::vector<CTextBase*>& rest,
                 const std::vector<CTextBase*>& overlap) {
  p->words.clear();
  q->words.clear();
  p->words.insert(p->words.end(), rest.begin(), rest.end());
  p->words.insert(p->words.end(), overlap.begin(), overlap.end());
  p->words.sort(LessByLeft);
  RecomputeBounds(p);
}

}  // namespace

bool MergeLineWords(CTextLine* p, CTextLine* q, nsPDFData::CellMark mark) {
  if (IsTable(p) || IsTable(q)) return false;
  FlowRect zone = IntersectRect(q->rect, p->rect);
  if (!(zone.width > 0)) return false;

  std::vector<CTextBase*> overlap;
  std::vector<CTextBase*> rest;
  for (CTextLine* line : {p, q}) {
    for (CTextBase* word : line->words) {
      if (OverlapWidth(word->rect, zone) > 0) {
        overlap.push_back(word);
        zone = UnionRect(zone, word->rect);
      } else {
        rest.push_back(word);
      }
    }
  }
  if (overlap.size() <= 1) {
    FinishMerge(p, q, rest, overlap);
    return true;
  }

  std::stable_sort(overlap.begin(), overlap.end(), LessByLeft);
  std::vector<bool> dropped(overlap.size(), false);
  std::size_t mi = 0;
  for (std::size_t ui = 1; ui < overlap.size(); ++ui) {
    CTextWord* m = W(overlap[mi]);
    CTextWord* u = W(overlap[ui]);
    float o = OverlapWidth(u->rect, m->rect);
    float w = std::min(u->rect.width, m->rect.width);
    if (o > kSameWordShare * w) {
      if (u->text == m->text || Contains(m->text, u->text)) {
        dropped[ui] = true;
        if (mark != nsPDFData::CellMark::kNone) u->cellMark = mark;
        continue;  // m stays the current word
      }
      if (Contains(u->text, m->text)) {
        dropped[mi] = true;
        if (mark != nsPDFData::CellMark::kNone) m->cellMark = mark;
        mi = ui;
        continue;
      }
      return false;  // two overlapping words with unrelated texts
    }
    if (o > kSeamOverlap && !m->text.empty() && !u->text.empty()) {
      if (u->rect.x > m->rect.x && m->text.back() == u->text.front()) {
        TrimLastChar(m);
        m->rect.width = u->rect.x - m->rect.x;
      } else if (u->rect.x <= m->rect.x && m->text.front() == u->text.back()) {
        TrimLastChar(u);
        u->rect.width = m->rect.x - u->rect.x;
      }
    }
    mi = ui;
  }

  std::vector<CTextBase*> kept;
  for (std::size_t i = 0; i < overlap.size(); ++i) {
    if (!dropped[i]) kept.push_back(overlap[i]);
  }
  FinishMerge(p, q, rest, kept);
  return true;
}

bool MergeBlockLines(CTextLine* x, CTextLine* y, nsPDFData::CellMark mark) {
  CTextLine* xl = FirstLineOf(x);
  CTextLine* yl = FirstLineOf(y);
  if (!xl || !yl) return false;
  if (!MergeLineWords(xl, yl, mark)) return false;
  x->rect = xl->rect;
  FirstParagraph(x)->rect = xl->rect;
  y->rect = yl->rect;
  FirstParagraph(y)->rect = yl->rect;
  return true;
}

WString LineText(const CTextLine* line) {
  WString text;
  for (const CTextBase* b : line->words) {
    if (auto* w = AsWord(b)) text += w->text;
  }
  return text;
}

ContainResult FirstLinesContain(const CTextBase* x, const CTextBase* y) {
  ContainResult result;
  CTextLine* xl = FirstLineOf(x);
  CTextLine* yl = FirstLineOf(y);
  if (!xl || !yl || IsTable(xl) || IsTable(yl)) return result;
  WString xt = LineText(xl);
  WString yt = LineText(yl);
  if (Contains(xt, yt)) {
    result.found = true;
  } else if (Contains(yt, xt)) {
    result.found = true;
    result.yContainsX = true;
  }
  return result;
}

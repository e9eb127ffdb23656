// Column merging: when paragraphs become one column, each line of the one moving is placed
// among the lines of the other by its vertical position. A line overlapping one already there
// gives it its words (the two are one line painted apart); otherwise it goes where its upper
// part falls.
#include <algorithm>
#include <iterator>

#include "layout/flow/column_sections.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

using ChildIt = nsPDFData::NodeList::iterator;

// A line overlapping another by more than this share of the shorter height belongs with it...
constexpr float kBelongsWith = 0.3f;
// ...and by more than this share it is part of the same line.
constexpr float kSameLine = 0.6f;
// Where a line sits, for placing it before another: this share down from its top.
constexpr float kPlacingHeight = 0.4f;

float MinHeight(const CTextBase* a, const CTextBase* b) {
  return std::min(a->rect.height, b->rect.height);
}

// Whether a line that takes another's words grows its rectangle over the other's.
enum class JoinedRect { kGrow, kKeep };

// Joins c's words into line `into`; tables neither give nor take words.
bool TryJoinWords(CTextBase* c, CTextBase* into, JoinedRect rect) {
  if (IsTable(c) || IsTable(into)) return false;
  auto* from = static_cast<CTextLine*>(c);
  auto* to = static_cast<CTextLine*>(into);
  to->words.splice(to->words.end(), from->words);
  if (rect == JoinedRect::kGrow) to->rect = UnionRect(to->rect, from->rect);
  return true;
}

// Places c (moved out of src) into dst by its top: before the first lower child, else last.
void PlaceByTop(CTextLine* dst, CTextBase* c) {
  auto it = std::find_if(dst->children.begin(), dst->children.end(),
                         [c](const CTextBase* d) { return d->rect.y > c->rect.y; });
  dst->children.insert(it, c);
}

// Returns true when c left src (moved as a whole) rather than giving its words.
bool PlaceLine(CTextLine* dst, CTextBase* c) {
  ChildIt h = dst->children.begin();
  ChildIt m = std::next(h);
  while (m != dst->children.end()) {
    float ovH = OverlapHeight(c->rect, (*h)->rect);
    float ovM = OverlapHeight(c->rect, (*m)->rect);
    if (ovH > kBelongsWith * MinHeight(c, *h)) {
      if (TryJoinWords(c, ovM > ovH ? *m : *h, JoinedRect::kGrow)) return false;
      PlaceByTop(dst, c);
      return true;
    }
    if (ovM > kBelongsWith * MinHeight(c, *m)) {
      if (ovM > kSameLine * MinHeight(c, *m)) {
        if (TryJoinWords(c, *m, JoinedRect::kGrow)) return false;
        PlaceByTop(dst, c);
        return true;
      }
      h = m++;
      continue;
    }
    float j = c->rect.y + kPlacingHeight * c->rect.height;
    if (BottomOf((*h)->rect) > j) {
      dst->children.insert(h, c);
      return true;
    }
    if (BottomOf((*m)->rect) > j) {
      dst->children.insert(m, c);
      return true;
    }
    h = m++;
  }
  // h is dst's last line.
  if (OverlapHeight(c->rect, (*h)->rect) > kSameLine * MinHeight(c, *h)) {
    if (TryJoinWords(c, *h, JoinedRect::kKeep)) return false;
    PlaceByTop(dst, c);
    return true;
  }
  if ((*h)->rect.y > BottomOf(c->rect)) {
    dst->children.insert(h, c);
    return true;
  }
  dst->children.push_back(c);
  return true;
}

}  // namespace

void MergeColumnInto(CTextLine* src, CTextLine* dst) {
  if (src->children.empty()) return;
  if (dst->children.empty()) {
    // Nothing to line up against: the lines move over as they are rather than die with src.
    dst->children.splice(dst->children.end(), src->children);
    RecomputeBounds(dst);
    return;
  }
  src->children.sort(LessByTop);
  dst->children.sort(LessByTop);
  for (ChildIt it = src->children.begin(); it != src->children.end();) {
    if (PlaceLine(dst, *it)) {
      it = src->children.erase(it);
    } else {
      ++it;
    }
  }
  RecomputeBounds(dst);
}

void MergeColumnList(std::vector<CTextLine*> list, CTextLine* target) {
  if (list.empty()) return;
  std::stable_sort(list.begin(), list.end(), LessByLeft);
  target->children.splice(target->children.end(), list.front()->children);
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (!target->children.empty()) {
      MergeColumnInto(list[i], target);
    } else {
      target->children.splice(target->children.end(), list[i]->children);
    }
  }
}

void MergeSingleLineFragments(CTextLine* block) {
  auto& paragraphs = block->children;
  if (paragraphs.size() < 2) return;
  for (CTextBase* p : paragraphs) {
    auto* paragraph = static_cast<CTextLine*>(p);
    if (paragraph->children.size() != 1 || IsTable(paragraph->children.front())) return;
  }
  auto* first = static_cast<CTextLine*>(paragraphs.front());
  auto* line = static_cast<CTextLine*>(first->children.front());
  for (auto it = std::next(paragraphs.begin()); it != paragraphs.end();) {
    auto* paragraph = static_cast<CTextLine*>(*it);
    auto* other = static_cast<CTextLine*>(paragraph->children.front());
    line->words.splice(line->words.end(), other->words);
    line->rect = UnionRect(line->rect, other->rect);
    first->rect = UnionRect(first->rect, paragraph->rect);
    it = paragraphs.erase(it);
  }
}

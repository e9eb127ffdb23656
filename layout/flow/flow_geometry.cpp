// Geometry the flow passes share: the orders their list sorts use and the bounding rectangle of
// a container, collected from its children or words.
#include "layout/flow/flow_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

// A collected rectangle starts with this width, which no real rectangle has...
constexpr float kEmptyCollectedWidth = -1;
// ...and is still empty while its width is below this.
constexpr float kEmptyCollectedBelow = -0.9f;

// The words stand in left-to-right order already, every left edge a number. Their stable sort
// by left edge would leave them as they are (with no NaN the order is a strict weak one, and a
// stable sort of an ordered list is that list), so it is skipped: most lines come in order, and
// the sort of even a short list costs some hundred instructions.
bool InLeftToRightOrder(const nsPDFData::NodeList& words) {
  const CTextBase* previous = nullptr;
  for (const CTextBase* word : words) {
    if (std::isnan(word->rect.x)) return false;
    if (previous != nullptr && word->rect.x < previous->rect.x) return false;
    previous = word;
  }
  return true;
}

// Item number of a block's first word; blocks without one sort last.
int FirstWordItemNo(const CTextBase* block) {
  auto* b = AsLine(block);
  if (!b || b->children.empty()) return INT_MAX;
  auto* para = AsLine(b->children.front());
  if (!para || para->children.empty()) return INT_MAX;
  auto* line = AsLine(para->children.front());
  if (!line || line->words.empty()) return INT_MAX;
  auto* word = AsWord(line->words.front());
  return word ? word->itemNo : INT_MAX;
}

}  // namespace

void SortByContentOrder(nsPDFData::NodeList& blocks) {
  // Most containers are in order already (a cell of one block, a column read top down): a stable
  // sort leaves them as they are, so they are only checked.
  const bool ordered =
      std::is_sorted(blocks.begin(), blocks.end(), [](const CTextBase* a, const CTextBase* b) {
        return FirstWordItemNo(a) < FirstWordItemNo(b);
      });
  if (ordered) return;
  std::vector<std::pair<int, CTextBase*>> numbered;
  numbered.reserve(blocks.size());
  for (CTextBase* block : blocks) numbered.emplace_back(FirstWordItemNo(block), block);
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  auto at = blocks.begin();
  for (const auto& entry : numbered) *at++ = entry.second;
}

bool LessGroupByTop(const DrawGroup* a, const DrawGroup* b) { return a->bounds.y < b->bounds.y; }

FlowRect EmptyCollectedRect() {
  FlowRect r{};
  r.x = 0;
  r.y = 0;
  r.width = kEmptyCollectedWidth;
  r.height = 0;
  return r;
}

bool IsEmptyCollected(const FlowRect& r) { return r.width <= kEmptyCollectedBelow; }

FlowRect RecomputeBounds(CTextLine* c) {
  FlowRect collected = EmptyCollectedRect();
  auto take = [&collected](const FlowRect& part) {
    collected = IsEmptyCollected(collected) ? part : UnionRect(collected, part);
  };
  if (!c->children.empty()) {
    for (CTextBase* child : c->children) {
      auto* line = AsLine(child);
      if (line && (!line->children.empty() || !line->words.empty())) {
        FlowRect part = RecomputeBounds(line);
        // A container holding only empty lines adds nothing (never the page origin).
        if (!IsEmptyCollected(part)) take(part);
      } else if (IsTable(child)) {
        take(child->rect);
      }
    }
    c->rect = collected;
    return collected;
  }
  if (IsTable(c)) return c->rect;
  if (c->words.empty()) return collected;
  if (!InLeftToRightOrder(c->words)) c->words.sort(LessByLeft);
  for (CTextBase* word : c->words) take(word->rect);
  c->rect = collected;
  return collected;
}

CTextLine* FirstParagraph(const CTextBase* block) {
  auto* b = AsLine(block);
  if (!b || b->children.empty()) return nullptr;
  return AsLine(b->children.front());
}

CTextLine* FirstLineOf(const CTextBase* block) {
  CTextLine* paragraph = FirstParagraph(block);
  if (!paragraph || paragraph->children.empty()) return nullptr;
  return AsLine(paragraph->children.front());
}

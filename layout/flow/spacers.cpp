// Spacers: the vertical gaps between paragraphs become space before (small gaps) or empty
// paragraphs of exact height (larger gaps), so the text stays at its height on the page.
#include "layout/flow/spacers.h"

#include <algorithm>
#include <cmath>

#include "layout/flow/flow_units.h"
#include "layout/flow/paragraph_split.h"

using nsPDFData::CTextLine;

namespace {

// Larger gaps are made of spacers of this height (points)...
constexpr float kSpacerHeight = 10;
// ...while at least this much remains; the rest becomes one last spacer.
constexpr float kSpacerRunRest = 2 * kSpacerHeight;
// A gap that would take spacers but is below this is too small for one: it is left over.
constexpr float kSmallestSpacer = 0.7f;

}  // namespace

bool SpacerBudget::Take(float gap) {
  if (!(gap <= room_)) return false;
  room_ -= gap;
  return true;
}

CTextLine* NewSpacer(nsPDFData::NodeArena& arena, float height) {
  CTextLine* spacer = NewFormattedParagraph(arena);
  spacer->isSpacer = 1;
  spacer->lineRule = nsPDFData::kLineRuleExact;
  spacer->lineSpacing = height;
  spacer->rect.height = height;
  return spacer;
}

float InsertSpacerParagraphs(NodeList& list, float gap, NodeList::iterator position,
                             SpacerBudget& budget, float limit) {
  if (!std::isfinite(gap)) return 0;
  limit = std::min(limit > 0 ? limit : kLargestPageSide, kLargestPageSide);
  // Only a gap that makes a run draws on the budget; a smaller one is a single spacer anyway.
  if (gap <= limit && (gap < kSpacerRunRest || budget.Take(gap))) {
    while (gap >= kSpacerRunRest) {
      list.insert(position, NewSpacer(budget.arena(), kSpacerHeight));
      gap -= kSpacerHeight;
    }
  }
  float height = flow::RoundTo20th(gap);
  list.insert(position, NewSpacer(budget.arena(), height));
  return gap - height;
}

float SetSpaceBefore(CTextLine* paragraph, NodeList& column, float top, NodeList::iterator position,
                     SpacerBudget& budget) {
  if (paragraph->children.empty()) return 0;
  nsPDFData::CTextBase* first = paragraph->children.front();
  float gap = first->rect.y - top;
  if (gap > kLargestSpaceBefore || IsTable(first)) {
    if (gap > kSmallestSpacer) return InsertSpacerParagraphs(column, gap, position, budget);
    return gap;
  }
  if (gap < 0) {
    paragraph->rect.y -= gap;
    paragraph->rect.height += gap;
    first->rect.y -= gap;
    first->rect.height += gap;
    return 0;
  }
  paragraph->spaceBefore = flow::RoundTo20th(gap);
  return gap - paragraph->spaceBefore;
}

// Floating items: text and tables that left the flow are placed by the writers in boxes of
// their own. Each gets the flow's shape (a container, a paragraph, the object) and a line rule
// that keeps the box's height, and its words are fitted to the box's length: along the line, or
// down it for vertical text.
#include "layout/flow/floating_items.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "layout/flow/flow_measure.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/line_fitting.h"
#include "layout/flow/paragraph_format.h"

using flow::kBlankShare;
using flow::kHeightMatch;
using flow::kLineEndSlack;
using flow::kMismatchShare;
using flow::kSingleSpacing;
using flow::kSpacingStep;
using flow::SafeRatio;
using flow::TruncPercent;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Vertical text has no tabs, so its gaps are written as blanks; past this many (a page's length
// of them at a small size) more blanks would only make the run longer, by megabytes for a gap
// measured in tiny blanks.
constexpr int kMostVerticalBlanks = 1000;

bool IsVertical(int rotation) { return rotation == 90 || rotation == 270; }

}  // namespace

void LayoutFloatingItem(nsPDFData::NodeArena& arena, CFloatItem* item, MismatchFonts& fonts,
                        FlowTarget target, TextMeasureCallback callback, SpacerBudget& budget) {
  if (!item->object) return;
  CTextBase* object = item->object;
  // A table the OCR flow already wrapped in a paragraph of its own is taken out again, so that
  // every floating table gets the one shape the writers read.
  if (auto* wrapper = nsPDFData::AsLine(object);
      wrapper && wrapper->kind == nsPDFData::kTextParagraph && wrapper->children.size() == 1 &&
      nsPDFData::AsTable(wrapper->children.front())) {
    object = wrapper->children.front();
    wrapper->children.clear();
  }
  CTextLine* paragraph = arena.Make<CTextLine>(nsPDFData::kTextFormattedParagraph);
  paragraph->children.push_back(object);
  paragraph->rect = object->rect;
  CTextLine* container = arena.Make<CTextLine>(nsPDFData::kTextParagraph);
  container->children.push_back(paragraph);
  container->rect = object->rect;
  container->frameRect = object->rect;
  item->object = container;

  if (auto* table = nsPDFData::AsTable(object)) {
    paragraph->lineRule = nsPDFData::kLineRuleExact;
    paragraph->lineSpacing = table->rect.height;
    LayoutTableCells(table, fonts, target, callback, budget);
    return;
  }
  auto* line = nsPDFData::AsLine(object);
  if (!line || object->kind != nsPDFData::kTextLine) return;

  float h = MeasureLineHeight(line, callback);
  line->measuredHeight = h;
  for (CTextWord* w : WordsOf(line))
    line->maxFontSize = std::max(line->maxFontSize, w->format.size);
  bool vertical = IsVertical(item->rotation);
  float length = vertical ? line->rect.width : line->rect.height;
  paragraph->lineRule = nsPDFData::kLineRuleSingle;
  paragraph->lineSpacing = kSingleSpacing;
  if (h > 0 && std::fabs(length - h) >= kHeightMatch) {
    if (length < h) {
      // The box is shorter than the text needs: it grows to the measured height.
      float rise = target == FlowTarget::kSlide ? flow::kSlideRiseDivisor : flow::kWordRiseDivisor;
      float move = (h - length) / rise;
      if (vertical) {
        line->rect.x -= move;
        line->rect.width = h;
      } else {
        line->rect.y -= move;
        line->rect.height = h;
      }
      paragraph->rect = line->rect;
      container->rect = line->rect;
      container->frameRect = line->rect;
    } else {
      paragraph->lineRule = nsPDFData::kLineRuleMultiple;
      paragraph->lineSpacing = length / h * kSingleSpacing;
    }
  }
  FitFloatingLine(item->rotation, line, callback, target);
}

void FitFloatingLine(int rotation, CTextLine* line, TextMeasureCallback callback,
                     FlowTarget target) {
  const LineWords words = WordsOf(line);
  if (words.empty()) return;
  bool vertical = IsVertical(rotation);
  float measured = 0;
  float extents = 0;
  for (CTextWord* w : words) {
    measured += MeasureWord(w, callback).width;
    extents += vertical ? w->rect.height : w->rect.width;
    line->maxFontSize = std::max(line->maxFontSize, w->format.size);
  }
  float scale = SafeRatio(extents, measured);
  if (!(scale > 0)) scale = 1;

  float gaps = 0;
  float spaces = 0;
  int spaceCount = 0;
  CTextWord* lastSpaced = nullptr;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    CTextWord* w = words[i];
    CTextWord* next = words[i + 1];
    float gap;
    if (vertical) {
      gap = next->rect.y - BottomOf(w->rect);
      if (gap < 0) gap = w->rect.y - BottomOf(next->rect);
      if (!(gap > 0)) {
        w->spacesAfter = 0;
        continue;
      }
    } else {
      gap = next->rect.x - RightOf(w->rect);
    }
    float sp = MeasureSpace(w, callback).width;
    int n = std::min(flow::SpaceCountFor(SafeRatio(gap, sp * scale)), kMostVerticalBlanks);
    // The upright boxes of a tilted line's words overlap; its text says where a blank parts them.
    if (n < 1 && next->tiltedAfterBreak != 0) {
      n = 1;
      gap = std::max(gap, 0.0f);
    }
    if (n >= flow::kTabBlanks && !vertical) {
      w->spacesAfter = -1;
      w->tabPosition = next->rect.x - line->rect.x;
    } else if (n >= 1) {
      w->spacesAfter = n;
      spaces += static_cast<float>(n) * sp;
      spaceCount += n;
      gaps += gap;
      lastSpaced = w;
    } else {
      w->spacesAfter = 0;
    }
  }
  words.back()->spacesAfter = 0;

  float base = measured + spaces;
  float e = gaps + extents - base - kLineEndSlack;
  ExcessSpread spread;
  if (target == FlowTarget::kWord && base > 0 && std::fabs(e) > kMismatchShare * base) {
    if (e > 0) {
      spread.scale = TruncPercent((gaps + extents) / base);
      float e2 = gaps + extents - base * static_cast<float>(spread.scale) / 100 - kLineEndSlack;
      if (words.size() < 2) {
        spread.charRatio = SafeRatio(e2, measured);
      } else {
        spread.spaceRatio = SafeRatio(e2, spaces);
      }
    } else {
      spread.scale = std::clamp(1 + TruncPercent((gaps + extents - kLineEndSlack) / base), 1, 100);
      float e2 = e + base * static_cast<float>(100 - spread.scale) / 100;
      if (spaceCount == 0) {
        spread.charRatio = SafeRatio(e2, measured);
      } else {
        spread.spaceRatio = SafeRatio(e2, spaces);
      }
    }
  } else if (std::fabs(e) > kBlankShare * spaces) {
    spread.charRatio = spread.spaceRatio = SafeRatio(e, base);
  } else {
    spread.spaceRatio = SafeRatio(e, spaces);
  }

  spread.blankTotal = spaces;
  spread.spaceCount = spaceCount;
  spread.lastSpaced = lastSpaced;
  spread.singleBlankShrink = kSpacingStep;
  spread.lastWord = LastWordCarry::kLikeOthers;
  spread.correctGrowth = true;
  spread.lastBlankNeedsCarry = true;
  SpreadExcess(words, spread, nullptr, callback);
}

#include "layout/flow/floating_items.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "layout/flow/flow_measure.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/paragraph_format.h"

using flow::SafeRatio;
using flow::TruncPercent;
using flow::TruncTo20th;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

bool IsVertical(int rotation) { return rotation == 90 || rotation == 270; }

}  // namespace

void LayoutFloatingItem(CFloatItem* item, MismatchFonts& fonts, bool wordMode, TextMeasureCallback callback,
                        bool slideMode) {
  if (!item->object) return;
  CTextBase* object = item->object.release();
  auto* paragraph = new CTextLine(nsPDFData::kTextFormattedParagraph);
  paragraph->children.push_back(object);
  paragraph->rect = object->rect;
  auto* container = new CTextLine(nsPDFData::kTextParagraph);
  container->children.push_back(paragraph);
  container->rect = object->rect;
  container->frameRect = object->rect;
  item->object.reset(container);

  if (auto* table = nsPDFData::AsTable(object)) {
    paragraph->lineRule = nsPDFData::kLineRuleExact;
    paragraph->lineSpacing = table->rect.height;
    LayoutTableCells(table, fonts, wordMode, callback, slideMode);
    return;
  }
  auto* line = nsPDFData::AsLine(object);
  if (!line || object->kind != nsPDFData::kTextLine) return;

  float h = MeasureLineHeight(line, callback);
  line->measuredHeight = h;
  for (CTextWord* w : WordsOf(line)) line->maxFontSize = std::max(line->maxFontSize, w->format.size);
  bool vertical = IsVertical(item->rotation);
  float length = vertical ? line->rect.width : line->rect.height;
  paragraph->lineRule = nsPDFData::kLineRuleSingle;
  paragraph->lineSpacing = 12;
  if (h > 0 && std::fabs(length - h) >= 0.1f) {
    if (length < h) {
      // The box is shorter than the text needs: it grows to the measured height.
      float move = (h - length) / (slideMode ? 2.0f : 4.0f);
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
      paragraph->lineSpacing = length / h * 12;
    }
  }
  FitFloatingLine(item->rotation, line, callback, wordMode);
}

void FitFloatingLine(int rotation, CTextLine* line, TextMeasureCallback callback, bool wordMode) {
  std::vector<CTextWord*> words = WordsOf(line);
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
    int n = flow::SpaceCountFor(SafeRatio(gap, sp * scale));
    if (n >= 4 && !vertical) {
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
  float e = gaps + extents - base - 0.4f;
  int percent = 100;
  float charRatio = 0;
  float spaceRatio = 0;
  if (wordMode && base > 0 && std::fabs(e) > 0.3f * base) {
    if (e > 0) {
      percent = TruncPercent((gaps + extents) / base);
      float e2 = gaps + extents - base * static_cast<float>(percent) / 100 - 0.4f;
      if (words.size() < 2) {
        charRatio = SafeRatio(e2, measured);
      } else {
        spaceRatio = SafeRatio(e2, spaces);
      }
    } else {
      percent = std::clamp(1 + TruncPercent((gaps + extents - 0.4f) / base), 1, 100);
      float e2 = e + base * static_cast<float>(100 - percent) / 100;
      if (spaceCount == 0) {
        charRatio = SafeRatio(e2, measured);
      } else {
        spaceRatio = SafeRatio(e2, spaces);
      }
    }
  } else if (std::fabs(e) > 0.3f * spaces) {
    charRatio = spaceRatio = SafeRatio(e, base);
  } else {
    spaceRatio = SafeRatio(e, spaces);
  }

  for (CTextWord* w : words) w->scalePercent = w->scalePercentAlt = percent;
  float total = spaces * spaceRatio;
  if (charRatio == 0 && spaceRatio != 0 && lastSpaced &&
      0.3f * static_cast<float>(lastSpaced->spacesAfter) * MeasureSpace(lastSpaced, callback).width >= std::fabs(total)) {
    float adjust = TruncTo20th(total / static_cast<float>(lastSpaced->spacesAfter));
    if (total < 0) adjust -= 0.05f;
    lastSpaced->spaceAdjust = adjust;
    return;
  }

  float carry = 0;
  if (charRatio != 0) {
    float direction = charRatio > 0 ? 0.05f : -0.05f;
    for (CTextWord* w : words) {
      float n = static_cast<float>(std::max<std::size_t>(w->text.size(), 1));
      float mw = MeasureWord(w, callback).width;
      w->charSpacing = TruncTo20th((mw * charRatio + carry) / n);
      carry += charRatio * mw - n * w->charSpacing;
      if (std::fabs(carry) > 0.025f * n) {
        w->charSpacing += direction;
        carry -= direction * n;
      }
    }
  }
  if (spaceRatio == 0) return;
  float spaceCarry = 0;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    CTextWord* w = words[i];
    if (w->spacesAfter < 1) continue;
    float n = static_cast<float>(w->spacesAfter);
    float sp = MeasureSpace(w, callback).width;
    float raw = (n * sp * spaceRatio + SafeRatio(carry, static_cast<float>(spaceCount)) * n + spaceCarry) / n;
    w->spaceAdjust = TruncTo20th(raw);
    spaceCarry += raw - w->spaceAdjust;
  }
  if (lastSpaced && spaceRatio < 0 && spaceCarry < -0.25f) lastSpaced->spaceAdjust -= 0.05f;
}

// Font size evening for scanned pages: recognised text comes with sizes that wander from word
// to word. Each line takes its most frequent whole size, and runs of lines whose sizes stay
// close take the largest of the run, so a paragraph reads in one size.
#include "layout/flow/font_sizes.h"

#include <algorithm>
#include <cmath>

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

void AddLineToHistogram(SizeHistogram& histogram, const CTextBase* line) {
  auto* l = AsLine(line);
  if (!l) return;
  for (const CTextBase* b : l->words) {
    auto* w = AsWord(b);
    // Sizes far outside any font's range are clamped before the integer cut, and a size that is
    // not a number (which no clamp catches) counts as 0.
    if (w == nullptr) continue;
    const float size = std::isnan(w->format.size) ? 0.0f : w->format.size;
    histogram[static_cast<int>(std::clamp(size, -1.0e6f, 1.0e6f))] += 1;
  }
}

int MostFrequentSize(const SizeHistogram& histogram) {
  int best = 0;
  int bestCount = 0;
  for (const auto& [size, count] : histogram) {
    if (count > bestCount) {
      best = size;
      bestCount = count;
    }
  }
  return best;
}

int DominantFontSize(const CTextBase* line) {
  SizeHistogram histogram;
  AddLineToHistogram(histogram, line);
  return MostFrequentSize(histogram);
}

namespace {

// Lines whose dominant sizes spread wider than this (points) are not one run.
constexpr float kRunSizeSpread = 2.1f;
// Above any size a line can have: where the smallest size of a run starts.
constexpr int kAboveAnySize = 512;

void SetLineSize(CTextBase* child, int size) {
  auto* line = AsLine(child);
  if (!line) return;
  for (CTextBase* b : line->words) {
    if (auto* w = AsWord(b)) w->format.size = static_cast<float>(size);
  }
}

void EvenParagraph(CTextLine* paragraph) {
  auto& lines = paragraph->children;
  lines.sort(LessByTop);
  ChildIterator start = lines.begin();
  int highest = 0;
  int lowest = kAboveAnySize;
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    int d = DominantFontSize(*it);
    int newHighest = std::max(highest, d);
    int newLowest = std::min(lowest, d);
    if (static_cast<float>(newHighest - newLowest) > kRunSizeSpread) {
      SetLinesFontSize(paragraph, start, it, highest);
      start = it;
      highest = lowest = d;
    } else {
      highest = newHighest;
      lowest = newLowest;
    }
  }
  SetLinesFontSize(paragraph, start, lines.end(), highest);
}

}  // namespace

void SetLinesFontSize(CTextLine* paragraph, ChildIterator first, ChildIterator last, int size) {
  if (first != last) {
    for (auto it = first; it != last; ++it) SetLineSize(*it, size);
  } else if (first != paragraph->children.end()) {
    SetLineSize(*first, size);
  }
}

void EvenPageFontSizes(nsPDFData::CTextPage* page) {
  page->blocks.sort(LessByTop);
  for (CTextBase* b : page->blocks) {
    auto* block = AsLine(b);
    if (!block) continue;
    block->children.sort(LessByLeft);
    for (CTextBase* p : block->children) {
      auto* paragraph = AsLine(p);
      if (paragraph && !IsTable(paragraph)) EvenParagraph(paragraph);
    }
  }
}

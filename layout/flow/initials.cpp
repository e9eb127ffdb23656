// Drop caps read back into their text. The line an initial begins is the text line whose start
// stands just right of it near its top; the line below that one, also beside the initial, tells
// whether a blank follows the initial: a paragraph's lines beside a drop cap start at one indent,
// and a blank after the initial pushes the first line's start in by its width.
#include "layout/flow/initials.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "layout/flow/block_merging.h"
#include "layout/flow/flow_geometry.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

// A first line starting further in than the line below it by this share of its text size has a
// blank before it: the narrowest blank of a text face is about a fifth of its size.
constexpr float kLeadingBlankShare = 0.15f;
// A line begun by an initial starts right of it within this many of its text size (the initial's
// distance from its text)...
constexpr float kMostInitialGapSizes = 1.5f;
// ...and left of its right edge by no more than this (points): the boxes may overlap a little.
constexpr float kInitialOverlapSlack = 1;
// The line's top stands within this many of its text size above the initial's top, and above the
// initial's middle.
constexpr float kTopSlackSizes = 1;
// Deeper than this, the page's tree holds no text lines the flows make.
constexpr int kMaxDepth = 8;

float TextSizeOf(const CTextLine& line) {
  const CTextWord* word = FirstWord(&line);
  return word != nullptr ? word->format.size : 0;
}

// Whether the line starts beside the initial: right of it, close enough to be its text.
bool StartsBeside(const RectF& initial, const CTextLine& line) {
  const float gap = line.rect.x - RightOf(initial);
  return gap >= -kInitialOverlapSlack && gap <= kMostInitialGapSizes * TextSizeOf(line);
}

// Every text line of the page's blocks, tables left out, in the order of the tree.
void CollectLines(CTextBase* node, int depth, std::vector<CTextLine*>& lines) {
  CTextLine* line = nsPDFData::AsLine(node);
  if (line == nullptr || nsPDFData::AsTable(node) != nullptr) return;
  if (!line->words.empty()) {
    lines.push_back(line);
    return;
  }
  if (depth >= kMaxDepth) return;
  for (CTextBase* child : line->children) CollectLines(child, depth + 1, lines);
}

// The line that begins beside the initial's top, the nearest to it; null when none does.
CTextLine* FirstLineBeside(std::span<CTextLine* const> lines, const RectF& initial) {
  CTextLine* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (CTextLine* line : lines) {
    const float size = TextSizeOf(*line);
    if (!StartsBeside(initial, *line)) continue;
    if (line->rect.y < initial.y - kTopSlackSizes * size) continue;
    if (line->rect.y > initial.y + initial.height / 2) continue;
    const float distance = std::fabs(line->rect.y - initial.y);
    if (distance < bestDistance) {
      best = line;
      bestDistance = distance;
    }
  }
  return best;
}

// A line of one short word in a drop cap's size.
CTextWord* InitialOf(const CTextLine& line) {
  if (line.words.size() != 1 || nsPDFData::AsTable(&line) != nullptr) return nullptr;
  CTextWord* word = nsPDFData::AsWord(line.words.front());
  if (word == nullptr || word->text.empty() || word->text.size() > dropcaps::kInitialWordLength)
    return nullptr;
  return word->format.size >= dropcaps::kDropCapMinSize ? word : nullptr;
}

CTextWord* FloatingInitial(const CFloatItem& item) {
  if (item.rotation != 0) return nullptr;
  const CTextLine* line = nsPDFData::AsLine(item.object.get());
  return line != nullptr ? InitialOf(*line) : nullptr;
}

// The lines beside the initial start where it starts: their indent is its room, as the first
// line's is, and the line after them, back at the margin, goes on in the same paragraph.
void IndentBesideInitial(const RectF& box, const CTextLine& first,
                         std::span<CTextLine* const> lines) {
  for (CTextLine* line : lines) {
    if (line->rect.y < first.rect.y || line->rect.y >= BottomOf(box)) continue;
    if (!StartsBeside(box, *line)) continue;
    line->rect.width += line->rect.x - box.x;
    line->rect.x = box.x;
  }
}

// Puts the initial before the line beside its top that is far shorter than it; false when no
// such line stands beside it. `box` is the initial's place on the page, kept apart from the
// initial, which may take its line's place.
bool JoinInitialToItsLine(CTextWord& initial, const RectF box, std::span<CTextLine* const> lines) {
  CTextLine* first = FirstLineBeside(lines, box);
  if (first == nullptr || !(box.height > dropcaps::kDropCapHeightRatio * first->rect.height))
    return false;
  PutInitialBeforeLine(initial, *first, LineBelowBesideInitial(lines, box, *first));
  IndentBesideInitial(box, *first, lines);
  return true;
}

}  // namespace

bool InitialBeginsWord(const CTextWord& initial, const CTextLine& first, const CTextLine* below) {
  if (below == nullptr || initial.text.empty()) return false;
  return first.rect.x - below->rect.x < kLeadingBlankShare * TextSizeOf(first);
}

const CTextLine* LineBelowBesideInitial(std::span<CTextLine* const> lines, const RectF& initial,
                                        const CTextLine& first) {
  const CTextLine* best = nullptr;
  for (const CTextLine* line : lines) {
    if (line == &first || line->rect.y <= first.rect.y + first.rect.height / 2) continue;
    if (line->rect.y >= BottomOf(initial) || !StartsBeside(initial, *line)) continue;
    if (best == nullptr || line->rect.y < best->rect.y) best = line;
  }
  return best;
}

std::vector<CTextLine*> PageTextLines(const CTextPage& page) {
  std::vector<CTextLine*> lines;
  for (CTextBase* block : page.blocks) CollectLines(block, 0, lines);
  return lines;
}

void PutInitialBeforeLine(CTextWord& initial, CTextLine& first, const CTextLine* below) {
  CTextWord* word = FirstWord(&first);
  if (word != nullptr && InitialBeginsWord(initial, first, below)) {
    word->PrependChars(initial);
    return;
  }
  // A word of its own, read as text of its line: in the line's place and size, so that the line
  // keeps its own height. Its character's box stays where it was drawn.
  if (word != nullptr) {
    initial.format.size = word->format.size;
    initial.rect.y = word->rect.y;
    initial.rect.height = word->rect.height;
  }
  initial.spacesAfter = 1;
  first.words.push_front(&initial);
}

void ReturnInitialsToTheirLines(CTextPage& page) {
  if (page.floatItems.empty()) return;
  const std::vector<CTextLine*> lines = PageTextLines(page);
  std::erase_if(page.floatItems, [&lines](const CFloatItem* item) {
    CTextWord* initial = item != nullptr ? FloatingInitial(*item) : nullptr;
    return initial != nullptr && JoinInitialToItsLine(*initial, initial->rect, lines);
  });
}

void JoinInitialsToTheirLines(CTextLine& container) {
  std::vector<CTextLine*> lines;
  std::vector<CTextLine*> initials;
  for (CTextBase* node : container.children) {
    CTextLine* line = nsPDFData::AsLine(node);
    if (line == nullptr || nsPDFData::AsTable(node) != nullptr || line->words.empty()) continue;
    lines.push_back(line);
    if (InitialOf(*line) != nullptr) initials.push_back(line);
  }
  for (CTextLine* line : initials) {
    if (JoinInitialToItsLine(*InitialOf(*line), line->rect, lines)) {
      line->words.clear();
      container.children.remove(line);
      std::erase(lines, line);
    }
  }
}

void IndentLinesBesideInitials(std::span<CTextLine* const> lines) {
  for (const CTextLine* line : lines) {
    const CTextWord* word = FirstWord(line);
    if (word == nullptr || word->charRects.empty()) continue;
    const RectF& box = word->charRects.front();
    if (box.height > dropcaps::kDropCapHeightRatio * line->rect.height)
      IndentBesideInitial(box, *line, lines);
  }
}

// The OCR flow for slides and sheets. Recognised pages have no content order worth trusting and
// no drop caps to find, so blocks are joined by their column structure alone: two neighbouring
// blocks whose gutters (the empty strips left of, between and right of their paragraphs) pair
// up one to one are the same columns continued, and the lines of each paragraph go to the
// paragraph of the same column above. Tables are then set apart in paragraphs of their own,
// which the slide and sheet writers place as units. For slides, recognised sizes (fitted to the
// words' widths in a stand-in face) are cut to what the pitch of their lines holds, so that the
// spacing pass keeps the lines where the page had them.
#include "layout/flow/ocr_slide_flow.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "layout/flow/block_merging.h"
#include "layout/flow/block_overlaps.h"
#include "layout/flow/column_sections.h"
#include "layout/flow/flow_geometry.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/font_sizes.h"
#include "layout/flow/table_placement.h"

namespace {

// A pitch that would cut a size below this share of it comes from lines that overlap, not from
// a size read too large: such lines keep their size.
constexpr float kLeastSizeShare = 0.6f;

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

// Every gutter of `many` overlaps exactly one gutter of `few`.
bool GuttersPairUp(const CTextLine& many, const CTextLine& few) {
  for (const FlowRect& g : many.gutters) {
    int overlaps = 0;
    for (const FlowRect& h : few.gutters) {
      if (OverlapWidth(g, h) > 0) ++overlaps;
    }
    if (overlaps != 1) return false;
  }
  return true;
}

float CentreX(const CTextBase* b) { return b->rect.x + b->rect.width / 2; }

// The paragraph of `keeper` that takes the lines of `paragraph`: the first that overlaps it
// horizontally, else the nearest, so that no recognised line is lost.
CTextLine* ReceivingParagraph(CTextLine& keeper, const CTextLine& paragraph) {
  CTextLine* nearest = nullptr;
  float best = INFINITY;
  for (CTextBase* child : keeper.children) {
    auto* candidate = nsPDFData::AsLine(child);
    if (candidate == nullptr) continue;
    if (OverlapWidth(candidate->rect, paragraph.rect) > 0) return candidate;
    const float distance = std::fabs(CentreX(candidate) - CentreX(&paragraph));
    if (distance < best) {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}

// Moves every paragraph's children of `absorbed` into the matching paragraph of `keeper`.
void AbsorbBlock(CTextLine& keeper, CTextLine& absorbed) {
  for (auto it = absorbed.children.begin(); it != absorbed.children.end();) {
    auto* paragraph = nsPDFData::AsLine(*it);
    CTextLine* target = paragraph != nullptr ? ReceivingParagraph(keeper, *paragraph) : nullptr;
    if (target == nullptr) {
      ++it;
      continue;
    }
    target->children.splice(target->children.end(), paragraph->children);
    it = absorbed.children.erase(it);
  }
}

// Splits the paragraph at `at` around its tables, the new pieces made in `arena`; returns the
// position of its last piece.
nsPDFData::NodeList::iterator SplitAtTables(nsPDFData::NodeArena& arena,
                                            nsPDFData::NodeList& paragraphs,
                                            nsPDFData::NodeList::iterator at) {
  auto last = at;
  CTextLine* current = nsPDFData::AsLine(*at);
  if (current == nullptr) return last;
  current->children.sort(LessByTop);
  auto newPiece = [&](nsPDFData::NodeList& from, nsPDFData::NodeList::iterator begin,
                      nsPDFData::NodeList::iterator end) {
    CTextLine* piece = arena.Make<CTextLine>(nsPDFData::kTextParagraph);
    piece->children.splice(piece->children.end(), from, begin, end);
    RecomputeBounds(piece);
    last = paragraphs.insert(std::next(last), piece);
    return piece;
  };
  for (;;) {
    auto& children = current->children;
    auto table = children.begin();
    while (table != children.end() && !IsTable(*table)) ++table;
    if (table == children.end() || children.size() == 1) return last;
    if (table == children.begin()) {
      CTextLine* rest = newPiece(children, std::next(table), children.end());
      RecomputeBounds(current);
      current = rest;
      continue;
    }
    nsPDFData::NodeList tail;
    tail.splice(tail.end(), children, std::next(table), children.end());
    newPiece(children, table, std::next(table));
    RecomputeBounds(current);
    if (tail.empty()) return last;
    current = newPiece(tail, tail.begin(), tail.end());
  }
}

// A floating table becomes the only child of a paragraph of its size.
void WrapFloatingTables(CTextPage* page) {
  for (CFloatItem* item : page->floatItems) {
    if (item == nullptr || !IsTable(item->object)) continue;
    CTextLine* paragraph = page->arena.Make<CTextLine>(nsPDFData::kTextParagraph);
    paragraph->rect = item->object->rect;
    paragraph->children.push_back(item->object);
    item->object = paragraph;
  }
}

// The largest size of a line's words.
float LargestSize(const CTextLine& line) {
  float largest = 0;
  for (CTextBase* object : line.words) {
    if (const auto* word = nsPDFData::AsWord(object))
      largest = std::max(largest, word->format.size);
  }
  return largest;
}

void CapLineSize(CTextLine& line, float size) {
  for (CTextBase* object : line.words) {
    if (auto* word = nsPDFData::AsWord(object))
      word->format.size = std::min(word->format.size, size);
  }
}

// The lines of one column, top to bottom: each line's size is capped by the pitch to its nearer
// neighbour.
void FitColumnSizesToPitch(CTextLine& column) {
  std::vector<CTextLine*> lines;
  for (CTextBase* child : column.children) {
    auto* line = nsPDFData::AsLine(child);
    if (line != nullptr && line->kind == nsPDFData::kTextLine && !line->words.empty())
      lines.push_back(line);
  }
  std::stable_sort(lines.begin(), lines.end(), LessByTop);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float pitch = INFINITY;
    if (i > 0) pitch = lines[i]->rect.y - lines[i - 1]->rect.y;
    if (i + 1 < lines.size()) pitch = std::min(pitch, lines[i + 1]->rect.y - lines[i]->rect.y);
    if (!std::isfinite(pitch) || pitch <= 0) continue;
    // The spacing pass keeps lines flow::kLinePitchPerSize times their size apart; a size that
    // needs more than the pitch is cut to what it holds (the words are stretched back to their
    // widths by the line fitting).
    const float room = std::floor(pitch / flow::kLinePitchPerSize);
    const float largest = LargestSize(*lines[i]);
    if (room < largest && room >= largest * kLeastSizeShare) CapLineSize(*lines[i], room);
  }
}

}  // namespace

void FitRecognisedSizesToPitch(CTextPage* page) {
  for (CTextBase* block : page->blocks) {
    for (CTextBase* child : static_cast<CTextLine*>(block)->children) {
      if (auto* column = nsPDFData::AsLine(child)) FitColumnSizesToPitch(*column);
    }
  }
}

void MergeOcrColumns(CTextPage* page) {
  auto& blocks = page->blocks;
  for (CTextBase* b : blocks) ComputeGutters(static_cast<CTextLine*>(b), page->rect.width);
  blocks.sort(LessByTop);
  auto current = blocks.begin();
  while (current != blocks.end() && std::next(current) != blocks.end()) {
    const auto next = std::next(current);
    auto* a = static_cast<CTextLine*>(*current);
    auto* b = static_cast<CTextLine*>(*next);
    const bool aHasMore = a->gutters.size() >= b->gutters.size();
    CTextLine& more = aHasMore ? *a : *b;
    CTextLine& fewer = aHasMore ? *b : *a;
    if (!GuttersPairUp(more, fewer)) {
      current = next;
      continue;
    }
    // The block with fewer gutters goes into the other (the lower one when they have as many).
    CTextLine& keeper = a->gutters.size() >= b->gutters.size() ? *a : *b;
    CTextLine& absorbed = &keeper == a ? *b : *a;
    AbsorbBlock(keeper, absorbed);
    const auto absorbedAt = &absorbed == a ? current : next;
    const auto keeperAt = &keeper == a ? current : next;
    blocks.erase(absorbedAt);
    RecomputeBounds(&keeper);
    ComputeGutters(&keeper, page->rect.width);
    current = keeperAt;
  }
}

void SplitParagraphsAtTables(CTextPage* page) {
  page->blocks.sort(LessByTop);
  for (CTextBase* b : page->blocks) {
    auto& paragraphs = static_cast<CTextLine*>(b)->children;
    paragraphs.sort(LessByLeft);
    for (auto it = paragraphs.begin(); it != paragraphs.end();)
      it = std::next(SplitAtTables(page->arena, paragraphs, it));
  }
}

void BuildOcrSlideFlow(CTextPage* page, TableHome tables) {
  const bool hadBlocks = !page->blocks.empty();
  if (tables == TableHome::kFloating) {
    PlaceTablesAsFloating(page);
  } else {
    PlaceTablesInFlow(page, TableWordSizes::kAsRead);
  }
  if (hadBlocks) {
    MergeOverlappingBlocks(page);
    for (CTextBase* b : page->blocks) MergeOverlappingChildren(static_cast<CTextLine*>(b));
    ResolveBlockOverlaps(page);
    MergeOcrColumns(page);
    SplitParagraphsAtTables(page);
  }
  WrapFloatingTables(page);
  if (hadBlocks) EvenPageFontSizes(page);
}

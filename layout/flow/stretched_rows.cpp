// Stretched lines joined again (see the header). A run of pieces is one line when every gap
// between them has one width: a justified line widens all its blanks alike, while the cells of a
// table's row leave gaps that differ with their texts' widths.
#include "layout/flow/stretched_rows.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "layout/flow/flow_geometry.h"
#include "layout/flow/flow_measure.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Pieces whose tops and heights differ by at most this (points) stand on one baseline.
constexpr float kSameRowTolerance = 0.5f;
// Gaps differing by at most this (points) are one widened blank: blanks of bold and plain runs
// differ a little.
constexpr float kEvenGapTolerance = 1.0f;
// A blank widened beyond this share of the size (sixteen blanks of a quarter of it) is a gap
// between columns, not in a line.
constexpr float kWidestBlankShare = 4.0f;
// A run of at least this many pieces (two gaps) shows one width.
constexpr std::size_t kLeastPieces = 3;
// At least this share of the pieces open with a letter: running text, not a row of figures,
// whose even gaps a table's columns may give.
constexpr float kLetterShare = 2.0f / 3.0f;

// The block's only line, when it holds one paragraph of one line with words.
CTextLine* OnlyLine(CTextBase* node) {
  const CTextLine* block = nsPDFData::AsLine(node);
  if (block == nullptr || block->children.size() != 1) return nullptr;
  const CTextLine* paragraph = nsPDFData::AsLine(block->children.front());
  if (paragraph == nullptr || paragraph->children.size() != 1) return nullptr;
  CTextLine* line = nsPDFData::AsLine(paragraph->children.front());
  if (line == nullptr || line->kind != nsPDFData::kTextLine || line->words.empty()) return nullptr;
  return line;
}

bool OpensWithLetter(const CTextLine& line) {
  const CTextWord* word = FirstWord(&line);
  if (word == nullptr || word->text.empty()) return false;
  const char16_t c = word->text.front();
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0x00C0;
}

// Whether `next` (the block painted after `prev`) stands to its right on its row, no further
// than a widened blank.
bool FollowsOnTheRow(const CTextLine& prev, const CTextLine& next, const CTextBase* prevBlock,
                     const CTextBase* nextBlock) {
  if (std::fabs(prev.rect.y - next.rect.y) > kSameRowTolerance ||
      std::fabs(prev.rect.height - next.rect.height) > kSameRowTolerance)
    return false;
  if (BlockItemRange(nextBlock).lowest != BlockItemRange(prevBlock).highest + 1) return false;
  const CTextWord* word = FirstWord(&prev);
  const float gap = next.rect.x - RightOf(prev.rect);
  return word != nullptr && gap > 0 && gap <= kWidestBlankShare * word->format.size;
}

// Whether the gaps between the pieces are all of one width and the pieces read as text.
bool OneStretchedLine(const std::vector<CTextLine*>& pieces) {
  if (pieces.size() < kLeastPieces) return false;
  float lo = 0, hi = 0;
  std::size_t letters = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    letters += OpensWithLetter(*pieces[i]) ? 1 : 0;
    if (i == 0) continue;
    const float gap = pieces[i]->rect.x - RightOf(pieces[i - 1]->rect);
    lo = i == 1 ? gap : std::min(lo, gap);
    hi = i == 1 ? gap : std::max(hi, gap);
  }
  return hi - lo <= kEvenGapTolerance &&
         static_cast<float>(letters) >= kLetterShare * static_cast<float>(pieces.size());
}

}  // namespace

void JoinStretchedRows(nsPDFData::CTextPage& page) {
  auto& blocks = page.blocks;
  SortByContentOrder(blocks);
  for (auto first = blocks.begin(); first != blocks.end(); ++first) {
    CTextLine* line = OnlyLine(*first);
    if (line == nullptr) continue;
    std::vector<CTextLine*> pieces{line};
    auto end = std::next(first);
    for (auto prev = first; end != blocks.end(); prev = end, ++end) {
      CTextLine* next = OnlyLine(*end);
      if (next == nullptr || !FollowsOnTheRow(*pieces.back(), *next, *prev, *end)) break;
      pieces.push_back(next);
    }
    if (!OneStretchedLine(pieces)) continue;
    for (std::size_t i = 1; i < pieces.size(); ++i)
      line->words.splice(line->words.end(), pieces[i]->words);
    line->rect = UnionRect(line->rect, pieces.back()->rect);
    auto* block = static_cast<CTextLine*>(*first);
    FirstParagraph(block)->rect = line->rect;
    block->rect = line->rect;
    blocks.erase(std::next(first), end);
  }
}

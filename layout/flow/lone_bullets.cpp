// Lone bullets joined to the lines they mark. After the words are read into lines, every block of
// one line of one bullet glyph is matched with the nearest line to its right on the same row: the
// line must start after the bullet within a few of its ems and hold the bullet within its height,
// as an item's text holds its bullet. The bullet goes to the front of that line; nothing else
// moves, so the line keeps its place among the page's blocks.
#include "layout/flow/lone_bullets.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "model/text_word.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Bullet glyphs: round, square and arrow bullets, and the private-use bullets of symbol faces
// (the round, square, arrow and diamond bullets of the common symbol and dingbat faces, and the
// round bullet of LibreOffice's symbol face, read as the symbol-face code of the Windows bullet).
constexpr std::array<char16_t, 20> kBulletGlyphs = {
    0x2022, 0x25CF, 0x25E6, 0x25CB, 0x25AA, 0x25AB, 0x25A0, 0x25A1, 0x2023, 0x2043,
    0x2219, 0x25BA, 0x25B8, 0x27A2, 0x2756, 0xF0B7, 0xF095, 0xF0A7, 0xF0D8, 0xF076};
// The item's text starts at most this many of its ems after the bullet: slide decks set it one to
// two ems away; further on, the text is another column's.
constexpr float kMostBulletGapEms = 2.5f;
// The text may start this far (points) inside the bullet's box, as kerned pieces touch.
constexpr float kBulletOverlapSlack = 0.5f;

struct LineOfBlock {
  CTextLine* block = nullptr;
  CTextLine* paragraph = nullptr;
  CTextLine* line = nullptr;
};

// The one line of a block as the word extraction leaves it (block, paragraph, line); none for
// any other block.
LineOfBlock OnlyLine(CTextBase* item) {
  CTextLine* block = nsPDFData::AsLine(item);
  if (block == nullptr || block->children.size() != 1) return {};
  CTextLine* paragraph = nsPDFData::AsLine(block->children.front());
  if (paragraph == nullptr || paragraph->children.size() != 1) return {};
  CTextLine* line = nsPDFData::AsLine(paragraph->children.front());
  if (line == nullptr || line->kind != nsPDFData::kTextLine || line->words.empty()) return {};
  return {block, paragraph, line};
}

const CTextWord* LoneBullet(const LineOfBlock& found) {
  if (found.line == nullptr || found.line->words.size() != 1) return nullptr;
  const CTextWord* word = nsPDFData::AsWord(found.line->words.front());
  return word != nullptr && IsLoneBulletGlyph(word->text) ? word : nullptr;
}

// How far the line starts after the bullet, when it is the bullet's item.
std::optional<float> ItemGap(const CTextWord& bullet, const CTextLine& line) {
  const CTextWord* first = nsPDFData::AsWord(line.words.front());
  if (first == nullptr || !(first->format.size > 0)) return std::nullopt;
  const float gap = first->rect.x - RightOf(bullet.rect);
  if (gap < -kBulletOverlapSlack || gap > kMostBulletGapEms * first->format.size)
    return std::nullopt;
  const bool heldInHeight =
      bullet.rect.y >= line.rect.y && BottomOf(bullet.rect) <= BottomOf(line.rect);
  if (!heldInHeight) return std::nullopt;
  return gap;
}

// The line the bullet marks: the nearest item line to its right on its row.
LineOfBlock ItemLineOf(const CTextWord& bullet, nsPDFData::NodeList& blocks) {
  LineOfBlock best;
  float bestGap = std::numeric_limits<float>::max();
  for (CTextBase* item : blocks) {
    const LineOfBlock candidate = OnlyLine(item);
    if (candidate.line == nullptr || LoneBullet(candidate) != nullptr) continue;
    const std::optional<float> gap = ItemGap(bullet, *candidate.line);
    if (gap && *gap < bestGap) {
      best = candidate;
      bestGap = *gap;
    }
  }
  return best;
}

}  // namespace

bool IsLoneBulletGlyph(const WString& text) {
  return text.size() == 1 &&
         std::find(kBulletGlyphs.begin(), kBulletGlyphs.end(), text.front()) != kBulletGlyphs.end();
}

void AttachLoneBullets(nsPDFData::CTextPage& page) {
  for (auto it = page.blocks.begin(); it != page.blocks.end();) {
    const LineOfBlock bulletLine = OnlyLine(*it);
    const CTextWord* bullet = LoneBullet(bulletLine);
    const LineOfBlock item = bullet != nullptr ? ItemLineOf(*bullet, page.blocks) : LineOfBlock{};
    if (item.line == nullptr) {
      ++it;
      continue;
    }
    // The bullet lies within the item line's height, so the line's box only widens leftwards
    // and the block keeps its place in the top-to-bottom order.
    item.line->words.splice(item.line->words.begin(), bulletLine.line->words);
    item.line->firstItemNo = std::min(item.line->firstItemNo, bulletLine.line->firstItemNo);
    const RectF r = UnionRect(item.line->rect, bullet->rect);
    item.line->rect = r;
    item.paragraph->rect = r;
    item.block->rect = r;
    it = page.blocks.erase(it);
  }
}

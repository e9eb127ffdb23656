// Bullets in the text's own face: a bullet word is one whose face is a symbol face and whose text
// is one of that face's bullet characters. Its text becomes the Unicode bullet the symbol shows and
// its face that of the nearest text of its line (of the page, for a bullet alone on its line), so
// the bullet shows wherever the text does. The
// rewrite is idempotent, so a word listed by a view and by its own line is handled once in effect.
#include "layout/flow/bullet_faces.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "model/logic_table.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

const WString kSymbolFace = u"Symbol";
const WString kWingdingsFace = u"Wingdings";

struct BulletMapping {
  char16_t symbol;
  char16_t standard;
};

// The face's private-use character (0xF000 + its byte) and the standard character it draws.
constexpr BulletMapping kSymbolBullets[] = {
    {0xF0B7, 0x2022},  // bullet
    {0xF095, 0x2022},  // bullet of LibreOffice's symbol face (the Windows bullet's code, 0x95)
    {0x2022, 0x2022},  // already standard, only the face is wrong
};
constexpr BulletMapping kWingdingsBullets[] = {
    {0xF06C, 0x25CF},  // black circle
    {0xF06E, 0x25A0},  // black square
    {0xF071, 0x2751},  // shadowed white square
    {0xF076, 0x2756},  // black diamond minus white X
    {0xF0A7, 0x25AA},  // small black square
    {0xF0D8, 0x27A2},  // arrowhead
    {0xF0FC, 0x2714},  // check mark
    {0x2022, 0x2022},
};

bool IsSymbolFace(const WString& face) { return face == kSymbolFace || face == kWingdingsFace; }

// The nearest word of the line after `at` (else before it) whose face is not a symbol face.
const CTextWord* TextFaceWord(const nsPDFData::NodeList& words,
                              nsPDFData::NodeList::const_iterator at) {
  const auto isText = [](const CTextBase* item) {
    const CTextWord* w = nsPDFData::AsWord(item);
    return w != nullptr && !IsSymbolFace(w->format.fontName);
  };
  const auto after = std::find_if(std::next(at), words.end(), isText);
  if (after != words.end()) return nsPDFData::AsWord(*after);
  const auto before = std::find_if(std::make_reverse_iterator(at), words.rend(), isText);
  return before != words.rend() ? nsPDFData::AsWord(*before) : nullptr;
}

// A lone bullet's distance from a word: rows apart count this many times more than the gap
// along the row, so the item's text beside the bullet wins over a line above or below it.
constexpr float kRowDistanceWeight = 4;

void WriteInFaceOf(CTextWord& bullet, const CTextWord& text) {
  bullet.text.front() = StandardBullet(bullet.format.fontName, bullet.text.front());
  bullet.format.fontName = text.format.fontName;
  bullet.format.fontFamily = text.format.fontFamily;
  bullet.format.fontAltName = text.format.fontAltName;
  bullet.format.faceOrigin = text.format.faceOrigin;
  bullet.format.faceClass = text.format.faceClass;
}

// Writes each symbol-face bullet of the line in the face of the line's text; notes in
// `loneBullets` those the line has no text for.
void RewriteLineBullets(CTextLine& line, std::vector<CTextWord*>& loneBullets) {
  for (auto it = line.words.cbegin(); it != line.words.cend(); ++it) {
    CTextWord* word = nsPDFData::AsWord(*it);
    if (word == nullptr || !IsSymbolFaceBullet(*word)) continue;
    const CTextWord* text = TextFaceWord(line.words, it);
    if (text == nullptr) {
      loneBullets.push_back(word);
      continue;
    }
    WriteInFaceOf(*word, *text);
  }
}

// Calls `visit` for the container and every container below it, table cells included.
template <typename Visit>
void ForEachContainer(CTextBase* object, Visit& visit) {
  CTextLine* container = nsPDFData::AsLine(object);
  if (container == nullptr) return;
  if (auto* table = AsTable(container)) {
    for (const auto& cell : table->cells) {
      if (cell != nullptr) ForEachContainer(cell->content, visit);
    }
  }
  visit(*container);
  for (CTextBase* child : container->children) ForEachContainer(child, visit);
}

template <typename Visit>
void ForEachPageContainer(nsPDFData::CTextPage& page, Visit& visit) {
  for (CTextBase* block : page.blocks) ForEachContainer(block, visit);
  for (CFloatItem* item : page.floatItems) {
    if (item != nullptr) ForEachContainer(item->object, visit);
  }
}

// The text word nearest the bullet: on its row first, then along it.
const CTextWord* NearestText(const CTextWord& bullet, const std::vector<const CTextWord*>& text) {
  const CTextWord* nearest = nullptr;
  float best = 0;
  const float middle = bullet.rect.y + bullet.rect.height / 2;
  for (const CTextWord* word : text) {
    const float rows = std::fabs(word->rect.y + word->rect.height / 2 - middle);
    const float along =
        std::max({word->rect.x - RightOf(bullet.rect), bullet.rect.x - RightOf(word->rect), 0.0f});
    const float distance = kRowDistanceWeight * rows + along;
    if (nearest == nullptr || distance < best) {
      nearest = word;
      best = distance;
    }
  }
  return nearest;
}

}  // namespace

char16_t StandardBullet(const WString& face, char16_t symbol) {
  auto find = [symbol](const auto& table) -> char16_t {
    for (const BulletMapping& m : table) {
      if (m.symbol == symbol) return m.standard;
    }
    return 0;
  };
  if (face == kSymbolFace) return find(kSymbolBullets);
  if (face == kWingdingsFace) return find(kWingdingsBullets);
  return 0;
}

bool IsSymbolFaceBullet(const CTextWord& word) {
  return word.text.size() == 1 && IsSymbolFace(word.format.fontName) &&
         StandardBullet(word.format.fontName, word.text.front()) != 0;
}

void WriteBulletsInTextFace(nsPDFData::CTextPage& page) {
  std::vector<CTextWord*> loneBullets;
  auto rewrite = [&loneBullets](CTextLine& line) { RewriteLineBullets(line, loneBullets); };
  ForEachPageContainer(page, rewrite);
  if (loneBullets.empty()) return;
  // A bullet set apart from its item (a slide's bullets, drawn smaller beside their lines) takes
  // the face of the text nearest it, most likely the item's own.
  std::vector<const CTextWord*> text;
  auto collect = [&text](CTextLine& line) {
    for (const CTextBase* item : line.words) {
      const CTextWord* word = nsPDFData::AsWord(item);
      if (word != nullptr && !IsSymbolFace(word->format.fontName)) text.push_back(word);
    }
  };
  ForEachPageContainer(page, collect);
  for (CTextWord* bullet : loneBullets) {
    if (!IsSymbolFaceBullet(*bullet)) continue;  // listed twice, already written
    if (const CTextWord* nearest = NearestText(*bullet, text)) WriteInFaceOf(*bullet, *nearest);
  }
}

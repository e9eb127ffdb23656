// Builds the page model of an OCR page from the recogniser's words. Positioned output keeps each
// recognised text line as a block of its own (the OCR flow joins them later); plain text keeps
// the recogniser's blocks and paragraphs, since nothing later groups them. Sizes come from the
// recogniser's point size, which it takes from the height of the recognised line (ascenders to
// descenders). They are never fitted to the words' widths: the output face is a stand-in for a
// face the recogniser cannot name, and stand-ins are often much narrower or wider than the
// scanned face, so a width-fitted size would be several points off and move every baseline.
#include "engine/ocr/ocr_words.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ocr/ocr_paragraph_starts.h"
#include "engine/text_words.h"
#include "foundation/text.h"

namespace {

// Smallest size a recognised word gets: smaller reported sizes are noise of tiny boxes.
constexpr int kMinOcrWordSize = 5;
// A line's first word more than this many times as tall as its second is a drop cap.
constexpr int kDropCapHeightFactor = 4;
// Fitting a slide word's size to its box never goes below or above these sizes (points).
constexpr float kMinFittedSize = 6;
constexpr float kMaxFittedSize = 72;
// Words of one line fitted to their boxes differ by the stand-in face's letter widths, a fifth
// or so; a word fitted this many times larger than every other word of its line fills a box
// that holds no text of that size.
constexpr float kLineFitSpread = 1.25f;
// A recognised word's blank, until the layout measures one: about a quarter of an em, the blank
// of the usual text faces. A word that has one always stands apart from the word before it.
constexpr float kRecognisedBlankShare = 0.25f;
// A line whose words all have less confidence than this (0..100) is taken for stray marks (a
// table rule, a picture, specks): text the recogniser can read scores far higher, even when it
// is misread.
constexpr float kStrayWordConfidence = 30;

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

CTextWord* PositionedWord(nsPDFData::NodeArena& arena, const OcrWordRecord& record, int number,
                          float pixelsPerPoint) {
  CTextWord* word = arena.Make<CTextWord>();
  const float toPoints = 1 / pixelsPerPoint;
  word->rect = {static_cast<float>(record.left) * toPoints,
                static_cast<float>(record.top) * toPoints,
                static_cast<float>(record.right - record.left) * toPoints,
                static_cast<float>(record.bottom - record.top) * toPoints};
  word->text = Utf8ToWide(record.text);
  const FontName font =
      record.fontName.empty() ? WString(kOcrDefaultFont) : Utf8ToWide(record.fontName);
  word->format.fontName = font;
  word->format.fontFamily = font;
  word->format.size = static_cast<float>(OcrWordSize(record.pointSize));
  word->format.italic =
      (record.italic || (!record.fontName.empty() && IsItalicFontName(record.fontName))) ? 1 : 0;
  word->red = word->green = word->blue = 0;
  word->alpha = 1.0;
  word->itemNo = number;
  word->recognised.blankWidth = kRecognisedBlankShare * word->format.size;
  if (record.baseline >= 0) word->recognised.baseline = record.baseline * toPoints;
  return word;
}

// The line's first word, when it towers over the second, leaves the line as a floating item.
void SplitDropCap(CTextLine& line, const CTextWord& second, CTextPage& page) {
  auto* first = static_cast<CTextWord*>(line.words.front());
  if (second.rect.height * kDropCapHeightFactor >= first->rect.height) return;
  line.words.pop_front();
  CTextLine* capLine = page.arena.Make<CTextLine>(nsPDFData::kTextLine);
  capLine->rect = first->rect;
  capLine->firstItemNo = first->itemNo;
  capLine->words.push_back(first);
  CFloatItem* item = page.arena.Make<CFloatItem>();
  item->rect = first->rect;
  item->object = capLine;
  page.floatItems.push_back(item);
}

// A finished line goes into a paragraph inside a block of its own, all three sharing its box.
void AddLineAsBlock(CTextLine* line, CTextPage& page) {
  if (line->words.empty()) return;
  const RectF box = ComputeLineRect(*line);
  line->rect = box;
  CTextLine* paragraph = page.arena.Make<CTextLine>(nsPDFData::kTextParagraph);
  paragraph->rect = box;
  paragraph->children.push_back(line);
  CTextLine* block = page.arena.Make<CTextLine>(nsPDFData::kTextBlock);
  block->rect = box;
  block->children.push_back(paragraph);
  page.blocks.push_back(block);
}

// Appends a finished container to its parent when it holds anything.
void Close(CTextLine*& child, nsPDFData::NodeList& parent, bool hasContent) {
  if (child && hasContent) parent.push_back(child);
  child = nullptr;
}

}  // namespace

int OcrWordSize(int pointSize) { return std::max(pointSize, kMinOcrWordSize); }

void DropStrayOcrWords(std::vector<OcrWordRecord>& words) {
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].lineStart) lineStart = i;
    if (!words[i].lineEnd && i + 1 < words.size()) continue;
    bool allStray = true;
    for (std::size_t j = lineStart; j <= i; ++j) {
      if (!IsBlankWordText(words[j].text) && words[j].confidence >= kStrayWordConfidence)
        allStray = false;
    }
    if (allStray) {
      for (std::size_t j = lineStart; j <= i; ++j) words[j].text.clear();
    }
    lineStart = i + 1;
  }
}

RectF ComputeLineRect(const CTextLine& line) {
  RectF box;
  bool first = true;
  for (const CTextBase* item : line.words) {
    const RectF& r = item->rect;
    if (first) {
      box = r;
      first = false;
      continue;
    }
    const float right = std::max(RightOf(box), RightOf(r));
    box.x = std::min(box.x, r.x);
    box.width = right - box.x;
    box.y = std::min(box.y, r.y);
    box.height = std::max(box.height, r.height);
  }
  return box;
}

void CollectOcrLayout(const std::vector<OcrWordRecord>& words, CTextPage& page,
                      float pixelsPerPoint) {
  CTextLine* line = nullptr;
  int number = 0;
  for (const OcrWordRecord& record : words) {
    if (record.lineStart || !line) {
      if (line) AddLineAsBlock(line, page);
      line = page.arena.Make<CTextLine>(nsPDFData::kTextLine);
      line->firstItemNo = -1;
    }
    if (!IsBlankWordText(record.text)) {
      CTextWord* word = PositionedWord(page.arena, record, number++, pixelsPerPoint);
      if (line->firstItemNo < 0) line->firstItemNo = word->itemNo;
      if (line->words.size() == 1) SplitDropCap(*line, *word, page);
      line->words.push_back(word);
    }
    if (record.lineEnd) {
      AddLineAsBlock(line, page);
      line = nullptr;
    }
  }
  if (line) AddLineAsBlock(line, page);
}

namespace {

// A lower-case letter of the scripts the program recognises (Latin and Cyrillic): the start of
// the rest of a word broken at a line end, rather than of a new word or a name.
bool IsLowerCaseLetter(char16_t c) {
  if (c >= u'a' && c <= u'z') return true;
  if (c >= 0xDF && c <= 0xFF) return c != 0xF7;  // Latin-1: ß à ... ÿ, not ÷
  if (c >= 0x100 && c <= 0x17F) {  // Latin Extended-A: pairs, the lower-case one odd or even
    const bool evenLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    return (c % 2 == 1) != evenLower;  // ą ę ł ń ś ź ż
  }
  if (c >= 0x430 && c <= 0x45F) return true;  // Cyrillic а ... я, ѐ ... џ
  return false;
}

bool IsLetterBeforeHyphen(char16_t c) {
  return (c >= u'A' && c <= u'Z') || IsLowerCaseLetter(c) || (c >= 0xC0 && c <= 0xDE) ||
         (c >= 0x100 && c <= 0x17F) || (c >= 0x400 && c <= 0x42F);
}

// A word broken by a hyphen at a line end, its rest starting the next line: the two become one
// word on the first line, without the hyphen (as the page's own text extraction joins them).
void JoinHyphenatedWords(CTextLine& paragraph) {
  CTextLine* previous = nullptr;
  for (auto it = paragraph.children.begin(); it != paragraph.children.end();) {
    auto* line = nsPDFData::AsLine(*it);
    if (line == nullptr) {
      ++it;
      continue;
    }
    if (previous != nullptr && !previous->words.empty() && !line->words.empty()) {
      auto* last = nsPDFData::AsWord(previous->words.back());
      auto* rest = nsPDFData::AsWord(line->words.front());
      const WString& t = last != nullptr ? last->text : WString();
      if (rest != nullptr && t.size() >= 2 && t.back() == u'-' &&
          IsLetterBeforeHyphen(t[t.size() - 2]) && !rest->text.empty() &&
          IsLowerCaseLetter(rest->text.front())) {
        last->text.pop_back();
        last->text += rest->text;
        line->words.pop_front();
      }
    }
    if (line->words.empty()) {
      it = paragraph.children.erase(it);
      continue;
    }
    previous = line;
    ++it;
  }
}

// The container's box: the union of its children's boxes.
void Enclose(CTextLine& container) {
  bool first = true;
  for (const CTextBase* child : container.children) {
    if (first) {
      container.rect = child->rect;
      first = false;
      continue;
    }
    const RectF& r = child->rect;
    const float right = std::max(RightOf(container.rect), RightOf(r));
    const float bottom = std::max(container.rect.y + container.rect.height, r.y + r.height);
    container.rect.x = std::min(container.rect.x, r.x);
    container.rect.y = std::min(container.rect.y, r.y);
    container.rect.width = right - container.rect.x;
    container.rect.height = bottom - container.rect.y;
  }
}

}  // namespace

void CollectOcrParagraphs(const std::vector<OcrWordRecord>& words, CTextPage& page,
                          float pixelsPerPoint) {
  nsPDFData::NodeArena& arena = page.arena;
  CTextLine* column = nullptr;  // the current recogniser block's only column
  CTextLine* paragraph = nullptr;
  CTextLine* line = nullptr;
  int number = 0;
  auto closeLine = [&] {
    if (line != nullptr && !line->words.empty()) {
      line->rect = ComputeLineRect(*line);
      paragraph->children.push_back(line);
    }
    line = nullptr;
  };
  auto closeParagraph = [&] {
    closeLine();
    if (paragraph != nullptr && !paragraph->children.empty()) {
      Enclose(*paragraph);
      column->children.push_back(paragraph);
    }
    paragraph = nullptr;
  };
  auto closeBlock = [&] {
    closeParagraph();
    if (column != nullptr && !column->children.empty()) {
      Enclose(*column);
      CTextLine* block = arena.Make<CTextLine>(nsPDFData::kTextBlock);
      block->children.push_back(column);
      block->rect = column->rect;
      page.blocks.push_back(block);
    }
    column = nullptr;
  };
  const std::vector<bool> shortLineStarts = ParagraphStartsAtShortLines(words);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWordRecord& record = words[i];
    if (record.blockStart || column == nullptr) {
      closeBlock();
      column = arena.Make<CTextLine>(nsPDFData::kTextParagraph);
    }
    if (record.paragraphStart || shortLineStarts[i] || paragraph == nullptr) {
      closeParagraph();
      paragraph = arena.Make<CTextLine>(nsPDFData::kTextFormattedParagraph);
    }
    if (record.lineStart || line == nullptr) {
      closeLine();
      line = arena.Make<CTextLine>(nsPDFData::kTextLine);
      line->firstItemNo = -1;
    }
    if (!IsBlankWordText(record.text)) {
      CTextWord* word = PositionedWord(arena, record, number++, pixelsPerPoint);
      if (line->firstItemNo < 0) line->firstItemNo = word->itemNo;
      line->words.push_back(word);
    }
    if (record.lineEnd) closeLine();
    if (record.paragraphEnd) closeParagraph();
    if (record.blockEnd) closeBlock();
  }
  closeBlock();
  for (CTextBase* block : page.blocks) {
    for (CTextBase* col : static_cast<CTextLine*>(block)->children) {
      for (CTextBase* p : static_cast<CTextLine*>(col)->children)
        JoinHyphenatedWords(*static_cast<CTextLine*>(p));
    }
  }
}

void CollectOcrText(const std::vector<OcrWordRecord>& words, CTextPage& page) {
  nsPDFData::NodeArena& arena = page.arena;
  CTextLine* block = nullptr;
  CTextLine* paragraph = nullptr;
  CTextLine* line = nullptr;
  const std::vector<bool> shortLineStarts = ParagraphStartsAtShortLines(words);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWordRecord& record = words[i];
    if (record.blockStart || !block) block = arena.Make<CTextLine>(nsPDFData::kTextBlock);
    if (shortLineStarts[i] && paragraph != nullptr && !paragraph->children.empty()) {
      // The recogniser ran this paragraph into the one before: that one ends here.
      Close(paragraph, block->children, true);
    }
    if (record.paragraphStart || !paragraph)
      paragraph = arena.Make<CTextLine>(nsPDFData::kTextParagraph);
    if (record.lineStart || !line) line = arena.Make<CTextLine>(nsPDFData::kTextLine);
    if (!IsBlankWordText(record.text)) {
      CTextWord* word = arena.Make<CTextWord>();
      word->text = Utf8ToWide(record.text);
      // Without a box, only its blank keeps the word apart from the next one in the text.
      word->recognised.blankWidth =
          kRecognisedBlankShare * static_cast<float>(OcrWordSize(record.pointSize));
      line->words.push_back(word);
    }
    if (record.lineEnd) Close(line, paragraph->children, !line->words.empty());
    if (record.paragraphEnd) Close(paragraph, block->children, !paragraph->children.empty());
    if (record.blockEnd) Close(block, page.blocks, !block->children.empty());
  }
  // A walk that ended without closing its containers keeps what they hold.
  if (line) Close(line, paragraph->children, !line->words.empty());
  if (paragraph) Close(paragraph, block->children, !paragraph->children.empty());
  if (block) Close(block, page.blocks, !block->children.empty());
  for (CTextBase* b : page.blocks) {
    for (CTextBase* p : static_cast<CTextLine*>(b)->children)
      JoinHyphenatedWords(*static_cast<CTextLine*>(p));
  }
}

namespace {

// Calls `visit` with every line of an OCR page (blocks of paragraphs of lines).
template <typename Visit>
void ForEachOcrLine(CTextPage& page, Visit visit) {
  for (CTextBase* block : page.blocks) {
    for (CTextBase* child : static_cast<CTextLine*>(block)->children) {
      for (CTextBase* line : static_cast<CTextLine*>(child)->children)
        visit(*static_cast<CTextLine*>(line));
    }
  }
}

// Calls `visit` with every word of an OCR page.
template <typename Visit>
void ForEachOcrWord(CTextPage& page, Visit visit) {
  ForEachOcrLine(page, [&visit](CTextLine& line) {
    for (CTextBase* item : line.words) {
      if (auto* word = nsPDFData::AsWord(item)) visit(*word);
    }
  });
}

}  // namespace

void SetOcrPageFonts(CTextPage& page) {
  const FontName font = kOcrDefaultFont;
  ForEachOcrWord(page, [&font](CTextWord& word) {
    word.format.fontName = font;
    word.format.fontFamily = font;
  });
}

float FitOcrFontSize(const CTextWord& word, TextMeasureCallback measure) {
  if (measure == nullptr) return -1;
  const float start = word.format.size;
  const float box = word.rect.width;
  auto widthAt = [&](float size, float& width) {
    float height = 0;
    return measure(word.text, word.format.fontName, size, word.format.bold != 0,
                   word.format.italic != 0, width, height);
  };
  float width = 0;
  if (!widthAt(start, width)) return -1;
  if (width > box) {
    for (float size = start - 1;; size -= 1) {
      if (size < kMinFittedSize) return start;
      if (!widthAt(size, width)) return size + 1;
      if (width < box) return size;
    }
  }
  if (width < box) {
    for (float size = start + 1;; size += 1) {
      if (size > kMaxFittedSize) return start;
      if (!widthAt(size, width) || width > box) return size - 1;
    }
  }
  return start;
}

void FitOcrPageSizes(CTextPage& page, TextMeasureCallback measure) {
  ForEachOcrLine(page, [measure](CTextLine& line) {
    std::vector<CTextWord*> words;
    for (CTextBase* item : line.words) {
      if (auto* word = nsPDFData::AsWord(item)) words.push_back(word);
    }
    std::vector<float> fitted;
    for (CTextWord* word : words) {
      const float size = FitOcrFontSize(*word, measure);
      fitted.push_back(size > 0 ? size : word->format.size);
    }
    // A word read from a rule or a picture has a box far wider or taller than its text: fitted
    // to it, it would cover the page. No word grows far past the largest of its line's others.
    for (std::size_t i = 0; i < words.size(); ++i) {
      float others = 0;
      for (std::size_t j = 0; j < words.size(); ++j) {
        if (j != i) others = std::max(others, fitted[j]);
      }
      const float cap = std::floor(kLineFitSpread * others);
      words[i]->format.size = others > 0 ? std::min(fitted[i], cap) : fitted[i];
    }
  });
}

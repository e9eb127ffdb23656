// Builds the page model of an OCR page from the recogniser's words. Positioned output keeps each
// recognised text line as a block of its own (the OCR flow joins them later); plain text keeps
// the recogniser's blocks and paragraphs, since nothing later groups them. Sizes come from the
// recogniser's point size, which it takes from the height of the recognised line (ascenders to
// descenders). They are never fitted to the words' widths: the output face is a stand-in for a
// face the recogniser cannot name, and stand-ins are often much narrower or wider than the
// scanned face, so a width-fitted size would be several points off and move every baseline.
#include "engine/ocr/ocr_words.h"

#include <algorithm>
#include <memory>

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

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

bool IsBlankText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

CTextWord* PositionedWord(nsPDFData::NodeArena& arena, const OcrWordRecord& record, int number,
                          float pixelsPerPoint) {
  CTextWord* word = arena.Make<CTextWord>();
  const float toPoints = 1 / pixelsPerPoint;
  word->rect = {static_cast<float>(record.left) * toPoints,
                static_cast<float>(record.top) * toPoints,
                static_cast<float>(record.right - record.left) * toPoints,
                static_cast<float>(record.bottom - record.top) * toPoints};
  word->text = Utf8ToWide(record.text);
  const WString font =
      record.fontName.empty() ? WString(kOcrDefaultFont) : Utf8ToWide(record.fontName);
  word->format.fontName = font;
  word->format.fontFamily = font;
  word->format.size = static_cast<float>(OcrWordSize(record.pointSize));
  word->format.italic =
      (record.italic || (!record.fontName.empty() && IsItalicFontName(record.fontName))) ? 1 : 0;
  word->red = word->green = word->blue = 0;
  word->alpha = 1.0;
  word->itemNo = number;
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
    if (!IsBlankText(record.text)) {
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

void CollectOcrText(const std::vector<OcrWordRecord>& words, CTextPage& page) {
  nsPDFData::NodeArena& arena = page.arena;
  CTextLine* block = nullptr;
  CTextLine* paragraph = nullptr;
  CTextLine* line = nullptr;
  for (const OcrWordRecord& record : words) {
    if (record.blockStart || !block) block = arena.Make<CTextLine>(nsPDFData::kTextBlock);
    if (record.paragraphStart || !paragraph)
      paragraph = arena.Make<CTextLine>(nsPDFData::kTextParagraph);
    if (record.lineStart || !line) line = arena.Make<CTextLine>(nsPDFData::kTextLine);
    if (!IsBlankText(record.text)) {
      CTextWord* word = arena.Make<CTextWord>();
      word->text = Utf8ToWide(record.text);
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
}

namespace {

// Calls `visit` with every word of an OCR page (blocks of paragraphs of lines).
template <typename Visit>
void ForEachOcrWord(CTextPage& page, Visit visit) {
  for (CTextBase* block : page.blocks) {
    for (CTextBase* child : static_cast<CTextLine*>(block)->children) {
      for (CTextBase* line : static_cast<CTextLine*>(child)->children) {
        for (CTextBase* item : static_cast<CTextLine*>(line)->words) {
          if (auto* word = nsPDFData::AsWord(item)) visit(*word);
        }
      }
    }
  }
}

}  // namespace

void SetOcrPageFonts(CTextPage& page) {
  ForEachOcrWord(page, [](CTextWord& word) {
    word.format.fontName = kOcrDefaultFont;
    word.format.fontFamily = kOcrDefaultFont;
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
  ForEachOcrWord(page, [measure](CTextWord& word) {
    const float size = FitOcrFontSize(word, measure);
    if (size > 0) word.format.size = size;
  });
}

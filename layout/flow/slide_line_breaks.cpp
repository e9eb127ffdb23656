// Explicit line breaks of slide paragraphs. The text box of a paragraph is its container's box
// (the frame the spacing pass gave it, or its own rectangle); every line but the last of each
// paragraph is compared with the box's right edge and the next line's leading word. The whole
// tree is walked, cells of tables and floating objects included, so that each paragraph is seen
// with the container it is written in.
#include "layout/flow/slide_line_breaks.h"

#include <cmath>

#include "model/cjk_text.h"
#include "model/logic_table.h"
#include "model/text_word.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Character spacing smaller than this many points does not change a measured width.
constexpr float kSpacingNoise = 0.04f;
// A line is broken explicitly when the next line's first word would have fitted with this many
// points to spare.
constexpr float kBreakSlack = 2;

// Marks the lines of `paragraph` written in a text box `box`: each line is marked when the next
// one is met, so the last is never marked.
void MarkParagraph(const CTextLine& paragraph, const RectF& box, TextMeasureCallback measure) {
  CTextLine* line = nullptr;
  for (CTextBase* object : paragraph.children) {
    CTextLine* next = nsPDFData::AsLine(object);
    if (next == nullptr) continue;
    if (line != nullptr) {
      const float lineEnd = line->rect.x + line->rect.width;
      const float boxEnd = box.x + box.width;
      line->endsWithBreak =
          boxEnd > lineEnd + MeasureLeadingWord(measure, *next) - kBreakSlack ? 1 : 0;
    }
    line = next;
  }
}

void MarkContainer(const CTextLine& container, TextMeasureCallback measure);

void MarkTableCells(const nsPDFData::CLogicTable& table, TextMeasureCallback measure) {
  for (const auto& cell : table.cells) {
    if (cell == nullptr) continue;
    if (const CTextLine* content = nsPDFData::AsLine(cell->content.get()))
      MarkContainer(*content, measure);
  }
}

// Every paragraph under `container`, each with the box of the container that holds it.
void MarkContainer(const CTextLine& container, TextMeasureCallback measure) {
  if (const auto* table = nsPDFData::AsTable(&container)) {
    MarkTableCells(*table, measure);
    return;
  }
  // Offsets are taken from the box's left edge; a container without a box uses its own rect.
  const RectF& box = container.boxRect().width > 0 ? container.boxRect() : container.rect;
  for (const CTextBase* object : container.children) {
    const CTextLine* child = nsPDFData::AsLine(object);
    if (child == nullptr) continue;
    MarkParagraph(*child, box, measure);
    MarkContainer(*child, measure);
  }
}

}  // namespace

float MeasureLeadingWord(TextMeasureCallback measure, const CTextLine& line) {
  if (!measure) return 0;
  float total = 0;
  bool anyGathered = false;
  for (const CTextBase* item : line.words) {
    const CTextWord* word = nsPDFData::AsWord(item);
    if (word == nullptr) continue;
    // Each word's own characters up to the first ideograph, measured in its own font.
    WString gathered;
    bool stop = false;
    for (char16_t c : word->text) {
      if (IsCjkChar(c)) {
        // An ideograph that starts the line is a word by itself.
        if (!anyGathered && gathered.empty()) gathered.push_back(c);
        stop = true;
        break;
      }
      gathered.push_back(c);
    }
    if (!gathered.empty()) {
      anyGathered = true;
      float width = 0, height = 0;
      if (measure(gathered, word->format.fontName, word->format.size, word->format.bold != 0,
                  word->format.italic != 0, width, height)) {
        if (word->scalePercent != 100) width = width * static_cast<float>(word->scalePercent) / 100;
        if (std::fabs(word->charSpacing) > kSpacingNoise) {
          width += word->charSpacing * static_cast<float>(gathered.size());
        }
        total += width;
      }
    }
    if (stop || word->spacesAfter != 0) break;
  }
  return total;
}

void MarkSlideLineBreaks(nsPDFData::CTextPage& page) {
  const TextMeasureCallback measure = page.measureCallback;
  for (CTextBase* item : page.blocks) {
    if (const CTextLine* block = nsPDFData::AsLine(item)) MarkContainer(*block, measure);
  }
  for (const CFloatItem* item : page.floatItems) {
    if (item == nullptr) continue;
    if (const CTextLine* object = nsPDFData::AsLine(item->object.get()))
      MarkContainer(*object, measure);
  }
}

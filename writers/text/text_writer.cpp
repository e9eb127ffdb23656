// Plain text: the page's blocks are walked as the flow built them (block, column, paragraph,
// line); each paragraph becomes one line of text, its lines joined as the page's reading would
// join them (pieces of a word without a blank, a word broken at a line end made whole, single
// blanks), with an empty line after it. Tables keep their texts in their cells and give none here.
// Styling and positions are dropped.
#include "writers/text/text_writer.h"

#include <string_view>
#include <vector>

#include "foundation/text.h"
#include "model/page_model.h"
#include "model/run_joining.h"

namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// Stars on either side of the page-number line, wide enough to stand out in a text editor.
constexpr int kSeparatorStars = 28;
constexpr const char* kLineEnd = "\r\n";
// UTF-8's byte-order mark, which opens the file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One paragraph of text on a line of its own, then an empty line; nothing for no text.
void AppendParagraph(std::string& out, const std::vector<const CTextLine*>& lines) {
  WString text;
  nsPDFData::AppendParagraphText(text, lines);
  if (text.empty()) return;
  out += WideToUtf8(text);
  out += kLineEnd;
  out += kLineEnd;
}

// A column's paragraphs in order. Lines standing straight in the column (no paragraph around
// them) run together as one paragraph up to the next paragraph or table.
void AppendColumn(std::string& out, const CTextLine& column) {
  std::vector<const CTextLine*> looseLines;
  for (const CTextBase* item : column.children) {
    const CTextLine* child = nsPDFData::AsLine(item);
    if (child == nullptr) continue;
    if (child->kind == nsPDFData::kTextLine && !child->words.empty()) {
      looseLines.push_back(child);
      continue;
    }
    AppendParagraph(out, looseLines);
    looseLines.clear();
    // A paragraph: its lines. A table, in the column or in a paragraph, keeps its texts in its
    // cells and gives no text here.
    std::vector<const CTextLine*> lines;
    nsPDFData::CollectTextLines(child, lines);
    AppendParagraph(out, lines);
  }
  AppendParagraph(out, looseLines);
}

}  // namespace
bool CTextWriter::Begin(const WriterJob& job) {
  showPageNumbers_ = job.showPageNumbers;
  text_ = std::make_unique<SpooledText>(job.outputPath);
  return true;
}

void CTextWriter::AddPage(nsPDFData::CTextPage& page, int position) {
  if (text_ != nullptr) text_->Append(PageText(position, page, showPageNumbers_));
}

bool CTextWriter::End() {
  if (text_ == nullptr) return false;
  const bool written = text_->Save(kByteOrderMark, {});
  text_.reset();
  return written;
}

std::string CTextWriter::PageText(int position, const nsPDFData::CTextPage& page,
                                  bool showPageNumber) {
  std::string text;
  if (showPageNumber) {
    const std::string stars(kSeparatorStars, '*');
    text += stars + " Page " + IntToUtf8(10, position) + stars + kLineEnd;
  }
  for (const CTextBase* blockItem : page.blocks) {
    const CTextLine* block = nsPDFData::AsLine(blockItem);
    if (block == nullptr) continue;
    for (const CTextBase* columnItem : block->children) {
      if (const CTextLine* column = nsPDFData::AsLine(columnItem)) AppendColumn(text, *column);
    }
  }
  for (const CFloatItem* item : page.floatItems) {
    if (item == nullptr) continue;
    std::vector<const CTextLine*> lines;
    nsPDFData::CollectTextLines(item->object.get(), lines);
    AppendParagraph(text, lines);
  }
  return text;
}

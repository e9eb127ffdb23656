// Plain text: the page's blocks are walked as the flow built them (block, paragraph, line) and
// each line's words are joined by single blanks; styling and positions are dropped.
#include "writers/text/text_writer.h"

#include "foundation/files.h"
#include "foundation/text.h"
#include "model/page_model.h"

namespace {

// Stars on either side of the page-number line, wide enough to stand out in a text editor.
constexpr int kSeparatorStars = 28;

// The words of the container's own word list, one blank between two.
void AppendWords(WString& out, const nsPDFData::CTextLine& line) {
  bool first = true;
  for (const nsPDFData::CTextBase* item : line.words) {
    const nsPDFData::CTextWord* word = nsPDFData::AsWord(item);
    if (word == nullptr) continue;
    if (!first) out += u' ';
    out += word->text;
    first = false;
  }
}

}  // namespace

bool CTextWriter::Begin(const WriterJob& job) {
  outputPath_ = job.outputPath;
  showPageNumbers_ = job.showPageNumbers;
  text_.clear();
  return true;
}

void CTextWriter::AddPage(nsPDFData::CTextPage& page, int position) {
  text_ += PageText(position, page, showPageNumbers_);
}

bool CTextWriter::End() {
  const bool written = WriteUtf8FileWithBom(outputPath_, text_);
  text_.clear();
  return written;
}

WString CTextWriter::PageText(int position, const nsPDFData::CTextPage& page, bool showPageNumber) {
  WString text;
  if (showPageNumber) {
    const WString stars(kSeparatorStars, u'*');
    text += stars + u" Page " + IntToWString(10, position) + stars + u"\r\n";
  }
  for (const nsPDFData::CTextBase* blockItem : page.blocks) {
    const nsPDFData::CTextLine* block = nsPDFData::AsLine(blockItem);
    if (block == nullptr) continue;
    for (const nsPDFData::CTextBase* childItem : block->children) {
      const nsPDFData::CTextLine* child = nsPDFData::AsLine(childItem);
      if (child == nullptr) continue;
      bool firstGrandchild = true;
      for (const nsPDFData::CTextBase* grandchildItem : child->children) {
        const nsPDFData::CTextLine* grandchild = nsPDFData::AsLine(grandchildItem);
        if (grandchild == nullptr) continue;
        if (!firstGrandchild) text += u' ';
        AppendWords(text, *grandchild);
        firstGrandchild = false;
      }
      text += u"\r\n";
    }
    text += u"\r\n";
  }
  for (const CFloatItem* item : page.floatItems) {
    if (item == nullptr) continue;
    if (const nsPDFData::CTextLine* object = nsPDFData::AsLine(item->object.get()))
      AppendWords(text, *object);
    text += u"\r\n";
  }
  return text;
}

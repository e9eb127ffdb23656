// The two outputs that are not packages: the text of every page, and one picture per page.
#include <filesystem>
#include <system_error>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/docx_writer.h"

using docx::Dec;

bool OcrShowPageNumber = false;

namespace {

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

WString CDocxWriter::BuildOcrPageText(int position, const nsPDFData::CTextPage& page) {
  WString text;
  if (OcrShowPageNumber) {
    const WString stars(28, u'*');
    text += stars + u" Page " + Dec(position) + stars + u"\r\n";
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
    if (const nsPDFData::CTextLine* object = nsPDFData::AsLine(item->object.get())) AppendWords(text, *object);
    text += u"\r\n";
  }
  return text;
}

bool CopyPageImage(const WString& outputFolder, int position, const nsPDFData::CTextPage& page) {
  std::string source, destination;
  if (!NativePath(page.picturePath, source) ||
      !NativePath(outputFolder + u"/" + Dec(position) + u".jpeg", destination)) {
    return false;
  }
  // Copied under a temporary name and renamed into place: a failed copy leaves no torn picture,
  // and whatever stood at the destination (even a symbolic link) is replaced, never written
  // through.
  const std::string partial = destination + ".part";
  std::error_code error;
  std::filesystem::remove(partial, error);
  if (!CopyFileContents(source, partial)) return false;  // the rendered picture stays
  std::filesystem::rename(partial, destination, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return false;  // the rendered picture stays
  }
  std::filesystem::remove(source, error);
  return true;
}

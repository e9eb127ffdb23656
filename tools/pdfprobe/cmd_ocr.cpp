// pdfprobe ocr FILE PAGE LANG: the words recognised on one page, as a Word job with OCR gets them
// (boxes in points, fitted sizes, after the OCR flow), as JSON.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/doc_processor.h"
#include "model/page_model.h"
#include "pipeline/conversion_session.h"
#include "probe_command.h"
#include "probe_page_text.h"

namespace {

// Opens the document, prepares the processor for OCR in the given language, converts one page
// through a ConversionSession and prints its words. CollectWords gathers pointers to the words
// from the blocks and then from the floating items, and RunOcrCommand formats them as JSON with
// Number and JsonString. The JSON starts after the conversion has succeeded, so a failed one
// leaves standard output without a half-written object.
const char kUsage[] = "ocr FILE PAGE LANG\n  LANG: nld eng fra deu ita pol por rus spa swe";

// Walks the tree depth first: a word is added, a line gives its own words and then its children,
// and other kinds of object are passed over.
void CollectWords(const nsPDFData::CTextBase* item,
                  std::vector<const nsPDFData::CTextWord*>& words) {
  if (const auto* word = nsPDFData::AsWord(item)) {
    words.push_back(word);
    return;
  }
  const auto* line = nsPDFData::AsLine(item);
  if (line == nullptr) return;
  for (const nsPDFData::CTextBase* w : line->words) CollectWords(w, words);
  for (const nsPDFData::CTextBase* child : line->children) CollectWords(child, words);
}

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

int RunOcrCommand(const std::vector<std::string>& args) {
  int pageNumber = 0;
  if (args.size() != 3 || !ParsePageNumber(args[1], pageNumber)) return ProbeUsage(kUsage);
  CDocProcessor processor;
  if (!OpenForText(processor, args[0], pageNumber)) return 1;
  // Has to come before ProcessPage, which runs the conversion that this OCR setup is for.
  PrepareOcr(processor, args[2]);
  ConversionSession session(processor);
  const nsPDFData::CTextPage* page = session.ProcessPage(pageNumber, TableSearch{});
  if (page == nullptr) {
    std::fprintf(stderr, "page %d could not be converted\n", pageNumber);
    return 1;
  }
  std::vector<const nsPDFData::CTextWord*> words;
  for (const nsPDFData::CTextBase* block : page->blocks) CollectWords(block, words);
  for (const CFloatItem* item : page->floatItems) CollectWords(item->object.get(), words);
  std::printf("{\"page\": %d, \"width\": %s, \"height\": %s, \"words\": [", pageNumber,
              Number(page->rect.width).c_str(), Number(page->rect.height).c_str());
  // Starts as a bare newline and gains its comma after the first word, so a page without words
  // prints an empty array.
  const char* separator = "\n";
  for (const nsPDFData::CTextWord* word : words) {
    std::printf(
        "%s  {\"text\": %s, \"x\": %s, \"y\": %s, \"width\": %s, \"height\": %s, "
        "\"size\": %s, \"font\": %s}",
        separator, JsonString(word->text).c_str(), Number(word->rect.x).c_str(),
        Number(word->rect.y).c_str(), Number(word->rect.width).c_str(),
        Number(word->rect.height).c_str(), Number(word->format.size).c_str(),
        JsonString(word->format.fontName).c_str());
    separator = ",\n";
  }
  std::printf("\n]}\n");
  return 0;
}

const ProbeCommandRegistration reg{"ocr", kUsage, RunOcrCommand};

}  // namespace

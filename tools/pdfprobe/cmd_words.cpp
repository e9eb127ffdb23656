// pdfprobe words FILE PAGE [PASSWORD]: the words of a page as the conversion extracts them, in the
// order of the page's lines, and the vertical text set apart as floating items, as JSON.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/doc_processor.h"
#include "foundation/text.h"
#include "pipeline/conversion_session.h"
#include "probe_command.h"
#include "probe_page_text.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Converts one page and prints its words as two JSON lists. The first comes from the page's
// blocks, walked as block, paragraph and line; the second from the floating items, each with its
// rotation, box and own word list. Both go through PrintLineWords to PrintWord, and the first flag
// passed along by reference decides where commas go. Output starts once the conversion has
// succeeded.
const char kUsage[] = "words FILE PAGE [PASSWORD]";

void PrintWord(const CTextWord& w, int line, bool& first) {
  std::printf(
      "%s\n  {\"text\": %s, \"x\": %.3f, \"y\": %.3f, \"w\": %.3f, \"h\": %.3f, \"size\": %.1f, "
      "\"font\": %s, "
      "\"source\": %s, \"bold\": %d, \"italic\": %d, \"rgb\": [%.3f, %.3f, %.3f], \"itemNo\": %d, "
      "\"line\": %d, "
      "\"linkKind\": %d, \"linkText\": %s}",
      first ? "" : ",", JsonString(w.text).c_str(), w.rect.x, w.rect.y, w.rect.width, w.rect.height,
      w.format.size, JsonString(w.format.fontName).c_str(),
      JsonString(w.format.sourceFontName).c_str(), w.format.bold, w.format.italic, w.red, w.green,
      w.blue, w.itemNo, line, w.linkKind, JsonString(w.linkText).c_str());
  first = false;
}

// Prints the words held directly by this line; nested lines in its children are not visited.
void PrintLineWords(const CTextLine& line, int lineNo, bool& first) {
  for (const CTextBase* object : line.words) {
    if (const CTextWord* word = nsPDFData::AsWord(object)) PrintWord(*word, lineNo, first);
  }
}

int RunWords(const std::vector<std::string>& args) {
  int pageNumber = 0;
  if (args.size() < 2 || args.size() > 3 || !ParsePageNumber(args[1], pageNumber))
    return ProbeUsage(kUsage);
  CDocProcessor processor;
  // Without the third argument the password passed on is an empty string.
  if (!OpenForText(processor, args[0], pageNumber, args.size() == 3 ? args[2] : "")) return 1;
  ConversionSession session(processor);
  const nsPDFData::CTextPage* page = session.ProcessPage(pageNumber, TableSearch{});
  if (page == nullptr) {
    std::fprintf(stderr, "page %d could not be converted\n", pageNumber);
    return 1;
  }
  std::printf("{\"words\": [");
  bool first = true;
  int lineNo = 0;
  for (const CTextBase* blockObject : page->blocks) {
    const CTextLine* block = nsPDFData::AsLine(blockObject);
    if (block == nullptr) continue;
    for (const CTextBase* paragraphObject : block->children) {
      const CTextLine* paragraph = nsPDFData::AsLine(paragraphObject);
      if (paragraph == nullptr) continue;
      for (const CTextBase* lineObject : paragraph->children) {
        const CTextLine* line = nsPDFData::AsLine(lineObject);
        if (line == nullptr) continue;
        // lineNo runs through the whole page without restarting per paragraph, and a line without
        // words uses up a number too: if the second of three lines has none, the output shows 0
        // and 2.
        PrintLineWords(*line, lineNo++, first);
      }
    }
  }
  std::printf("],\n\"floating\": [");
  bool firstItem = true;
  for (const CFloatItem* item : page->floatItems) {
    const CTextLine* group =
        item->object != nullptr ? nsPDFData::AsLine(item->object.get()) : nullptr;
    // Items without an object, or whose object is not a line, are left out and do not affect the
    // commas.
    if (group == nullptr) continue;
    std::printf(
        "%s\n {\"rotation\": %d, \"x\": %.3f, \"y\": %.3f, \"w\": %.3f, \"h\": %.3f, \"words\": [",
        firstItem ? "" : ",", item->rotation, item->rect.x, item->rect.y, item->rect.width,
        item->rect.height);
    firstItem = false;
    bool firstWord = true;
    // Floating words belong to no numbered line, hence -1; firstWord starts afresh for each group
    // because each opens its own array.
    PrintLineWords(*group, -1, firstWord);
    std::printf("]}");
  }
  std::printf("]}\n");
  return 0;
}

const ProbeCommandRegistration reg{"words", kUsage, RunWords};

}  // namespace

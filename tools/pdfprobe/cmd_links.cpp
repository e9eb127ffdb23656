// pdfprobe links FILE PAGE: the web, mail and page links of a page with their normalised text,
// and the words that took them in the conversion, as JSON.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/doc_processor.h"
#include "engine/page_links.h"
#include "engine/processor_state.h"
#include "foundation/text.h"
#include "pipeline/conversion_session.h"
#include "probe_command.h"
#include "probe_page_text.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Shows the links of one page twice: as read straight from the library page and normalised by
// MakeLinkItem, and as attached to words once a ConversionSession has processed the same page. The
// first half needs just the open processor's context and document; the second walks the blocks and
// floating items of the converted page with CollectLinkedWords. Both lists go into one JSON
// object, written piece by piece.
const char kUsage[] = "links FILE PAGE";

// Depth first: a line's own words come before those of its nested lines, and out keeps that order.
void CollectLinkedWords(const CTextLine& line, std::vector<const CTextWord*>& out) {
  for (const CTextBase* object : line.words) {
    const CTextWord* word = nsPDFData::AsWord(object);
    if (word != nullptr && word->linkKind != kNoLink) out.push_back(word);
  }
  for (const CTextBase* child : line.children) {
    if (const CTextLine* inner = nsPDFData::AsLine(child)) CollectLinkedWords(*inner, out);
  }
}

// Plain data only: the library's errors jump through here.
fz_page* LoadPage(fz_context* ctx, fz_document* doc, int index) {
  fz_page* page = nullptr;
  // page is set inside fz_try and read after it; fz_var keeps its value defined when an error
  // jumps out.
  fz_var(page);
  fz_try(ctx) { page = fz_load_page(ctx, doc, index); }
  fz_catch(ctx) { page = nullptr; }
  return page;
}

int RunLinks(const std::vector<std::string>& args) {
  int pageNumber = 0;
  if (args.size() != 2 || !ParsePageNumber(args[1], pageNumber)) return ProbeUsage(kUsage);
  CDocProcessor processor;
  if (!OpenForText(processor, args[0], pageNumber)) return 1;

  // The links as read and normalised.
  std::vector<RawPageLink> raw;
  // fz_load_page counts pages from 0, so page 1 is index 0.
  fz_page* libraryPage =
      LoadPage(processor.State().context, processor.State().document, pageNumber - 1);
  if (libraryPage != nullptr) {
    raw = ReadPageLinks(processor.State().context, libraryPage);
    fz_drop_page(processor.State().context, libraryPage);
  }
  std::printf("{\"links\": [");
  bool first = true;
  for (const RawPageLink& r : raw) {
    LinkItem item;
    // Refused links print nothing, and first changes only after a printed one, so skipping the
    // first link leaves no stray comma.
    if (!MakeLinkItem(r, item)) continue;
    std::printf(
        "%s\n  {\"kind\": %d, \"text\": %s, \"targetPage\": %d, \"x\": %.3f, \"y\": %.3f, \"w\": "
        "%.3f, "
        "\"h\": %.3f, \"destY\": %.3f}",
        first ? "" : ",", item.kind, JsonString(item.text).c_str(), item.targetPage, item.rect.x,
        item.rect.y, item.rect.width, item.rect.height, item.destY);
    first = false;
  }

  // The words that carry them after the page's conversion.
  std::printf("],\n\"linkedWords\": [");
  ConversionSession session(processor);
  const nsPDFData::CTextPage* page = session.ProcessPage(pageNumber, TableSearch{});
  std::vector<const CTextWord*> words;
  if (page != nullptr) {
    for (const CTextBase* block : page->blocks) {
      if (const CTextLine* line = nsPDFData::AsLine(block)) CollectLinkedWords(*line, words);
    }
    for (const CFloatItem* item : page->floatItems) {
      if (const CTextLine* line = item->object ? nsPDFData::AsLine(item->object.get()) : nullptr) {
        CollectLinkedWords(*line, words);
      }
    }
  }
  first = true;
  for (const CTextWord* w : words) {
    std::printf("%s\n  {\"text\": %s, \"kind\": %d, \"linkText\": %s, \"anchor\": %d}",
                first ? "" : ",", JsonString(w->text).c_str(), w->linkKind,
                JsonString(w->linkText).c_str(), w->linkAnchor);
    first = false;
  }
  std::printf("]}\n");
  // Without a converted page the JSON is still closed, with an empty linkedWords list, and the
  // exit status is 1.
  return page != nullptr ? 0 : 1;
}

const ProbeCommandRegistration reg{"links", kUsage, RunLinks};

}  // namespace

/*
 * Loads one PDF page, records it as a display list and replays that list through the text capture
 * device into a TextPage, which the tests then read. A library error at any stage leaves page_
 * null, and that is what ok() reports. The remaining functions flatten a text page or a converted
 * page into strings or word pointers for comparison.
 */
#include "text_test_util.h"

#include "engine/capture/capture_session.h"
#include "engine/capture/text_device.h"
#include "foundation/text.h"

namespace {

// Replays the list with `session` into a new text device on `page`, marking fake-bold runs; false
// on a library error.
bool RunTextDevice(fz_context* ctx, DisplayItemList* list, TextPage* page, const PageFonts* fonts,
                   CaptureSession& session) {
  fz_device* dev = nullptr;
  bool ok = true;
  // MuPDF unwinds errors with longjmp, so locals changed inside fz_try need fz_var to keep their
  // values afterwards.
  fz_var(dev);
  fz_var(ok);
  session.marksFakeBold = true;
  fz_try(ctx) {
    dev = NewCaptureTextDevice(ctx, page, fonts, session);
    ReplayDisplayItems(ctx, *list, dev, session, fz_identity, fz_infinite_irect);
    // Closed inside the try, so an error raised while finishing the device also makes the result
    // false.
    fz_close_device(ctx, dev);
  }
  fz_always(ctx) { fz_drop_device(ctx, dev); }
  fz_catch(ctx) { ok = false; }
  session.marksFakeBold = false;
  return ok;
}

}  // namespace

TextPassRun::TextPassRun(const std::filesystem::path& pdfPath, int pageIndex, bool decodeNames)
    : pdf_(pdfPath) {
  if (!pdf_.ok()) return;
  fz_rect bounds = fz_empty_rect;
  fz_page* page = nullptr;
  fz_context* ctx = pdf_.ctx();
  fz_var(page);
  fz_try(ctx) {
    page = fz_load_page(ctx, pdf_.doc(), pageIndex);
    bounds = fz_bound_page(ctx, page);
    if (decodeNames) fonts_ = PreparePageFonts(ctx, page, {scanDone_, hexNames_});
    list_ = RecordPage(ctx, page);
  }
  // The replay below reads the recorded list, so the fz_page can go already.
  fz_always(ctx) { fz_drop_page(ctx, page); }
  fz_catch(ctx) { return; }
  page_ = NewTextPage(bounds);
  if (!RunTextDevice(ctx, list_, page_, fonts_, session_)) {
    FreeTextPage(ctx, page_);
    page_ = nullptr;
  }
}

// The body runs before the member pdf_ is destroyed, so its context still exists for these calls.
TextPassRun::~TextPassRun() {
  FreeTextPage(pdf_.ctx(), page_);
  DropDisplayItemList(pdf_.ctx(), list_);
  DropPageFonts(pdf_.ctx(), fonts_);
}

std::string SpanText(const TextSpan& span) {
  std::string out;
  for (const TextChar& c : span.chars) {
    WString w;
    if (c.c >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 gives v = 0xF600, hence 0xD83D and 0xDE00.
      const char32_t v = static_cast<char32_t>(c.c) - 0x10000;
      w.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      w.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      w.push_back(static_cast<char16_t>(c.c));
    }
    out += WideToUtf8(w);
  }
  return out;
}

std::string TextPassRun::SpanTexts() const {
  std::string out;
  for (const TextBlock& block : page_->blocks) {
    for (const TextLine& line : block.lines) {
      for (const TextSpan& span : line.spans) {
        // Empty spans at the start add no separator, while a later one leaves two bars together,
        // as in "a||b".
        if (!out.empty()) out += '|';
        out += SpanText(span);
      }
    }
  }
  return out;
}

// The pointers refer to words in `page` itself, so they must not outlive it.
std::vector<const nsPDFData::CTextWord*> PageWords(const nsPDFData::CTextPage& page) {
  std::vector<const nsPDFData::CTextWord*> out;
  for (const nsPDFData::CTextBase* b : page.blocks)
    for (const nsPDFData::CTextBase* p : nsPDFData::AsLine(b)->children)
      for (const nsPDFData::CTextBase* l : nsPDFData::AsLine(p)->children)
        for (const nsPDFData::CTextBase* w : nsPDFData::AsLine(l)->words)
          out.push_back(nsPDFData::AsWord(w));
  return out;
}

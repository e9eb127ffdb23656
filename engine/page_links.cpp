// The links of a page: read from the document, turned into mail, web or page links, attached to
// the words they cover (or to the pictures inside them), and page links filed under the page they
// point at so that page can give its target words an anchor.
#include "engine/page_links.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <mupdf/pdf.h>

#include "foundation/text.h"
#include "model/link_address.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

// A word belongs to a link when this share of its height lies inside the link's rectangle.
constexpr float kLinkCoversWordHeight = 0.9f;
// A word lies inside a link horizontally when its ends stand outside the link's sides by no more
// than this share of its height: the producer's link box and the word's glyph box are measured
// apart and differ by a hair, while the next word stands a blank (a quarter of the size) away.
constexpr float kLinkSideSlackShare = 0.1f;
// A picture lies inside a link when its sides stand outside the link's by no more than this
// (points): a picture's box is rounded out to whole points, and the producer rounds the link box
// apart from the picture's place.
constexpr float kLinkPictureSlack = 1.5f;
// A web address shorter than "https://" cannot carry a scheme: it gets one.
constexpr std::size_t kShortestSchemedAddress = 8;
// Characters up to this one are blanks or control characters, as is DEL: none may stand in an
// address as it is.
constexpr char16_t kLastControlOrBlank = u' ';
constexpr char16_t kDelete = 0x7F;

// A link while it is read: plain data, as the frames the library's errors jump through need.
struct PlainLink {
  RectF rect;
  bool isUri;
  int targetPage;
  float destY;
};

// Appends without letting a C++ exception into the library's frames; false when out of memory.
bool AppendLink(std::vector<RawPageLink>* links, const PlainLink& link, const char* uri,
                std::size_t uriLength) noexcept {
  try {
    RawPageLink raw;
    raw.rect = link.rect;
    raw.isUri = link.isUri;
    raw.targetPage = link.targetPage;
    raw.destY = link.destY;
    if (uri != nullptr) raw.uri.assign(uri, uriLength);
    links->push_back(std::move(raw));
    return true;
  } catch (...) {
    return false;
  }
}

// A go-to destination: its page and top. Plain data only: library errors jump through here.
void ResolveGoTo(fz_context* ctx, pdf_document* doc, pdf_obj* dest, PlainLink* link) {
  char* uri = nullptr;
  fz_var(uri);
  fz_try(ctx) {
    uri = pdf_parse_link_dest(ctx, doc, dest);
    if (uri != nullptr) {
      const fz_link_dest d = fz_resolve_link_dest(ctx, &doc->super, uri);
      link->targetPage = d.loc.page;
      float y = std::isfinite(d.y) ? d.y : 0;
      if (std::isfinite(d.h)) y = std::min(y, y + d.h);
      link->destY = y;
    }
  }
  fz_always(ctx) { fz_free(ctx, uri); }
  fz_catch(ctx) { link->targetPage = -1; }
}

void ReadLinkAnnotations(fz_context* ctx, pdf_page* page, fz_matrix turn,
                         std::vector<RawPageLink>* out) {
  pdf_document* doc = page->doc;
  fz_rect mediabox;
  fz_matrix ctm;
  pdf_page_transform(ctx, page, &mediabox, &ctm);
  ctm = fz_concat(ctm, turn);
  pdf_obj* annots = pdf_dict_get(ctx, page->obj, PDF_NAME(Annots));
  const int n = pdf_array_len(ctx, annots);
  for (int i = 0; i < n; ++i) {
    pdf_obj* annot = pdf_array_get(ctx, annots, i);
    if (!pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link))) continue;
    PlainLink link{{}, false, -1, 0};
    const fz_rect r = fz_transform_rect(pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect)), ctm);
    link.rect = {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    pdf_obj* action = pdf_dict_get(ctx, annot, PDF_NAME(A));
    const char* uri = nullptr;
    std::size_t uriLength = 0;
    if (action == nullptr) {
      pdf_obj* dest = pdf_dict_get(ctx, annot, PDF_NAME(Dest));
      if (dest == nullptr) continue;
      ResolveGoTo(ctx, doc, dest, &link);
    } else {
      pdf_obj* kind = pdf_dict_get(ctx, action, PDF_NAME(S));
      if (pdf_name_eq(ctx, kind, PDF_NAME(URI))) {
        pdf_obj* address = pdf_dict_get(ctx, action, PDF_NAME(URI));
        if (!pdf_is_string(ctx, address)) continue;
        link.isUri = true;
        uri = pdf_to_str_buf(ctx, address);
        uriLength = pdf_to_str_len(ctx, address);
      } else if (pdf_name_eq(ctx, kind, PDF_NAME(GoTo))) {
        ResolveGoTo(ctx, doc, pdf_dict_get(ctx, action, PDF_NAME(D)), &link);
      } else {
        continue;  // Launch, remote go-to and the rest
      }
    }
    if (!AppendLink(out, link, uri, uriLength))
      fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory reading links");
  }
}

bool IsControlOrBlank(char16_t c) { return c <= kLastControlOrBlank || c == kDelete; }

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

void AppendPercentEncoded(WString& out, char16_t c) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  out += u'%';
  out += kHex[(c >> 4) & 0xF];
  out += kHex[c & 0xF];
}

// The address as a valid reference: blanks and control characters around it are cut off (they
// are no part of it), those inside are percent-encoded, and a "%" that does not start a
// percent-encoded byte is encoded itself. Percent-encoded bytes stay as they stand, so the
// address opens the same resource.
WString EncodedAddress(const WString& address) {
  std::size_t begin = 0;
  std::size_t end = address.size();
  while (begin < end && IsControlOrBlank(address[begin])) ++begin;
  while (end > begin && IsControlOrBlank(address[end - 1])) --end;
  WString out;
  out.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    const char16_t c = address[i];
    const bool startsEncodedByte =
        c == u'%' && i + 2 < end && IsHexDigit(address[i + 1]) && IsHexDigit(address[i + 2]);
    if (IsControlOrBlank(c) || (c == u'%' && !startsEncodedByte)) {
      AppendPercentEncoded(out, c);
    } else {
      out += c;
    }
  }
  return out;
}

bool Overlap(const RectF& a, const RectF& b) {
  return OverlapWidth(a, b) > 0 && OverlapHeight(a, b) > 0;
}

void TakeLink(LinkItem& link, CTextWord& word, int& anchorCounter) {
  link.consumed = 1;
  word.linkKind = link.kind;
  word.linkText = link.text;
  if (link.kind == kLinkPage) {
    if (link.anchor == 0) link.anchor = anchorCounter++;
    word.linkAnchor = link.anchor;
  }
}

void TestWords(LinkItem& link, const CTextLine& line, int& anchorCounter) {
  for (CTextBase* object : line.words) {
    CTextWord* word = nsPDFData::AsWord(object);
    if (word == nullptr) continue;
    const RectF& w = word->rect;
    const float slack = kLinkSideSlackShare * w.height;
    if (w.x + slack >= link.rect.x && RightOf(w) - slack <= RightOf(link.rect) &&
        OverlapHeight(w, link.rect) >= kLinkCoversWordHeight * w.height) {
      TakeLink(link, *word, anchorCounter);
    }
  }
}

}  // namespace

std::vector<RawPageLink> ReadPageLinks(fz_context* ctx, fz_page* page, fz_matrix turn) {
  std::vector<RawPageLink> links;
  pdf_page* pdfPage = pdf_page_from_fz_page(ctx, page);
  if (pdfPage == nullptr) return links;
  bool ok = true;
  fz_try(ctx) { ReadLinkAnnotations(ctx, pdfPage, turn, &links); }
  fz_catch(ctx) { ok = false; }
  if (!ok) links.clear();
  return links;
}

bool MakeLinkItem(const RawPageLink& raw, LinkItem& item) {
  item = LinkItem{};
  item.rect = raw.rect;
  if (!raw.isUri) {
    if (raw.targetPage < 0) return false;
    item.kind = kLinkPage;
    item.targetPage = raw.targetPage + 1;
    item.destY = raw.destY;
    item.text = IntToWString(10, item.targetPage);
    return true;
  }
  WString address;
  MbsToWString(raw.uri.c_str(), address);
  WString text = EncodedAddress(address);
  if (text.empty()) return false;
  const std::size_t mail = FindIgnoringAsciiCase(text, "mailto:");
  if (mail != WString::npos) {
    item.kind = kLinkMail;
    item.text = text.substr(mail + 7);
    return true;
  }
  item.kind = kLinkWeb;
  bool bare = text.size() < kShortestSchemedAddress;
  if (!bare && !HasOpenableScheme(text)) {
    const std::size_t http = FindIgnoringAsciiCase(text, "http://");
    const std::size_t https = FindIgnoringAsciiCase(text, "https://");
    if (http != WString::npos) {
      text = text.substr(http);
    } else if (https != WString::npos) {
      text = text.substr(https);
    } else {
      bare = true;
    }
  }
  if (bare) {
    // A script, a local file or a place relative to the document is no web address: the words
    // keep no link rather than one to an address that does not exist.
    if (IsNoWebAddress(text)) return false;
    text = u"http://" + text;
  }
  item.text = text;
  return true;
}

void AttachAndFileLinks(std::vector<std::unique_ptr<LinkItem>>& links, CTextPage& page,
                        PageLinkLists& pageLinkLists, int& anchorCounter) {
  for (const std::unique_ptr<LinkItem>& link : links) {
    for (CTextBase* blockObject : page.blocks) {
      const CTextLine* block = nsPDFData::AsLine(blockObject);
      if (block == nullptr) continue;
      for (CTextBase* childObject : block->children) {
        const CTextLine* child = nsPDFData::AsLine(childObject);
        if (child == nullptr) continue;
        for (CTextBase* lineObject : child->children) {
          const CTextLine* line = nsPDFData::AsLine(lineObject);
          if (line != nullptr && Overlap(line->rect, link->rect))
            TestWords(*link, *line, anchorCounter);
        }
      }
    }
  }
  for (const std::unique_ptr<LinkItem>& link : links) {
    for (CFloatItem* item : page.floatItems) {
      const CTextLine* object =
          item->object != nullptr ? nsPDFData::AsLine(item->object.get()) : nullptr;
      if (object != nullptr && Overlap(object->rect, link->rect))
        TestWords(*link, *object, anchorCounter);
    }
  }
  for (const std::unique_ptr<LinkItem>& link : links) {
    if (link->consumed) continue;
    const RectF& l = link->rect;
    for (ImageItem* image : page.images) {
      const RectF& r = image->rect;
      if (r.x + kLinkPictureSlack >= l.x && r.y + kLinkPictureSlack >= l.y &&
          RightOf(r) - kLinkPictureSlack <= RightOf(l) &&
          BottomOf(r) - kLinkPictureSlack <= BottomOf(l)) {
        image->linkKind = link->kind;
        image->linkText = link->text;
      }
    }
  }
  for (std::unique_ptr<LinkItem>& link : links) {
    if (link->kind == kLinkPage && link->targetPage >= 1 &&
        static_cast<std::size_t>(link->targetPage) <= pageLinkLists.size()) {
      pageLinkLists[link->targetPage - 1].push_back(std::move(link));
    }
  }
  links.clear();
}

void ExtractPageLinks(PageLinkLists& pageLinkLists, int& anchorCounter, fz_context* ctx,
                      fz_page* libraryPage, CTextPage& page, fz_matrix turn) {
  std::vector<std::unique_ptr<LinkItem>> links;
  for (const RawPageLink& raw : ReadPageLinks(ctx, libraryPage, turn)) {
    auto item = std::make_unique<LinkItem>();
    if (!MakeLinkItem(raw, *item)) continue;
    links.push_back(std::move(item));
  }
  AttachAndFileLinks(links, page, pageLinkLists, anchorCounter);
}

#pragma once
// Links of a page: web, mail and in-document links read from the page's link annotations,
// attached to the words and pictures under them, and page links filed under their target page.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <mupdf/fitz.h>

#include "model/page_model.h"

// One link annotation as the document gives it.
struct RawPageLink {
  RectF rect;           // page space, points, y downwards
  bool isUri = false;   // else a go-to within the document
  std::string uri;      // the /URI string as written (no base URI, no scheme added)
  int targetPage = -1;  // go-to: 0-based page, -1 when the destination names no page
  float destY = 0;      // go-to: the smaller y of the destination rectangle
};

// The page's links in the order of its annotations, their rectangles on the page as shown moved
// by `turn` (the turn the page's recording was given). Launch and remote go-to actions are left
// out. Empty on a library error or for a page that is not a PDF page.
std::vector<RawPageLink> ReadPageLinks(fz_context* ctx, fz_page* page,
                                       fz_matrix turn = fz_identity);

// The link item of a raw link; false for links that cannot be represented (no target page, an
// address that is empty or only blanks). Addresses are normalised: blanks and control
// characters inside are percent-encoded, as is a "%" that starts no encoded byte (encoded bytes
// stay as they are); "mailto:a@b" gives kind 2 "a@b"; a web address without a scheme gets
// "http://".
bool MakeLinkItem(const RawPageLink& raw, LinkItem& item);

// Attaches each link to the words it covers (flow lines, then words of floating items) and,
// when no word took it, to the pictures inside it; page links reaching a word take the next
// anchor number. Then moves page links under their target page in pageLinkLists and frees the
// others.
using PageLinkLists = std::vector<std::list<std::unique_ptr<LinkItem>>>;
void AttachAndFileLinks(std::vector<std::unique_ptr<LinkItem>>& links, nsPDFData::CTextPage& page,
                        PageLinkLists& pageLinkLists, int& anchorCounter);

// ReadPageLinks (with `turn`), MakeLinkItem and AttachAndFileLinks in turn.
void ExtractPageLinks(PageLinkLists& pageLinkLists, int& anchorCounter, fz_context* ctx,
                      fz_page* libraryPage, nsPDFData::CTextPage& page,
                      fz_matrix turn = fz_identity);

#pragma once
// The XHTML of one converted page of an e-book: its reflowed paragraphs as runs of inline text
// ended by line breaks, its pictures between them, bold, italic and links as the only markup.
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "model/page_model.h"

// What a page's markup needs to know of its book.
struct EpubBookContext {
  int pageCount = 0;
  // PDF page of every position; empty: the job converts the document from its first page.
  std::vector<int> pdfPages;
  bool blankLineAfterParagraph = true;
  // Pictures are placed only when their numbered file is in this folder.
  WString imagesFolder;

  // The position (1-based) of a PDF page in the book, 0 when the book does not hold it.
  int PositionOf(int pdfPage) const;
};

// A link to a page of the book is written with a marked href, since the chapter that holds its
// target anchor is known only once every page is in: the mark, the anchor number, the target
// position, the mark. The writer puts in the real targets when it writes the chapters: the
// anchor where the link's record was placed, else the anchor "P<position>" that opens every
// page.
constexpr char kPageLinkMark = '\x01';

struct EpubPageMarkup {
  std::string text;                 // UTF-8, without chapter head or tail
  std::vector<int> anchors;         // anchor numbers placed on this page
  std::vector<int> picturesPlaced;  // picture numbers placed on this page
};

// The markup of a page at `position`. Incoming link records placed as anchors leave the page's
// list; the others are handed on to the next page (target page raised by 1, destination above
// its top), where the engine offers them again.
EpubPageMarkup BuildPageXhtml(nsPDFData::CTextPage& page, int position,
                              const EpubBookContext& book);

// The text for XHTML: characters XML forbids dropped, then & < > " escaped; UTF-8.
std::string EscapeXhtmlText(std::u16string_view text);

// The next picture to place before content at the rectangle: among the pictures (in top to
// bottom order) not starting below the rectangle, the leftmost of those ending above it or
// starting left of it. It leaves the list; null when there is none.
ImageItem* TakeNextPicture(std::list<ImageItem*>& pictures, const RectF& rect);

#pragma once
// Pieces of the page builder shared with the writer and the tests.
#include <vector>

#include "foundation/wstring.h"
#include "writers/docx/docx_writer.h"

// A drawing group or picture with its painting-order key.
struct DocxZOrderItem {
  int key = 0;
  bool isShape = false;
  const ImageItem* picture = nullptr;
  const DrawGroup* group = nullptr;
};

// Exact line height of the paragraph that anchors a page's drawings and text boxes: small, so
// the page's text keeps its place.
constexpr int kCarrierLineTwips = 20;

// True when one rectangle of the list overlaps r with positive area (touching does not count).
bool IntersectsAnyRect(const std::vector<RectF>& rects, const RectF& r);
// Rectangles of the grandchildren of the page's blocks (paragraphs and spacers of the columns).
std::vector<RectF> TextLineRects(const nsPDFData::CTextPage& page);
// Drawing groups and pictures sorted by painting order; equal keys keep page order.
std::vector<DocxZOrderItem> SortedDrawings(const nsPDFData::CTextPage& page);
// The paragraph that anchors the page's drawings (each in a run of its own) and its bookmark.
WString BuildCarrierParagraph(const WString& bookmark, const std::vector<WString>& drawings);
// Bookmark "PageMark<position>" with id position - 1.
WString PageBookmarkXml(int position);
// BuildPageXml that also reports (when picturesWritten is given) a picture file that could
// not be written.
WString BuildPageXmlChecked(nsPDFData::CTextPage& page, DocxRelationshipList& relationships,
                            const WString& tempFolder, bool isLast, int position,
                            bool* picturesWritten);

#pragma once
// The markup of one page read by OCR. Such a page carries no paragraph spacing of its own: the
// layout's placement of recognised lines gives each unit its spacer paragraphs, space before and
// line height, and each line its blanks or tabs and the scale that condenses it, and this markup
// writes them. Runs, tables and
// pictures are written by the page markup of pages without OCR.
#include <vector>

#include "foundation/measure.h"
#include "writers/docx/page_markup.h"

// A spacer paragraph `height` points tall, `count` times.
std::string BuildOcrSpacerParagraphXml(float height, int count, float indent, PageBookmark bookmark,
                                       int position);
// The paragraph that moves the content to the next column.
std::string BuildOcrColumnBreakXml(float indent, float height);

class DocxOcrPageMarkup {
 public:
  explicit DocxOcrPageMarkup(DocxPageMarkup& base) : base_(base) {}

  // The whole page; `isFirst` and `isLast` tell where it stands in the job.
  std::string BuildOcrPageXml(nsPDFData::CTextPage& page, bool isFirst, bool isLast, int position);

  // The units of a container as the vertical placement placed them, indented from `left`; a
  // column break paragraph is indented by `breakIndent`.
  std::string BuildOcrParagraphsXml(nsPDFData::CTextLine& container, float left, float breakIndent,
                                    PageBookmark bookmark, int position, TextHolder holder);

 private:
  // The spacer section above a block, empty when it has none.
  std::string BuildOcrBlockGapXml(const nsPDFData::CTextLine& block, bool continuous,
                                  PageBookmark bookmark, int position, float width, float height);
  std::string BuildOcrSectionXml(bool continuous, bool notLastOfDocument,
                                 nsPDFData::CTextLine& block, PageBookmark bookmark, int position,
                                 float width, float height);
  std::string BuildOcrParagraphXml(nsPDFData::CTextLine& unit, float left, int position,
                                   TextHolder holder, PageBookmark bookmark);
  std::string BuildOcrTableXml(nsPDFData::CLogicTable& table, int position, TextHolder holder);
  std::string BuildOcrLineRunsXml(nsPDFData::CTextLine& line, std::vector<int>& tabStops,
                                  float left, PageBookmark bookmark, int position);
  std::string BuildOcrRunXml(const nsPDFData::CTextWord& word, int scale);
  std::string BuildOcrTextBoxXml(nsPDFData::CTextLine& object, int position);
  std::string BuildOcrFloatItemXml(CFloatItem& item, int position);
  DocxPageMarkup& base_;
};

// Column-break indent of column `index` of a block: the previous column's last paragraph's
// indent, kept when the current column is wider than it.
float OcrColumnBreakIndent(const std::vector<const nsPDFData::CTextLine*>& columns,
                           std::size_t index, float pageWidth);

// One page of an OCR job; `picturesWritten` (when given) turns false when a picture file could
// not be written.
std::string BuildDocxOcrPageXml(const DocxJobContext& job, DocxRelationshipList& relationships,
                                nsPDFData::CTextPage& page, bool isLast, int position,
                                bool* picturesWritten = nullptr);

#pragma once
// The markup of one page read by OCR. Such a page carries no spacing of its own: the OCR flow
// leaves each recognised line with its box, and this markup rebuilds the vertical layout from
// the boxes (spacer paragraphs for gaps, exact or proportional line heights from the distance to
// the next line) and the horizontal one from the blanks or tabs and the condensed scale that the
// layout's placement of recognised lines chose, with the words' measurements. Runs, tables and
// pictures are written by the page markup of pages without OCR.
#include <vector>

#include "foundation/measure.h"
#include "writers/docx/page_markup.h"

// The tallest line height of the unit's words as the placement measured them; a table's own
// height; -1 when no word was measured.
float RecognisedLineHeight(const nsPDFData::CTextLine& unit);
// The largest word size of a line; -1 without words.
float MaxFontSize(const nsPDFData::CTextLine& line);
// The smallest multiple of 0.05 strictly above a length of 0 or more.
float Up20(float value);

// How a unit's lines are spaced.
enum class OcrLineRule { kExact, kAuto };
struct OcrLineSpacing {
  OcrLineRule rule = OcrLineRule::kExact;
  float value = 0;  // points for an exact rule, twelfths of a line for an auto rule
};
// The spacing of a unit `height` tall whose follower starts at `nextTop`, and the running bottom
// after it.
float ComputeOcrLineSpacing(const nsPDFData::CTextLine& unit, float nextTop, float height,
                            bool multiColumn, OcrLineSpacing& spacing);

// A spacer paragraph `height` points tall, `count` times.
std::string BuildOcrSpacerParagraphXml(float height, int count, float indent, bool columnBreak,
                                       bool bookmark, int position);
// The paragraph that moves the content to the next column.
std::string BuildOcrColumnBreakXml(float indent, float height);

class DocxOcrPageMarkup {
 public:
  explicit DocxOcrPageMarkup(DocxPageMarkup& base) : base_(base) {}

  // The whole page; `isFirst` and `isLast` tell where it stands in the job.
  std::string BuildOcrPageXml(nsPDFData::CTextPage& page, bool isFirst, bool isLast, int position);

  // The units of a container from `top` down, bounded by `left` and `bottom`; `endY` receives the
  // running bottom after the last unit.
  std::string BuildOcrParagraphsXml(nsPDFData::CTextLine& container, float left, float top,
                                    float bottom, float& endY, float breakIndent, bool columnBreak,
                                    bool bookmark, int position, bool inTextBox, bool multiColumn);

 private:
  std::string BuildOcrBlockGapXml(const nsPDFData::CTextLine& block, float topOffset,
                                  bool continuous, bool bookmark, int position, float width,
                                  float height, bool& gapWritten, float& offset);
  std::string BuildOcrSectionXml(bool continuous, bool notLastOfDocument,
                                 nsPDFData::CTextLine& block, float top, float nextTop,
                                 float& pageBottom, bool bookmark, int position, float width,
                                 float height);
  std::string BuildOcrParagraphXml(nsPDFData::CTextLine& unit, float left, int position,
                                   const OcrLineSpacing& spacing, float exactBefore, bool inTextBox,
                                   bool multiColumn, bool bookmark);
  std::string BuildOcrTableXml(nsPDFData::CLogicTable& table, int position, bool inTextBox);
  std::string BuildOcrLineRunsXml(nsPDFData::CTextLine& line, std::vector<int>& tabStops,
                                  float left, bool bookmark, int position);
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

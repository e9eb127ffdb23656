// Sections and columns: every text block of a page is one section whose columns are the
// block's children, but a block of one column opening with a table, which goes on in the
// section above it (writers/common/section_joins.h). Pages from text give each column its width
// and the gap to the next; recognised pages give each column the room up to the next one, as
// their lines are placed by tabs from the column's left edge.
#include <iterator>

#include "writers/common/section_joins.h"
#include "writers/rtf/rtf_numbers.h"
#include "writers/rtf/rtf_writer.h"

namespace {

std::string Twips(float points) { return RtfInt(RtfTwips(points, RtfTwipsRule::kNudged)); }

// The paragraph that carries the end of a section whose text ends with a table: readers give
// the section's end a paragraph of its own, of their default height unless told otherwise, which
// would push everything after the table down. One twip high, exactly.
constexpr const char* kEndAfterTable = "\\pard\\sl-1\\slmult0";

// The paragraph that opens a section whose text starts with a table. A reader needs a paragraph
// to start a section on; given none it may add one of its default height before the table (it
// does when a cell of the table holds several paragraphs, as a cell holding a table does), which
// would push the table and everything after it down. One twip high, exactly.
constexpr const char* kStartBeforeTable = "\\pard\\sl-1\\slmult0\\par";

}  // namespace

void CRtfWriter::AppendColumnReset(std::string& out, std::size_t columnCount) {
  if (pageNumber_ > 1 && columnsOpen_ && columnCount < 2) {
    out += "\\cols1\\colno1";
    AppendRtfControl(out, "\\colw", RtfTwips(pageWidth_, RtfTwipsRule::kNudged));
    columnsOpen_ = false;
  }
  if (columnCount >= 2) {
    AppendRtfControl(out, "\\cols", static_cast<int>(columnCount));
    columnsOpen_ = true;
  } else {
    columnsOpen_ = false;
  }
}

void CRtfWriter::AppendColumnSection(std::string& out, const nsPDFData::CTextLine& block,
                                     float marginLeft, SectionOpening opening) {
  sectionBottom_ = BottomOf(block.rect);
  AppendColumnReset(out, block.children.size());
  // The columns' widths and gaps first, then their text.
  if (columnsOpen_) {
    float previousRight = 0;
    int k = 1;
    for (auto it = block.children.begin(); it != block.children.end(); ++it, ++k) {
      const RectF& r = (*it)->rect;
      if (k != 1)
        AppendRtfControl(out, "\\colsr", RtfTwips(r.x - previousRight, RtfTwipsRule::kNudged));
      AppendRtfControl(out, "\\colno", k);
      AppendRtfControl(out, "\\colw", RtfTwips(r.width, RtfTwipsRule::kNudged));
      previousRight = RightOf(r);
    }
  }
  if (opening == SectionOpening::kOwn && !block.children.empty() &&
      TableAtColumnEdge(block.children.front(), ColumnEdge::kStart))
    out += kStartBeforeTable;
  bool afterBreak = false;
  for (auto it = block.children.begin(); it != block.children.end(); ++it) {
    const nsPDFData::CTextLine* column = nsPDFData::AsLine(*it);
    if (column != nullptr) {
      AppendContainer(out, *column, {0, marginLeft}, TextHolder::kPageFlow,
                      afterBreak ? ParagraphOpening::kAfterColumnBreak : ParagraphOpening::kFresh);
    }
    // A column whose last paragraph goes on into the next one holds the break to it already.
    const bool brokenInside = column != nullptr && nsPDFData::ColumnEndsInsideParagraph(*column);
    afterBreak = columnsOpen_ && std::next(it) != block.children.end() && !brokenInside;
    if (afterBreak) out += "\\column";
  }
  if (!block.children.empty() && TableAtColumnEdge(block.children.back(), ColumnEdge::kEnd))
    out += kEndAfterTable;
}

std::string CRtfWriter::OcrColumnSection(const nsPDFData::CTextLine& block,
                                         const nsPDFData::CTextLine* nextBlock,
                                         std::size_t blockIndex, std::size_t blockCount) {
  sectionBottom_ = BottomOf(block.rect);
  std::string text;
  AppendColumnReset(text, block.children.size());
  std::string definitions;
  std::string contents;
  int k = 1;
  for (auto it = block.children.begin(); it != block.children.end(); ++it, ++k) {
    const RectF& r = (*it)->rect;
    const auto next = std::next(it);
    const bool last = next == block.children.end();
    OcrFrame frame;
    frame.nextBlock = nextBlock;
    // A column reaches to the next one or to the page's right edge.
    const float gapRight = (last ? pageWidth_ : (*next)->rect.x) - RightOf(r);
    const float leftOffset = k == 1 ? r.x : 0;
    if (columnsOpen_) {
      definitions +=
          "\\colno" + RtfInt(k) + "\\colw" + RtfInt(PlainTwips(leftOffset + r.width + gapRight));
    }
    frame.left = columnsOpen_ && k != 1 ? r.x : 0;
    frame.top = blockCount > 1 && blockIndex > 0 ? block.rect.y : 0;
    frame.bottom = pageHeight_;
    frame.columnNumber = k;
    if (const nsPDFData::CTextLine* column = nsPDFData::AsLine(*it))
      contents += WriteOcrColumn(*column, frame);
    if (columnsOpen_ && !last) contents += "\\column";
  }
  std::string trailer;
  if (columnsOpen_ && nextObject_ != nullptr) {
    const float gap = nextObject_->rect.y - sectionBottom_;
    if (TruncateToInt(gap) > 0) {
      trailer = "\\sect\\sectd\\sbknone\\cols1\\colno1\\colw" + Twips(pageWidth_) +
                BuildSectionGapSpacer(RunState(), gap, carry_);
      carry_ = LostTwipFraction(gap);
    }
  }
  sectionBottom_ = 0;
  return text + definitions + contents + trailer;
}

#pragma once
// The markup of one page of a Word job: drawings and pictures in painting order and text boxes
// anchored in one carrier paragraph, then one section per block of the page, each with its
// columns, paragraphs, runs and tables.
//
// A DocxPageMarkup is made for one page. It is told the job (which PDF page each position holds,
// where pictures go) and the page (its left content offset), and it adds the relationships its
// pictures and links need to the writer's list. Builders that need neither are free functions.
#include <optional>
#include <vector>

#include "foundation/wstring.h"
#include "writers/common/package_pictures.h"
#include "writers/common/text_holder.h"
#include "writers/docx/docx_model.h"
#include "writers/docx/relationships.h"
#include "writers/docx/run_markup.h"
#include "writers/docx/table_borders.h"
#include "writers/docx/text_styles.h"

// What the page markup needs of the job.
struct DocxJobContext {
  int pageCount = 0;
  // PDF page number of every position. Empty: the job converts the document from its first
  // page without gaps.
  std::vector<int> pdfPages;
  // The package's working folder; pictures are written below word/media/image.
  WString workFolder;
  // The job's paragraph styles, which text paragraphs name and add to; null: every run states
  // its whole look.
  DocxTextStyles* textStyles = nullptr;
  // The pictures the package holds already; null: every picture gets a file of its own.
  PackagePictures* pictures = nullptr;

  // Position in the job of a PDF page that a link points to; 0 when the job does not hold it.
  int LinkPosition(int pdfPage) const;
};

// Rows and cells of one table while its markup is assembled (see table_markup.cpp).
struct DocxTableTextGrid {
  // The table's grid, with the border its cells share most.
  explicit DocxTableTextGrid(const nsPDFData::CLogicTable& table);
  int rows = 0;
  int columns = 0;
  std::vector<std::string> rowTexts;   // rows entries: the row's properties; empty: no row
  std::vector<std::string> cellTexts;  // rows x columns entries, row by row
  // The border the table states for every edge and inner line; cells write only the sides that
  // differ from it. None: the table has no cell, or each cell writes all its sides.
  std::optional<docx::BorderLook> tableBorder;
  // The top margin of every cell (twips): the room above the first paragraph of each cell, which
  // the cells then hold without the spacers and the space before the flow made of it.
  int cellTopMargin = 0;
  // The table's leading border width (CLogicTable::LeadingBorderWidth): its indent is written
  // half of it right of its first column boundary.
  float leadingBorderWidth = 0;
  // A cell holds a right-to-left paragraph: the table states that its columns run left to
  // right, as it does by default, since some readers take a table whose first paragraph reads
  // right to left for a right-to-left table and set its columns the other way round.
  bool holdsRightToLeft = false;
};

// Whether a cell's content opens with its own gap above its text (spacers and space before) or
// the table gives that gap as its cells' top margin.
enum class CellOpening { kOwn, kGivenByTable };
// Whether a paragraph is written with its space before or with none.
enum class SpaceBefore { kOwn, kNone };

// Whether the first paragraph of a column opens with the break that moves it to the next column
// of its section.
enum class ColumnStart { kSameColumn, kNextColumn };
// Whether the page's bookmark, the target of links to the page, is written at this place.
enum class PageBookmark { kElsewhere, kHere };

class DocxPageMarkup {
 public:
  // `pageLeftOffset` is subtracted from the indent of the tables of the flow (PageLeftOffset).
  DocxPageMarkup(const DocxJobContext& job, DocxRelationshipList& relationships,
                 float pageLeftOffset = 0)
      : job_(job), relationships_(relationships), pageLeftOffset_(pageLeftOffset) {}

  // The page's left offset for tables: the content's left edge less the margin Word keeps,
  // within bounds.
  static float PageLeftOffset(float contentLeft);

  // The whole page, added to the end of `out`; `frame` (may be null) gives every section the
  // margins of the page's block that frames its columns.
  void AppendPageXml(std::string& out, const nsPDFData::CTextPage& page, bool isLast, int position,
                     const nsPDFData::ColumnFrameMargins* frame);
  // False once a picture file of this page could not be written.
  bool PicturesWritten() const { return picturesWritten_; }

  // Sections and columns.
  std::string BuildSectionXml(bool notLastOfDocument, const nsPDFData::CTextLine& block,
                              bool afterFirst, float pageWidth, float pageHeight,
                              const nsPDFData::ColumnFrameMargins* frame = nullptr);
  std::string BuildColumnXml(const nsPDFData::CTextLine& column, ColumnStart start,
                             TextHolder holder);
  // The same, added to the end of `out`: the page is written into one buffer from the outside
  // in, so that no paragraph's markup is copied again for each element it sits in.
  void AppendSectionXml(std::string& out, bool notLastOfDocument, const nsPDFData::CTextLine& block,
                        bool afterFirst, float pageWidth, float pageHeight,
                        const nsPDFData::ColumnFrameMargins* frame);
  // The block's columns alone, without the properties that end its section: the block goes on
  // in the section of the block after it.
  void AppendSectionTextXml(std::string& out, const nsPDFData::CTextLine& block);
  void AppendColumnXml(std::string& out, const nsPDFData::CTextLine& column, ColumnStart start,
                       TextHolder holder);
  // The children of a column from `from` up to `to`, as AppendColumnXml writes them.
  void AppendColumnChildrenXml(std::string& out, nsPDFData::NodeList::const_iterator from,
                               nsPDFData::NodeList::const_iterator to, ColumnStart start,
                               TextHolder holder);

  // Paragraphs and runs.
  std::string BuildParagraphXml(const nsPDFData::CTextLine& paragraph, ColumnStart start,
                                TextHolder holder);
  void AppendParagraphXml(std::string& out, const nsPDFData::CTextLine& paragraph,
                          ColumnStart start, TextHolder holder);
  // A ruled table's cell content; without the spacers it opens with and its first paragraph's
  // space before, when its table gives that room as the cells' top margin.
  // Written into `out`; it ends with a paragraph, as Word wants a cell to.
  void AppendCellContentXml(std::string& out, const CLogicCell& cell, CellOpening opening);
  std::string BuildVerticalBoxParagraphXml(const nsPDFData::CTextLine& paragraph);
  // Adds the runs of the line's words, and of the gaps and tabs between them, to `runs`; the
  // paragraph's style gives `inherited` (may be null). Without `trailingBlank`, the blanks after
  // the last word are left out. A last word broken at its hyphen and going on at the start of
  // `nextLine` (the paragraph's next line, or null) ends in an optional hyphen and no blank.
  void BuildLineRuns(const nsPDFData::CTextLine& line, std::vector<int>& tabStops, bool& eastAsian,
                     DocxRunList& runs, const TextLook* inherited, bool trailingBlank = true,
                     const nsPDFData::CTextLine* nextLine = nullptr);
  std::string BuildRunXml(const nsPDFData::CTextWord& word, const TextLook* inherited = nullptr,
                          const nsPDFData::LineBaseline* baseline = nullptr);

  // Tables: the whole w:tbl of a table of the flow or of a text box, cell contents included.
  std::string BuildLogicTableXml(const nsPDFData::CLogicTable& table, TextHolder holder);
  std::string BuildTableXml(const DocxTableTextGrid& grid, TextHolder holder,
                            const std::vector<float>& columnBoundaries) const;
  // The same, added to the end of `out` (nothing when the table has no row).
  void AppendLogicTableXml(std::string& out, const nsPDFData::CLogicTable& table,
                           TextHolder holder);
  void AppendTableXml(std::string& out, const DocxTableTextGrid& grid, TextHolder holder,
                      const std::vector<float>& columnBoundaries) const;
  // The table's start: w:tbl opened, its properties and its column grid.
  void AppendTableHead(std::string& out, const DocxTableTextGrid& grid, TextHolder holder,
                       const std::vector<float>& columnBoundaries) const;

  // Pictures and text boxes (each returns a w:pict; the page puts them into runs).
  std::string BuildPictureXml(const ImageItem& image, bool behindText, bool& written);
  std::string BuildTextBoxXml(const RectF& rect, const nsPDFData::CTextLine& object);
  std::string BuildVerticalTextBoxXml(const CFloatItem& item);
  std::string BuildVerticalBoxContentXml(const nsPDFData::CTextLine& object);
  // A horizontal box placed on the page around markup built elsewhere (the OCR paragraphs).
  static std::string BuildPlacedTextBoxXml(const RectF& box, const std::string& content);

 private:
  void AppendTextParagraph(std::string& out, const nsPDFData::CTextLine& paragraph,
                           ColumnStart start, SpaceBefore spaceBefore = SpaceBefore::kOwn);

  const DocxJobContext& job_;
  DocxRelationshipList& relationships_;
  float pageLeftOffset_ = 0;
  bool picturesWritten_ = true;
  // Working buffers of AppendTextParagraph, kept from paragraph to paragraph of the page so
  // that their room is taken once rather than for every paragraph and table cell.
  std::vector<DocxRunList> paragraphParts_;
  std::vector<int> paragraphTabStops_;
};

// One page of the job, with the page's own left offset, added to the end of `out`;
// `picturesWritten` (when given) turns false when a picture file could not be written.
void AppendDocxPageXml(std::string& out, const DocxJobContext& job,
                       DocxRelationshipList& relationships, const nsPDFData::CTextPage& page,
                       bool isLast, int position, bool* picturesWritten = nullptr);
// The same page as a string of its own.
std::string BuildDocxPageXml(const DocxJobContext& job, DocxRelationshipList& relationships,
                             const nsPDFData::CTextPage& page, bool isLast, int position,
                             bool* picturesWritten = nullptr);

// Builders that read neither the job nor the relationships.

// Section properties of a block: page size, margins (zero, or those of the page's block that
// frames its columns, `frame`), the block's columns; inside an empty paragraph unless the section
// is the document's last.
std::string BuildSectionPropertiesXml(const nsPDFData::CTextLine& block, bool afterFirst,
                                      bool notLastOfDocument, float pageWidth, float pageHeight,
                                      const nsPDFData::ColumnFrameMargins* frame = nullptr);
// As BuildSectionPropertiesXml for pages read by OCR: columns reach from edge to edge.
std::string BuildOcrSectionPropertiesXml(const nsPDFData::CTextLine& block, bool afterFirst,
                                         bool notLastOfDocument, float pageWidth, float pageHeight);
// A spacer block: a spacer paragraph, then a continuous section of the given left margin, or of
// the margins of the page's block that frames its columns.
std::string BuildContinuousSectPrXml(float height, float leftIndent, bool afterFirst,
                                     bool notLastOfDocument, float pageWidth, float pageHeight,
                                     const nsPDFData::ColumnFrameMargins* frame = nullptr);
// The spacer blocks of one page as BuildContinuousSectPrXml writes them, added to the end of a
// buffer. The page size, and the margins of the page's block that frames its columns, are the
// same in every spacer section of a page: they are written once, when the page starts.
class DocxContinuousSections {
 public:
  DocxContinuousSections(float pageWidth, float pageHeight,
                         const nsPDFData::ColumnFrameMargins* frame);
  void Append(std::string& out, float height, float leftIndent, bool afterFirst,
              bool notLastOfDocument) const;
  // A spacer block of this left indent gives its section the margins of the page's text
  // sections.
  bool HasTextMargins(float leftIndent) const;

 private:
  std::string pageSize_;      // w:pgSz
  std::string frameMargins_;  // w:pgMar of the framing block
  bool framed_ = false;
};
// A page without sections: its bookmark paragraph and one section of the page's size.
std::string BuildPageSectPrXml(int position, float pageWidth, float pageHeight, bool notLastPage);
std::string BuildSpacerParagraphXml(float height, float leftIndent, ColumnStart start);
void AppendSpacerParagraph(std::string& out, float height, float leftIndent, ColumnStart start);
std::string BuildGapRunXml(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord* next);
std::string BuildTabRunXml();
std::string BuildUnderlineXml(const nsPDFData::CTextWord& word);
void BuildTableCellXml(const CLogicCell& cell, DocxTableTextGrid& grid, const std::string& content,
                       const std::vector<float>& columnBoundaries,
                       const std::vector<float>& rowBoundaries);
// Vector drawings: one absolutely placed VML group per drawing group, behind the text.
std::string BuildShapeXml(const DrawGroup& group);
std::string BuildShapePathXml(const DrawItem& item, bool isFirst);
// Whether a drawing lies behind the page's text or in front of it.
enum class ShapeLayer { kBehindText, kInFrontOfText };
// The same drawing on a page read by OCR: behind the text only where it overlaps the text.
std::string BuildOcrShapeXml(const DrawGroup& group, ShapeLayer layer);

// A drawing group or picture with its painting-order key.
struct DocxZOrderItem {
  int key = 0;
  bool isShape = false;
  const ImageItem* picture = nullptr;
  const DrawGroup* group = nullptr;
};

// True when one rectangle of the list overlaps r with positive area (touching does not count).
bool IntersectsAnyRect(const std::vector<RectF>& rects, const RectF& r);
// Rectangles of the grandchildren of the page's blocks (paragraphs and spacers of the columns).
std::vector<RectF> TextLineRects(const nsPDFData::CTextPage& page);
// Drawing groups and pictures sorted by painting order; equal keys keep page order.
std::vector<DocxZOrderItem> SortedDrawings(const nsPDFData::CTextPage& page);
// The paragraph that anchors the page's drawings (each in a run of its own) and its bookmark.
std::string BuildCarrierParagraph(const std::string& bookmark,
                                  const std::vector<std::string>& drawings);
// The same paragraph added to the end of `out`.
void AppendCarrierParagraph(std::string& out, const std::string& bookmark,
                            const std::vector<std::string>& drawings);
// The name of the bookmark every page carries, "PageMark<position>"; links between pages use it.
std::string PageBookmarkName(int position);
// The page's bookmark, with id position - 1.
std::string PageBookmarkXml(int position);

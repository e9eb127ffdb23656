#pragma once
// The markup of one slide of a PowerPoint job: pictures and drawn shapes in painting order, then
// one text box per text container of the page, then the floating items (vertical text, tables).
//
// A PptxSlideMarkup is made for one slide. It is told the job (which PDF page each slide holds,
// where media files go, the job's picture count) and collects the relationships its pictures and
// links need; the slide's relationship part is written from them afterwards. Builders that need
// neither are free functions. All markup is UTF-8: page text is escaped into UTF-8 once, where it
// enters a run or a relationship, and the parts are written as they are built.
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/measure.h"
#include "foundation/wstring.h"
#include "model/page_model.h"
#include "writers/common/package_pictures.h"
#include "writers/pptx/slide_runs.h"
#include "writers/pptx/table_styles.h"

enum class PptxRelationshipKind { kPicture, kWebLink, kMailLink, kSlide };

struct PptxRelationship {
  PptxRelationshipKind kind = PptxRelationshipKind::kPicture;
  // Picture: the media file's name without ".jpeg"; slide: its number in the job; links: the
  // address as the page holds it, escaped for an attribute. All UTF-8.
  std::string target;
};
using PptxRelationshipList = std::vector<PptxRelationship>;

// A text box of a slide: a page container, or a floating item's object (its text in one line,
// or a table of its own).
enum class SlideTextBox { kPageContainer, kFloating };
// How a word's run ends: as its text does; in a tab, the next word of its line standing at a tab
// stop; or, for a word broken at its hyphen that goes on at the next line's start, in an optional
// hyphen in place of the hyphen, shown only where the reader ends a line there.
enum class SlideRunEnd { kText, kTab, kOptionalHyphen };

// What the slides need of the job; the picture count and the failure flag run over all slides.
struct PptxJobContext {
  int pageCount = 0;
  // PDF page number of every position. Empty: the job converts the document from its first
  // page without gaps.
  std::vector<int> pdfPages;
  WString workFolder;  // pictures go below ppt/media
  int pictureCount = 0;
  // The pictures stored in the package so far, by their bytes; null: every picture gets a file.
  PackagePictures* pictures = nullptr;
  bool writeFailed = false;  // a media file could not be written
  int writeError = 0;        // the errno of the first write that failed
  // The styles of the tables whose cells share one line; written into the package at the end.
  PptxTableStyles tableStyles;
  // Notes a failed write, keeping the first one's errno.
  void NoteWriteFailure() {
    if (!writeFailed) writeError = errno;
    writeFailed = true;
  }

  // Slide number of a PDF page that a link names; 0 when the job does not hold the page.
  int SlideOfPage(int pdfPage) const;
  int SlideOfPage(const WString& pageText) const;
};

class PptxSlideMarkup {
 public:
  explicit PptxSlideMarkup(PptxJobContext& job) : job_(job) {}

  // The slide part, and then its relationship part. AppendSlideXml adds the slide part to `xml`
  // (a slide of many runs takes megabytes: a caller keeps one buffer for all its slides).
  std::string BuildSlideXml(const nsPDFData::CTextPage& page);
  void AppendSlideXml(const nsPDFData::CTextPage& page, std::string& xml);
  std::string BuildRelationshipsXml() const;
  const PptxRelationshipList& Relationships() const { return relationships_; }

  // Shapes; each takes the slide's next shape id.
  std::string BuildPictureXml(const ImageItem& picture);
  std::string BuildFreeformXml(const DrawGroup& group);
  // A page container (no rotation) or a floating item's object, added to `xml`: its paragraphs
  // are written straight into it.
  void AppendTextBoxXml(std::string& xml, const nsPDFData::CTextLine& container, SlideTextBox kind,
                        int rotation, const RectF& rect);
  void AppendFloatItemXml(std::string& xml, const CFloatItem& item);
  // The table's frame, then a frame of its own for each table nested in its cells, added to
  // `xml`: slide tables do not nest, so a nested table keeps its grid in a frame laid where it
  // stands on the page, over the room its cell keeps for it.
  void AppendTableFrameXml(std::string& xml, const nsPDFData::CLogicTable& table,
                           const RectF& rect);
  void AppendNestedTableFramesXml(std::string& xml, const nsPDFData::CLogicTable& table);
  // The a:tbl of the table, added to `xml`: every row, every grid position (a filler cell where
  // no cell lies), each cell's text written straight into it.
  void AppendTableXml(std::string& xml, const nsPDFData::CLogicTable& table);

  // Text, added to `xml`; `marginSpacer`, a cell's first paragraph that its top margin stands
  // for, is left out.
  void AppendParagraphsXml(std::string& xml, const nsPDFData::CTextLine& container,
                           SlideParagraphsIn place,
                           const nsPDFData::CTextLine* marginSpacer = nullptr);
  void AppendParagraphXml(std::string& xml, bool first, const RectF& box,
                          const nsPDFData::CTextLine& paragraph, SlideParagraphsIn place);
  // A cell's paragraphs (at least one), added to `xml`. Returns the cell's top margin in EMU:
  // the height of an empty first paragraph written as the margin instead, or 0.
  std::int64_t AppendCellTextXml(std::string& xml, const CLogicCell& cell);
  // A word's run and the run of the blanks after it, added to `runs`.
  void AddTextRun(SlideRuns& runs, bool& lastRunEastAsian, const nsPDFData::CTextWord& word,
                  SlideRunEnd end);
  void AddSpaceRun(SlideRuns& runs, bool lastRunEastAsian, bool sameFormatAsNext,
                   const nsPDFData::CTextWord& word) const;

 private:
  // The properties element of a word's run, appended to `xml`, and whether the run is marked
  // as Chinese text.
  void AppendWordRunProperties(SlideRuns& runs, bool& lastRunEastAsian,
                               const nsPDFData::CTextWord& word, std::string& xml);
  int NextShapeId() { return nextShapeId_++; }
  // The relationship number ("rId" + number) of a link, added when the slide has none like it.
  int LinkRelationship(PptxRelationshipKind kind, const std::string& target);
  // The hyperlink of a picture or drawn shape at `depth`; empty when it has none, or when it
  // names a page the job does not hold.
  std::string ShapeLinkXml(LinkKind kind, const WString& text, int depth);

  PptxJobContext& job_;
  PptxRelationshipList relationships_;
  // The runs of the paragraph being written; one buffer for the slide, emptied by every paragraph.
  SlideRuns paragraphRuns_;
  // The lines of the paragraph being written and the words of its line being written; filled
  // again for each, they keep their room for the whole slide.
  std::vector<const nsPDFData::CTextLine*> paragraphLines_;
  std::vector<const nsPDFData::CTextWord*> lineWords_;
  int nextShapeId_ = 2;  // 1 is the slide's shape tree
};

// The relationship id of relationship number `number`.
std::string PptxRelationshipId(int number);

// Whether an empty paragraph carries the run properties of its end: a text box's spacers do; a
// table cell's leave them out, as they name no size and the exact spacing sets the height alone.
enum class SpacerEnd { kMarked, kBare };
// An empty paragraph whose exact line spacing is `height` points.
std::string BuildSpacerParagraphXml(float height);
void AppendSpacerParagraphXml(std::string& xml, float height, SpacerEnd end,
                              SlideParagraphsIn place);
// True when the family is one of the Chinese faces whose runs are marked Chinese.
bool IsEastAsianRunFont(const WString& fontName);

// Tables.
std::string DrawingDashName(DashClass dash);
// One side of a cell, added to `xml`: nothing when the side has no line.
void AppendCellBorderXml(std::string& xml, const char* name, float width, DashClass dash,
                         const RgbaColor& color);
// A cell's fill, added to `xml`: nothing without a fill or for a near-white one.
void AppendCellFillXml(std::string& xml, double red, double green, double blue, double alpha);

// Rows and cells of one table while its markup is written.
struct PptxTableGrid {
  PptxTableGrid(int rows, int columns);
  int rows = 0;
  int columns = 0;
  std::vector<float> rowHeights;  // rows entries, from the row boundaries
  // rows x columns entries, row by row: the cell that covers the position; null: none does.
  std::vector<const CLogicCell*> owners;
};
// Lays the cell onto every grid position it covers that no earlier cell took. A cell outside the
// grid is left out.
void PlaceTableCell(PptxTableGrid& grid, const CLogicCell& cell);

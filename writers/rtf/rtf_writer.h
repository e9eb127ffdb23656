#pragma once
// The RTF writer: turns the converted pages of one job into one Rich Text Format file, built in
// memory page by page and saved when the job ends. The ".doc" output is the same RTF text under
// the ".doc" name. Pages converted from text are written as paragraphs of flowing lines; pages
// converted by recognition place every line where its words stood.
#include <memory>
#include <string>

#include "model/page_model.h"
#include "writers/common/output_writer.h"
#include "writers/common/text_holder.h"
#include "writers/rtf/rtf_document.h"
#include "writers/rtf/rtf_ids.h"
#include "writers/rtf/rtf_ocr_lines.h"
#include "writers/rtf/rtf_paragraphs.h"
#include "writers/rtf/rtf_runs.h"

// Which pages a writer serves: converted from their text, or recognised from their pictures.
enum class RtfPageSource { kText, kRecognised };

class CRtfWriter final : public OutputWriter {
 public:
  explicit CRtfWriter(RtfPageSource source = RtfPageSource::kText,
                      std::unique_ptr<RtfIdSource> ids = MakeRandomRtfIdSource());

  bool Begin(const WriterJob& job) override;
  // AddPage or AddOcrPage, as the writer's page source says.
  void AddPage(nsPDFData::CTextPage& page, int position) override;
  // End or EndOcr, as the writer's page source says.
  bool End() override;
  // Nothing is written before the end: the document in memory is dropped.
  void Abort() override;

  // One page converted by recognition, and the end of such a job.
  void AddOcrPage(nsPDFData::CTextPage& page, int position);
  bool EndOcr();

  // Where text stands: outside tables (depth 0), or in the cells of a table `depth` levels deep
  // (1 for a table of the page, 2 for one nested in a cell of it, ...); a table written there
  // counts its edges from `leftOffset` (a table of the page from the section's left margin, a
  // nested table from its cell's left side).
  struct TableLevel {
    int depth = 0;
    float leftOffset = 0;
  };

  // The parts of a page, open for tests; the writer itself appends them to the page's markup.
  // `firstOpening`: how the header of the container's first paragraph opens it.
  std::string WriteContainer(const nsPDFData::CTextLine& container, TableLevel level,
                             TextHolder holder,
                             ParagraphOpening firstOpening = ParagraphOpening::kFresh);
  std::string BuildTableRtf(const nsPDFData::CLogicTable& table, TextHolder holder,
                            float leftOffset);
  // `topBorderCarry` receives the top border width of the last cell with text (whole points).
  std::string BuildOcrTableRtf(const nsPDFData::CLogicTable& table, TextHolder holder,
                               float leftOffset, int& topBorderCarry);
  // The lines of one column (or cell, or floating paragraph) of a recognised page.
  struct OcrFrame {
    const nsPDFData::CTextBase* nextBlock = nullptr;
    float top = 0;
    float left = 0;
    float bottom = 0;  // the page height, or the bottom of the frame
    int columnNumber = 1;
    bool inTable = false;
    bool lastChild = false;  // set by the column for its last line
  };
  std::string WriteOcrColumn(const nsPDFData::CTextLine& column, const OcrFrame& frame);
  std::string WriteOcrLine(const nsPDFData::CTextLine& line, const nsPDFData::CTextLine& column,
                           float distanceToNext, const OcrFrame& frame);
  std::string WriteFloatingLine(const nsPDFData::CTextLine& line, const RectF& item);

 private:
  struct MeasuredRuns;
  // The page's sections, with its objects at the head of the first, into the document's body.
  void WritePageSections(const nsPDFData::CTextPage& page, const std::string& objects,
                         RtfPageSource source);
  void AppendPageSections(std::string& text, const nsPDFData::CTextPage& page,
                          const std::string& objects, RtfPageSource source);
  // Whether a block's text opens a section of its own or goes on in the section before it.
  enum class SectionOpening { kOwn, kGoesOn };
  // `marginLeft`: the section's left margin, from which the tables of its columns count.
  void AppendColumnSection(std::string& out, const nsPDFData::CTextLine& block, float marginLeft,
                           SectionOpening opening = SectionOpening::kOwn);
  std::string OcrColumnSection(const nsPDFData::CTextLine& block,
                               const nsPDFData::CTextLine* nextBlock, std::size_t blockIndex,
                               std::size_t blockCount);
  void AppendColumnReset(std::string& out, std::size_t columnCount);
  void AppendContainer(std::string& out, const nsPDFData::CTextLine& container, TableLevel level,
                       TextHolder holder, ParagraphOpening firstOpening = ParagraphOpening::kFresh);
  void AppendParagraph(std::string& out, const nsPDFData::CTextLine& paragraph, TableLevel level,
                       TextHolder holder, bool isLastInContainer,
                       ParagraphOpening opening = ParagraphOpening::kFresh);
  // The line's runs; without `trailingBlank`, the blanks after its last word are left out. A last
  // word broken at its hyphen and going on at the start of `nextLine` (the paragraph's next line,
  // or null) ends in an optional hyphen and no blank.
  void AppendLine(std::string& out, const nsPDFData::CTextLine& line, bool trailingBlank = true,
                  const nsPDFData::CTextLine* nextLine = nullptr);
  RtfRunFormat RunFormat(const nsPDFData::CTextWord& word);
  MeasuredRuns OcrLineRuns(const nsPDFData::CTextLine& line, float frameLeft);
  // The rows of a table whose cells stand `depth` tables deep: 1 for a table of the page, more
  // for one nested in a cell, whose rows are written as nested rows.
  void AppendTableRows(std::string& out, const nsPDFData::CLogicTable& table, TextHolder holder,
                       float leftOffset, RtfPageSource source, int* topBorderCarry, int depth);
  std::string SpaceAfter(float top, float distanceToNext, float covered, bool lastInColumn,
                         bool inTable);
  RtfRunState& RunState();
  // A page is written: the next page's runs state their whole look again.
  void EndPageRuns();
  bool Finish(RtfPageSource source);

  RtfPageSource source_;
  std::unique_ptr<RtfIdSource> ids_;
  std::unique_ptr<CRtfDocument> document_;
  std::unique_ptr<RtfRunState> runState_;
  float pageHeight_ = 0;
  float pageWidth_ = 0;
  bool columnsOpen_ = false;
  int pageNumber_ = 0;
  float sectionBottom_ = 0;
  float carry_ = 0;
  const nsPDFData::CTextBase* nextObject_ = nullptr;
  // The page's objects and the page's markup while it is written; reused from page to page, so
  // a page of pictures (megabytes of hex) does not grow fresh strings every time.
  std::string objectsRtf_;
  std::string pageRtf_;
};

#pragma once
// The Word family writer: turns the converted pages of one job into a .docx package, a UTF-8
// text (collected for the driver) or a folder of page pictures.
//
// Two instances serve a conversion: the one begun with Begin writes Word jobs without OCR; the
// one begun with BeginOcr writes plain-text jobs (mode 5) and page-picture jobs (mode 8).
// Calls come from one thread in the order begin, one page call per position 1..n, end.
#include <string>
#include <vector>

#include "foundation/wstring.h"
#include "writers/docx/docx_model.h"

// Output kinds of the writer; the same numbers as the job's output format.
enum DocxWriterMode { kDocxModePackage = 1, kDocxModeText = 5, kDocxModePictures = 8 };

// A relationship of word/document.xml beyond the six fixed ones. The entry at position k of the
// writer's list is "rId" + (7 + k).
struct DocxRelationship {
  int kind = 0;     // 0 picture, 1 web link, 2 mail link
  WString target;   // link address; pictures store "image"
};
using DocxRelationshipList = std::vector<DocxRelationship>;

// Rows and cells of one table while its markup is assembled (see table_markup.cpp).
struct DocxTableTextGrid {
  DocxTableTextGrid(int rows, int columns);
  int rows = 0;
  int columns = 0;
  std::vector<WString> rowTexts;   // rows entries
  std::vector<WString> cellTexts;  // rows x columns entries, row by row
};

struct CDocxWriter {
  WString pageXml;     // package: page markup since the last spill; text: the collected text
  WString tempFolder;  // working folder: system temporary folder + "/TempCreateDir"
  WString appFolder;   // the program folder (holds Resource/)
  WString outputPath;  // package and text: the output file; pictures: the output folder
  int pageCount = 0;
  int mode = 0;
  int layoutMode = 1;
  DocxRelationshipList relationships;
  // PDF page number of every position of the job, for links between pages. Empty: the job
  // converts the document from its first page without gaps.
  std::vector<int> jobPages;
  // A part or page picture of this job could not be written; End reports it.
  bool writeFailed = false;
  // Every template part reached the working folder; without them no package is made.
  bool templatesCopied = false;
  // Whether the markup so far ends with the document's closing section, and the size of the
  // last page written (for closing a job that ended early).
  bool documentClosed = true;
  float lastPageWidth = 0;
  float lastPageHeight = 0;

  // Job control (instance A: Begin/AddPage/End; instance B: the Ocr forms).
  static bool Begin(const WString& appFolder, const WString& systemTempFolder, CDocxWriter& writer,
                    int pageCount, int mode, int layoutMode, const WString& outputPath,
                    bool showPageNumber);
  static bool BeginOcr(const WString& appFolder, const WString& systemTempFolder,
                       CDocxWriter& writer, int pageCount, int mode, int layoutMode,
                       const WString& outputPath, bool showPageNumber);
  // Tells the writer which PDF page each position holds (call after begin, before the pages).
  static void SetJobPages(CDocxWriter& writer, const std::vector<int>& pdfPages);
  static void AddPage(CDocxWriter& writer, nsPDFData::CTextPage& page, int position);
  static void AddOcrPage(CDocxWriter& writer, nsPDFData::CTextPage& page, int position);
  static bool End(CDocxWriter& writer);
  static bool EndOcr(CDocxWriter& writer);

  // Package steps.
  static void CreateTempFolders(CDocxWriter& writer);
  static void CreateTempSubfolder(CDocxWriter& writer, const WString& name);
  static bool CopyTemplates(CDocxWriter& writer);
  static void CopyThumbnail(CDocxWriter& writer, const nsPDFData::CTextPage& page);
  static bool WriteDocumentXml(CDocxWriter& writer);
  static void WrapOcrDocument(CDocxWriter& writer);

  // Page markup and sections.
  static WString BuildPageXml(nsPDFData::CTextPage& page, DocxRelationshipList& relationships,
                              const WString& tempFolder, bool isLast, int position);
  static WString BuildSectionXml(bool notLastOfDocument, int position,
                                 const nsPDFData::CTextLine& block, bool afterFirst,
                                 DocxRelationshipList& relationships, float W, float H);
  static WString BuildColumnXml(const nsPDFData::CTextLine& column, bool multiColumn,
                                bool firstColumn, bool inTextBox,
                                DocxRelationshipList& relationships);
  static WString BuildSectionPropertiesXml(const nsPDFData::CTextLine& block, bool afterFirst,
                                           bool notLastOfDocument, float W, float H);
  static WString BuildOcrSectionPropertiesXml(const nsPDFData::CTextLine& block, bool afterFirst,
                                              bool notLastOfDocument, float W, float H);
  static WString BuildContinuousSectPrXml(float height, float leftIndent, bool afterFirst,
                                          bool notLastOfDocument, float W, float H);
  static WString BuildPageSectPrXml(int position, float W, float H, bool notLastPage);
  static WString BuildVerticalBoxContentXml(const nsPDFData::CTextLine& object,
                                            DocxRelationshipList& relationships);

  // Paragraphs.
  static WString BuildParagraphXml(const nsPDFData::CTextLine& paragraph,
                                   DocxRelationshipList& relationships, bool columnBreak,
                                   bool inTextBox);
  static WString BuildSpacerParagraphXml(float height, float leftIndent, bool columnBreak);
  static WString BuildCellContentXml(const CLogicCell& cell, DocxRelationshipList& relationships);
  static WString BuildVerticalBoxParagraphXml(const nsPDFData::CTextLine& paragraph,
                                              DocxRelationshipList& relationships);
  static WString BuildLineRunsXml(const nsPDFData::CTextLine& line,
                                  DocxRelationshipList& relationships, std::vector<int>& tabStops,
                                  bool& eastAsian);

  // Runs.
  static WString BuildRunXml(const nsPDFData::CTextWord& word, DocxRelationshipList& relationships);
  static WString BuildGapRunXml(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord* next);
  static WString BuildTabRunXml();
  static WString BuildUnderlineXml(const nsPDFData::CTextWord& word);
  static WString BuildHighlightXml(double red, double green, double blue);

  // Tables.
  // The whole w:tbl of a table of the flow or of a text box, cell contents included.
  static WString BuildLogicTableXml(const nsPDFData::CLogicTable& table, bool inTextBox,
                                    DocxRelationshipList& relationships);
  static void BuildTableCellXml(const CLogicCell& cell, DocxTableTextGrid& grid,
                                const WString& content, const std::vector<float>& columnBoundaries,
                                const std::vector<float>& rowBoundaries);
  static WString BuildTableXml(const DocxTableTextGrid& grid, bool inTextBox,
                               const std::vector<float>& columnBoundaries);

  // Drawings (each returns a w:pict; the page builder puts them into runs).
  static WString BuildShapeXml(const DrawGroup& group);
  static WString BuildShapePathXml(const DrawItem& item, bool isFirst);
  static WString BuildPictureXml(const WString& tempFolder, const ImageItem& image,
                                 DocxRelationshipList& relationships, bool behindText,
                                 bool& written);
  static WString BuildTextBoxXml(const RectF& rect, DocxRelationshipList& relationships,
                                 const nsPDFData::CTextLine& object);
  static WString BuildVerticalTextBoxXml(const CFloatItem& item,
                                         DocxRelationshipList& relationships);

  // Plain text and page pictures.
  static WString BuildOcrPageText(int position, const nsPDFData::CTextPage& page);
};

// The page's left content offset, set by the page builder for every page and subtracted from
// the indent of tables in the flow.
extern thread_local float DocxPageLeftOffset;
void ComputeDocxPageMargins(float leftBlank);

// Whether the job's text output starts every page with a separator line (set by BeginOcr).
extern bool OcrShowPageNumber;

// Copies the page picture of an image job to outputFolder/<position>.jpeg; the rendered source
// is removed only once its copy is safe. False when the copy failed.
bool CopyPageImage(const WString& outputFolder, int position, const nsPDFData::CTextPage& page);

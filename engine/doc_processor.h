#pragma once
// The document processor: one open PDF document with the settings that decide how its pages
// are converted. Opens with a password, converts one page at a time into the page model, gives
// page sizes, and closes again.
#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "model/page_model.h"
#include "foundation/measure.h"
#include "foundation/wstring.h"

struct fz_context;
struct fz_document;
class CFontManager;
struct PageImageRecord;

// Results of Open and ProbePassword below 0.
enum DocOpenResult : int {
  kOpenNoContext = -1,    // no PDF library context could be made
  kOpenFileError = -2,    // the file could not be opened
  kOpenBadPath = -3,      // the path has no UTF-8 form (ProbePassword only)
  kOpenBadPassword = -4,  // the document needs a password and refused the one given
  kOpenDamaged = -5,      // the library failed to open the document or count its pages
};

// Tag of the constructor without a font manager (the preview's processors).
struct WithoutFontManager {};

class CDocProcessor {
 public:
  CDocProcessor();  // with a font manager
  explicit CDocProcessor(WithoutFontManager);
  ~CDocProcessor();
  CDocProcessor(const CDocProcessor&) = delete;
  CDocProcessor& operator=(const CDocProcessor&) = delete;

  // Opens the PDF at `path` with the user password, or the owner password when the user password
  // is empty; passwords are tried as given (UTF-8) and then as code page 936 bytes. Closes any
  // document held before. Returns the page count or a DocOpenResult; a failed Open keeps nothing.
  int Open(const WString& path, const std::string& userPassword, const std::string& ownerPassword);
  // Opens, tests and closes the file without touching any processor.
  static int ProbePassword(const WString& path, const std::string& userPassword, const std::string& ownerPassword);
  // Frees the document and everything built from it; the settings keep their values.
  void Close();

  void SetKoreanFont(const WString& name);
  void SetWorkFolder(const WString& folder) { WorkFolder = folder; }

  // Width and height in points of page pageNumber (1-based) as the library bounds it, with the
  // page's own rotation; false (and 0 x 0) when the page cannot be loaded.
  bool GetPageSize(int pageNumber, float& width, float& height);

  // Converts page pageNumber (1-based). The page belongs to the processor and stays valid until
  // the next ProcessPage or Close; null when the page could not be converted.
  nsPDFData::CTextPage* ProcessPage(int pageNumber, bool detect, bool flagA, bool flagB);
  // The page built up to its words, drawings and decorations for the analysis of a marked table
  // area, or with automatic table detection added; a new page the caller deletes, or null.
  nsPDFData::CTextPage* PreparePreviewPage(int pageNumber);
  nsPDFData::CTextPage* DetectTablesPreview(int pageNumber);
  // Makes ImageRecord when missing and empties the picture path of CurrentPage.
  void ResetPageImagePath();

  bool IsOpen() const { return Document != nullptr; }
  int PageCount() const { return static_cast<int>(PageLinkLists.size()); }

  WString SourcePath;
  std::string Password;
  nsPDFData::CTextPage* CurrentPage = nullptr;
  PageImageRecord* ImageRecord = nullptr;
  CFontManager* FontManager = nullptr;
  int OutputMode = 0;  // OutputFormat code
  int WordFlowOption = 0;
  std::vector<WString> TempFiles;  // deleted by Close
  bool UseMarkedTableAreas = false;
  int ImageDpi = 0;
  fz_context* Context = nullptr;
  fz_document* Document = nullptr;
  bool DropPreviousPage = true;
  std::list<nsPDFData::CTextPage*> KeptPages;  // an entry may be null
  bool OcrEnabled = false;
  int RotationCorrection = 0;
  std::string OcrLanguage = "eng";
  std::vector<CPageArea*> MarkedImageAreas;  // not owned
  std::vector<CPageArea*> MarkedTableAreas;  // not owned
  WString FontOverride;
  TextMeasureCallback MeasureCallback = nullptr;
  std::string TessdataFolder;
  WString WorkFolder;
  int PictureCounter = 1;
  std::vector<std::list<LinkItem*>> PageLinkLists;  // one list per page; owns the items
  int LinkAnchorCounter = 1;
  bool EpubTablesAsPictures = false;
  bool EpubKeepImages = false;
  // Glyph-name decoding of the open document: names scanned, hex style found.
  bool GlyphNameScanDone = false;
  bool HexGlyphNames = false;

 private:
  void ReleaseDocument();
  nsPDFData::CTextPage* BuildPreviewPage(int pageNumber, bool detectTables);

  std::FILE* File_ = nullptr;  // the open PDF file, read by the document's stream
};

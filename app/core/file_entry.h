#pragma once
// One PDF file of the main window's list: its paths, passwords, page range, status, output
// format with the per-format options, and the per-page state that the preview and the table
// tools keep (marked areas, rotations, automatic-detection bits).
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "foundation/measure.h"
#include "foundation/wstring.h"
#include "model/layout_mode.h"
#include "model/output_format.h"
#include "pipeline/page_pipeline.h"
#include "preview/page_stack.h"

// How the spreadsheet outputs find tables; the numbers are the stored "Table Detect Method".
enum TableMethod : int {
  kTablesByBorders = 1,        // by their drawn borders; the only method that takes marked areas
  kTablesByDataStructure = 2,  // by the positions of their text
};

class CDocProcessor;
struct CPageArea;

// The Excel and the CSV options.
struct SheetOptions {
  TableMethod method = kTablesByDataStructure;
  bool oneSheet = false;
  bool keepFormatting = false;
  bool tablesOnly = false;
};

using PageAreaList = std::list<CPageArea*>;  // the areas are owned by the entry

// A copy of one page's areas, rotation and automatic-detection bit, taken when a job is built
// so that the conversion never reads the entry while the user edits it.
struct PageSettings {
  std::vector<std::shared_ptr<CPageArea>> areas;
  int rotation = 0;
  bool autoDetect = false;
};

// The entry is the host of its page stack: the stack reads the rotations and records where it
// drew each page.
class CFileEntry final : public PageViewHost {
 public:
  // `tableDetectMethod`: the stored "Table Detect Method" setting, the first method of new
  // Excel and CSV options.
  explicit CFileEntry(TableMethod tableDetectMethod = kTablesByDataStructure);
  ~CFileEntry() override;
  CFileEntry(const CFileEntry&) = delete;
  CFileEntry& operator=(const CFileEntry&) = delete;

  // Stores n; every page starts with rotation 0, no areas and automatic detection on. Nothing
  // is stored per page until a page's state changes. Only the first call with a page count
  // has an effect.
  void SetPageCount(int n);
  // "1.5 MB", "1 KB", "1023 BYTE".
  void SetSizeText(std::int64_t bytes);
  // Stores the path and the name after its last "/".
  void SetSourcePath(const WString& path);
  void SetOutputPath(const WString& path);
  // The output name, or its first 8 and last 10 characters around "..." when it is longer
  // than 18.
  WString GetShortOutputName() const;

  // A row that needs a password that has not been typed.
  bool IsUsable() const { return !locked || !userPassword.empty() || !ownerPassword.empty(); }

  // Per-page state; page is 1-based. Out-of-range pages and unusable rows give the empty list,
  // rotation 0 and no automatic detection.
  const PageAreaList& GetPageAreas(int page) const;
  // Null for an out-of-range page.
  PageAreaList* MutablePageAreas(int page);
  int GetPageRotation(int page) const;
  bool IsPageAutoDetect(int page) const;
  // Out-of-range pages are left alone.
  void SetPageRotation(int page, int rotation);
  void SetPageAutoDetect(int page, bool on);
  PageSettings SnapshotPage(int page) const;
  // Deletes every area of every page.
  void ClearAreas();

  // Opens the page stack of the preview with the passwords (UTF-8) and the text measure; it
  // replaces a stack opened before. False when the document did not open (the stack then has
  // no pages and shows blank).
  bool Open(const std::string& userPasswordUtf8, const std::string& ownerPasswordUtf8,
            TextMeasureCallback measure);
  // Forwarded from the page stack; zeros without one.
  PagePoint GetStackExtent() const;
  PagePoint GetScrollPoints() const;
  PagePoint ViewToPage(ViewPoint point, int page);
  // Where the stack last drew the page across the view, in pixels.
  int GetPageOffsetX(int page) const;
  // The table detection's own document processor, made and opened on first use with the
  // entry's passwords; null when the document does not open. Only the detection thread uses it
  // while a detection runs.
  CDocProcessor* DetectEngine(TextMeasureCallback measure);
  // Replaces the page's table areas by `tables` (after its image areas, which stay) and clears
  // its automatic-detection bit. Main thread: the detection builds the new areas apart and this
  // swaps them in whole.
  void ReplaceTableAreas(int page, std::vector<std::unique_ptr<CPageArea>> tables);
  // Detects the tables of one page at once, on the calling thread; a page that cannot be built
  // keeps its areas. False then.
  bool DetectTablesOnPage(int page, TextMeasureCallback measure);
  // Rebuilds one table area of this entry from its page, on the calling thread, with the
  // detection's own processor: by table borders (`byData` false), by data structure (`byData`
  // alone) or by individual data (both). The new rules and table replace the area's only when a
  // table results; false otherwise, the area left as it was.
  bool AnalyzeTableArea(CPageArea& area, bool byData, bool byEachValue,
                        TextMeasureCallback measure);

  // PageViewHost
  int PageRotation(int page) const override { return GetPageRotation(page); }
  void RecordPageOffsetX(int page, int offsetX) override;

  WString sourcePath;
  WString fileName;
  WString outputPath;
  WString outputFileName;
  WString userPassword;
  WString ownerPassword;
  int pageCount = 0;
  WString pageRange;
  WString sizeText = u"Unknown";
  int number = 0;
  int status = 2;
  WString statusText = u"Waiting...";
  bool locked = false;
  OutputFormat format = kFormatDocx;
  LayoutMode layoutMode = LayoutMode::kFlowing;
  SheetOptions excel;
  SheetOptions csv;
  bool epubBlankLine = true;
  bool epubKeepImages = true;
  bool epubTablesAsImages = true;
  int imageDpi = 96;
  bool showPageNumbers = false;
  bool ocr = false;
  int ocrLanguage = 1;
  WString fontOverride;
  bool autoDetect = true;
  std::unique_ptr<CPageStack> pageStack;  // the preview's view; made by Open
  std::unique_ptr<CDocProcessor> detectEngine;

 private:
  // The state of one page that the user changed.
  struct PageState {
    PageAreaList areas;
    int rotation = 0;
    bool autoDetect = true;
  };

  bool HasPage(int page) const { return page >= 1 && page <= pageCount; }
  // The page's stored state; null when it has none or the row is unusable.
  const PageState* FindPage(int page) const;
  // The page's state, made with the defaults on first use; null for an out-of-range page.
  PageState* PageForEdit(int page);

  // Keyed by 1-based page and holding only the pages that were changed, so that a file claiming
  // a huge page count costs nothing here.
  std::map<int, PageState> pages_;
  std::map<int, int> pageOffsets_;  // keyed by 1-based page
};

// The grid builders of an area analysis: by table borders (`byData` false), by data structure
// (`byData` alone) or by individual data (both).
TableGridOptions AreaAnalysisGrids(bool byData, bool byEachValue);

// The OCR language code of a language index ("nld", "eng", "fra", "deu", "ita", "pol", "por",
// "rus", "spa", "swe"); "eng" for an index outside the list.
const char* OcrLanguageCode(int index);

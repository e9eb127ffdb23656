#pragma once
// The preview of one file: the page stack the preview pane shows, where the stack last drew each
// page across the view, and the document processor of the table detection and area analyses,
// which is the session's own so that detection never shares the stack's renderer. The window
// owns one session per file it opened; the file's page rotations come from the lookup it is
// given. Main thread, except that a detection thread may use the processor while it runs. No Qt.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "foundation/measure.h"
#include "foundation/wstring.h"
#include "pipeline/page_pipeline.h"
#include "preview/area_analysis.h"
#include "preview/page_stack.h"
#include "preview/table_detection.h"

class CDocProcessor;

class PreviewSession final : public PageViewHost {
 public:
  // A page's turn: 0, 90, 180 or 270.
  using RotationLookup = std::function<int(int page)>;

  // Opens the stack with the passwords (UTF-8) and the text measure; a document that does not
  // open gives a stack without pages, which shows blank.
  PreviewSession(const WString& sourcePath, std::string userPasswordUtf8,
                 std::string ownerPasswordUtf8, TextMeasureCallback measure,
                 RotationLookup rotationOf);
  ~PreviewSession() override;
  PreviewSession(const PreviewSession&) = delete;
  PreviewSession& operator=(const PreviewSession&) = delete;

  // False when the document did not open.
  bool IsOpen() const { return stack_->PageCount() > 0; }
  CPageStack& Stack() { return *stack_; }
  const CPageStack& Stack() const { return *stack_; }
  // Where the stack last drew the page across the view, in pixels; 0 before it drew it.
  int PageOffsetX(int page) const;

  // The detection's own document processor, made and opened on first use with the session's
  // passwords; null when the document does not open.
  CDocProcessor* DetectEngine();
  // Detects the tables of one page at once, on the calling thread; nothing when the page cannot
  // be built or the document does not open.
  std::optional<PageAreas> DetectTables(int page);
  // Rebuilds one table area from its page, on the calling thread, by the chosen analysis. The new
  // rules and
  // table replace the area's only when a table results; false otherwise, the area left as it
  // was.
  bool AnalyzeTableArea(CPageArea& area, AreaAnalysis analysis);

  // PageViewHost
  int PageRotation(int page) const override { return rotationOf_(page); }
  void RecordPageOffsetX(int page, int offsetX) override;

 private:
  WString sourcePath_;
  std::string userPassword_;
  std::string ownerPassword_;
  TextMeasureCallback measure_;
  RotationLookup rotationOf_;
  std::map<int, int> pageOffsets_;  // keyed by 1-based page
  std::unique_ptr<CDocProcessor> detectEngine_;
  // Last: its host is this session, whose other members it may read while it is destroyed.
  std::unique_ptr<CPageStack> stack_;
};

// The grid builders of an area analysis.
TableGridOptions AreaAnalysisGrids(AreaAnalysis analysis);

/*
 * Holds the file open in up to two independent ways. The page stack is built at once over a
 * DocumentPageSource, while a CDocProcessor is opened only when table detection or an area
 * analysis first asks for it. Both get the same path, passwords and measure callback. The stack
 * gets the session as its host and records page offsets through it.
 */
#include "preview/preview_session.h"

#include <utility>

#include "engine/doc_processor.h"
#include "preview/document_page_source.h"

PreviewSession::PreviewSession(const WString& sourcePath, std::string userPasswordUtf8,
                               std::string ownerPasswordUtf8, TextMeasureCallback measure,
                               RotationLookup rotationOf)
    : sourcePath_(sourcePath),
      userPassword_(std::move(userPasswordUtf8)),
      ownerPassword_(std::move(ownerPasswordUtf8)),
      measure_(measure),
      rotationOf_(std::move(rotationOf)) {
  // Made in the body because the stack receives *this: by now the lookup and the offset map it can
  // reach are constructed.
  stack_ = std::make_unique<CPageStack>(
      std::make_unique<DocumentPageSource>(sourcePath_, userPassword_, ownerPassword_, measure_),
      *this);
  stack_->UpdateExtent();
}

PreviewSession::~PreviewSession() = default;

int PreviewSession::PageOffsetX(int page) const {
  const auto found = pageOffsets_.find(page);
  return found == pageOffsets_.end() ? 0 : found->second;
}

void PreviewSession::RecordPageOffsetX(int page, int offsetX) {
  // A page outside 1 to PageCount leaves no entry, so PageOffsetX keeps answering 0 for it.
  if (page >= 1 && page <= stack_->PageCount()) pageOffsets_[page] = offsetX;
}

CDocProcessor* PreviewSession::DetectEngine() {
  if (!detectEngine_) {
    auto processor = std::make_unique<CDocProcessor>();
    processor->SetMeasureCallback(measure_);
    // A result below 1 counts as failure. The processor is dropped and detectEngine_ stays null,
    // so the next call tries to open the file again.
    if (processor->Open(sourcePath_, userPassword_, ownerPassword_) < 1) return nullptr;
    detectEngine_ = std::move(processor);
  }
  return detectEngine_.get();
}

std::optional<PageAreas> PreviewSession::DetectTables(int page) {
  CDocProcessor* processor = DetectEngine();
  if (!processor) return std::nullopt;
  return DetectPageTables(*processor, page);
}

bool PreviewSession::AnalyzeTableArea(CPageArea& area, AreaAnalysis analysis) {
  CDocProcessor* processor = DetectEngine();
  if (!processor) return false;
  // The page comes from the area itself, so area.page must be set before the call.
  return AnalyzePreviewTableArea(*processor, area.page, area, AreaAnalysisGrids(analysis));
}

TableGridOptions AreaAnalysisGrids(AreaAnalysis analysis) {
  TableGridOptions grids;
  // At most one builder is switched on; an analysis other than these two leaves both off.
  grids.dataStructureGrid = analysis == AreaAnalysis::kByDataStructure;
  grids.individualDataGrid = analysis == AreaAnalysis::kByEachValue;
  return grids;
}

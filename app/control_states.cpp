#include "app/control_states.h"

#include <algorithm>
#include <initializer_list>
#include <span>

#include "app/control_ids.h"
#include "app/core/output_format.h"

namespace {

constexpr int kAreaTools[] = {kIdRecognizeTable, kIdDrawTable,   kIdDrawImage,
                              kIdDeleteGrid,     kIdAddHoriLine, kIdAddVertLine,
                              kIdDeleteLine,     kIdMergeCells,  kIdSplitCells};
constexpr int kPageControls[] = {kIdPrev, kIdNext, kIdZoomIn, kIdZoomOut, kIdPageNumber};
constexpr int kRangeControls[] = {kIdAllPages, kIdSomePages, kIdPageRange};

bool IsOneOf(int format, std::initializer_list<OutputFormat> formats) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}
// Formats whose OCR options and whose own option dialog the window offers.
bool OcrFormat(int format) {
  return IsOneOf(format, {kFormatDocx, kFormatPptx, kFormatXlsx, kFormatCsv, kFormatTxt, kFormatRtf,
                          kFormatDoc, kFormatEpub});
}
bool OptionFormat(int format) {
  return IsOneOf(format, {kFormatXlsx, kFormatCsv, kFormatTxt, kFormatEpub, kFormatJpeg});
}

// Sets the shown and enabled flags of controls by number, one or a list at a time.
class StateEditor {
 public:
  explicit StateEditor(ControlStates& out) : controls_(out.controls) {}
  void Enable(int id, bool on) { controls_[id].enabled = on; }
  void Show(int id, bool on) { controls_[id].visible = on; }
  void Enable(std::span<const int> ids, bool on) {
    for (int id : ids) Enable(id, on);
  }
  void Enable(std::initializer_list<int> ids, bool on) { Enable(std::span<const int>(ids), on); }
  void Show(std::span<const int> ids, bool on) {
    for (int id : ids) Show(id, on);
  }
  void Show(std::initializer_list<int> ids, bool on) { Show(std::span<const int>(ids), on); }

 private:
  std::map<int, ControlState>& controls_;
};

// With no file in the list only Add (and the frame's buttons) can be used.
void SetEmptyListStates(StateEditor& e) {
  e.Enable(kIdAdd, true);
  e.Enable({kIdRemove, kIdClear, kIdConvert, kIdCancel, kIdFormatList, kIdOcrOption, kIdOption},
           false);
  e.Show(kIdCancel, false);
  e.Show(kIdConvert, true);
  e.Enable(kPageControls, false);
  e.Enable(kRangeControls, false);
  e.Show(kIdProgress, false);
}

// While a batch runs, Cancel and the progress bar stand in for Convert and the list's commands.
void SetBatchStates(const WindowFacts& facts, StateEditor& e) {
  if (facts.converting) {
    e.Enable(kIdConvert, false);
    e.Show(kIdConvert, false);
    e.Show(kIdCancel, true);
    e.Enable(kIdCancel, true);
    e.Enable({kIdAdd, kIdRemove, kIdClear, kIdBrowse, kIdOutputFolder, kIdFormatList}, false);
    e.Enable(kRangeControls, false);
    e.Show(kIdProgress, true);
    return;
  }
  e.Enable(kIdAdd, true);
  e.Enable(kIdClear, true);
  e.Show(kIdConvert, true);
  e.Enable(kIdConvert, !facts.noUnlockedRow);
  e.Show(kIdCancel, false);
  e.Enable(kIdCancel, false);
  e.Enable(kIdBrowse, true);
  e.Enable(kIdOutputFolder, true);
  const bool rowSelected = !facts.selected.empty();
  e.Enable(kIdRemove, rowSelected);
  e.Enable(kIdFormatList, rowSelected);
  e.Show(kIdProgress, false);
}

// The format's option buttons, the page range and the page row follow the selected rows: one
// row, or several of one format, for the options; exactly one row for its page range.
void SetSelectionStates(const WindowFacts& facts, StateEditor& e, ControlStates& out) {
  const bool busy = facts.converting;
  if (facts.selected.empty()) {
    e.Enable(kIdRemove, false);
    e.Enable(kIdFormatList, false);
    out.formatListCleared = true;
    e.Enable(kRangeControls, false);
    e.Enable(kPageControls, false);
    e.Enable(kIdOcrOption, false);
    e.Enable(kIdOption, false);
    return;
  }
  const SelectedRowInfo& first = facts.selected.front();
  const bool sameFormat =
      std::all_of(facts.selected.begin(), facts.selected.end(),
                  [&first](const SelectedRowInfo& row) { return row.format == first.format; });
  e.Enable(kIdOcrOption, sameFormat && OcrFormat(first.format) && !busy);
  e.Enable(kIdOption, sameFormat && OptionFormat(first.format) && !busy);
  e.Enable(kRangeControls, facts.selected.size() == 1 && !busy);
  e.Enable(kPageControls, first.usable);
  if (!first.usable) {
    e.Enable(kIdOption, false);
    e.Enable(kRangeControls, false);
  }
  if (first.format == kFormatXlsx) {
    out.tableAreasTakeEffect = first.excelMethod == kTablesByBorders;
  } else if (first.format == kFormatCsv) {
    out.tableAreasTakeEffect = first.csvMethod == kTablesByBorders;
  }
}

}  // namespace

ControlStates ComputeControlStates(const WindowFacts& facts) {
  ControlStates out;
  StateEditor e(out);
  e.Show(kAreaTools, !facts.listEmpty);
  // Hidden for the whole run: rotation lives in the preview's menu. The OCR options stay in
  // view: they are where a file is set to be recognised.
  e.Show({kIdRotateLeft, kIdRotateRight, kIdClearGrid}, false);
  e.Enable({kIdBrowse, kIdOutputFolder, kIdOpenFolder, kIdAdd, kIdClear, kIdRemove, kIdConvert,
            kIdCancel, kIdFormatList, kIdOption, kIdOcrOption, kIdProgress},
           true);
  if (facts.listEmpty) {
    SetEmptyListStates(e);
    return out;
  }
  SetBatchStates(facts, e);
  SetSelectionStates(facts, e, out);
  out.areaToolReadOnly = facts.converting || facts.selected.size() > 1;
  return out;
}

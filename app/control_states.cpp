#include "app/control_states.h"

#include "app/control_ids.h"

namespace {

constexpr int kAreaTools[] = {kIdRecognizeTable, kIdDrawTable,  kIdDrawImage,
                              kIdDeleteGrid,     kIdAddHoriLine, kIdAddVertLine,
                              kIdDeleteLine,     kIdMergeCells,  kIdSplitCells};
constexpr int kPageControls[] = {kIdPrev, kIdNext, kIdZoomIn, kIdZoomOut, kIdPageNumber};
constexpr int kRangeControls[] = {kIdAllPages, kIdSomePages, kIdPageRange};

bool OcrFormat(int format) { return (format >= 1 && format <= 5) || format == 9 || format == 10; }
bool OptionFormat(int format) {
  return format == 3 || format == 4 || format == 5 || format == 6 || format == 8;
}

}  // namespace

ControlStates ComputeControlStates(const WindowFacts& facts) {
  ControlStates out;
  auto& c = out.controls;
  auto enable = [&c](int id, bool on) { c[id].enabled = on; };
  auto show = [&c](int id, bool on) { c[id].visible = on; };

  for (int id : kAreaTools) show(id, !facts.listEmpty);
  // Hidden for the whole run: rotation lives in the preview's menu, OCR waits for its engine.
  for (int id : {kIdRotateLeft, kIdRotateRight, kIdClearGrid, kIdOcrOption}) show(id, false);
  for (int id : {kIdBrowse, kIdOutputFolder, kIdOpenFolder, kIdAdd, kIdClear, kIdRemove, kIdConvert,
                 kIdCancel, kIdFormatList, kIdOption, kIdOcrOption, kIdProgress}) {
    enable(id, true);
  }

  if (facts.listEmpty) {
    enable(kIdAdd, true);
    for (int id : {kIdRemove, kIdClear, kIdConvert, kIdCancel, kIdFormatList, kIdOcrOption, kIdOption}) {
      enable(id, false);
    }
    show(kIdCancel, false);
    show(kIdConvert, true);
    for (int id : kPageControls) enable(id, false);
    for (int id : kRangeControls) enable(id, false);
    show(kIdProgress, false);
    out.formatListCleared = false;
    return out;
  }

  if (facts.converting) {
    enable(kIdConvert, false);
    show(kIdConvert, false);
    show(kIdCancel, true);
    enable(kIdCancel, true);
    for (int id : {kIdAdd, kIdRemove, kIdClear, kIdBrowse, kIdOutputFolder, kIdFormatList}) enable(id, false);
    for (int id : kRangeControls) enable(id, false);
    show(kIdProgress, true);
  } else {
    enable(kIdAdd, true);
    enable(kIdClear, true);
    show(kIdConvert, true);
    enable(kIdConvert, !facts.noUnlockedRow);
    show(kIdCancel, false);
    enable(kIdCancel, false);
    enable(kIdBrowse, true);
    enable(kIdOutputFolder, true);
    const bool rowSelected = !facts.selected.empty();
    enable(kIdRemove, rowSelected);
    enable(kIdFormatList, rowSelected);
    show(kIdProgress, false);
  }

  const bool busy = facts.converting;
  if (facts.selected.empty()) {
    enable(kIdRemove, false);
    enable(kIdFormatList, false);
    out.formatListCleared = true;
    for (int id : kRangeControls) enable(id, false);
    for (int id : kPageControls) enable(id, false);
    enable(kIdOcrOption, false);
    enable(kIdOption, false);
  } else {
    const SelectedRowInfo& first = facts.selected.front();
    if (facts.selected.size() == 1) {
      const int f = first.format;
      bool ocr = false;
      bool option = false;
      if (f == 1 || f == 9 || f == 10 || f == 2) {
        ocr = true;
      } else if (f == 3 || f == 4 || f == 5) {
        ocr = option = true;
      } else if (f == 6 || f == 8) {
        option = true;
      }
      enable(kIdOcrOption, ocr && !busy);
      enable(kIdOption, option && !busy);
      for (int id : kRangeControls) enable(id, !busy);
    } else {
      for (int id : kRangeControls) enable(id, false);
      bool same = true;
      for (const SelectedRowInfo& row : facts.selected) same = same && row.format == first.format;
      enable(kIdOcrOption, same && OcrFormat(first.format) && !busy);
      enable(kIdOption, same && OptionFormat(first.format) && !busy);
    }
    if (first.usable) {
      for (int id : kPageControls) enable(id, true);
    } else {
      for (int id : kPageControls) enable(id, false);
      enable(kIdOption, false);
      for (int id : kRangeControls) enable(id, false);
    }
    if (first.format == 3) {
      out.tableAreasTakeEffect = first.excelMethod == 1;
    } else if (first.format == 4) {
      out.tableAreasTakeEffect = first.csvMethod == 1;
    }
  }
  out.areaToolReadOnly = busy || facts.selected.size() > 1;
  return out;
}

#pragma once
// Which controls of the main window are shown and enabled, worked out from the window's state
// alone, so the rules can be checked without a window.
#include <map>
#include <vector>

#include "app/core/file_entry.h"

struct ControlState {
  bool visible = true;
  bool enabled = true;
};

struct SelectedRowInfo {
  int format = 1;
  bool usable = true;  // not locked, or its password was given
  TableMethod excelMethod = kTablesByDataStructure;
  TableMethod csvMethod = kTablesByDataStructure;
};

struct WindowFacts {
  bool listEmpty = true;
  bool converting = false;
  bool noUnlockedRow = false;
  std::vector<SelectedRowInfo> selected;  // in list order
};

struct ControlStates {
  std::map<int, ControlState> controls;  // by control number
  bool formatListCleared = false;        // no current item in the format list
  bool tableAreasTakeEffect = true;      // marked table areas are used by the conversion
  bool areaToolReadOnly = false;
};

ControlStates ComputeControlStates(const WindowFacts& facts);

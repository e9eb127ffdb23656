#pragma once
// How a table meets the one written before it on a sheet that holds the whole document: apart
// (a blank row between them), or going on from it over a page break, its repeated header rows
// left out. The converter decides it; the sheet writers only follow it.
#include <cstdint>

enum class SheetJoin : std::uint8_t {
  kApart,
  kContinuesAbove,  // the rows go on directly under the last table of the page before
};

struct SheetContinuation {
  SheetJoin join = SheetJoin::kApart;
  int repeatedHeaderRows = 0;  // the first rows, which repeat the header above, not written again
};

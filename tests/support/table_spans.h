#pragma once
// The cells of a detected table written out, for comparing a table's shape in one string.
#include <string>

#include "model/logic_table.h"

// "r1-r2xc1-c2 " per cell, in cell order.
inline std::string Spans(const nsPDFData::CLogicTable& t) {
  std::string out;
  for (const auto& c : t.cells) {
    out += std::to_string(c->firstRow) + "-" + std::to_string(c->lastRow) + "x" +
           std::to_string(c->firstCol) + "-" + std::to_string(c->lastCol) + " ";
  }
  return out;
}

#pragma once
// Grids of crossing rules that are charts, not tables: the grid lines of a plot, whose cells hold
// hardly any text (the tick labels stand outside them), and framed panels holding plotted lines,
// bars or pictures. Their rules stay drawings, their text stays in the page flow.
#include <vector>

#include "model/page_model.h"

// Whether the table built from a frame of rules reads as a chart: a grid of many cells nearly
// all empty and no row or column of them all filled (a form's empty grid under its headings is
// a table), or one whose area is largely covered by drawings that are neither rules nor cell
// fills (curves, slanted lines, shapes off the grid) or by pictures. `textCells` says which of
// the table's cells hold text, in the order of its cells.
bool LooksLikeChart(const nsPDFData::CLogicTable& table, const nsPDFData::CTextPage& page,
                    const std::vector<bool>& textCells);

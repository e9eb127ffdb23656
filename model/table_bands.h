#pragma once
// A table too wide for a word processor, cut into bands of its columns. Word refuses a whole
// document that holds a table of more than 63 grid columns (and a row of more than 63 cells), so
// the word-processor writers set such a table as several tables, its columns left to right, each
// band holding every row. Nothing of the table is lost: a cell that a cut crosses is set in each
// band it reaches, its text in the band where it starts and its frame (sides and fill) in all.
#include <memory>
#include <vector>

#include "model/logic_table.h"

// The most grid columns a table of a word-processor document may have.
constexpr int kWordProcessorMaxColumns = 63;

// Whether the table has more grid columns than `maxColumns`.
bool NeedsColumnBands(const nsPDFData::CLogicTable& table,
                      int maxColumns = kWordProcessorMaxColumns);

// The table's column bands, left to right, each at most `maxColumns` grid columns wide and with
// as few cells crossing a cut as the bands' widths allow. Each band has the table's rows, its own
// slice of the column boundaries, its rect and the cells over its columns, renumbered from 1;
// their contents are the table's own (a band does not outlive its table's page). A table that
// needs no bands (or has no columns) gives none.
std::vector<std::unique_ptr<nsPDFData::CLogicTable>> SplitIntoColumnBands(
    const nsPDFData::CLogicTable& table, int maxColumns = kWordProcessorMaxColumns);

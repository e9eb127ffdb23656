#pragma once
// The data-structure sheet grid of a page, table by table. The tables the table passes placed in
// the page (fully ruled ones with the grid of their rules, ones ruled by horizontal rules only
// with the grid of their text) keep their grids; runs of rows whose text lines up in short cells
// become tables of their own text. Text outside every table is one line per row in the first
// column, as the border method writes it, so a page of prose gives no table and two tables stay
// two tables.
#include <vector>

#include "model/geometry.h"
#include "model/logic_table.h"
#include "model/text_grid.h"
#include "model/text_page.h"

// The grid of a placed table: its rows and columns, each cell's lines in the first slot the
// cell covers.
GridTable GridFromLogicTable(const nsPDFData::CLogicTable& table);

// The rectangles of runs of at least two rows that are cut into short cells lining up in
// columns (a continuation row of one cell between them belongs to the run).
std::vector<RectF> FindAlignedTextRegions(const std::vector<GridPiece>& pieces);

// Joins a row into the one above when it only continues the cells above: its other columns are
// empty, it lies close under the row above, and each of its pieces starts where the piece above
// does or starts lower-case, and none is a figure. The joined cell holds the lines of both.
void JoinWrappedRows(GridTable& table);

// The page's sheet grid: its tables and the text between them in reading order (the flow's
// blocks, then its floating items), with a filler row between two parts.
GridTable BuildRegionGrid(const nsPDFData::CTextPage& page);

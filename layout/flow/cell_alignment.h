#pragma once
// Alignment inside table cells: a cell's paragraph is centred or right-aligned when its lines
// sit so between the cell's sides, read as body paragraphs are read between a column's edges.
// The cell's text stretch is the cell less the margin its left-aligned text keeps from the
// sides.
#include "layout/flow/paragraph_alignment.h"
#include "model/logic_table.h"

// The margin the table's text keeps from its cells' left sides: the least distance of a line
// from the inner left side of its cell (past the side's rule), at most a usual cell margin; 0
// for a table without text.
float CellTextMargin(const nsPDFData::CLogicTable& table);

// The stretch a cell's text may cover between `left` and `right`, its inner sides, less the
// margin on both sides.
TextReach CellTextReach(float left, float right, float margin);

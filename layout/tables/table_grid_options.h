#pragma once
// Which grid builders a table search may use.

// The grid builder a table search uses instead of the border builder (which runs when neither is
// chosen); the individual-data builder wins when both are.
struct TableGridOptions {
  // The data-structure grid builder: rows and columns read from the alignment of the text, rows
  // whose text continues from one to the next kept together.
  bool dataStructureGrid = false;
  // The individual-data grid builder: a row between any two lines, a column in every channel.
  bool individualDataGrid = false;
};

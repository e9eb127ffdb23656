#pragma once
// Which grid builders a table search may use.

// The grid builders a table search may use beside the border builder, which always runs. Neither
// is built yet, so both choices are accepted and ignored.
struct TableGridOptions {
  // The data-structure grid builder: tables laid out by the positions of their text.
  bool dataStructureGrid = false;
  // The individual-data grid builder.
  bool individualDataGrid = false;
};

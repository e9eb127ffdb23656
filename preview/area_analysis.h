#pragma once
// How a table area is analysed anew from its page when the user asks for it.

enum class AreaAnalysis {
  kByBorders,        // the grid from the area's table borders
  kByDataStructure,  // the grid from how the text lines up in rows and columns
  kByEachValue,      // every value of the text a cell of its own
};

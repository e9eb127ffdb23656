#pragma once
// The text of one grid cell: the rich-text runs of its shared-string item, with the gaps before
// words kept as measured spaces, and its CSV field, with every gap one space.
#include <string>
#include <vector>

#include "foundation/wstring.h"
#include "model/text_grid.h"
#include "writers/xlsx/cell_runs.h"

// The style of a word's runs.
RichRunStyle GridRunStyle(const GridWord& word);
// Width of a space in the word's font (0.8 of the measured width), or 0.2 of its size when the
// measurement fails or gives nothing.
float GridSpaceWidth(const RunMeasureContext& context, const GridWord& word);
// Whole space widths in `gap`; none when the gap or the space width is not positive.
int SpacesForGap(float gap, float spaceWidth);

// The runs of a cell's item. `x` and `y` are where the cell starts: the first word of each line
// is spaced from `x`, and a floating cell's lines are spaced from `y` by line feeds.
std::string BuildGridCellRuns(const RunMeasureContext& context, RunFormatting formatting,
                              const GridPiece& piece, float x, float y);
// The field's text before quoting.
std::string GridCsvText(const RunMeasureContext& context, const GridPiece& piece);
// One grid row's CSV fields, each cell's field and a ",", without the line's end.
std::string GridCsvRow(const RunMeasureContext& context, const GridTable& table,
                       const std::vector<int>& row);
// The CSV file of a table: one line per grid row; a table that shows nothing gives one empty
// field.
std::string GridCsvFile(const RunMeasureContext& context, const GridTable& table);
inline constexpr char kEmptyGridCsv[] = "\"\"";

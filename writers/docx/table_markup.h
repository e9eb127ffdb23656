#pragma once
// Helpers of the table markup shared with the text boxes, the table borders and the tests.
#include "foundation/wstring.h"
#include "model/logic_table.h"

// Upper-case hex of three channels 0..255 ("FF0000"); a channel of exactly 0 gives "00".
std::string TableColorHex(double red, double green, double blue);
// Content of a cell or text box as Word accepts it, added to `xml`: never empty, never ending
// with a table.
void AppendClosedBlockContent(std::string& xml, const std::string& content);
// Whether the cell lies inside a grid of `rows` x `columns` slots (1-based, first before last);
// cells outside it are left out of the table.
bool CellFitsGrid(const CLogicCell& cell, int rows, int columns);

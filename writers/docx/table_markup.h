#pragma once
// Helpers of the table markup shared with the text boxes and the tests.
#include "foundation/wstring.h"

// Border style of a DashClass: dashes, dots, dash-dots and dash-dot-dots as Word names them,
// else single.
std::string WordBorderStyleName(int dash);
// Upper-case hex of three channels 0..255 ("FF0000"); a channel of exactly 0 gives "00".
std::string TableColorHex(double red, double green, double blue);
// Content of a cell or text box as Word accepts it, added to `xml`: never empty, never ending
// with a table.
void AppendClosedBlockContent(std::string& xml, const std::string& content);

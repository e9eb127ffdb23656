#pragma once
// Table styles of a PowerPoint job. A slide table whose cells mostly draw the same line takes
// that line from a style of its own (every outer and inner border of the table, no fill), so
// its cells write only the sides that differ. The job collects one style per distinct line and
// writes them into the package's table style list at the end.
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/page_model.h"

// The table style that draws nothing of its own, so the cells' own borders and fills show: the
// tables without a line of their own refer to it, and the style list names it the default.
inline constexpr char kPlainTableStyleId[] = "{2D5ABB26-0587-4C30-8999-92F81FD0307C}";

// A line a cell side is drawn with: width in points, dash and colour (0..255 channels).
struct TableLine {
  float width = 0;
  DashClass dash = kDashSolid;
  double red = 0;
  double green = 0;
  double blue = 0;

  bool operator==(const TableLine& other) const {
    return width == other.width && dash == other.dash && red == other.red && green == other.green &&
           blue == other.blue;
  }
};

// The styles the job's tables refer to, in the order they were first asked for.
class PptxTableStyles {
 public:
  // The style id of the style that draws `line`, added when the job has none for it yet.
  std::string StyleFor(const TableLine& line);
  bool Empty() const { return lines_.empty(); }
  // The package's table style list part.
  std::string BuildListXml() const;

 private:
  std::vector<TableLine> lines_;
};

// The id (a braced GUID) of the job's style number `index`, counting from 0.
std::string TableStyleId(std::size_t index);

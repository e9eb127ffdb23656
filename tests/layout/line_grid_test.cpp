#include <gtest/gtest.h>

#include <vector>

#include "layout/flow/line_grid.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;

namespace {

struct PrintedLine {
  float top;
  float boxHeight;
};

std::vector<CTextLine*> Lines(const std::vector<PrintedLine>& printed) {
  std::vector<CTextLine*> lines;
  for (const PrintedLine& p : printed)
    lines.push_back(MakeLine({MakeWord("words", 72, p.top, 0, {11}, 30, p.boxHeight)}));
  return lines;
}

}  // namespace

// Lines set 269 twips apart (13.45 pt) and printed on a tenth-of-a-point grid, a place halfway
// between two steps printed at the lower one: the first line of a paragraph set on an odd twip
// is printed a twip below it, and the lines below tell.
TEST(GridRoundingBelowFirstLine, ReadsTheFirstLinesPlaceFromAllItsLines) {
  constexpr float kPitch = 13.45f;
  const struct {
    const char* name;
    std::vector<PrintedLine> lines;
    float below;
  } cases[] = {
      {"first line printed a twip low", {{94.15f, 11}, {107.55f, 11}, {121.05f, 11}}, 0.05f},
      {"first line printed where it was set", {{94.1f, 11}, {107.6f, 11}, {121.0f, 11}}, 0},
      {"a line of another box tells nothing", {{94.15f, 11}, {107.55f, 12}, {121.05f, 11}}, 0},
      {"a line of another box is passed over", {{94.15f, 11}, {107.6f, 12}, {121.0f, 11}}, 0.05f},
      {"lines off the pitch", {{94.15f, 11}, {107.3f, 11}, {121.05f, 11}}, 0},
      {"one line", {{94.15f, 11}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> pitches(c.lines.size(), kPitch);
    EXPECT_NEAR(GridRoundingBelowFirstLine(Lines(c.lines), pitches), c.below, 1e-4);
  }
}

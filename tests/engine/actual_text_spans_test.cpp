// Finding the marked run of a glyph by where it lands: origins a rounding apart meet across the
// edge of a cell, other glyphs and other places do not, and coordinates far out are no fault.
#include <gtest/gtest.h>

#include "engine/capture/actual_text_spans.h"

namespace {

ActualTextSpan MarkedRun(const char32_t* text, std::vector<ActualTextGlyph> glyphs) {
  ActualTextSpan span;
  span.text = text;
  span.glyphs = std::move(glyphs);
  return span;
}

TEST(ActualTextSpans, AGlyphIsFoundWhereItLandsAndNowhereElse) {
  ActualTextSpans spans;
  EXPECT_EQ(spans.Find(10, 10, 1).span, nullptr);
  spans.Add(MarkedRun(U"ki", {{72, 700, 80, 700, 5}, {80, 700, 86, 700, 9}}));
  spans.Add(MarkedRun(U"far", {{3.99f, 1e30f, 9, 1e30f, 5}}));
  spans.Add(MarkedRun(U"none", {}));  // a run without glyphs is left out
  EXPECT_EQ(spans.Size(), 2u);
  struct Case {
    float x, y;
    int gid;
    const char32_t* text;  // null: no run
    std::size_t index;
  };
  const Case cases[] = {
      {72, 700, 5, U"ki", 0},        {80.01f, 699.99f, 9, U"ki", 1},  // a rounding apart
      {72, 700, 9, nullptr, 0},       // another glyph in the same place
      {72.1f, 700, 5, nullptr, 0},    // the same glyph a tenth of a point on
      {4.005f, 1e30f, 5, U"far", 0},  // across the edge of a cell, far out
      {NAN, 700, 5, nullptr, 0},     {-1e38f, -1e38f, 5, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.gid));
    const ActualTextSpans::Hit hit = spans.Find(c.x, c.y, c.gid);
    if (c.text == nullptr) {
      EXPECT_EQ(hit.span, nullptr);
      continue;
    }
    ASSERT_NE(hit.span, nullptr);
    EXPECT_EQ(hit.span->text, c.text);
    EXPECT_EQ(hit.index, c.index);
  }
}

}  // namespace

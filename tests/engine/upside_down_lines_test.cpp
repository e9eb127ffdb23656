// Which lines of a text page are turned, and about which middle: runs of upside-down lines
// stacked one above the next share one middle; a run ends at an upright line or a wide gap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/upside_down_lines.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"
#include "text_test_util.h"

namespace {

TEST(UpsideDownLines, RunsOfStackedLinesShareOneMiddle) {
  // Drawn upside down about (540, 400) and (300, 100): a label of two lines, then an upright
  // line, then a label of one line far below the first, then one more line stacked on it.
  const std::string content =
      "q -1 0 0 -1 540 400 cm BT /F1 12 Tf 0 0 Td (label one) Tj 0 -14 Td (label two) Tj ET Q "
      "BT /F1 12 Tf 72 700 Td (upright) Tj ET "
      "q -1 0 0 -1 300 100 cm BT /F1 12 Tf 0 0 Td (far) Tj ET Q "
      "q -1 0 0 -1 300 100 cm BT /F1 12 Tf 0 -100 Td (gap) Tj ET Q";
  TempDir dir;
  PdfFixture pdf;
  pdf.AddFont(pdf.AddPage(content), "F1");
  const auto path = dir / "labels.pdf";
  pdf.Save(path);
  TextPassRun run(path);
  ASSERT_TRUE(run.ok());
  std::vector<std::string> texts;
  for (const TextBlock& block : run.page().blocks) {
    for (const TextLine& line : block.lines) {
      std::string text;
      for (const TextSpan& span : line.spans) text += SpanText(span);
      texts.push_back(text);
    }
  }
  ASSERT_EQ(texts, (std::vector<std::string>{"label one", "label two", "upright", "far", "gap"}));
  const std::vector<LineTurn> turns = UpsideDownLineTurns(run.page());
  ASSERT_EQ(turns.size(), 5u);
  EXPECT_TRUE(turns[0].turned && turns[1].turned);
  EXPECT_FLOAT_EQ(turns[0].sumY, turns[1].sumY);
  EXPECT_FLOAT_EQ(turns[0].sumX, turns[1].sumX);
  EXPECT_FALSE(turns[2].turned);
  EXPECT_TRUE(turns[3].turned && turns[4].turned);
  EXPECT_NE(turns[3].sumY, turns[4].sumY);  // 100 points apart: two runs
  // A turn keeps a run's box: the first line, at the bottom of the label as shown, goes to its top.
  nsPDFData::CTextWord word;
  word.rect = {500, 390, 40, 10};
  word.charRects = {{530, 390, 10, 10}};
  TurnWord(word, turns[0]);
  EXPECT_FLOAT_EQ(word.rect.x, turns[0].sumX - 540);
  EXPECT_FLOAT_EQ(word.rect.y, turns[0].sumY - 400);
  EXPECT_FLOAT_EQ(word.charRects[0].x, turns[0].sumX - 540);
}

}  // namespace

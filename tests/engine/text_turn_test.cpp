// Which pages read upside down or sideways: the share of glyphs by their turn as shown, with the
// turns that must not count (mirrored, invisible, leaning, a few labels on an upright page), and
// the turns that bring such a page upright.
#include <gtest/gtest.h>

#include <string>

#include "engine/capture/display_list.h"
#include "engine/capture/text_turn.h"
#include "mupdf_test_util.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

TEST(TextTurn, MostGlyphsTurnedAsShownTurnThePage) {
  const std::string line = "BT /F1 12 Tf 72 700 Td (a line of ordinary words) Tj ET ";
  const std::string turned = "q -1 0 0 -1 612 792 cm " + line + "Q ";
  // Twenty-five lines: a body of text, which a quarter turn asks for (one line does not).
  std::string body = "BT /F1 12 Tf 72 700 Td ";
  for (int i = 0; i < 25; ++i) body += "(a line of ordinary words) Tj 0 -14 Td ";
  body += "ET ";
  // A landscape table set sideways on a portrait page: its lines run up the page.
  const std::string upwards = "q 0 1 -1 0 612 0 cm " + body + "Q ";
  const UprightTurn none = UprightTurn::kNone, half = UprightTurn::kHalf;
  const UprightTurn right = UprightTurn::kQuarterRight, left = UprightTurn::kQuarterLeft;
  struct Case {
    const char* name;
    std::string content;
    int rotate;
    UprightTurn turn;
  };
  const Case cases[] = {
      {"upright", line, 0, none},
      {"shown upside down", line, 180, half},
      {"drawn upside down", turned, 0, half},
      {"drawn and shown upside down", turned, 180, none},
      {"shown turned a quarter clockwise", body, 90, left},
      {"shown turned a quarter anticlockwise", body, 270, right},
      {"a line shown turned a quarter", line, 90, none},
      {"drawn up the page", upwards, 0, right},
      {"drawn up the page and shown turned back", upwards, 90, none},
      {"mirrored", "BT /F1 12 Tf -1 0 0 1 300 700 Tm (a line of ordinary words) Tj ET", 0, none},
      {"mirrored up the page", "BT /F1 12 Tf 0 1 1 0 300 100 Tm (words) Tj ET", 0, none},
      {"invisible", "3 Tr " + turned, 0, none},
      {"no text", "0 0 1 rg 72 72 100 100 re f", 0, none},
      {"a label upside down on an upright page",
       line + line +
           "q -1 0 0 -1 612 792 cm BT /F1 12 "
           "Tf 72 700 Td (label) Tj ET Q",
       0, none},
      {"lines up the margin of an upright page", body + body + upwards, 0, none},
      {"an upright label on a page upside down",
       turned + turned + "BT /F1 12 Tf 72 100 Td (label) Tj ET", 0, half},
      {"leaning a little", "BT /F1 12 Tf -0.99 -0.1 0.1 -0.99 400 100 Tm (words) Tj ET", 0, half},
      {"up the page, leaning a little", "q 0.1 0.99 -0.99 0.1 600 0 cm " + body + "Q", 0, right},
      {"leaning half-way", "BT /F1 12 Tf -0.7 -0.7 0.7 -0.7 400 100 Tm (words) Tj ET", 0, none},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PdfFixture pdf;
    const int index = pdf.AddPage(c.content, 612, 792, c.rotate);
    pdf.AddFont(index, "F1");
    const auto path = dir / "turn.pdf";
    pdf.Save(path);
    OpenedPdf opened(path);
    ASSERT_TRUE(opened.ok());
    const DisplayItemList* list = opened.Record(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(MostTextTurn(*list), c.turn);
  }
}

TEST(TextTurn, AHalfTurnKeepsTheBoundsAndAQuarterTurnSwapsTheirSides) {
  const fz_rect bounds = fz_make_rect(10, 20, 110, 220);
  struct Case {
    UprightTurn turn;
    fz_point topLeftGoesTo;
    fz_rect turnedBounds;
    int degrees;
  };
  const Case cases[] = {
      {UprightTurn::kHalf, {110, 220}, {10, 20, 110, 220}, 180},
      // Clockwise: the bottom-left corner becomes the top-left one.
      {UprightTurn::kQuarterRight, {210, 20}, {10, 20, 210, 120}, 90},
      // Anticlockwise: the top-right corner becomes the top-left one.
      {UprightTurn::kQuarterLeft, {10, 120}, {10, 20, 210, 120}, 270},
      {UprightTurn::kNone, {10, 20}, {10, 20, 110, 220}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const fz_matrix turn = TurnWithin(bounds, c.turn);
    const fz_point corner = fz_transform_point(fz_make_point(10, 20), turn);
    EXPECT_FLOAT_EQ(corner.x, c.topLeftGoesTo.x);
    EXPECT_FLOAT_EQ(corner.y, c.topLeftGoesTo.y);
    const fz_rect turned = fz_transform_rect(bounds, turn);
    EXPECT_FLOAT_EQ(turned.x0, c.turnedBounds.x0);
    EXPECT_FLOAT_EQ(turned.y0, c.turnedBounds.y0);
    EXPECT_FLOAT_EQ(turned.x1, c.turnedBounds.x1);
    EXPECT_FLOAT_EQ(turned.y1, c.turnedBounds.y1);
    EXPECT_EQ(TurnDegrees(c.turn), c.degrees);
  }
}

}  // namespace

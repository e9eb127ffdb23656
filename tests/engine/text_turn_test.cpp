// Which pages read upside down: the share of glyphs by their turn as shown, with the turns that
// must not count as upside down (mirrored, invisible, a few labels on an upright page).
#include <gtest/gtest.h>

#include <string>

#include "engine/capture/display_list.h"
#include "engine/capture/text_turn.h"
#include "mupdf_test_util.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

TEST(TextTurn, MostGlyphsUpsideDownAsShownTurnThePage) {
  const std::string line = "BT /F1 12 Tf 72 700 Td (a line of ordinary words) Tj ET ";
  const std::string turned = "q -1 0 0 -1 612 792 cm " + line + "Q ";
  struct Case {
    const char* name;
    std::string content;
    int rotate;
    bool upsideDown;
  };
  const Case cases[] = {
      {"upright", line, 0, false},
      {"shown upside down", line, 180, true},
      {"drawn upside down", turned, 0, true},
      {"drawn and shown upside down", turned, 180, false},
      {"shown sideways", line, 90, false},
      {"mirrored", "BT /F1 12 Tf -1 0 0 1 300 700 Tm (a line of ordinary words) Tj ET", 0, false},
      {"invisible", "3 Tr " + turned, 0, false},
      {"no text", "0 0 1 rg 72 72 100 100 re f", 0, false},
      {"a label upside down on an upright page",
       line + line +
           "q -1 0 0 -1 612 792 cm BT /F1 12 "
           "Tf 72 700 Td (label) Tj ET Q",
       0, false},
      {"an upright label on a page upside down",
       turned + turned + "BT /F1 12 Tf 72 100 Td (label) Tj ET", 0, true},
      {"leaning a little", "BT /F1 12 Tf -0.99 -0.1 0.1 -0.99 400 100 Tm (words) Tj ET", 0, true},
      {"leaning half-way", "BT /F1 12 Tf -0.7 -0.7 0.7 -0.7 400 100 Tm (words) Tj ET", 0, false},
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
    EXPECT_EQ(MostTextUpsideDown(*list), c.upsideDown);
  }
}

TEST(TextTurn, AHalfTurnKeepsTheBounds) {
  const fz_rect bounds = fz_make_rect(10, 20, 110, 220);
  const fz_matrix turn = HalfTurnWithin(bounds);
  const fz_point corner = fz_transform_point(fz_make_point(10, 20), turn);
  EXPECT_FLOAT_EQ(corner.x, 110);
  EXPECT_FLOAT_EQ(corner.y, 220);
  const fz_rect turned = fz_transform_rect(bounds, turn);
  EXPECT_FLOAT_EQ(turned.x0, 10);
  EXPECT_FLOAT_EQ(turned.y0, 20);
  EXPECT_FLOAT_EQ(turned.x1, 110);
  EXPECT_FLOAT_EQ(turned.y1, 220);
}

}  // namespace

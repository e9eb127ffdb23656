// Bullets that presentation programs draw as glyphs of their own, smaller than the text and an
// em before it: each joins the line it marks when the outputs reflow the text, and glyphs that
// are no bullet, or stand too far off or outside the line's height, stay apart.
#include "layout/flow/lone_bullets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text.h"
#include "layout/kit/layout_kit.h"
#include "model/run_joining.h"

using namespace kit;

namespace {

// The text of every line of the page, in the page's block order.
std::vector<std::string> LineTexts(const nsPDFData::CTextPage& page) {
  std::vector<const nsPDFData::CTextLine*> lines;
  for (const nsPDFData::CTextBase* block : page.blocks) nsPDFData::CollectTextLines(block, lines);
  std::vector<std::string> texts;
  for (const nsPDFData::CTextLine* line : lines) {
    WString text;
    nsPDFData::AppendLineText(text, *line);
    texts.push_back(WideToUtf8(text));
  }
  return texts;
}

TEST(LoneBullets, ABulletSetApartFromItsItemJoinsTheLineItMarks) {
  struct Case {
    const char* name;
    const char* glyph;
    float x;     // where the glyph stands; the item's text starts at 84
    float y;     // its top; the item's line spans 131 to 152.6
    float size;  // its size
    bool joins;
  };
  const Case cases[] = {
      {"a small round bullet an em before the text", "\u25CF", 58, 137, 8, true},
      {"a bullet of the text's size", "\u2022", 70, 131, 18, true},
      {"a symbol face's private-use bullet", "\uF0B7", 58, 137, 8, true},
      {"LibreOffice's symbol-face bullet", "\uF095", 58, 137, 8, true},
      {"a dash, as in a table's empty cell", "\u2013", 58, 137, 8, false},
      {"too far off: another column's glyph", "\u25CF", 20, 137, 8, false},
      {"above the line's height", "\u25CF", 58, 125, 8, false},
      {"right of the text's start", "\u25CF", 90, 137, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuilder builder;
    builder.RawLine("Finalise reservoir tender", 84, 131, {.word = {.size = 18}});
    builder.RawBlock(MakeLine({MakeWord(c.glyph, c.x, c.y, 0, {.size = c.size})}));
    builder.RawLine("Risks", 418, 131, {.word = {.size = 18}});
    AttachLoneBullets(*builder.page());
    const std::string item = std::string(c.glyph) + " Finalise reservoir tender";
    if (c.joins) {
      EXPECT_EQ(LineTexts(*builder.page()), (std::vector<std::string>{item, "Risks"}));
    } else {
      EXPECT_EQ(LineTexts(*builder.page()),
                (std::vector<std::string>{"Finalise reservoir tender", c.glyph, "Risks"}));
    }
  }
}

}  // namespace

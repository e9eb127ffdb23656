#include <gtest/gtest.h>

#include "engine/fonts/font_manager.h"
#include "foundation/code_page_coverage.h"
#include "foundation/text.h"

namespace {

// The converter hands the code page coverage to the font manager; together they choose the
// CJK face a page's script asks for.
TEST(CjkFaceChoiceTest, FontManagerPicksTheFaceOfThePageScript) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"简体中文们", u"宋体"},
      {u"繁體中文們", u"宋体"},  // GBK holds these too and wins the tie
      {u"한국어", u"Malgun Gothic"},
      {u"\u3042\u30A2\u30FC\uFF71", u"MS Gothic"},  // half-width katakana: Shift-JIS only
  };
  for (const Case& c : cases) {
    CFontManager m;
    m.SetInstalledFonts({u"Arial", u"Times New Roman"});
    m.SetCoverageCallback(CodePageCoverage);
    WString name = u"ABCDEF+UnknownCJK";
    WString family, source;
    bool bold = false, italic = false;
    uint8_t isCjk = 0;
    m.MapFontName(name, family, nullptr, source, bold, italic, isCjk, c.text, FontCoverage::kCount);
    EXPECT_EQ(isCjk, 1);
    EXPECT_EQ(m.DefaultCjkFont(), c.expected) << WideToUtf8(c.text);
  }
}

}  // namespace

#include "foundation/code_page_coverage.h"

#include <gtest/gtest.h>

#include "foundation/text.h"

namespace {

TEST(Coverage, CountsByCodePage) {
  struct Case {
    const char16_t* face;
    const char16_t* text;
    unsigned count;
  };
  const Case cases[] = {
      {u"宋体", u"中文abc", 5},
      {u"宋体", u"们們", 2},          // GBK holds traditional forms too
      {u"宋体", u"한국", 0},          // no Hangul in GBK
      {u"宋体", u"\u3042\u30A2", 2},  // kana are in GBK
      {u"Microsoft JhengHei", u"們", 1},
      {u"Microsoft JhengHei", u"们", 0},  // simplified form is not in Big5
      {u"Microsoft JhengHei", u"a", 1},
      {u"MS Gothic", u"\u3042\u30A2漢", 3},
      {u"MS Gothic", u"한", 0},
      {u"Malgun Gothic", u"한국어", 3},
      {u"Malgun Gothic", u"\u1100", 0},                      // a lone Jamo is not in code page 949
      {u"Arial Unicode MS", u"a中한\uE000\uF8FF\uF900", 4},  // private use does not count
      {u"Arial Unicode MS", u"\U00020000", 0},               // surrogates do not count
      {u"宋体", u"\U00020000", 0},
      {u"宋体", u"", 0},
      {u"Batang", u"한국", 2},  // the other Korean candidate: the same code page
      {u"SimSun", u"中文", 0},  // only the candidate names count
      {u"NoSuchFace", u"abc", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageCoverage(c.text, c.face), c.count)
        << WideToUtf8(c.face) << " / " << WideToUtf8(c.text);
  }
}

TEST(Coverage, ChooseKoreanFace) {
  EXPECT_EQ(ChooseKoreanFace({u"Arial", u"Malgun Gothic", u"Batang"}), u"Malgun Gothic");
  EXPECT_EQ(ChooseKoreanFace({u"Arial", u"Batang"}), u"Batang");
  EXPECT_EQ(ChooseKoreanFace({}), u"Batang");
}

}  // namespace

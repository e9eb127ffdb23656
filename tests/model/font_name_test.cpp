// Font names shared between copies: a copy reads and compares as the text it was given, an empty
// text gives the empty name, and a name reassigned leaves its former copies as they were.
#include "model/font_name.h"

#include <gtest/gtest.h>

#include "model/char_format.h"

TEST(FontName, CopiesShareTheTextAndCompareAsText) {
  const FontName arial = WString(u"Arial");
  const FontName copy = arial;
  EXPECT_EQ(&copy.str(), &arial.str());
  EXPECT_EQ(copy, arial);
  EXPECT_EQ(copy, u"Arial");
  EXPECT_EQ(copy, WString(u"Arial"));
  EXPECT_EQ(FontName(u"Arial"), arial);  // made apart: equal by text
  EXPECT_NE(arial, FontName(u"Arial Black"));
  EXPECT_NE(arial, u"arial");
  EXPECT_EQ(arial.size(), 5u);
}

TEST(FontName, EmptyNames) {
  struct Case {
    FontName name;
    bool empty;
  };
  for (const Case& c : {Case{FontName(), true}, Case{FontName(WString()), true},
                        Case{FontName(u""), true}, Case{FontName(u"x"), false}}) {
    EXPECT_EQ(c.name.empty(), c.empty);
    EXPECT_EQ(c.name.str().empty(), c.empty);
    EXPECT_EQ(c.name == FontName(), c.empty);
  }
  FontName name = u"Symbol";
  name.clear();
  EXPECT_TRUE(name.empty());
  EXPECT_EQ(name, u"");
}

TEST(FontName, FormatCopiesKeepTheirNamesWhenTheOriginalChanges) {
  CharFormat original;
  original.fontName = u"Times New Roman";
  CharFormat copy = original;
  original.fontName = u"Arial";
  EXPECT_EQ(copy.fontName, u"Times New Roman");
  EXPECT_EQ(original.fontName, u"Arial");
}

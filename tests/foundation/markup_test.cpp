#include "foundation/markup.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "foundation/text.h"

namespace {

struct ShapeCase {
  WString built;
  const char16_t* expected;
};

void ExpectShapes(const std::vector<ShapeCase>& cases) {
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cases[i].built, WString(cases[i].expected)) << "case " << i;
}

TEST(Markup, ElementShapes) {
  ExpectShapes({
      {XmlElement(u"w:tab").Empty(), u"<w:tab/>"},
      {XmlElement(u"w:b").EmptySpaced(), u"<w:b />"},
      {XmlElement(u"row").Wrap(u""), u"<row></row>"},
      {XmlElement(u"t").Wrap(u"x<y"), u"<t>x<y</t>"},
      {XmlElement(u"w:p").Open() + XmlElement(u"w:p").Close(), u"<w:p></w:p>"},
      {XmlElement(u"c").Attr(u"v", u"").Empty(), u"<c v=\"\"/>"},
      {XmlElement(u"c").Attr(u"w:val", u"a\"b").Empty(), u"<c w:val=\"a\"b\"/>"},
      {XmlElement(u"col").Attr(u"min", 1).Attr(u"max", -2).Open(), u"<col min=\"1\" max=\"-2\">"},
      {XmlElement(u"n").Attr(u"v", INT_MIN).EmptySpaced(), u"<n v=\"-2147483648\" />"},
      {XmlElement(u"w:tcW").Blank().Attr(u"w:w", 1440).Attr(u"w:type", u"dxa").Empty(),
       u"<w:tcW  w:w=\"1440\" w:type=\"dxa\"/>"},
  });
}

// The UTF-8 builder makes the same markup as the UTF-16 one.
TEST(Markup, Utf8ElementsMatchUtf16Elements) {
  struct Pair {
    WString wide;
    std::string utf8;
    const char* expected;
  };
  const std::vector<Pair> pairs = {
      {XmlElement(u"w:tab").Empty(), Utf8XmlElement("w:tab").Empty(), "<w:tab/>"},
      {XmlElement(u"w:b").EmptySpaced(), Utf8XmlElement("w:b").EmptySpaced(), "<w:b />"},
      {XmlElement(u"t").Wrap(u"\u00e9<"), Utf8XmlElement("t").Wrap("\xC3\xA9<"),
       "<t>\xC3\xA9<</t>"},
      {XmlElement(u"p").Open() + XmlElement(u"p").Close(),
       Utf8XmlElement("p").Open() + Utf8XmlElement("p").Close(), "<p></p>"},
      {XmlElement(u"n").Attr(u"v", INT_MIN).Blank().Attr(u"s", u"\u4E2D").Empty(),
       Utf8XmlElement("n").Attr("v", INT_MIN).Blank().Attr("s", "\xE4\xB8\xAD").Empty(),
       "<n v=\"-2147483648\"  s=\"\xE4\xB8\xAD\"/>"},
      {XmlLine(2), XmlLine<char>(2), "\n\t\t"},
      {XmlDeclaration(), XmlDeclaration<char>(),
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"},
      {IntToHexUpper(-1), IntToHexUpper<char>(-1), "FFFFFFFF"},
      {ColorComponentToHex(10.0f), ColorComponentToHex<char>(10.0f), "0A"},
      {RgbFloatToHex(255.0f, 128.0f, 0.0f), RgbFloatToHex<char>(255.0f, 128.0f, 0.0f), "FF8000"},
  };
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(pairs[i].utf8, pairs[i].expected) << "case " << i;
    EXPECT_EQ(WideToUtf8(pairs[i].wide), pairs[i].expected) << "case " << i;
  }
}

TEST(Markup, LinesBreakThenIndentWithTabs) {
  EXPECT_EQ(XmlLine(0), u"\n");
  EXPECT_EQ(XmlLine(3), u"\n\t\t\t");
  EXPECT_EQ(XmlLine(-1), u"\n");
}

TEST(Markup, XmlDeclarationIsExact) {
  EXPECT_EQ(XmlDeclaration(), u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
  EXPECT_EQ(XmlDeclaration().size(), 55u);
}

TEST(Markup, UpperCaseHex) {
  struct Case {
    int value;
    const char16_t* text;
  };
  for (const Case& c : std::vector<Case>{{255, u"FF"},
                                         {-1, u"FFFFFFFF"},
                                         {0, u"0"},
                                         {4096, u"1000"},
                                         {INT_MIN, u"80000000"},
                                         {171, u"AB"}}) {
    EXPECT_EQ(IntToHexUpper(c.value), WString(c.text)) << c.value;
  }
}

TEST(Markup, ColourComponentsTruncateAndDoNotClamp) {
  struct Case {
    float component;
    const char16_t* text;
  };
  for (const Case& c : std::vector<Case>{{0.0f, u"00"},
                                         {10.0f, u"0A"},
                                         {255.9f, u"FF"},
                                         {0.5f, u"00"},
                                         {256.0f, u"100"},
                                         {15.99f, u"0F"},
                                         {128.0f, u"80"}}) {
    EXPECT_EQ(ColorComponentToHex(c.component), WString(c.text)) << c.component;
  }
  EXPECT_EQ(RgbFloatToHex(255.0f, 128.0f, 0.0f), u"FF8000");
  EXPECT_EQ(RgbFloatToHex(0.0f, 0.0f, 0.0f), u"000000");
}

TEST(Markup, ColourComponentOutOfIntRangeIsSafe) {
  EXPECT_EQ(ColorComponentToHex(std::numeric_limits<float>::quiet_NaN()), u"00");
  EXPECT_EQ(ColorComponentToHex(1e20f), u"7FFFFFFF");
}

}  // namespace

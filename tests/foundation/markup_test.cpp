#include "foundation/markup.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

struct ShapeCase {
  WString built;
  const char16_t* expected;
};

void ExpectShapes(const std::vector<ShapeCase>& cases) {
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].built, WString(cases[i].expected)) << "case " << i;
}

TEST(Markup, ElementAndAttributeShapes) {
  ExpectShapes({
      {MakeSelfClosingTag(u"w:tcW"), u"<w:tcW />"},
      {MakeEmptyElement(u"w:tcW"), u"<w:tcW/>"},
      {MakeElementPair(u"row"), u"<row></row>"},
      {MakeAttribute(u"w:val", u"a\"b"), u"w:val=\"a\"b\""},
      {MakeSpacedAttribute(u"w:val", u"a\"b"), u" w:val=\"a\"b\""},
      {MakeAttribute(u"v", u""), u"v=\"\""},
      {MakeIntAttribute(-5, u"w"), u"w=\"-5\""},
      {MakeIntAttribute(u"w:w", 1440), u"w:w=\"1440\""},
      {MakeIntAttribute(INT_MIN, u"n"), u"n=\"-2147483648\""},
      {MakeTextElement(u"t", u"x<y"), u"<t>x<y</t>"},
      {MakeTextElement(u"t", u""), u"<t></t>"},
  });
  EXPECT_EQ(MakeIntAttribute(-5, u"w").size(), 6u);
  EXPECT_EQ(MakeTextElement(u"c", u""), MakeElementPair(u"c"));
}

TEST(Markup, XmlDeclarationIsExact) {
  EXPECT_EQ(XmlDeclaration(), u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
  EXPECT_EQ(XmlDeclaration().size(), 55u);
}

TEST(Markup, ElementsWithAttributes) {
  const WString names[] = {u"r", u"s", u"t"};
  const WString values[] = {u"A1", u"2", u"n"};
  ExpectShapes({
      {MakeElementWithAttributes(true, u"c", u" r=\"A1\""), u"<c r=\"A1\"/>"},
      {MakeElementWithAttributes(false, u"c", u" r=\"A1\""), u"<c r=\"A1\"></c>"},
      {MakeElementWithAttributes(false, u"c", u""), u"<c></c>"},
      {MakeElement1Attr(true, u"col", u"min", u"1"), u"<col min=\"1\"/>"},
      {MakeElement1Attr(false, u"col", u"min", u"1"), u"<col min=\"1\"></col>"},
      {MakeElement2Attrs(true, u"col", u"min", u"1", u"max", u"2"), u"<col min=\"1\" max=\"2\"/>"},
      {MakeElement3Attrs(false, u"x", u"a", u"1", u"b", u"2", u"c", u"3"), u"<x a=\"1\" b=\"2\" c=\"3\"></x>"},
      {MakeElementAttrArray(values, names, 3, true, u"c"), u"<c r=\"A1\" s=\"2\" t=\"n\"/>"},
      {MakeElementAttrArray(values, names, 2, false, u"c"), u"<c r=\"A1\" s=\"2\"></c>"},
      {MakeElementAttrArray(values, names, 0, false, u"c"), u"<c></c>"},
      {MakeElementAttrArray(values, names, 0, true, u"c"), u"<c/>"},
      {MakeElementAttrArray(nullptr, nullptr, 3, true, u"c"), u"<c/>"},
      {MakeElementAttrArray(true, u"c", 2, names, values), u"<c r=\"A1\" s=\"2\"/>"},
  });
}

TEST(Markup, InsertBeforeMarker) {
  ExpectShapes({
      {InsertBeforeMarker(u"<a></a>", u"x", u"</"), u"<a>x</a>"},
      {InsertBeforeMarker(u"<a><b></b></a>", u"x", u"</"), u"<a><b>x</b></a>"},  // first occurrence
      {InsertBeforeMarker(u"<a></a>", u"x", u"<z"), u""},
      {InsertBeforeMarker(u"<a></a>", u"x", u"</A"), u""},  // case-sensitive
  });

  WString target = u"<p></p>";
  EXPECT_TRUE(InsertBeforeMarkerInPlace(target, u"<r/>", u"</p>"));
  EXPECT_EQ(target, u"<p><r/></p>");
  EXPECT_FALSE(InsertBeforeMarkerInPlace(target, u"<r/>", u"</q>"));
  EXPECT_EQ(target, u"<p><r/></p>");

  std::size_t position = 99;
  EXPECT_TRUE(FindSubstring(u"abcabc", u"ca", position));
  EXPECT_EQ(position, 2u);
  EXPECT_FALSE(FindSubstring(u"abc", u"x", position));
}

TEST(Markup, UpperCaseHex) {
  struct Case {
    int value;
    const char16_t* text;
  };
  for (const Case& c : std::vector<Case>{{255, u"FF"}, {-1, u"FFFFFFFF"}, {0, u"0"}, {4096, u"1000"},
                                         {INT_MIN, u"80000000"}, {171, u"AB"}}) {
    EXPECT_EQ(IntToHexUpper(c.value), WString(c.text)) << c.value;
  }
}

TEST(Markup, ColourComponentsTruncateAndDoNotClamp) {
  struct Case {
    float component;
    const char16_t* text;
  };
  for (const Case& c : std::vector<Case>{{0.0f, u"00"}, {10.0f, u"0A"}, {255.9f, u"FF"}, {0.5f, u"00"},
                                         {256.0f, u"100"}, {15.99f, u"0F"}, {128.0f, u"80"}}) {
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

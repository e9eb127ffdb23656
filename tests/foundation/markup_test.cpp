/*
 * Checks the XML text builders against literal strings and against each other. An element is built
 * as a string by a chain of attribute calls ended by one closing form, or appended tag by tag to a
 * buffer that already holds text. The appended forms are compared with the strings the builder
 * returns, so a change to one must be made to both. Further tests hold the UTF-8 and UTF-16
 * helpers to the same characters and pin how numbers and colours become hex at the edges of their
 * range.
 */
#include "foundation/markup.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text.h"
#include "foundation/xml_append.h"

namespace {

TEST(Markup, ElementShapes) {
  struct Case {
    std::string built;
    const char* expected;
  };
  // Content and attribute values go in exactly as given: the < in x<y and the quote in a"b come
  // out unescaped, so a caller must escape them beforehand. Blank adds one space of its own, and
  // with the space that Attr puts before a name this makes the two seen in the last two rows.
  // Empty content through Wrap still gives a start and an end tag, unlike Empty.
  const std::vector<Case> cases = {
      {Utf8XmlElement("w:tab").Empty(), "<w:tab/>"},
      {Utf8XmlElement("w:b").EmptySpaced(), "<w:b />"},
      {Utf8XmlElement("row").Wrap(""), "<row></row>"},
      {Utf8XmlElement("t").Wrap("x<y"), "<t>x<y</t>"},
      {Utf8XmlElement("t").Wrap("\xC3\xA9<"), "<t>\xC3\xA9<</t>"},
      {Utf8XmlElement("w:p").Open() + Utf8XmlElement("w:p").Close(), "<w:p></w:p>"},
      {Utf8XmlElement("c").Attr("v", "").Empty(), "<c v=\"\"/>"},
      {Utf8XmlElement("c").Attr("w:val", "a\"b").Empty(), "<c w:val=\"a\"b\"/>"},
      {Utf8XmlElement("col").Attr("min", 1).Attr("max", -2).Open(), "<col min=\"1\" max=\"-2\">"},
      {Utf8XmlElement("n").Attr("v", INT_MIN).EmptySpaced(), "<n v=\"-2147483648\" />"},
      {Utf8XmlElement("n").Attr("v", INT_MIN).Blank().Attr("s", "\xE4\xB8\xAD").Empty(),
       "<n v=\"-2147483648\"  s=\"\xE4\xB8\xAD\"/>"},
      {Utf8XmlElement("w:tcW").Blank().Attr("w:w", 1440).Attr("w:type", "dxa").Empty(),
       "<w:tcW  w:w=\"1440\" w:type=\"dxa\"/>"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cases[i].built, cases[i].expected) << "case " << i;
}

// Tags appended onto a buffer read as the element builder writes them, after what it held.
TEST(Markup, AppendedTagsMatchTheElementBuilder) {
  // The buffer starts with a character so that an append that overwrote or cleared it would show.
  std::string out = "x";
  AppendXmlTag(out, "w:b").EmptySpaced();
  AppendXmlTag(out, "col").Attr("min", 1).Attr("max", INT_MIN).Open();
  AppendXmlTag(out, "c").Attr("v", "\xE4\xB8\xAD").Attr("w", "").Empty();
  AppendXmlTag(out, "w:tcW").Blank().Attr("w:w", 1440).Attr("w:type", "dxa").Empty();
  AppendXmlClose(out, "col");
  EXPECT_EQ(out,
            "x" + Utf8XmlElement("w:b").EmptySpaced() +
                Utf8XmlElement("col").Attr("min", 1).Attr("max", INT_MIN).Open() +
                Utf8XmlElement("c").Attr("v", "\xE4\xB8\xAD").Attr("w", "").Empty() +
                Utf8XmlElement("w:tcW").Blank().Attr("w:w", 1440).Attr("w:type", "dxa").Empty() +
                Utf8XmlElement("col").Close());
}

// An element written around content into one buffer reads as Open, content and Close, and its
// empty form as Empty; lines appended read as XmlLine.
TEST(Markup, ElementsWrittenIntoABufferMatchTheirStrings) {
  // The element is kept by value because the temporary it is built from is gone at the end of this
  // statement, while the tags are written later.
  const Utf8XmlElement cell = std::move(Utf8XmlElement("a:tc").Attr("rowSpan", 2));
  std::string out = "x";
  cell.OpenTo(out);
  AppendXmlLine(out, 2);
  Utf8XmlElement("a:p").EmptyTo(out);
  AppendXmlLine(out, -1);
  cell.CloseTo(out);
  cell.EmptyTo(out);
  EXPECT_EQ(out, "x" + cell.Open() + XmlLine<char>(2) + Utf8XmlElement("a:p").Empty() +
                     XmlLine<char>(-1) + cell.Close() + cell.Empty());
  // The same buffer is checked against a literal too, since a mistake shared by both ways of
  // writing would pass the comparison above. Depth 2 gives a line break and two tabs, depth -1 a
  // bare line break.
  EXPECT_EQ(out, "x<a:tc rowSpan=\"2\">\n\t\t<a:p/>\n</a:tc><a:tc rowSpan=\"2\"/>");
  std::u16string wide = u"y";
  AppendXmlLine(wide, 1);
  EXPECT_EQ(wide, u"y" + XmlLine(1));
}

// The UTF-8 helpers make the same text as the UTF-16 ones.
TEST(Markup, Utf8HelpersMatchUtf16Helpers) {
  struct Pair {
    WString wide;
    std::string utf8;
    const char* expected;
  };
  // Both columns must equal one plain literal, the wide one after conversion, so the two widths
  // cannot drift together unnoticed.
  const std::vector<Pair> pairs = {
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

// A negative depth counts as zero: the line break stays and no tab follows.
TEST(Markup, LinesBreakThenIndentWithTabs) {
  EXPECT_EQ(XmlLine(0), u"\n");
  EXPECT_EQ(XmlLine(3), u"\n\t\t\t");
  EXPECT_EQ(XmlLine(-1), u"\n");
}

TEST(Markup, XmlDeclarationIsExact) {
  EXPECT_EQ(XmlDeclaration(), u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
  // The count shows that no line break or terminator is part of the declaration.
  EXPECT_EQ(XmlDeclaration().size(), 55u);
}

// Digits are not padded, so 0 is a single 0 and 171, being 10 * 16 + 11, is AB. Negative values
// are written as their 32-bit two's complement pattern, which makes -1 eight Fs.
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

// The fraction is dropped before the hex is made: 15.99 becomes 15 and then 0F, padded to two
// digits. Two digits are a minimum and not a limit, so 256 gives 100 and a caller who needs
// six-digit colours must keep components within 0 to 255.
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
  // The appending form writes the same after what the buffer held, a one-digit component
  // padded where it stands.
  std::string appended = "fill=";
  // The three parts are 0A, 100 and 00, seven digits in all; not-a-number counts as zero.
  AppendRgbFloatHex(appended, 10.0f, 256.0f, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(appended, "fill=0A10000");
}

// Converting such floats straight to int is undefined in C++, so the results are fixed here:
// not-a-number gives zero and a value too large gives the highest int.
TEST(Markup, ColourComponentOutOfIntRangeIsSafe) {
  EXPECT_EQ(ColorComponentToHex(std::numeric_limits<float>::quiet_NaN()), u"00");
  EXPECT_EQ(ColorComponentToHex(1e20f), u"7FFFFFFF");
}

}  // namespace

/*
 * Checks the text and number conversions: points to twips, integers, floats and colours to text,
 * XML escaping, and conversion between UTF-8, UTF-16 and code page 936. Nearly all tests run a
 * table of inputs and expected results through one loop, often covering the returning and the
 * out-parameter form of a function together. Expected bytes are mostly spelled out, so that an
 * error in one conversion is not hidden by the same error in another. The locale tests at the end
 * change process-wide state, and the fixture has to restore it because the last test expects the
 * plain "C" locale.
 */
#include "foundation/text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <clocale>
#include <cstring>
#include <locale>
#include <string>
#include <thread>
#include <vector>

#include "foundation/markup.h"

namespace {

// Used for failure messages and for deriving narrow expectations from wide ones. It relies on
// WideToUtf8, which has its own test against literal bytes.
std::string Narrow(const WString& text) { return WideToUtf8(text); }

TEST(PointsToTwips, NudgesAwayFromZeroThenTruncates) {
  struct Case {
    float points;
    int twips;
  };
  // A twip is a twentieth of a point. 0.04 points are 0.8 twips and must give 0, so the nudge has
  // to stay below 0.2 twips. 3.55f is stored slightly under 3.55, which puts the exact product
  // just below 71; cutting that off without a nudge would give 70. The negative rows need the
  // nudge to go the other way.
  const std::vector<Case> cases = {
      {0.0f, 0},    {0.04f, 0},   {0.05f, 1},    {-0.05f, -1}, {0.35f, 7},
      {3.55f, 71},  {12.0f, 240}, {72.0f, 1440}, {10.0f, 200}, {0.95f, 19},
      {-3.0f, -60}, {0.75f, 15},  {-0.5f, -10},
  };
  for (const Case& c : cases) EXPECT_EQ(PointsToTwips(c.points), c.twips) << c.points;
}

// Converting a float to an int that cannot hold it is undefined behaviour in C++, so the range has
// to be checked before the cast. NaN compares false with every bound and needs an answer of its
// own, here 0.
TEST(PointsToTwips, OutOfRangeIsClampedNotUndefined) {
  EXPECT_EQ(PointsToTwips(1e30f), INT_MAX);
  EXPECT_EQ(PointsToTwips(-1e30f), INT_MIN);
  EXPECT_EQ(PointsToTwips(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(IntToWString, DecimalAndHexadecimal) {
  struct Case {
    int radix;
    int value;
    const char16_t* text;
  };
  // Negative hexadecimal is a sign and a magnitude, not two's complement: -255 gives "-ff", not
  // "ffffff01". INT_MIN is the edge case because its magnitude, 2147483648 or 80000000 in
  // hexadecimal, does not fit in an int, so plain negation would overflow.
  const std::vector<Case> cases = {
      {10, 0, u"0"},
      {10, -7, u"-7"},
      {10, -12, u"-12"},
      {10, 123456, u"123456"},
      {10, INT_MAX, u"2147483647"},
      {10, INT_MIN, u"-2147483648"},
      {16, 255, u"ff"},
      {16, 4096, u"1000"},
      {16, -255, u"-ff"},
      {16, 0, u"0"},
      {16, INT_MIN, u"-80000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntToWString(c.radix, c.value), WString(c.text)) << c.radix << " " << c.value;
    // The old content shows that the out-parameter form replaces the string and does not append to
    // it.
    WString out = u"stale";
    FormatIntRadix(out, c.value, c.radix);
    EXPECT_EQ(out, WString(c.text));
    EXPECT_EQ(FormatIntRadix(c.value, c.radix), WString(c.text));
    EXPECT_EQ(IntToUtf8(c.radix, c.value), Narrow(c.text));
  }
}

TEST(FloatToWString, ThreeDecimalsTruncatedNeverRounded) {
  struct Case {
    float value;
    const char16_t* text;
  };
  // The digits come from the value the float really holds: 1.05f is about 1.04999995 and gives
  // "1.049", and 0.7f gives "0.699". A value whose kept digits are all zero loses its minus sign,
  // so -0.0004f reads "0.000" while -0.001f keeps it. 3e9f is beyond the range of a 32-bit int, so
  // the whole part cannot pass through one.
  const std::vector<Case> cases = {
      {1.05f, u"1.049"},         {100.0f, u"100.000"}, {-1.5f, u"-1.500"},   {-0.25f, u"-0.250"},
      {1.5f, u"1.500"},          {12.25f, u"12.250"},  {0.0f, u"0.000"},     {-0.0f, u"0.000"},
      {-2.75f, u"-2.750"},       {-0.5f, u"-0.500"},   {-0.0004f, u"0.000"}, {0.7f, u"0.699"},
      {13.0f, u"13.000"},        {2.5f, u"2.500"},     {1.25f, u"1.250"},    {-0.001f, u"-0.001"},
      {3e9f, u"3000000000.000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToWString(c.value), WString(c.text)) << c.value;
    EXPECT_EQ(FloatToUtf8(c.value), Narrow(c.text)) << c.value;
  }
}

// Infinity and NaN have no digits to cut, and text such as "inf" must not reach the output. Both
// the wide and the narrow form fall back to zero.
TEST(FloatToWString, NonFiniteGivesZero) {
  EXPECT_EQ(FloatToWString(std::numeric_limits<float>::infinity()), u"0.000");
  EXPECT_EQ(FloatToWString(std::numeric_limits<float>::quiet_NaN()), u"0.000");
  EXPECT_EQ(FloatToUtf8(std::numeric_limits<float>::infinity()), "0.000");
  EXPECT_EQ(FloatToUtf8(std::numeric_limits<float>::quiet_NaN()), "0.000");
}

TEST(RgbToHexLower, PadsAndClampsOnlyBelowZero) {
  struct Case {
    int r, g, b;
    const char16_t* text;
  };
  // Each component takes at least two digits, but nothing limits it from above: -3 becomes "00",
  // 10 becomes "0a" and 300 becomes "12c", which makes seven digits in all. Callers that need
  // exactly six must pass components of at most 255.
  const std::vector<Case> cases = {
      {0, 0, 0, u"000000"},    {-3, 10, 300, u"000a12c"}, {255, 128, 0, u"ff8000"},
      {256, 0, 0, u"1000000"}, {26, 43, 60, u"1a2b3c"},   {INT_MIN, 1, 15, u"00010f"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RgbToHexLower(c.r, c.g, c.b), WString(c.text));
    // The template argument selects the character type of the result; the digits must be the same
    // as in the wide form.
    EXPECT_EQ(RgbToHexLower<char>(c.r, c.g, c.b), WideToUtf8(c.text));
  }
}

// One input with its two expected forms, which differ only in the double quote: markup leaves it
// alone, an attribute value needs &quot;. The input is a WString because some cases hold a NUL,
// which a plain pointer could not carry past its end.
struct EscapeCase {
  WString input;
  const char16_t* markup;
  const char16_t* attribute;
};

TEST(EscapeXml, MarkupAndAttributeForms) {
  // The explicit length of 6 keeps the NUL and the "c>" behind it in the string. Without it the
  // constructor would stop after "a<b", and the cut at the NUL would go untested.
  const WString nulInside(u"a<b\0c>", 6);
  const std::vector<EscapeCase> cases = {
      {u"", u"", u""},
      {u"<&\"'", u"&lt;&amp;\"'", u"&lt;&amp;&quot;'"},
      {u"a>b", u"a&gt;b", u"a&gt;b"},
      {u"\u2022 item", u"\u2022 item", u"\u2022 item"},
      {nulInside, u"a&lt;b", u"a&lt;b"},
      // Tab, line feed and carriage return are allowed; other controls are dropped.
      {u"\x01x\ty\nz\r\x0B\x0C\x1F", u"x\ty\nz\r", u"x\ty\nz\r"},
      {u"a\uFFFEb\uFFFFc", u"abc", u"abc"},
      // A surrogate pair passes; a lone half of one is dropped.
      {u"\U0001F600", u"\U0001F600", u"\U0001F600"},
      {WString(u"x") + WChar(0xD800) + u"y" + WChar(0xDC00), u"xy", u"xy"},
      {WString(u"end") + WChar(0xD83D), u"end", u"end"},
      // Plain stretches and escaped characters taking turns, a NUL after an accented letter.
      {u"Table 1: \"a\" & b\u00E9 ok", u"Table 1: \"a\" &amp; b\u00E9 ok",
       u"Table 1: &quot;a&quot; &amp; b\u00E9 ok"},
      {WString(u"ab\u00E9\0cd", 6), u"ab\u00E9", u"ab\u00E9"},
      {WString(u"a") + WChar(0xD83D) + u"b\U0001F600c", u"ab\U0001F600c", u"ab\U0001F600c"},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(EscapeXmlMarkupToUtf8(c.input), WideToUtf8(c.markup)) << Narrow(c.input);
    EXPECT_EQ(EscapeXmlAttributeToUtf8(c.input), WideToUtf8(c.attribute)) << Narrow(c.input);
    // The appending forms write the same after what the buffer held.
    std::string markup = "x";
    // These forms must leave the buffer's earlier content alone, unlike the out-parameter
    // conversions elsewhere in these tests, which replace it.
    AppendEscapedXmlMarkupToUtf8(markup, c.input);
    EXPECT_EQ(markup, "x" + WideToUtf8(c.markup)) << Narrow(c.input);
    std::string attribute = "x";
    AppendEscapedXmlAttributeToUtf8(attribute, c.input);
    EXPECT_EQ(attribute, "x" + WideToUtf8(c.attribute)) << Narrow(c.input);
  }
}

// The UTF-8 escapes, for each class of character: the same text given as UTF-16 (escaped while
// converted) and as UTF-8, and what each of the three forms makes of it.
struct Utf8EscapeCase {
  WString wide;
  // Written out as bytes and not derived from the wide text: WideToUtf8 turns a lone surrogate
  // into U+FFFD, so the encoded surrogates needed here could not be produced that way.
  std::string utf8;
  // The text form differs from markup in one character of these cases: the bullet U+2022 becomes
  // the reference &#183;, while the other two forms keep it.
  std::string text;
  std::string markup;
  std::string attribute;
};

std::vector<Utf8EscapeCase> Utf8EscapeCases() {
  const WChar high = 0xD800;
  const WChar low = 0xDC00;
  return {
      {u"", "", "", "", ""},
      {u"plain <&\"'>", "plain <&\"'>", "plain &lt;&amp;\"'&gt;", "plain &lt;&amp;\"'&gt;",
       "plain &lt;&amp;&quot;'&gt;"},
      // Accented letters, CJK and a character beyond the BMP (a surrogate pair in UTF-16).
      {u"caf\u00E9 \u00FC", "caf\xC3\xA9 \xC3\xBC", "caf\xC3\xA9 \xC3\xBC", "caf\xC3\xA9 \xC3\xBC",
       "caf\xC3\xA9 \xC3\xBC"},
      {u"\u4E2D\u6587<", "\xE4\xB8\xAD\xE6\x96\x87<", "\xE4\xB8\xAD\xE6\x96\x87&lt;",
       "\xE4\xB8\xAD\xE6\x96\x87&lt;", "\xE4\xB8\xAD\xE6\x96\x87&lt;"},
      {u"a\U0001F600!", "a\xF0\x9F\x98\x80!", "a\xF0\x9F\x98\x80!", "a\xF0\x9F\x98\x80!",
       "a\xF0\x9F\x98\x80!"},
      {u"\u2022 item", "\xE2\x80\xA2 item", "&#183; item", "\xE2\x80\xA2 item",
       "\xE2\x80\xA2 item"},
      // Tab, line feed and carriage return stay; other controls and U+FFFE/U+FFFF are dropped.
      {u"\x01x\ty\nz\r\x0B\x1F", "\x01x\ty\nz\r\x0B\x1F", "x\ty\nz\r", "x\ty\nz\r", "x\ty\nz\r"},
      {u"a\uFFFE-\uFFFF.", "a\xEF\xBF\xBE-\xEF\xBF\xBF.", "a-.", "a-.", "a-."},
      // A NUL ends the text.
      {WString(u"a<\0b", 4), std::string("a<\0b", 4), "a&lt;", "a&lt;", "a&lt;"},
      // Lone surrogate halves are dropped; in UTF-8 they come as encoded surrogates, which are
      // malformed.
      {WString(u"x") + high + u"y" + low, "x\xED\xA0\x80y\xED\xB0\x80", "xy", "xy", "xy"},
      {WString(u"end") + high, "end\xED\xA0\x80", "end", "end", "end"},
  };
}

TEST(EscapeXmlUtf8, EveryCharacterClassFromUtf16AndFromUtf8) {
  for (const Utf8EscapeCase& c : Utf8EscapeCases()) {
    // Adds the input to each failure below, since the six checks do not name their case.
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(EscapeXmlTextToUtf8(c.wide), c.text);
    EXPECT_EQ(EscapeXmlMarkupToUtf8(c.wide), c.markup);
    EXPECT_EQ(EscapeXmlAttributeToUtf8(c.wide), c.attribute);
    EXPECT_EQ(EscapeXmlText(c.utf8), c.text);
    EXPECT_EQ(EscapeXmlMarkup(c.utf8), c.markup);
    EXPECT_EQ(EscapeXmlAttribute(c.utf8), c.attribute);
  }
}

TEST(EscapeXmlUtf8, MalformedSequencesAreDroppedNotReplaced) {
  struct Case {
    std::string input;
    std::string escaped;
  };
  // The escapes drop what Utf8ToWide would replace with U+FFFD. In the third row E4 announces
  // three bytes, but '<' cannot continue the sequence: only E4 and B8 go, and '<' is still read as
  // a character of its own and escaped.
  const std::vector<Case> cases = {
      {"a\xFF-", "a-"},            // not a UTF-8 byte
      {"a\xC3", "a"},              // cut short at the end
      {"\xE4\xB8<", "&lt;"},       // cut short before markup
      {"\xC0\xAF-", "-"},          // overlong
      {"\xF4\x90\x80\x80-", "-"},  // above U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeXmlText(c.input), c.escaped) << c.input;
}

TEST(Utf8ToWide, ConvertsAndCutsAtNul) {
  struct Case {
    std::string input;
    WString wide;
  };
  // The number of U+FFFD follows from how far the bytes could have started a valid sequence. E4 B8
  // is a valid beginning cut short and gives one. C0 can never start a sequence, and ED cannot be
  // followed by A0, so there each byte is replaced separately: two for C0 AF, three for ED A0 80.
  const std::vector<Case> cases = {
      {"plain", u"plain"},
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
      {"\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {std::string("ab\0cd", 5), u"ab"},
      {std::string("\0x", 2), u""},
      // Malformed input becomes U+FFFD and never fails the call.
      {"a\xFF"
       "b",
       u"a\uFFFD"
       "b"},
      {"\xC3", u"\uFFFD"},
      {"\xE4\xB8", u"\uFFFD"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToWide(c.input), c.wide) << c.input;
    // Old content must vanish even when the result is empty, as for the input that starts with a
    // NUL. Input of length zero behaves differently and is tested separately below.
    WString out = u"stale";
    Utf8ToWide(c.input, out);
    EXPECT_EQ(out, c.wide);
  }
}

TEST(WideToUtf8, ConvertsAndCutsAtNul) {
  struct Case {
    WString input;
    std::string utf8;
  };
  // U+007F and U+0080 lie on either side of the step from one byte to two. A lone surrogate is not
  // dropped here as it is by the escapes, but becomes U+FFFD, the bytes EF BF BD.
  const std::vector<Case> cases = {
      {u"plain", "plain"},
      {u"\u00E9\u4E2D", "\xC3\xA9\xE4\xB8\xAD"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {WString(u"ab\0cd", 5), "ab"},
      {WString(1, WChar(0xDC00)), "\xEF\xBF\xBD"},  // lone surrogate
      // Runs of ASCII meeting other characters, a NUL and the end on either side.
      {u"a\u00E9b",
       "a\xC3\xA9"
       "b"},
      {u"\u007F\u0080\u007F", "\x7F\xC2\x80\x7F"},
      {WString(u"\u00E9ab\0c", 5),
       "\xC3\xA9"
       "ab"},
      {u"x\U0001F600yz", "x\xF0\x9F\x98\x80yz"},
      {WString(u"ab") + WChar(0xD800), "ab\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideToUtf8(c.input), c.utf8);
    std::string out = "stale";
    WideToUtf8(c.input, out);
    EXPECT_EQ(out, c.utf8);
  }
}

// An exception to know about when reusing a buffer: with empty input the out-parameter forms
// return without touching it, so a caller would still see the previous text. WideToCp936 and
// AnsiToWide do clear theirs.
TEST(Utf8Conversions, EmptyInputLeavesOutAsItWas) {
  WString wide = u"keep";
  Utf8ToWide(std::string(), wide);
  EXPECT_EQ(wide, u"keep");
  std::string narrow = "keep";
  WideToUtf8(WString(), narrow);
  EXPECT_EQ(narrow, "keep");
}

// D6 opens a two-byte sequence but D0 cannot continue it, C0 80 is an overlong NUL, and E4 B8
// lacks its last byte. The AnsiToWide cases below read the same D6 D0 as code page 936.
TEST(IsValidUtf8, StrictForm) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("ascii"));
  EXPECT_TRUE(IsValidUtf8("\xE4\xB8\xAD"));
  EXPECT_FALSE(IsValidUtf8("\xD6\xD0"));  // code page 936 for U+4E2D
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));
  EXPECT_FALSE(IsValidUtf8("\xE4\xB8"));
}

TEST(WideToCp936, ConvertsUpToTheFirstUnrepresentableCharacter) {
  struct Case {
    WString input;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {u"", ""},
      {u"C:/out/file.docx", "C:/out/file.docx"},
      {u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
      {u"\u20AC", "\x80"},
      {u"a\uD55Cb", "a"},  // Hangul has no place in code page 936
      {WString(u"a\0b", 3), "a"},
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    WideToCp936(c.input, out);
    EXPECT_EQ(out, c.bytes) << Narrow(c.input);
    EXPECT_EQ(WideToCp936(c.input), c.bytes);
  }
}

// The writers convert on the worker thread while dialogs convert on the main thread.
TEST(WideToCp936, ThreadsDoNotDisturbEachOther) {
  std::vector<std::thread> threads;
  // The workers only count mismatches, and the one assertion runs on the main thread after the
  // join. The counter is shared by reference, so it has to be atomic and outlive the threads.
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&wrong, t] {
      for (int i = 0; i < 500; ++i) {
        // Each thread alternates between a conversion that succeeds and one that stops early, and
        // neighbouring threads start on opposite kinds. State shared between calls or left over
        // from a stopped conversion would then show up as a wrong result.
        const bool chinese = (i + t) % 2 == 0;
        const std::string bytes = WideToCp936(chinese ? u"\u4E2D\u6587" : u"a\uD55Cb");
        WString back;
        AnsiToWide("\xD6\xD0", back);
        if (bytes != (chinese ? "\xD6\xD0\xCE\xC4" : "a") || back != u"\u4E2D") ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(AnsiToWide, Utf8FirstThenCodePage936) {
  struct Case {
    std::string input;
    WString wide;
  };
  // The choice is made for the text as a whole: D6 D0 is not valid UTF-8, so "a\xD6\xD0\xFF" is
  // read as code page 936, giving U+4E2D for the pair and U+FFFD for the FF.
  const std::vector<Case> cases = {
      {"", u""},
      {"Arial", u"Arial"},
      {"\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},  // UTF-8
      {"\xCB\xCE\xCC\xE5", u"\u5B8B\u4F53"},          // a font name in GBK bytes
      {std::string("ab\0\xD6\xD0", 5), u"ab"},
      {"a\xD6\xD0\xFF", u"a\u4E2D\uFFFD"},  // an undecodable byte does not lose the rest
      {"\xD6", u"\uFFFD"},
  };
  for (const Case& c : cases) {
    WString out = u"stale";
    AnsiToWide(c.input, out);
    EXPECT_EQ(out, c.wide) << c.input;
  }
}

TEST(MbsToWString, Utf8ThenCodePage936ElseEmpty) {
  struct Case {
    const char* input;
    WString wide;
  };
  // Stricter than AnsiToWide: where neither encoding fits all the bytes, as in "ok\xFF", the
  // result is empty and the readable part is not kept. A null pointer counts as empty text.
  const std::vector<Case> cases = {
      {nullptr, u""},          {"", u""},       {"eng", u"eng"}, {"\xC3\xA9", u"\u00E9"},
      {"\xD6\xD0", u"\u4E2D"}, {"ok\xFF", u""},
  };
  for (const Case& c : cases) {
    WString out = u"stale";
    MbsToWString(c.input, out);
    EXPECT_EQ(out, c.wide) << (c.input ? c.input : "(null)");
  }
}

// Holds one run of the number conversions, so that the run under "C" and the run under the German
// locale can be compared field by field.
struct NumberTexts {
  WString floats, ints, attribute;
  int twips = 0;
};

NumberTexts FormatNumbers() {
  NumberTexts t;
  // 1234.5 would show both a decimal comma and a grouping dot, and 1.05 also checks that digits
  // are still cut and not rounded.
  for (const float v : {1234.5f, -0.25f, 1.05f}) t.floats += FloatToWString(v) + u";";
  for (const int v : {1234567, -42}) t.ints += IntToWString(10, v) + u";";
  t.attribute = Utf8ToWide(Utf8XmlElement("c").Attr("w:w", 1234567).Empty());
  t.twips = PointsToTwips(3.55f);
  return t;
}

// Numbers must read the same in a German desktop session (decimal comma, grouping dots).
class GermanLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pointer that setlocale returns may be overwritten by the next call, so the name is
    // copied into a string. Saving comes before the possible skip because TearDown runs after a
    // skipped SetUp too.
    savedC_ = std::setlocale(LC_ALL, nullptr);
    savedGlobal_ = std::locale();
    // Has to run before the locale changes, or the test would compare German output with itself.
    underC_ = FormatNumbers();
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
      GTEST_SKIP() << "de_DE.UTF-8 not installed";
    // Sets the C++ global locale as well, which streams created from now on pick up; setlocale
    // alone would leave them formatting as before.
    std::locale::global(std::locale("de_DE.UTF-8"));
  }
  void TearDown() override {
    std::setlocale(LC_ALL, savedC_.c_str());
    std::locale::global(savedGlobal_);
  }

 private:
  std::string savedC_;
  std::locale savedGlobal_;

 protected:
  // Protected, unlike the saved locales, because the body of a TEST_F belongs to a derived class
  // and reads it.
  NumberTexts underC_;
};

TEST_F(GermanLocale, NumbersReadTheSameAsUnderC) {
  const NumberTexts german = FormatNumbers();
  EXPECT_EQ(german.floats, underC_.floats);
  EXPECT_EQ(german.ints, underC_.ints);
  EXPECT_EQ(german.attribute, underC_.attribute);
  EXPECT_EQ(german.twips, underC_.twips);
  // Matching the earlier run is not enough, since both runs could be wrong in the same way; the
  // literals fix the text itself.
  EXPECT_EQ(german.floats, u"1234.500;-0.250;1.049;");
  EXPECT_EQ(german.ints, u"1234567;-42;");
  EXPECT_EQ(german.attribute, u"<c w:w=\"1234567\"/>");
  EXPECT_EQ(german.twips, 71);
  // The conversions leave the process locale as they found it.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
}

// The results are dropped on purpose, as only a side effect on the locale matters. A program
// starts in the "C" locale, so this also depends on GermanLocale having put it back.
TEST(NumberFormatting, LeavesTheProcessLocaleAtC) {
  FloatToWString(1.5f);
  IntToWString(16, 255);
  RgbToHexLower(1, 2, 3);
  std::string bytes;
  WideToCp936(u"\u4E2D", bytes);
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

}  // namespace

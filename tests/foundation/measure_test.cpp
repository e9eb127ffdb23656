#include "foundation/measure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "foundation/font_service.h"
#include "foundation/text.h"

namespace {

struct Measured {
  float width = 0;
  float height = 0;
};

Measured Measure(const WString& text, const WString& font, float size, bool bold = false,
                 bool italic = false) {
  Measured m;
  EXPECT_TRUE(MeasureText(text, font, size, bold, italic, m.width, m.height));
  return m;
}

class MeasureTest : public ::testing::Test {};

// Arial and Times New Roman stand on Liberation Sans and Serif, which share their metrics:
// "Hello" is 4667/2048 em in Arial, the line spacing 2355/2048 em.
struct MetricCase {
  const char16_t* font;
  const char16_t* text;
  bool bold;
  float width;
  float height;
};

TEST_F(MeasureTest, WidthsAndLineSpacingOfMetricCompatibleFaces) {
  const MetricCase cases[] = {
      {u"Arial", u"Hello", false, 22.788f, 11.499f},
      {u"Arial", u"Hello", true, 24.448f, 11.499f},
      {u"Arial", u"   ", false, 8.335f, 11.499f},  // trailing blanks count
      {u"Times New Roman", u"Hello", false, 22.217f, 11.499f},
      {u"ARIAL", u"Hello", false, 22.788f, 11.499f},  // family names ignore case
  };
  for (const MetricCase& c : cases) {
    SCOPED_TRACE(WideToUtf8(std::u16string(c.font) + u" / " + c.text));
    const Measured m = Measure(c.text, c.font, 10, c.bold);
    EXPECT_NEAR(m.width, c.width, 0.0006f);
    EXPECT_NEAR(m.height, c.height, 0.0006f);
  }
}

// Shaped widths are the text's as a kerning reader sets it: Carlito (for Calibri) kerns "To"
// and joins "fi", Caladea (for Cambria) kerns a full stop with the blank after it; text with no
// kerning pair measures as its advances.
TEST_F(MeasureTest, ShapedWidthsTakeKerningAndLigatures) {
  const struct {
    const char16_t* font;
    const char16_t* text;
    float plain;
    float shaped;  // at size 10
  } cases[] = {
      {u"Calibri", u"To", 10.1465f, 9.2578f},
      {u"Calibri", u"fi", 5.3467f, 5.2930f},
      {u"Cambria", u"a. b", 14.16f, 13.86f},
      {u"Calibri", u"Hello", 21.0693f, 21.0693f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(std::u16string(c.font) + u" / " + c.text));
    Measured shaped;
    ASSERT_TRUE(MeasureShapedText(c.text, c.font, 10, false, false, shaped.width, shaped.height));
    EXPECT_NEAR(Measure(c.text, c.font, 10).width, c.plain, 0.001f);
    EXPECT_NEAR(shaped.width, c.shaped, 0.001f);
    EXPECT_FLOAT_EQ(shaped.height, Measure(c.text, c.font, 10).height);
  }
  EXPECT_EQ(ShapedMeasureOf(&MeasureText), &MeasureShapedText);
  EXPECT_EQ(ShapedMeasureOf(&MeasureTextWithFixedLineHeights),
            &MeasureShapedTextWithFixedLineHeights);
  EXPECT_EQ(ShapedMeasureOf(&MeasureShapedText), nullptr);
}

// Arabic letters join whether the reader kerns or not: a word measures as its joined forms,
// narrower than its letters one by one, while Hebrew, which does not join, measures as its
// advances.
TEST_F(MeasureTest, LettersThatJoinAreMeasuredJoined) {
  const WString arabic = u"\u0627\u0633\u062a\u0647\u0644\u0627\u0643";  // "consumption"
  float letters = 0;
  for (char16_t c : arabic) letters += Measure(WString(1, c), u"DejaVu Sans", 10).width;
  Measured shaped;
  ASSERT_TRUE(
      MeasureShapedText(arabic, u"DejaVu Sans", 10, false, false, shaped.width, shaped.height));
  EXPECT_FLOAT_EQ(Measure(arabic, u"DejaVu Sans", 10).width, shaped.width);
  EXPECT_LT(shaped.width, letters - 5);

  const WString hebrew = u"\u05e9\u05dc\u05d5\u05dd";
  float hebrewLetters = 0;
  for (char16_t c : hebrew) hebrewLetters += Measure(WString(1, c), u"DejaVu Sans", 10).width;
  EXPECT_FLOAT_EQ(Measure(hebrew, u"DejaVu Sans", 10).width, hebrewLetters);
}

// A face that asks for its typographic metrics (Caladea, for Cambria) is set by them; others
// by their win metrics and what the line gap adds (Carlito, for Calibri).
TEST_F(MeasureTest, LineSpacingFollowsTheMetricsTheFaceAsksFor) {
  const struct {
    const char16_t* font;
    float height;  // at size 10
  } cases[] = {{u"Cambria", 11.5f}, {u"Calibri", 12.207f}, {u"Arial", 11.499f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.font));
    EXPECT_NEAR(Measure(u"Hello", c.font, 10).height, c.height, 0.0006f);
  }
}

// Only a face whose reader ascent lies well above the ascent its glyph box is drawn by has a
// share of its extra line height set above the text: Carlito's win ascent holds its line gap,
// and the reader sets that whole gap (452 units, all of the 452 its line adds to the box) above.
// A face set by its win metrics has its line gap set above the text, whether the win ascent
// holds it (Carlito for Calibri) or the line spacing adds it (the Liberation faces for Arial and
// Times New Roman); a face set by its typographic metrics (Caladea for Cambria), one without a
// line gap (DejaVu) and an unknown one have no share.
TEST_F(MeasureTest, RiseShareWhereTheLineGapLiesAboveTheText) {
  const struct {
    const char16_t* font;
    bool bold;
    float share;  // -1: none
  } cases[] = {{u"Calibri", false, 452.0f / 452},
               {u"Calibri", true, 452.0f / 452},
               {u"Times New Roman", false, 87.0f / 87},
               {u"Arial", false, 67.0f / 67},
               {u"Cambria", false, -1},
               {u"DejaVu Serif", false, -1},
               {u"NoSuchFontXyz", false, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.font));
    float share = 0;
    EXPECT_EQ(TextRiseShare(c.font, c.bold, false, share), c.share >= 0);
    EXPECT_NEAR(share, c.share, 1e-4);
  }
}

// The line spacing lies above the baseline but for the descent of the metrics it is taken from:
// the win or header metrics (any line gap above the text), or the typographic ones where the face
// asks for them (Caladea for Cambria).
TEST_F(MeasureTest, AscentShareOfTheLineSpacing) {
  const struct {
    const char16_t* font;
    bool bold;
    float share;  // -1: none
  } cases[] = {{u"Calibri", false, 1988.0f / 2500},         {u"Cambria", false, 900.0f / 1150},
               {u"DejaVu Serif", false, 1901.0f / 2384},    {u"DejaVu Serif", true, 1923.0f / 2406},
               {u"Times New Roman", false, 1912.0f / 2355}, {u"NoSuchFontXyz", false, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.font));
    float share = 0;
    EXPECT_EQ(TextAscentShare(c.font, c.bold, false, share), c.share >= 0);
    EXPECT_NEAR(share, c.share, 1e-5);
  }
}

TEST_F(MeasureTest, UnmeasurableGivesTheSize) {
  struct Case {
    const char16_t* font;
    const char16_t* text;
    float width;
    float height;
  };
  const Case cases[] = {
      {u"NoSuchFontXyz", u"x", 10, 10},
      {u"Helvetica", u"Hello", 10, 10},  // no silent substitution
      {u"Arial", u"", 10, 11.499f},      // empty text: width is the size
      {u"NoSuchFontXyz", u"x", 10, 10},  // cached answer is the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(std::u16string(c.font) + u" / " + c.text));
    const Measured m = Measure(c.text, c.font, 10);
    EXPECT_NEAR(m.width, c.width, 0.0006f);
    EXPECT_NEAR(m.height, c.height, 0.0006f);
  }
}

TEST_F(MeasureTest, FixedLineHeightFactorsMatchWholeNamesOnly) {
  struct Case {
    const char16_t* font;
    float height;  // at size 10; 0 when the face's own spacing applies
  };
  const Case cases[] = {
      {u"Arial Unicode MS", 17.4f},
      {u"宋体", 13.0f},
      {u"新宋体", 13.0f},
      {u"PMingLiU", 13.0f},
      {u"Batang", 13.0f},
      {u"MS Gothic", 13.0f},
      {u"华文仿宋", 14.6f},
      {u"华文中宋", 14.6f},
      {u"华文细黑", 14.0f},
      {u"微软雅黑", 17.2f},
      {u"微软雅黑 Light", 16.6f},
      {u"Microsoft JhengHei", 17.3f},
      {u"Malgun Gothic", 17.3f},
      {u"arial unicode ms", 0},
      {u"宋体 ", 0},
      {u"SimSun", 0},  // the English name of 宋体 is not in the rules
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.font));
    const Measured m = Measure(u"中文", c.font, 10);
    if (c.height > 0) {
      EXPECT_FLOAT_EQ(m.height, c.height);
    } else {
      // The face's own spacing, or the size when no face answers to the name.
      FontMetrics own;
      const bool found = FontService::Instance().Measure(u"中文", c.font, 10, false, false, own);
      EXPECT_FLOAT_EQ(m.height, found ? own.lineSpacing : 10.0f);
    }
  }
}

TEST_F(MeasureTest, FixedLineHeightRuleGivesFlatLineHeight) {
  const TextMeasureCallback fixed = MeasureTextFor(LineHeightRule::kFixedMultipleOfSize);
  auto fixedHeight = [&](const WString& font, float size) {
    float width = 0;
    float height = 0;
    EXPECT_TRUE(fixed(u"x", font, size, false, false, width, height));
    EXPECT_FLOAT_EQ(width, Measure(u"x", font, size).width);  // widths do not change
    return height;
  };
  EXPECT_FLOAT_EQ(fixedHeight(u"Arial Unicode MS", 10), 12.0f);
  EXPECT_FLOAT_EQ(fixedHeight(u"Arial", 10), 12.0f);
  EXPECT_FLOAT_EQ(fixedHeight(u"NoSuchFontXyz", 20), 24.0f);

  EXPECT_EQ(MeasureTextFor(LineHeightRule::kFontMetrics), &MeasureText);
  EXPECT_FLOAT_EQ(Measure(u"x", u"Arial Unicode MS", 10).height, 17.4f);
}

TEST_F(MeasureTest, BoldRules) {
  const WString text = u"中文字";
  // Regular face, widened.
  EXPECT_FLOAT_EQ(Measure(text, u"宋体", 10, true).width,
                  Measure(text, u"宋体", 10).width * 1.004f);
  EXPECT_FLOAT_EQ(Measure(text, u"MS Gothic", 10, true).width,
                  Measure(text, u"MS Gothic", 10).width * 1.004f);
  EXPECT_FLOAT_EQ(Measure(text, u"华文细黑", 10, true).width,
                  Measure(text, u"华文细黑", 10).width * 1.001f);
  // Regular face, no factor.
  EXPECT_FLOAT_EQ(Measure(text, u"Arial Unicode MS", 10, true).width,
                  Measure(text, u"Arial Unicode MS", 10).width);
  // The bold face itself.
  EXPECT_GT(Measure(u"Hello", u"Arial", 10, true).width, Measure(u"Hello", u"Arial", 10).width);
  EXPECT_GT(Measure(u"Hello", u"SimHei", 10, true).width, Measure(u"Hello", u"SimHei", 10).width);
}

TEST_F(MeasureTest, StylesWithoutAFaceAreMeasuredWithTheNearestFace) {
  // The CJK stand-ins have no italic face; italic text keeps its real width.
  EXPECT_FALSE(FontService::Instance().HasStyle(u"宋体", false, true));
  EXPECT_FLOAT_EQ(Measure(u"中文", u"宋体", 10, false, true).width,
                  Measure(u"中文", u"宋体", 10).width);
  EXPECT_TRUE(FontService::Instance().HasStyle(u"Arial", true, true));
}

TEST_F(MeasureTest, TextEndsAtFirstNulAndMissingGlyphsUseTheFontItself) {
  EXPECT_FLOAT_EQ(Measure(WString(u"Hel\0lo", 6), u"Arial", 10).width,
                  Measure(u"Hel", u"Arial", 10).width);
  // No fallback font: a CJK character in Arial measures as Arial's missing glyph.
  EXPECT_FLOAT_EQ(Measure(u"中", u"Arial", 10).width, Measure(u"\uE123", u"Arial", 10).width);
  // A lone surrogate is measured, not a crash.
  EXPECT_GT(Measure(WString(1, u'\xD800'), u"Arial", 10).width, 0);
}

TEST_F(MeasureTest, SurrogatePairIsOneCharacter) {
  const WString pair = u"\U00020000";  // CJK Extension B
  const Measured one = Measure(pair, u"宋体", 10);
  const Measured two = Measure(pair + pair, u"宋体", 10);
  EXPECT_FLOAT_EQ(two.width, 2 * one.width);
  EXPECT_LT(one.width, 2 * Measure(WString(1, u'\xD840'), u"宋体", 10).width);
}

TEST_F(MeasureTest, SameResultsFromManyThreads) {
  const std::vector<WString> fonts = {u"Arial",   u"Times New Roman", u"宋体",         u"Calibri",
                                      u"Cambria", u"Courier New",     u"NoSuchFontXyz"};
  const WString text = u"Mixed 文字 text";
  std::vector<Measured> expected;
  for (const WString& f : fonts) expected.push_back(Measure(text, f, 11, true, true));

  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        for (std::size_t i = 0; i < fonts.size(); ++i) {
          float w = 0;
          float h = 0;
          MeasureText(text, fonts[i], 11, true, true, w, h);
          if (w != expected[i].width || h != expected[i].height) ++mismatches[t];
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(FontServiceTest, InstalledFamiliesHoldAliasesAndRealFamilies) {
  const std::vector<WString> families = FontService::Instance().InstalledFamilies();
  auto has = [&](const WString& name) {
    return std::find(families.begin(), families.end(), name) != families.end();
  };
  for (const WString& name :
       {WString(u"Arial"), WString(u"Times New Roman"), WString(u"Symbol"), WString(u"Wingdings"),
        WString(u"宋体"), WString(u"Liberation Sans"), WString(u"Malgun Gothic")}) {
    EXPECT_TRUE(has(name)) << WideToUtf8(name);
  }
  EXPECT_FALSE(has(u"NoSuchFontXyz"));
  EXPECT_FALSE(has(u"Segoe UI"));
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
}

TEST(FontServiceTest, ResolutionChecksTheFamily) {
  FontService& fonts = FontService::Instance();
  EXPECT_TRUE(fonts.IsInstalled(u"Arial"));
  EXPECT_TRUE(fonts.IsInstalled(u"Liberation Sans"));
  EXPECT_TRUE(fonts.IsInstalled(u"Symbol"));
  EXPECT_FALSE(fonts.IsInstalled(u"NoSuchFontXyz"));
  EXPECT_FALSE(fonts.IsInstalled(u""));
  EXPECT_EQ(FontService::AliasTarget(u"Calibri"), "Carlito");
  EXPECT_EQ(FontService::AliasTarget(u"Verdana"), "");
}

}  // namespace

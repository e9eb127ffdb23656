#include <gtest/gtest.h>

#include <cmath>

#include "layout/flow/flow_units.h"
#include "layout/flow/list_markers.h"

namespace {

bool Looks(const std::u16string& s) { return LooksLikeListNumber(s.data(), s.size()); }

}  // namespace

TEST(ListMarkers, EnumerationTokens) {
  for (const std::u16string s :
       {u"1.", u"12)", u"(3)", u"(iii)", u"b.", u"2、", u"1.2.3", u"7", u"a)", u"(12)", u"(ii)",
        u"(I)", u"1)", u"3:", u"12.", u"（3）", u"1.中"}) {
    EXPECT_TRUE(Looks(s)) << std::string(s.begin(), s.end());
  }
  for (const std::u16string s :
       {u"(iv)", u"1.2.", u"l.", u"(a)", u"", u"(", u"ab", u"x.", u"1.x", u"12x"}) {
    EXPECT_FALSE(Looks(s)) << std::string(s.begin(), s.end());
  }
}

TEST(ListMarkers, CjkTestLeavesHangulAndOtherScriptsOut) {
  for (const char16_t c : {u'A', char16_t{0x2E7F}, char16_t{0xAC00}, char16_t{0xD7AF},
                           char16_t{0xF0B7},  // a symbol face's private-use bullet
                           char16_t{0xFEFB},  // an Arabic presentation form (lam-alef)
                           char16_t{0xD835},  // first half of a mathematical bold letter
                           char16_t{0xD83D},  // first half of an emoji
                           char16_t{0xDC00},  // a second half: the character it ends is unknown
                           char16_t{0xFFFD}}) {
    EXPECT_FALSE(IsCjkChar(c)) << static_cast<int>(c);
  }
  for (const char16_t c :
       {char16_t{0x2E80}, u'中', u'あ', char16_t{0x3002}, char16_t{0xF900}, char16_t{0xFE41},
        char16_t{0xFF0C}, char16_t{0xD840}}) {  // first half of an ideograph beyond U+20000
    EXPECT_TRUE(IsCjkChar(c)) << static_cast<int>(c);
  }
}

TEST(FlowUnits, SpaceCountRule) {
  struct Case {
    float t;
    int n;
  } cases[] = {{0.4f, 1},  {0.3f, 0},  {3.75f, 4},  {3.70f, 3}, {1.0f, 1},
               {2.71f, 3}, {-0.5f, 0}, {-1.5f, -1}, {1e30f, 4}};
  for (const Case& c : cases) EXPECT_EQ(flow::SpaceCountFor(c.t), c.n) << c.t;
}

TEST(FlowUnits, MultiplesReadBackAsWholePercents) {
  // Factor, the 240ths written for it. A reader keeping whole percents cuts 240ths * 100 / 240
  // down, and must get the nearest percent back.
  struct Case {
    float factor;
    int twoForty;
  } cases[] = {{275.0f / 240, 276}, {1.5f, 360}, {1.0f, 240},       {1.1401f, 274},
               {1.1449f, 274},      {0.9f, 216}, {1.3333333f, 320}, {2.0f, 480}};
  for (const Case& c : cases) {
    const float multiple = flow::WholePercentMultiple(c.factor);
    EXPECT_NEAR(multiple * 240, static_cast<float>(c.twoForty), 1e-3) << c.factor;
    EXPECT_EQ(c.twoForty * 100 / 240, std::lround(c.factor * 100)) << c.factor;
  }
}

TEST(FlowUnits, QuantisingTruncates) {
  EXPECT_FLOAT_EQ(flow::TruncTo20th(19.99f), 19.95f);
  EXPECT_FLOAT_EQ(flow::TruncTo20th(-0.07f), -0.05f);
  EXPECT_FLOAT_EQ(flow::TruncTo240th(1.5f), 1.5f);
  EXPECT_FLOAT_EQ(flow::SafeRatio(1, 0), 0);
}

/*
 * Checks which drawn lines and filled boxes become underlines, strike-throughs or highlights of
 * nearby words, and which are left as rules or plain drawings. CollectRuleShapes first sorts the
 * page's groups into lines and shapes; ApplyRuleShapesToText then reads both lists, sets the
 * formats on the words and flags the groups it used. The two must run in that order and with the
 * same purpose, since a preview collects no shapes.
 */
#include <gtest/gtest.h>

#include "layout/kit/layout_kit.h"
#include "layout/kit/table_kit.h"
#include "layout/tables/rule_shapes.h"

using namespace kit;
using nsPDFData::CTextWord;

namespace {

// A page with one word "Hello" at (100, 100), 25 x 12.
struct DecoratedPage {
  PageBuilder b;
  CTextWord* word;
  DrawGroupList lines, shapes;

  DecoratedPage() { word = AsWord(b.RawLine("Hello", 100, 100)->words.front()); }
  static CTextWord* AsWord(nsPDFData::CTextBase* w) { return nsPDFData::AsWord(w); }
  void Run(PagePurpose purpose = PagePurpose::kConversion) {
    // Emptied first so that a test can draw more and run again without groups left from the
    // previous pass.
    lines.clear();
    shapes.clear();
    CollectRuleShapes(b.page(), lines, shapes, purpose);
    ApplyRuleShapesToText(shapes, b.page(), lines, purpose);
  }
};

}  // namespace

TEST(RuleShapes, UnderlineKindsAndColour) {
  struct Case {
    int lines;
    float apart;  // between the lines' centres
    int dash;
    // In these cases 1 is a single solid line, 2 a pair 0.5 apart and 3 a dashed line.
    int kind;
  } cases[] = {{1, 0, kDashSolid, 1},
               {2, 0.5f, kDashSolid, 2},
               {1, 0, kDashDash, 3},
               // One line drawn twice in one place (a tab leader's underline) is one line.
               {2, 0, kDashSolid, 1}};
  for (const Case& c : cases) {
    DecoratedPage p;
    std::vector<DrawGroup*> drawn;
    for (int i = 0; i < c.lines; ++i)
      drawn.push_back(StrokeLine(p.b.page(), 100, 113 + c.apart * i, 125, 113 + c.apart * i, 0.5f,
                                 {255, 0, 0}, c.dash));
    p.Run();
    EXPECT_EQ(p.word->format.underline, 1);
    EXPECT_EQ(p.word->format.underlineKind, c.kind);
    EXPECT_EQ(p.word->format.underlineRed, 255);
    EXPECT_EQ(p.word->format.underlineAlpha, 255);
    EXPECT_EQ(p.word->format.strike, 0);
    // Every stroke is flagged, including a duplicate that does not change the kind.
    for (DrawGroup* g : drawn) EXPECT_EQ(g->usedForDecoration, 1);
  }
}

TEST(RuleShapes, StrikeThroughSingleThenDouble) {
  for (int count : {1, 2}) {
    DecoratedPage p;
    // The word spans 100 to 112, so lines at 104.8 and 105.8 cross it near its middle, whereas the
    // underlines in these tests lie at 113, just below it.
    for (int i = 0; i < count; ++i) StrokeLine(p.b.page(), 100, 104.8f + i, 125, 104.8f + i, 0.5f);
    p.Run();
    EXPECT_EQ(p.word->format.strike, 1);
    EXPECT_EQ(p.word->format.strikeKind, count);
    EXPECT_EQ(p.word->format.underline, 0);
  }
}

TEST(RuleShapes, LinesThatDecorateNothing) {
  struct Case {
    const char* name;
    // The word runs from 100 to 125. The stroke ending at 114 covers 14 plus 0.5 for its width,
    // 14.5 of 25 or 58 %. Starting at 96 is 4 too far left, and ending at 131.5 is 6.5 too far
    // right.
    float x0, x1, width;
  } cases[] = {
      {"box higher than 5", 100, 125, 12},
      {"covers 58 % of the word", 100, 114, 0.5f},
      {"starts more than 3 left of the line", 96, 125, 0.5f},
      {"ends more than 6 right of the line", 100, 131.5f, 0.5f},
  };
  for (const Case& c : cases) {
    DecoratedPage p;
    DrawGroup* g = StrokeLine(p.b.page(), c.x0, 113, c.x1, 113, c.width);
    p.Run();
    EXPECT_EQ(p.word->format.underline, 0) << c.name;
    EXPECT_EQ(g->usedForDecoration, 0) << c.name;
  }
}

TEST(RuleShapes, LineReachingFarPastItsWordsIsARule) {
  // "Hello" at 100..125 and "World" at 175..200 in one line: a line under "Hello" from 100 to
  // 160 reaches far past it (a rule under a heading of a group of columns); one to 140 still
  // underlines it.
  struct Case {
    float x1;
    // Both strokes end inside the text line, which runs to 200, so the limit on passing the line's
    // right end plays no part. What differs is the reach past "Hello": 35 against 15.
    int underline;
  } cases[] = {{160, 0}, {140, 1}};
  for (const Case& c : cases) {
    PageBuilder b;
    nsPDFData::CTextLine* line = b.RawLine("Hello          World", 100, 100);
    CTextWord* word = nsPDFData::AsWord(line->words.front());
    DrawGroup* g = StrokeLine(b.page(), 100, 113, c.x1, 113, 0.5f);
    DrawGroupList lines, shapes;
    CollectRuleShapes(b.page(), lines, shapes, PagePurpose::kConversion);
    ApplyRuleShapesToText(shapes, b.page(), lines, PagePurpose::kConversion);
    EXPECT_EQ(word->format.underline, c.underline) << c.x1;
    EXPECT_EQ(g->usedForDecoration, c.underline) << c.x1;
  }
}

TEST(RuleShapes, LineEndingAtAVerticalRuleIsATableRule) {
  DecoratedPage p;
  StrokeLine(p.b.page(), 127, 90, 127, 130);  // a vertical rule at x = 127
  DrawGroup* near = StrokeLine(p.b.page(), 100, 113, 125, 113, 0.5f);
  p.Run();
  EXPECT_EQ(p.word->format.underline, 0);
  // The vertical rule is 2 from the stroke's end, and the collecting step already leaves the
  // stroke out, so the text step never gets it as a line.
  EXPECT_EQ(std::count(p.lines.begin(), p.lines.end(), near), 0);

  DecoratedPage far;
  StrokeLine(far.b.page(), 129, 90, 129, 130);  // 4 pt from the line's end
  far.Run();
  StrokeLine(far.b.page(), 100, 113, 125, 113, 0.5f);
  far.Run();
  EXPECT_EQ(far.word->format.underline, 1);
}

TEST(RuleShapes, VerticalRulesNeedASteepSingleStrokedPiece) {
  PageBuilder b;
  StrokeLine(b.page(), 10, 10, 10, 50);  // vertical
  StrokeLine(b.page(), 20, 10, 28, 50);  // 78.7 degrees: not
  StrokeLine(b.page(), 30, 10, 30, 12);  // too short
  EXPECT_EQ(CollectVerticalRules(b.page()->drawGroups).size(), 1u);
}

TEST(RuleShapes, Highlights) {
  struct Case {
    const char* name;
    Ink ink;
    // The first two boxes fit the word's height and stick out 1 at each side, so only their ink
    // tells them apart. The third is 20 high against the word's 12.
    RectF box;
    bool highlighted;
  } cases[] = {
      {"yellow behind the word", {255, 255, 0}, {99, 100, 27, 12}, true},
      {"light grey", {240, 240, 240}, {99, 100, 27, 12}, false},
      {"box much taller than the word", {200, 200, 255}, {99, 96, 27, 20}, false},
  };
  for (const Case& c : cases) {
    DecoratedPage p;
    DrawGroup* g = FillRect(p.b.page(), c.box, c.ink);
    p.Run();
    EXPECT_EQ(p.word->highlighted, c.highlighted ? 1 : 0) << c.name;
    EXPECT_EQ(g->usedForDecoration, c.highlighted ? 1 : 0) << c.name;
    if (c.highlighted) {
      // These values belong to the yellow ink, the one highlighted case; another highlighted case
      // would need its own expected channels.
      EXPECT_EQ(p.word->highlightBlue, 0);
      EXPECT_EQ(p.word->highlightRed, 255);
    }
  }
}

TEST(RuleShapes, RectangleOutlines) {
  PageBuilder b;
  DrawGroup* box = FillRect(b.page(), Rect(50, 50, 100, 20), {0, 0, 255});
  DrawGroup* tiny = FillRect(b.page(), Rect(50, 100, 5, 5), {0, 0, 255});
  DrawGroup* skew = FillRect(b.page(), Rect(50, 150, 100, 20), {0, 0, 255});
  skew->items[2]->bounds.width = 95;  // the opposite edge is 5 shorter
  EXPECT_TRUE(IsRectOutline(*box));
  EXPECT_FALSE(IsRectOutline(*tiny));
  EXPECT_FALSE(IsRectOutline(*skew));
  DrawGroupList lines, shapes;
  CollectRuleShapes(b.page(), lines, shapes, PagePurpose::kConversion);
  // Collecting agrees with IsRectOutline: all three are filled alike, but only the first becomes a
  // shape.
  EXPECT_EQ(shapes, DrawGroupList{box});
}

TEST(RuleShapes, PreviewCollectsNoShapesAndSetsNoHighlight) {
  DecoratedPage p;
  FillRect(p.b.page(), Rect(99, 100, 27, 12), {255, 255, 0});
  StrokeLine(p.b.page(), 100, 113, 125, 113, 0.5f);
  // The box and ink are those of the highlighted yellow case above, so the purpose alone prevents
  // the highlight. The underline is still applied.
  p.Run(PagePurpose::kPreview);
  EXPECT_TRUE(p.shapes.empty());
  EXPECT_EQ(p.word->highlighted, 0);
  EXPECT_EQ(p.word->format.underline, 1);
}

TEST(RuleShapes, InvisibleGroupsAreNotCollected) {
  PageBuilder b;
  DrawGroup* g = StrokeLine(b.page(), 100, 113, 125, 113, 0.5f);
  // The stroke has the place and width of those that underline a word above, so the cleared flag
  // is what keeps it out.
  g->visible = 0;
  DrawGroupList lines, shapes;
  CollectRuleShapes(b.page(), lines, shapes, PagePurpose::kConversion);
  EXPECT_TRUE(lines.empty());
}

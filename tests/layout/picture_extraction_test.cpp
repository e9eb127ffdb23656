/*
 * Checks how a page's drawings end up as pictures, stay drawings or vanish. The tests build a page
 * with the kit's builders, run ExtractPageImages once and compare the page's images and
 * drawGroups, often through the short text forms DumpPictures and DrawingNumbers. Three parts are
 * also tested directly: TableHasWhiteText, MergeOverlappingImages and PictureHoldIndex, the last
 * against a plain scan of the same pictures. Expected values sit just on either side of each
 * limit, so a changed threshold or rounding shows up as a failed case.
 */
#include "layout/tables/picture_extraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "layout/kit/layout_kit.h"
#include "layout/kit/picture_kit.h"
#include "layout/tables/picture_holding.h"

using namespace kit;

namespace {

// One drawing to place on the page. The piece count matters as much as the box, because a cluster
// turns into a picture by having many pieces for its size.
struct ShapeSpec {
  RectF bounds;
  int pieces;
  int number;
};

// Both results are compared for every case, so a drawing that was dropped ("" and "") can be told
// from one that became a picture or one that stayed.
struct ExtractCase {
  const char* name;
  std::vector<ShapeSpec> shapes;
  std::string pictures;  // DumpPictures after the pass
  std::string drawings;  // DrawingNumbers after the pass
};

// Each case gets a page of its own, so clusters and numbers of one case cannot reach the next.
// SCOPED_TRACE adds the case name to a failure, since the expectations are shared by the whole
// table.
void RunExtractCases(const std::vector<ExtractCase>& cases) {
  for (const ExtractCase& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuilder b;
    for (const ShapeSpec& s : c.shapes) Shape(*b.page(), s.bounds, s.pieces, {.number = s.number});
    ExtractPageImages(*b.page());
    EXPECT_EQ(DumpPictures(*b.page()), c.pictures);
    EXPECT_EQ(DrawingNumbers(*b.page()), c.drawings);
  }
}

}  // namespace

TEST(PictureExtraction, SpecksAndHiddenShapesAreDropped) {
  // A shape is a speck only when it is small both ways: 2 x 2 goes, while 2 x 30 and 30 x 2 stay
  // as rules. The box that is not a number must go too, since comparisons with NaN are false and
  // could let it slip through a plain size check.
  RunExtractCases({
      {"1 x 1 dot", {{Rect(100, 100, 1, 1), 1, 1}}, "", ""},
      {"2 x 2 is still a speck", {{Rect(100, 100, 2, 2), 1, 1}}, "", ""},
      {"2 wide, 30 high is a line", {{Rect(100, 100, 2, 30), 1, 1}}, "", "1"},
      {"30 wide, 2 high is a line", {{Rect(100, 100, 30, 2), 1, 1}}, "", "1"},
      {"box not a number", {{Rect(std::nanf(""), 100, 30, 30), 1, 1}}, "", ""},
  });
  PageBuilder b;
  // Large enough to stay if it were visible, so only the flag can explain why number 1 is missing
  // below.
  Shape(*b.page(), Rect(100, 100, 50, 50), 1, {.number = 1, .visible = false});
  Shape(*b.page(), Rect(300, 100, 50, 50), 1, {.number = 2});
  ExtractPageImages(*b.page());
  EXPECT_EQ(DrawingNumbers(*b.page()), "2");
  EXPECT_TRUE(b.page()->images.empty());
}

TEST(PictureExtraction, DenseClustersBecomePictures) {
  // The expected picture keeps the cluster's top left corner and is 2 pt wider and higher than the
  // union of its boxes: boxes at x 100 and 102, each 4 x 4, span 6 x 4 and give 8 x 6. Three
  // pieces on 4 x 4 are too few alone, so those pairs become a picture only if the shapes are
  // joined first and their pieces added up. The numbers around 70000 would come out wrong if cut
  // to 16 bits.
  RunExtractCases({
      {"four pieces stay drawings", {{Rect(100, 100, 10, 10), 4, 1}}, "", "1"},
      {"40 pieces over 30 x 30", {{Rect(100, 100, 30, 30), 40, 7}}, "100,100 32x32 #7\n", ""},
      {"60 pieces over 100 x 100", {{Rect(100, 100, 100, 100), 60, 1}}, "", "1"},
      {"30 pieces over 30 x 30 is not denser than its side",
       {{Rect(100, 100, 30, 30), 30, 1}},
       "",
       "1"},
      {"31 pieces over 30 x 30", {{Rect(100, 100, 30, 30), 31, 1}}, "100,100 32x32 #1\n", ""},
      {"too thin to be a picture", {{Rect(100, 100, 1.5f, 100), 200, 1}}, "", "1"},
      {"overlapping shapes form one cluster; the first number is the smallest",
       {{Rect(100, 100, 4, 4), 3, 5}, {Rect(102, 100, 4, 4), 3, 3}},
       "100,100 8x6 #3\n",
       ""},
      {"stacked shapes form one cluster",
       {{Rect(100, 100, 4, 4), 3, 1}, {Rect(100, 103, 4, 4), 3, 2}},
       "100,100 6x9 #1\n",
       ""},
      {"shapes side by side with a gap stay apart",
       {{Rect(100, 100, 4, 4), 3, 1}, {Rect(110, 100, 4, 4), 3, 2}},
       "",
       "1 2"},
      {"touching edges do not overlap",
       {{Rect(100, 100, 4, 4), 3, 1}, {Rect(104, 100, 4, 4), 3, 2}},
       "",
       "1 2"},
      {"numbers beyond 16 bits",
       {{Rect(100, 100, 4, 4), 3, 70001}, {Rect(102, 100, 4, 4), 3, 70000}},
       "100,100 8x6 #70000\n",
       ""},
  });
}

TEST(PictureExtraction, DenseClusterInMarkedAreaLeavesNoPictureAndNoDrawing) {
  PageBuilder b;
  MarkedAreas marked;
  marked.Add(*b.page(), Rect(90, 90, 50, 50));
  // Dense enough to become a picture anywhere else, as the 40 piece case above shows. Inside the
  // marked area it must disappear altogether and not fall back to being a drawing.
  Shape(*b.page(), Rect(100, 100, 30, 30), 40, {.number = 1});
  Shape(*b.page(), Rect(300, 300, 40, 20), 1, {.number = 2});
  ExtractPageImages(*b.page());
  EXPECT_EQ(DumpPictures(*b.page()), "");
  EXPECT_EQ(DrawingNumbers(*b.page()), "2");
}

TEST(PictureExtraction, ClippedDrawingsBecomePicturesOfTheirClip) {
  struct Case {
    const char* name;
    RectF clip;
    bool whiteText;
    bool marked;
    bool picture;
  };
  // Spans x 50 to 250. A clip starting at x 45 still counts as inside and one at x 43 does not, so
  // the tolerance lies between 5 and 7 pt. The table stands on the page in every case, also when
  // the clip is far from it.
  const RectF table = Rect(50, 50, 200, 100);
  const Case cases[] = {
      {"free on the page", Rect(300, 300, 40, 30), false, false, true},
      {"inside a table", Rect(60, 60, 40, 30), false, false, false},
      {"inside a table with white text", Rect(60, 60, 40, 30), true, false, true},
      {"5 pt beyond the table still counts as inside", Rect(45, 60, 40, 30), false, false, false},
      {"7 pt beyond the table is outside", Rect(43, 60, 40, 30), false, false, true},
      {"in a marked image area", Rect(300, 300, 40, 30), false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuilder b;
    MarkedAreas marked;
    if (c.marked) marked.Add(*b.page(), Rect(295, 295, 60, 60));
    nsPDFData::CLogicTable* t = b.TableArea(table, 2, 2);
    nsPDFData::CTextWord* word = MakeWord("Total", 60, 60);
    // White text is what lets a clipped drawing inside the table survive as a picture; with the
    // word left as made, the same clip yields none.
    if (c.whiteText) word->red = word->green = word->blue = 1.0;
    SetCellLine(t, 1, 1, MakeLine({word}));
    // The drawing is larger than its clip on every side: it starts 10 pt before it and ends 30 pt
    // after the clip's 40 x 30. This keeps the two sizes apart in the checks on rect and
    // pixelWidth below.
    ClippedShape(*b.page(), Rect(c.clip.x - 10, c.clip.y - 10, 80, 70), c.clip, 42);
    ExtractPageImages(*b.page());
    // Holds for every case: a clipped drawing leaves the drawings whether or not a picture takes
    // its place.
    EXPECT_TRUE(b.page()->drawGroups.empty());
    if (c.picture) {
      // Must be an ASSERT, because front() on an empty list is undefined.
      ASSERT_EQ(b.page()->images.size(), 1u);
      const ImageItem* p = b.page()->images.front();
      EXPECT_FLOAT_EQ(p->rect.x, c.clip.x);
      EXPECT_FLOAT_EQ(p->rect.y, c.clip.y);
      EXPECT_FLOAT_EQ(p->rect.width, 40);
      EXPECT_FLOAT_EQ(p->rect.height, 30);
      EXPECT_FLOAT_EQ(p->pixelWidth, 80);  // the drawing's box, not the clip
      EXPECT_FLOAT_EQ(p->pixelHeight, 70);
      EXPECT_EQ(p->displayItemNo, 42);
      EXPECT_EQ(p->data, nullptr);
    } else {
      EXPECT_TRUE(b.page()->images.empty());
    }
  }
}

TEST(PictureExtraction, TableWhiteTextNeedsEveryChannelAboveNineTenths) {
  struct Case {
    double red, green, blue;
    bool white;
  };
  // The limit is strict: 0.91 passes and exactly 0.9 does not. One channel below it is enough to
  // make the word count as not white.
  const Case cases[] = {{1, 1, 1, true},
                        {0.95, 0.91, 0.99, true},
                        {0.9, 1, 1, false},
                        {1, 1, 0.5, false},
                        {0, 0, 0, false}};
  for (const Case& c : cases) {
    CPageArea area;
    area.table = NewTable(Rect(0, 0, 100, 100), 2, 2);
    nsPDFData::CTextWord* word = MakeWord("x", 10, 10);
    word->red = c.red;
    word->green = c.green;
    word->blue = c.blue;
    // The coloured word comes second, in the last cell, so the search has to go past a dark word
    // and through the whole table. One white word is enough.
    SetCellLine(area.table.get(), 2, 2, MakeLine({MakeWord("dark", 60, 60), word}));
    EXPECT_EQ(TableHasWhiteText(area), c.white) << c.red << " " << c.green << " " << c.blue;
  }
  CPageArea noTable;
  EXPECT_FALSE(TableHasWhiteText(noTable));
}

TEST(PictureExtraction, MergeOverlappingImages) {
  struct Pic {
    RectF rect;
    int number;
  };
  struct Case {
    const char* name;
    std::vector<Pic> in;
    std::string out;
  };
  // In the sliver case the first picture ends at x 60 and the second starts at 59.5, so the union
  // runs from 10 to 109.5. In the band case pictures 1 and 3 share x 30 to 40 but lie 10 pt apart
  // in height; picture 2, from y 40 to 90, overlaps both in height and bridges them. Pictures 1
  // and 3 merge to 50 x 70, while 2 stays apart because it shares no x range with them.
  const Case cases[] = {
      {"side by side with a gap",
       {{Rect(10, 10, 50, 50), 1}, {Rect(70, 10, 50, 50), 2}},
       "10,10 50x50 #1\n70,10 50x50 #2\n"},
      {"overlapping by a sliver; the larger number wins",
       {{Rect(10, 10, 50, 50), 1}, {Rect(59.5f, 20, 50, 50), 2}},
       "10,10 99.5x60 #2\n"},
      {"cut at the left edge", {{Rect(-20, 10, 100, 50), 1}}, "0,10 80x50 #1\n"},
      {"cut at the top edge", {{Rect(10, -5, 50, 50), 1}}, "10,0 50x45 #1\n"},
      {"wider than the page keeps its place", {{Rect(100, 10, 662, 50), 1}}, "100,10 612x50 #1\n"},
      {"too thin", {{Rect(10, 10, 0.05f, 50), 1}}, ""},
      {"wholly left of the page", {{Rect(-60, 10, 50, 50), 1}}, ""},
      {"not a number", {{Rect(std::nanf(""), 10, 50, 50), 1}}, ""},
      {"ordered by number",
       {{Rect(10, 10, 50, 50), 5}, {Rect(10, 300, 50, 50), 1}},
       "10,300 50x50 #1\n10,10 50x50 #5\n"},
      {"a band reaches a picture that only overlaps another sideways",
       {{Rect(10, 10, 50, 50), 1}, {Rect(100, 40, 50, 50), 2}, {Rect(30, 70, 10, 10), 3}},
       "100,40 50x50 #2\n10,10 50x70 #3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuilder b;
    for (const Pic& p : c.in) Picture(*b.page(), p.rect, p.number);
    MergeOverlappingImages(*b.page());
    EXPECT_EQ(DumpPictures(*b.page()), c.out);
  }
}

TEST(PictureExtraction, PicturesAloneAreStillMerged) {
  PageBuilder b;
  Picture(*b.page(), Rect(10, 10, 50, 50), 1);
  Picture(*b.page(), Rect(40, 10, 50, 50), 2);
  ExtractPageImages(*b.page());
  // With no drawing on the page the pass must still reach the merge: x 10 to 60 and 40 to 90 give
  // one picture 80 wide.
  EXPECT_EQ(DumpPictures(*b.page()), "10,10 80x50 #2\n");

  // The same when every drawing was a speck.
  PageBuilder c;
  Picture(*c.page(), Rect(10, 10, 50, 50), 1);
  Picture(*c.page(), Rect(40, 10, 50, 50), 2);
  Shape(*c.page(), Rect(300, 300, 1, 1), 1);
  ExtractPageImages(*c.page());
  EXPECT_EQ(DumpPictures(*c.page()), "10,10 80x50 #2\n");
  EXPECT_TRUE(c.page()->drawGroups.empty());
}

TEST(PictureExtraction, DrawingsInsideAPictureAreAbsorbed) {
  struct Case {
    const char* name;
    RectF drawing;
    ShapeStyle style;
    std::string pictures;
    bool stays;
  };
  // The picture is 100,100 50x50; a filled drawing may stick out 2 pt, a stroked one half its
  // width.
  const Case cases[] = {
      {"stroke 4 wide, 1 pt out",
       Rect(99, 99, 20, 10),
       {.lineWidth = 4},
       "99,99 51x51 #1\n",
       false},
      {"stroke 1 wide, 1 pt out",
       Rect(99, 99, 20, 10),
       {.lineWidth = 1},
       "100,100 50x50 #1\n",
       true},
      {"filled, 1.5 pt out",
       Rect(98.5f, 120, 20, 10),
       {.filled = true},
       "98.5,100 51.5x50 #1\n",
       false},
      {"filled, reaching 2 pt out on the right",
       Rect(140, 120, 12, 10),
       {.filled = true},
       "100,100 52x50 #1\n",
       false},
      {"filled, reaching 2.5 pt out",
       Rect(140, 120, 12.5f, 10),
       {.filled = true},
       "100,100 50x50 #1\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuilder b;
    Picture(*b.page(), Rect(100, 100, 50, 50), 1);
    Shape(*b.page(), c.drawing, 1, c.style);
    ExtractPageImages(*b.page());
    // An absorbed drawing widens the picture to the union of both boxes. Reaching x 152 against an
    // edge at 150 makes it 52 wide, while 152.5 is past the limit and leaves both untouched.
    EXPECT_EQ(DumpPictures(*b.page()), c.pictures);
    EXPECT_EQ(b.page()->drawGroups.size(), c.stays ? 1u : 0u);
  }
}

TEST(PictureExtraction, DrawingsThatStayKeepTheirOrder) {
  PageBuilder b;
  Picture(*b.page(), Rect(400, 400, 100, 100), 1);
  Shape(*b.page(), Rect(300, 300, 40, 20), 1, {.number = 5});
  Shape(*b.page(), Rect(10, 10, 40, 20), 1, {.number = 3});
  Shape(*b.page(), Rect(410, 410, 40, 20), 1, {.number = 9});  // inside the picture
  Shape(*b.page(), Rect(200, 10, 40, 20), 1, {.number = 4});
  ExtractPageImages(*b.page());
  // The order is that of the page's list, not of the numbers, so removing 9 from the middle must
  // not reorder the rest.
  EXPECT_EQ(DrawingNumbers(*b.page()), "5 3 4");
  EXPECT_EQ(DumpPictures(*b.page()), "400,400 100x100 #1\n");
}

TEST(PictureExtraction, MoreThanTenThousandPicturesBecomeOnePagePicture) {
  // The limit itself is still handled picture by picture; one more replaces everything on the
  // page.
  for (int count : {10000, 10001}) {
    SCOPED_TRACE(count);
    PageBuilder b;
    for (int i = 0; i < count; ++i) {
      // Pictures of 5 pt on a 6 pt grid leave gaps of 1 pt, so none merge and the count stays
      // exact. Numbers start at 10, so the #1 of the page picture cannot have come from one of
      // them.
      Picture(*b.page(),
              Rect(static_cast<float>(i % 100) * 6, static_cast<float>(i / 100) * 6, 5, 5), i + 10);
    }
    Shape(*b.page(), Rect(10, 700, 40, 20), 1, {.number = 5});
    ExtractPageImages(*b.page());
    if (count > 10000) {
      EXPECT_EQ(DumpPictures(*b.page()), "0,0 612x792 #1\n");
      EXPECT_TRUE(b.page()->drawGroups.empty());
    } else {
      EXPECT_EQ(b.page()->images.size(), 10000u);
      EXPECT_EQ(DrawingNumbers(*b.page()), "5");
    }
  }
}

TEST(PictureExtraction, HatchedPageBecomesOnePicture) {
  // 20,000 short diagonal strokes, each its own drawing, laid over a 200 x 200 pt square.
  PageBuilder b;
  for (int i = 0; i < 20000; ++i) {
    const float x = 100 + static_cast<float>(i % 100) * 2;
    const float y = 100 + static_cast<float>(i / 100);
    // Steps of 2 pt across and 1 pt down under 3 x 3 boxes make neighbours overlap, so all 20,000
    // form one cluster. The last box ends at 301, 302, which gives 201 x 202 plus the 2 pt margin.
    Shape(*b.page(), Rect(x, y, 3, 3), 1, {.number = 100 + i});
  }
  Shape(*b.page(), Rect(400, 600, 100, 1), 1, {.number = 1});  // a rule apart from it
  ExtractPageImages(*b.page());
  EXPECT_EQ(DumpPictures(*b.page()), "100,100 203x204 #100\n");
  EXPECT_EQ(DrawingNumbers(*b.page()), "1");
}

TEST(PictureHoldIndex, AnswersAsAScanInListOrder) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> pos(-100, 700);
  std::uniform_real_distribution<float> size(0.1f, 80);
  std::uniform_real_distribution<float> slack(-3, 6);
  // The pictures range well beyond each of these page boxes, and one box is empty. The page
  // rectangle may therefore affect how the index is laid out, but not its answers.
  for (RectF pageRect : {Rect(0, 0, 612, 792), Rect(0, 0, 0, 0), Rect(50, 50, 100, 100)}) {
    nsPDFData::CTextPage page;
    page.rect = pageRect;
    for (int i = 0; i < 400; ++i)
      Picture(page, Rect(pos(random), pos(random), size(random), size(random)), i);
    PictureHoldIndex index(page.images, page.rect);
    int held = 0;
    for (int i = 0; i < 3000; ++i) {
      const RectF box = Rect(pos(random), pos(random), size(random) / 4, size(random) / 4);
      // Every 50th query has a slack larger than any distance here, which tests a search area far
      // beyond the page. The others run from -3, where a box must lie well inside, to 6.
      const float s = i % 50 == 0 ? 1e6f : slack(random);
      int expected = -1;
      int position = 0;
      // The reference answer: the first picture in list order that holds the box, or -1. Where
      // several do, the index has to name this same one.
      for (const ImageItem* p : page.images) {
        if (PictureHoldsBox(p->rect, box, s)) {
          expected = position;
          break;
        }
        ++position;
      }
      const int found = index.FindHolding(box, s);
      // Stops at the first difference, since the position found is used next and one wrong growth
      // would spoil the later queries.
      ASSERT_EQ(found, expected) << "query " << i;
      if (found >= 0) {
        ++held;
        const RectF& r = index.At(found)->rect;
        const float x0 = std::min(r.x, box.x), y0 = std::min(r.y, box.y);
        const float x1 = std::max(r.x + r.width, box.x + box.width),
                    y1 = std::max(r.y + r.height, box.y + box.height);
        // Growing after each hit tests the index while its pictures change. A picture now reaches
        // places it did not cover at the start, and later queries there must still find it in list
        // order.
        index.Grow(found, Rect(x0, y0, x1 - x0, y1 - y0));
      }
    }
    EXPECT_GT(held, 300);  // the queries do find pictures, not only miss them
  }
}

// The OCR flow of slides and sheets: blocks joined by matching gutters, tables set apart in
// paragraphs of their own, sizes fitted to the line pitch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/flow/ocr_slide_flow.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::AsLine;
using nsPDFData::AsWord;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

// In these tests a paragraph directly under a block stands for one column, and its children are
// that column's lines or tables.
CTextLine* Paragraph(std::initializer_list<CTextBase*> children) {
  return MakeContainer(nsPDFData::kTextParagraph, children);
}

CTextLine* Line(const std::string& text, float x, float y) {
  return MakeLine({MakeWord(text, x, y)});
}

void AddBlock(nsPDFData::CTextPage* page, std::initializer_list<CTextBase*> paragraphs) {
  page->blocks.push_back(MakeContainer(nsPDFData::kTextBlock, paragraphs));
}

}  // namespace

// Stacking goes column by column: "c" joins the paragraph of "a" and "d" that of "b", so the
// result is one block with as many paragraphs as before, each read from top to bottom.
TEST(MergeOcrColumns, BlocksWhoseColumnsLineUpAreStacked) {
  const struct {
    const char* name;
    float lowerLeft[2];  // x of the lower block's columns (second < 0: one column)
    const char* dump;
  } cases[] = {
      {"one column above one column", {72, -1}, "B\n P\n  L a\n  L c\n"},
      {"two columns above two columns", {72, 320}, "B\n P\n  L a\n  L c\n P\n  L b\n  L d\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuilder b;
    const bool two = c.lowerLeft[1] >= 0;
    if (two) {
      AddBlock(b.page(), {Paragraph({Line("a", 72, 100)}), Paragraph({Line("b", 320, 100)})});
      AddBlock(b.page(), {Paragraph({Line("c", 72, 200)}), Paragraph({Line("d", 320, 200)})});
    } else {
      AddBlock(b.page(), {Paragraph({Line("a", 72, 100)})});
      AddBlock(b.page(), {Paragraph({Line("c", 72, 200)})});
    }
    MergeOcrColumns(b.page());
    EXPECT_EQ(DumpPage(b.page()), c.dump);
  }
}

// "wide" runs from 72 to 472, across the gap the lower block leaves before its second column at
// 320. Stacking the blocks would put text over that gutter, so both must remain.
TEST(MergeOcrColumns, AGutterUnderTextKeepsBlocksApart) {
  PageBuilder b;
  AddBlock(b.page(), {Paragraph({MakeLine({MakeWord("wide", 72, 100, 0, {}, 400)})})});
  AddBlock(b.page(), {Paragraph({Line("c", 72, 200)}), Paragraph({Line("d", 320, 200)})});
  MergeOcrColumns(b.page());
  EXPECT_EQ(b.page()->blocks.size(), 2u);
}

// Merging has to go on with a block that has already grown: once l1 has joined l0, l2 must still
// be compared with the result, or two blocks would be left.
TEST(MergeOcrColumns, ThreeMatchingBlocksEndAsOne) {
  PageBuilder b;
  for (int i = 0; i < 3; ++i)
    AddBlock(b.page(), {Paragraph({Line("l" + std::to_string(i), 72, 100 + 50.0f * i)})});
  MergeOcrColumns(b.page());
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L l0\n  L l1\n  L l2\n");
}

TEST(SplitParagraphsAtTables, TablesGetParagraphsOfTheirOwn) {
  const struct {
    const char* name;
    float tableY;  // the table's top among lines at 100 and 300
    bool second;   // a second line
    // The dumps also show that no empty paragraph is left before a table that comes first or after
    // one that comes last.
    const char* dump;
  } cases[] = {
      {"between two lines", 200, true, "B\n P\n  L one\n P\n  T 2x2\n P\n  L two\n"},
      {"first", 50, true, "B\n P\n  T 2x2\n P\n  L one\n  L two\n"},
      {"last", 400, false, "B\n P\n  L one\n P\n  T 2x2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuilder b;
    CTextLine* paragraph = c.second ? Paragraph({Line("one", 72, 100), Line("two", 72, 300)})
                                    : Paragraph({Line("one", 72, 100)});
    // The table is appended after the lines whatever its height on the page, so in the first two
    // cases its place in the dump can come only from its y, not from the order of the children.
    paragraph->children.push_back(MakeTable(RectF{72, c.tableY, 200, 40}, 2, 2));
    AddBlock(b.page(), {paragraph});
    SplitParagraphsAtTables(b.page());
    EXPECT_EQ(DumpPage(b.page()), c.dump);
  }
}

// With no lines to part from the table, splitting must neither add an empty paragraph nor drop the
// one there is.
TEST(SplitParagraphsAtTables, AParagraphHoldingOnlyATableStays) {
  PageBuilder b;
  AddBlock(b.page(), {Paragraph({MakeTable(RectF{72, 100, 200, 40}, 2, 2)})});
  SplitParagraphsAtTables(b.page());
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  T 2x2\n");
}

// Times New Roman lines normally stand about 1.15 times their size apart. Size 15 thus needs some
// 17.2 points: a pitch of 20 holds it, 14.7 does not, while size 12 needs about 13.8 and fits.
TEST(FitRecognisedSizesToPitch, SizesFitTheLinePitch) {
  const struct {
    const char* name;
    float pitch;  // between the two lines of the column
    float size;   // the recognised size of both
    float want;   // the size both keep
  } cases[] = {
      {"size too large for the pitch", 14.7f, 15, 12},
      {"size the pitch holds", 20, 15, 15},
      {"overlapping lines keep their size", 5, 15, 15},
  };
  // The words are 9 high, so at a pitch of 5 the second line starts inside the first; such a
  // distance says nothing about the line spacing and must not shrink the text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuilder b;
    const WordStyle style{c.size, "Times New Roman"};
    AddBlock(b.page(),
             {Paragraph({MakeLine({MakeWord("upper", 72, 100, 0, style, 30, 9)}),
                         MakeLine({MakeWord("lower", 72, 100 + c.pitch, 0, style, 30, 9)})})});
    FitRecognisedSizesToPitch(b.page());
    // The block's only paragraph is the column; its lines are read back after the fitting, which
    // changes the sizes of the words in place.
    const auto* column = AsLine(AsLine(b.page()->blocks.front())->children.front());
    for (const CTextBase* line : column->children)
      EXPECT_FLOAT_EQ(AsWord(AsLine(line)->words.front())->format.size, c.want);
  }
}

TEST(FitRecognisedSizesToPitch, TheNearerNeighbourDecides) {
  PageBuilder b;
  const WordStyle style{15, "Times New Roman"};
  // The middle line is 14 below the first and 40 above the last.
  AddBlock(b.page(), {Paragraph({MakeLine({MakeWord("a", 72, 100, 0, style, 30, 9)}),
                                 MakeLine({MakeWord("b", 72, 114, 0, style, 30, 9)}),
                                 MakeLine({MakeWord("c", 72, 154, 0, style, 30, 9)})})});
  FitRecognisedSizesToPitch(b.page());
  const auto* column = AsLine(AsLine(b.page()->blocks.front())->children.front());
  std::vector<float> sizes;
  for (const CTextBase* line : column->children)
    sizes.push_back(AsWord(AsLine(line)->words.front())->format.size);
  // The 14 points between the first two lines are too few for size 15, so both drop to 12. Going
  // by the 40 below it, the middle line would have kept 15, as the last line does, whose only
  // neighbour is 40 away.
  EXPECT_EQ(sizes, (std::vector<float>{12, 12, 15}));
}

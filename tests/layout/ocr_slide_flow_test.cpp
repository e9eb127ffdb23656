// The OCR flow of slides and sheets: blocks joined by matching gutters, tables set apart in
// paragraphs of their own.
#include <gtest/gtest.h>

#include <string>

#include "layout/flow/ocr_slide_flow.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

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

TEST(MergeOcrColumns, AGutterUnderTextKeepsBlocksApart) {
  PageBuilder b;
  AddBlock(b.page(), {Paragraph({MakeLine({MakeWord("wide", 72, 100, 0, {}, 400)})})});
  AddBlock(b.page(), {Paragraph({Line("c", 72, 200)}), Paragraph({Line("d", 320, 200)})});
  MergeOcrColumns(b.page());
  EXPECT_EQ(b.page()->blocks.size(), 2u);
}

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
    paragraph->children.push_back(MakeTable(RectF{72, c.tableY, 200, 40}, 2, 2));
    AddBlock(b.page(), {paragraph});
    SplitParagraphsAtTables(b.page());
    EXPECT_EQ(DumpPage(b.page()), c.dump);
  }
}

TEST(SplitParagraphsAtTables, AParagraphHoldingOnlyATableStays) {
  PageBuilder b;
  AddBlock(b.page(), {Paragraph({MakeTable(RectF{72, 100, 200, 40}, 2, 2)})});
  SplitParagraphsAtTables(b.page());
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  T 2x2\n");
}

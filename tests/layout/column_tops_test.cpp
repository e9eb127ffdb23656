// Column tops beside a picture joined to their columns, and the lines above columns that stay.
#include <gtest/gtest.h>

#include <string>

#include "layout/flow/column_tops.h"
#include "layout/kit/layout_kit.h"

namespace {

using namespace kit;
using nsPDFData::CTextLine;

// A line of one word stretched from x to right, 10 points tall.
CTextLine* Line(const char* text, float x, float y, float right) {
  return MakeLine({MakeWord(text, x, y, 0, {}, right - x, 12)});
}

CTextLine* Column(std::initializer_list<nsPDFData::CTextBase*> lines) {
  return MakeContainer(nsPDFData::kTextParagraph, lines);
}

// The first word of each line of each column of each block: "title | a b | c".
std::string Layout(const nsPDFData::CTextPage& page) {
  std::string out;
  for (const auto* block : page.blocks) {
    if (!out.empty()) out += " /";
    bool firstColumn = true;
    for (const auto* column : nsPDFData::AsLine(block)->children) {
      if (!firstColumn) out += " |";
      firstColumn = false;
      for (const auto* line : nsPDFData::AsLine(column)->children) {
        const auto* word = nsPDFData::AsWord(nsPDFData::AsLine(line)->words.front());
        out += " " + std::string(word->text.begin(), word->text.end());
      }
    }
  }
  return out;
}

}  // namespace

// A newsletter's page: a title, then a picture over the first two of three columns with the
// third column's top beside it. The top joins the third column; lines that only sit over it do
// not (a date, narrower than the column), and nothing joins a description beside its term.
TEST(JoinColumnTops, AColumnsTopBesideAPictureJoinsItsColumn) {
  struct Case {
    const char* name;
    float firstColumnRight;  // of the block below: 212 for a column of text, 90 for a term
    float topRight;          // of the top's lines: 540 full lines, 470 short ones (a date)
    const char* layout;
  };
  const Case cases[] = {
      {"column top", 212, 540, " title / a b | c d | top more e f"},
      {"short lines over the column", 212, 470, " title top more / a b | c d | e f"},
      {"description beside a term", 90, 540, " title top more / a b | c d | e f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuilder b;
    b.page()->blocks.push_back(
        MakeContainer(nsPDFData::kTextBlock,
                      {Column({Line("title", 72, 60, 540), Line("top", 400, 200, c.topRight),
                               Line("more", 400, 214, c.topRight)})}));
    b.page()->blocks.push_back(MakeContainer(
        nsPDFData::kTextBlock,
        {Column({Line("a", 72, 230, c.firstColumnRight), Line("b", 72, 244, c.firstColumnRight)}),
         Column({Line("c", 236, 230, 376), Line("d", 236, 244, 376)}),
         Column({Line("e", 400, 230, 540), Line("f", 400, 244, 540)})}));
    JoinColumnTops(*b.page());
    EXPECT_EQ(Layout(*b.page()), c.layout);
  }
}

#include "layout/flow/paragraph_alignment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/flow/justified_room.h"
#include "layout/flow/line_measure.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;
using nsPDFData::ParagraphAlignment;

namespace {

// The column's text runs from 72 to 300.
constexpr float kLeft = 72;
constexpr float kRight = 300;

// One line of a paragraph: its words laid from `x` to `right`, the gaps shared out evenly; a
// `right` of 0 leaves the gaps at one blank (2.5 at the kit's 10 pt).
struct Row {
  std::string text;
  float x;
  float right = 0;
};

CTextLine* Paragraph(const std::vector<Row>& rows) {
  std::vector<nsPDFData::CTextBase*> lines;
  float y = 100;
  for (const Row& row : rows) {
    std::vector<CTextWord*> words;
    std::size_t start = 0;
    float width = 0;
    while (start < row.text.size()) {
      std::size_t end = row.text.find(' ', start);
      if (end == std::string::npos) end = row.text.size();
      words.push_back(MakeWord(row.text.substr(start, end - start), 0, y));
      width += words.back()->rect.width;
      start = end + 1;
    }
    const float gap = row.right > 0 && words.size() > 1
                          ? (row.right - row.x - width) / static_cast<float>(words.size() - 1)
                          : 2.5f;
    float x = row.x;
    for (CTextWord* w : words) {
      w->rect.x = x;
      for (std::size_t i = 0; i < w->charRects.size(); ++i) w->charRects[i].x = x + 5.0f * i;
      x += w->rect.width + gap;
    }
    lines.push_back(MakeLine(words));
    y += 12;
  }
  CTextLine* paragraph = MakeContainer(nsPDFData::kTextFormattedParagraph, {});
  for (nsPDFData::CTextBase* line : lines) paragraph->children.push_back(line);
  return paragraph;
}

// A line of `words` words of four characters (5 pt each, blanks 2.5), centred on the column.
Row Centred(int words) {
  std::string text;
  for (int i = 0; i < words; ++i) text += i ? " word" : "word";
  const float width = 20.0f * words + 2.5f * (words - 1);
  return {text, (kLeft + kRight - width) / 2};
}

const std::string kEight = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";  // 160 + 7 blanks

}  // namespace

TEST(ParagraphAlignment, ReadFromWhereTheLinesStartAndEnd) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    ParagraphAlignment expected;
  };
  const Case cases[] = {
      {"full lines stretched to the edge, a short last line",
       {{kEight, kLeft, kRight}, {kEight, kLeft, kRight}, {"end.", kLeft}},
       nsPDFData::kAlignJustify},
      {"a first-line indent in a justified paragraph",
       {{kEight, kLeft + 18, kRight}, {kEight, kLeft, kRight}, {"end.", kLeft}},
       nsPDFData::kAlignJustify},
      {"one full line with wider gaps than the last",
       {{kEight, kLeft, kRight}, {"aaaa bbbb", kLeft}},
       nsPDFData::kAlignJustify},
      {"one full line with the last line's gaps: ragged text that filled a line",
       {{kEight, kRight - 177.5f}, {"aaaa bbbb", kRight - 177.5f}},
       nsPDFData::kAlignLeft},
      {"ragged lines", {{kEight, kLeft}, {"aaaa bbbb cccc", kLeft}}, nsPDFData::kAlignLeft},
      {"one line filling the column", {{kEight, kLeft, kRight}}, nsPDFData::kAlignLeft},
      {"centred lines", {Centred(3), Centred(5)}, nsPDFData::kAlignCenter},
      {"one centred line", {Centred(2)}, nsPDFData::kAlignCenter},
      {"lines ending at the right edge from different starts",
       {{"aaaa bbbb", kRight - 42.5f}, {"aaaa bbbb cccc", kRight - 65}},
       nsPDFData::kAlignRight},
      {"one line at the right edge", {{"aaaa bbbb", kRight - 42.5f}}, nsPDFData::kAlignRight},
      {"a list item that happens to sit in the middle",
       {{"1. word word", 158.5f}},
       nsPDFData::kAlignLeft},
  };
  for (const Case& c : cases) {
    CTextLine* paragraph = Paragraph(c.rows);
    EXPECT_EQ(ReadParagraphAlignment(*paragraph, {kLeft, kRight}), c.expected) << c.name;
  }
}

TEST(ParagraphAlignment, RightToLeftParagraphsAndTablesStayLeft) {
  CTextLine* hebrew = Paragraph({Centred(2)});
  for (CTextWord* w : WordsOf(hebrew->children.front())) w->text = u"\u05d0\u05d1\u05d2\u05d3";
  EXPECT_EQ(ReadParagraphAlignment(*hebrew, {kLeft, kRight}), nsPDFData::kAlignLeft);

  CTextLine* table =
      MakeContainer(nsPDFData::kTextFormattedParagraph, {MakeTable(Rect(120, 100, 100, 40), 1, 1)});
  EXPECT_EQ(ReadParagraphAlignment(*table, {kLeft, kRight}), nsPDFData::kAlignLeft);
}

TEST(ParagraphAlignment, JustifiedParagraphsKeepSingleBlanksAndTheirTabs) {
  CTextLine* paragraph =
      Paragraph({{kEight, kLeft, kRight}, {kEight, kLeft, kRight}, {"end.", kLeft}});
  std::vector<CTextWord*> first = WordsOf(paragraph->children.front());
  for (CTextWord* w : first) w->spacesAfter = 3;
  first[2]->spacesAfter = -1;
  AlignParagraph(*paragraph, {kLeft, kRight});
  EXPECT_EQ(paragraph->alignment, nsPDFData::kAlignJustify);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i]->spacesAfter, i == 2 ? -1 : 1) << i;
  }
}

TEST(ParagraphAlignment, AlignedParagraphsSpanTheColumnsText) {
  CTextLine* centred = Paragraph({Centred(3)});
  centred->alignment = nsPDFData::kAlignCenter;
  centred->leftIndent = 150;
  centred->firstLineIndent = 4;
  SetAlignedIndents(*centred, {kLeft, kRight}, 0, 612, 0);
  EXPECT_FLOAT_EQ(centred->leftIndent, kLeft);
  EXPECT_FLOAT_EQ(centred->rightIndent, 612 - kRight);
  EXPECT_FLOAT_EQ(centred->firstLineIndent, 0);

  // A justified paragraph ends where the printer's frame held its full lines' text (a tenth of a
  // percent of their 226 pt past it), not after their closing blank.
  CTextLine* justified = Paragraph({{kEight, kLeft, 298}, {kEight, kLeft, 298}, {"end.", kLeft}});
  justified->alignment = nsPDFData::kAlignJustify;
  for (nsPDFData::CTextBase* line : justified->children) line->rect.width += 2.5f;
  SetAlignedIndents(*justified, {kLeft, kRight}, 0, 612, JustifiedEdge({justified}, nullptr));
  EXPECT_NEAR(justified->rightIndent, 612 - 298.226f, 0.01);

  CTextLine* left = Paragraph({{"aaaa", kLeft}});
  left->leftIndent = 12;
  left->rightIndent = 5;
  SetAlignedIndents(*left, {kLeft, kRight}, 0, 612, 300);
  EXPECT_FLOAT_EQ(left->leftIndent, 12);
  EXPECT_FLOAT_EQ(left->rightIndent, 5);
}

TEST(ParagraphAlignment, JustifiedParagraphsOfAColumnShareItsEdge) {
  // Two justified paragraphs whose full lines stop at slightly different places, and a ragged
  // one between them.
  CTextLine* first = Paragraph({{kEight, kLeft, 298.9f}, {kEight, kLeft, 298.5f}, {"end.", kLeft}});
  CTextLine* ragged = Paragraph({{kEight, kLeft}, {"aaaa", kLeft}});
  CTextLine* second = Paragraph({{kEight, kLeft, 299.4f}, {"end.", kLeft}});
  first->alignment = second->alignment = nsPDFData::kAlignJustify;
  ragged->rightIndent = 40;
  const std::vector<CTextLine*> column{first, ragged, second};
  // The furthest line, 299.4, and the printer's frame a tenth of a percent of its 227.4 pt past.
  const float edge = JustifiedEdge(column, nullptr);
  EXPECT_NEAR(edge, 299.627f, 0.01);
  for (CTextLine* paragraph : column) SetAlignedIndents(*paragraph, {kLeft, kRight}, 0, 612, edge);
  EXPECT_FLOAT_EQ(first->rightIndent, second->rightIndent);
  EXPECT_NEAR(first->rightIndent, 612 - 299.627f, 0.01);
  // The ragged paragraph is not pushed to the justified text's edge.
  EXPECT_FLOAT_EQ(ragged->rightIndent, 40);
  EXPECT_EQ(JustifiedEdge({ragged}, &FakeMeasure), 0);
}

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
  WordStyle style = {};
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
      words.push_back(MakeWord(row.text.substr(start, end - start), 0, y, 0, row.style));
      width += words.back()->rect.width;
      start = end + 1;
    }
    const float gap = row.right > 0 && words.size() > 1
                          ? (row.right - row.x - width) / static_cast<float>(words.size() - 1)
                          : FakeWidth(" ", row.style.size);
    float x = row.x;
    for (CTextWord* w : words) {
      w->rect.x = x;
      const float advance = w->rect.width / static_cast<float>(w->charRects.size());
      for (std::size_t i = 0; i < w->charRects.size(); ++i) w->charRects[i].x = x + advance * i;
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

const std::string kEight = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";           // 160 + 7 blanks
const std::string kTen = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjjj";  // 205 + 9 blanks

// Two justified paragraphs of three lines whose full lines end at 297.6 and 298: the column's
// justified edge is 298.
std::vector<CTextLine*> JustifiedBody() {
  return {Paragraph({{kEight, kLeft, 297.6f}, {kEight, kLeft, 297.6f}, {"end.", kLeft}}),
          Paragraph({{kEight, kLeft + 18, 298}, {kEight, kLeft, 298}, {"end.", kLeft}})};
}

// The paragraph's alignment after its column's pass, `body` coming before it.
ParagraphAlignment AlignedAfter(std::vector<CTextLine*> body, CTextLine* paragraph) {
  body.push_back(paragraph);
  AlignColumnParagraphs(body, {kLeft, kRight});
  return paragraph->alignment;
}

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

TEST(ParagraphAlignment, RightToLeftParagraphsReadAsTheMirrorImageTablesStayLeft) {
  // Hebrew lines start at the right edge: full lines stretched to the left edge over a last line
  // ending short on the left are justified; ragged lines from the right edge are flush right, as
  // are lines flush left; centred lines are centred.
  struct Case {
    const char* name;
    std::vector<Row> rows;
    ParagraphAlignment expected;
  };
  const Case cases[] = {
      {"justified",
       {{kEight, kLeft, kRight}, {kEight, kLeft, kRight}, {"end.", kRight - 20}},
       nsPDFData::kAlignJustify},
      {"ragged from the right edge",
       {{"aaaa bbbb cccc", kRight - 65}, {"aaaa bbbb", kRight - 42.5f}},
       nsPDFData::kAlignRight},
      {"flush left is no justified text",
       {{kEight, kLeft}, {"aaaa", kLeft}},
       nsPDFData::kAlignRight},
      {"centred", {Centred(3), Centred(5)}, nsPDFData::kAlignCenter},
  };
  for (const Case& c : cases) {
    CTextLine* hebrew = Paragraph(c.rows);
    for (auto* line : hebrew->children) {
      for (CTextWord* w : WordsOf(line)) w->text = WString(w->text.size(), u'\u05d0');
    }
    EXPECT_EQ(ReadParagraphAlignment(*hebrew, {kLeft, kRight}), c.expected) << c.name;
  }

  CTextLine* table =
      MakeContainer(nsPDFData::kTextFormattedParagraph, {MakeTable(Rect(120, 100, 100, 40), 1, 1)});
  EXPECT_EQ(ReadParagraphAlignment(*table, {kLeft, kRight}), nsPDFData::kAlignLeft);
}

TEST(ParagraphAlignment, JustifiedParagraphsKeepSingleBlanksAndTheirTabs) {
  CTextLine* paragraph =
      Paragraph({{kEight, kLeft, kRight}, {kEight, kLeft, kRight}, {"end.", kLeft}});
  const LineWords first = WordsOf(paragraph->children.front());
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

  // A justified paragraph ends where the printer's frame held its full lines' text (a twip for
  // each of their seven blanks past it), not after their closing blank.
  CTextLine* justified = Paragraph({{kEight, kLeft, 298}, {kEight, kLeft, 298}, {"end.", kLeft}});
  justified->alignment = nsPDFData::kAlignJustify;
  for (nsPDFData::CTextBase* line : justified->children) line->rect.width += 2.5f;
  SetAlignedIndents(*justified, {kLeft, kRight}, 0, 612, JustifiedEdge({justified}, nullptr, 0));
  EXPECT_NEAR(justified->rightIndent, 612 - 298.35f, 0.01);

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
  // The lines tell frames a twip a blank (seven) past their ends: 299.25, 298.85 and 299.75. The
  // middle one would leave the furthest line's text, to 299.4, outside: the edge goes there.
  const float edge = JustifiedEdge(column, nullptr, 0);
  EXPECT_NEAR(edge, 299.4f, 0.01);
  for (CTextLine* paragraph : column) SetAlignedIndents(*paragraph, {kLeft, kRight}, 0, 612, edge);
  EXPECT_FLOAT_EQ(first->rightIndent, second->rightIndent);
  EXPECT_NEAR(first->rightIndent, 612 - 299.4f, 0.01);
  // The ragged paragraph is not pushed to the justified text's edge.
  EXPECT_FLOAT_EQ(ragged->rightIndent, 40);
  EXPECT_EQ(JustifiedEdge({ragged}, &FakeMeasure, 0), 0);
}

TEST(ParagraphAlignment, OneFullLineAtTheColumnsJustifiedEdgeIsJustified) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {"full line's gaps narrower than the last line's",
       {{kTen, kLeft, 298.3f}, {"aaaa bbbb", kLeft}}},
      {"full line's gaps hardly wider than the last line's",
       {{kTen, kLeft, 298.3f}, {"aaaa bbbb cccc", kLeft, kLeft + 64.5f}}},
      {"a last line of one word", {{kEight, kLeft, 297.8f}, {"end.", kLeft}}},
      {"a first-line indent and a last line of one word",
       {{kEight, kLeft + 18, 298.4f}, {"end.", kLeft}}},
      {"a full line 1.4 pt short of the edge", {{kEight, kLeft, 296.6f}, {"end.", kLeft}}},
      {"a full line 1.2 pt past the edge", {{kTen, kLeft, 299.2f}, {"aaaa bbbb", kLeft}}},
      {"a first-line indent and the last line's gaps",
       {{"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiiii", kLeft + 18, 297}, {"aaaa bbbb", kLeft}}},
  };
  for (const Case& c : cases) {
    CTextLine* paragraph = Paragraph(c.rows);
    EXPECT_EQ(ReadParagraphAlignment(*paragraph, {kLeft, kRight}), nsPDFData::kAlignLeft) << c.name;
    WordsOf(paragraph->children.front()).front()->spacesAfter = 3;
    EXPECT_EQ(AlignedAfter(JustifiedBody(), paragraph), nsPDFData::kAlignJustify) << c.name;
    EXPECT_EQ(WordsOf(paragraph->children.front()).front()->spacesAfter, 1) << c.name;
  }
}

TEST(ParagraphAlignment, OtherParagraphsBesideJustifiedOnesKeepTheirAlignment) {
  const WordStyle heading{14, "Arial", true};
  struct Case {
    const char* name;
    std::vector<Row> rows;
    ParagraphAlignment expected;
  };
  const Case cases[] = {
      {"centred lines", {Centred(3), Centred(5)}, nsPDFData::kAlignCenter},
      {"lines ending at the right edge from different starts",
       {{"aaaa bbbb", kRight - 42.5f}, {"aaaa bbbb cccc", kRight - 65}},
       nsPDFData::kAlignRight},
      {"one line at the edge", {{kTen, kLeft, 298}}, nsPDFData::kAlignLeft},
      {"a larger heading wrapping near the edge",
       {{"aaaa bbbb cccc dddd eeee ffff gggg", kLeft, 297.9f, heading},
        {"end.", kLeft, 0, heading}},
       nsPDFData::kAlignLeft},
      {"a ragged line 2 pt short of the edge",
       {{"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj", 73.5f}, {"end.", kLeft}},
       nsPDFData::kAlignLeft},
      {"a list item", {{"1. " + kEight, kLeft, 298}, {"end.", kLeft + 12}}, nsPDFData::kAlignLeft},
      {"a last line passing the edge",
       {{kTen, kLeft, 298}, {"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj", kLeft, 299.8f}},
       nsPDFData::kAlignLeft},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AlignedAfter(JustifiedBody(), Paragraph(c.rows)), c.expected) << c.name;
  }
}

TEST(ParagraphAlignment, AFullLineOfABodySetInFromItsHeadingsIsNoFlushRightLine) {
  // The column's text starts at 72 with a heading; its justified body starts at 108. A full line
  // of the body standing alone reads flush right by itself (it starts clearly in), but starts
  // where the body's lines do: it is read left. A short line at the edge stays flush right.
  constexpr float kBody = 108;
  const auto body = [] {
    return std::vector<CTextLine*>{
        Paragraph({{"HEADING", kLeft}}),
        Paragraph({{kEight, kBody, 297.6f}, {kEight, kBody, 297.6f}, {"end.", kBody}}),
        Paragraph({{kEight, kBody, 298}, {kEight, kBody, 298}, {"end.", kBody}})};
  };
  CTextLine* full = Paragraph({{kEight, kBody, 298}});
  ASSERT_EQ(ReadParagraphAlignment(*full, {kLeft, kRight}), nsPDFData::kAlignRight);
  EXPECT_EQ(AlignedAfter(body(), full), nsPDFData::kAlignLeft);
  EXPECT_EQ(AlignedAfter(body(), Paragraph({{"aaaa bbbb", kRight - 42.5f}})),
            nsPDFData::kAlignRight);
}

TEST(ParagraphAlignment, AColumnOfFewJustifiedParagraphsGivesNoEdge) {
  const auto ragged = [] { return Paragraph({{kEight, kLeft}, {kEight, kLeft}, {"end.", kLeft}}); };
  struct Case {
    const char* name;
    std::vector<CTextLine*> body;
    ParagraphAlignment expected;
  };
  const Case cases[] = {
      {"one justified paragraph among three",
       {JustifiedBody().front(), ragged(), ragged()},
       nsPDFData::kAlignLeft},
      {"no paragraph of three lines", {}, nsPDFData::kAlignLeft},
      {"one justified paragraph of two",
       {JustifiedBody().front(), ragged()},
       nsPDFData::kAlignJustify},
  };
  for (const Case& c : cases) {
    CTextLine* paragraph = Paragraph({{kEight, kLeft, 297.8f}, {"end.", kLeft}});
    EXPECT_EQ(AlignedAfter(c.body, paragraph), c.expected) << c.name;
  }
}

// A column's last paragraph of one full line at the justified edge, in the body's size: the page
// cut a justified paragraph after its first line. Anywhere else, or ragged, or larger, or a list
// item, it stays left.
TEST(ParagraphAlignment, OneFullLineAtTheColumnsFootIsJustified) {
  const WordStyle larger{14, "Arial", false};
  struct Case {
    const char* name;
    Row row;
    bool last;
    ParagraphAlignment expected;
  };
  const Case cases[] = {
      {"at the foot and the edge", {kTen, kLeft, 298}, true, nsPDFData::kAlignJustify},
      {"at the edge above another paragraph", {kTen, kLeft, 298}, false, nsPDFData::kAlignLeft},
      {"2 pt short of the edge", {kTen, kLeft, 296}, true, nsPDFData::kAlignLeft},
      {"larger than the body",
       {"aaaa bbbb cccc dddd eeee ffff", kLeft, 298, larger},
       true,
       nsPDFData::kAlignLeft},
      {"a list item", {"1. " + kEight, kLeft, 298}, true, nsPDFData::kAlignLeft},
  };
  for (const Case& c : cases) {
    std::vector<CTextLine*> column = JustifiedBody();
    CTextLine* line = Paragraph({c.row});
    column.insert(c.last ? column.end() : column.begin(), line);
    AlignColumnParagraphs(column, {kLeft, kRight});
    JustifyFullFootLine(column, {kLeft, kRight});
    EXPECT_EQ(line->alignment, c.expected) << c.name;
  }
}

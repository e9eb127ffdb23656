// Runs and lines joined into plain text: pieces of one word stay together, blanks between words
// are single, a word broken at a line end is made whole, and a table reads row by row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "model/logic_table.h"
#include "model/node_arena.h"
#include "model/run_joining.h"
#include "model/table_text.h"

using namespace nsPDFData;

namespace {

// Runs on one baseline: text, left edge, width, size; runs of an upright line give their top and
// height too (their width is then the line's height), runs drawn apart their places in the
// page's content order.
struct RunBox {
  const char16_t* text;
  float x;
  float width;
  float size;
  float top = 100;
  float height = 0;  // none: the size
  int item = 0;
};

class Runs {
 public:
  CTextWord* Word(const RunBox& box) {
    CTextWord* word = arena_.Make<CTextWord>();
    word->text = box.text;
    word->rect = RectF{box.x, box.top, box.width, box.height > 0 ? box.height : box.size};
    word->format.size = box.size;
    word->itemNo = box.item;
    return word;
  }
  CTextLine* Line(const std::vector<RunBox>& boxes) {
    CTextLine* line = arena_.Make<CTextLine>(kTextLine);
    for (const RunBox& box : boxes) line->words.push_back(Word(box));
    return line;
  }
  NodeArena& arena() { return arena_; }

 private:
  NodeArena arena_;
};

struct TouchCase {
  const char* name;
  RunBox previous;
  RunBox next;
  bool touch;
};

class RunsTouchTest : public testing::TestWithParam<TouchCase> {};

TEST_P(RunsTouchTest, GapDecides) {
  Runs runs;
  const TouchCase& c = GetParam();
  EXPECT_EQ(RunsTouch(*runs.Word(c.previous), *runs.Word(c.next)), c.touch) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunsTouchTest,
    testing::Values(
        // "Fi" and "le" with a kerning pair of a few hundredths of an em between them.
        TouchCase{"kerned pieces", {u"Fi", 10, 9.5f, 11}, {u"le", 19.8f, 8, 11}, true},
        // A small capital run after its full-size initial.
        TouchCase{"small capitals", {u"T", 10, 6.7f, 11}, {u"HRESHOLD", 16.7f, 50, 8.8f}, true},
        TouchCase{"overlapping pieces", {u"betw", 10, 22, 11}, {u"een", 31.5f, 16, 11}, true},
        // An ordinary blank is a quarter of an em.
        TouchCase{
            "blank between words", {u"granite", 10, 35, 11}, {u"island", 47.75f, 30, 11}, false},
        TouchCase{"wide justified gap", {u"granite", 10, 35, 11}, {u"island", 60, 30, 11}, false},
        // Right-to-left runs come in logical order, the next one left of the previous.
        TouchCase{
            "right to left blank", {u"\u05D0\u05D1", 100, 20, 11}, {u"\u05D2", 70, 20, 11}, false},
        TouchCase{"right to left pieces",
                  {u"\u05D0\u05D1", 100, 20, 11},
                  {u"\u05D2", 80.5f, 19, 11},
                  true},
        // An upright line (a turned page's text) read downwards, and one read upwards: a blank
        // is a gap down or up the page. Before, the runs counted as touching, for their boxes
        // overlap across it, and the line's words ran together.
        TouchCase{"upright blank downwards",
                  {u"Oyster", 664.5f, 12.8f, 11, 90.1f, 37},
                  {u"cinder", 664.5f, 12.8f, 11, 130.6f, 35.5f},
                  false},
        TouchCase{"upright blank upwards",
                  {u"Oyster", 664.5f, 12.8f, 11, 130.6f, 37},
                  {u"cinder", 664.5f, 12.8f, 11, 90.1f, 37},
                  false},
        TouchCase{"upright pieces",
                  {u"Fi", 664.5f, 12.8f, 11, 90.1f, 9.5f},
                  {u"le", 664.5f, 12.8f, 11, 99.9f, 8},
                  true},
        // A text box set against a column, drawn before the column's text: its first word
        // starts 0.6 pt after the column's line ends. The pieces of one word drawn apart abut.
        TouchCase{"text drawn apart beside a line",
                  {u"signal", 10, 26.5f, 11, 100, 0, 255},
                  {u"FRAMED", 37.1f, 50, 12, 100, 0, 0},
                  false},
        TouchCase{"pieces of a word drawn apart",
                  {u"Wor", 10, 20, 11, 100, 0, 5},
                  {u"d", 30.02f, 6, 11, 100, 0, 40},
                  true},
        // A note laid over a line's start, drawn after the page: its first word and the line's
        // overlap. Pieces of one word drawn apart and kerned overlap by far less.
        TouchCase{"text drawn apart over a line",
                  {u"Free", 72, 15, 10, 239, 0, 40},
                  {u"Line", 72, 22.7f, 12, 241, 0, 0},
                  false},
        TouchCase{"kerned pieces drawn apart",
                  {u"T", 10, 7.3f, 11, 100, 0, 5},
                  {u"o", 16.4f, 6, 11, 100, 0, 40},
                  true},
        TouchCase{"pieces drawn one after the other",
                  {u"Wor", 10, 20, 11, 100, 0, 5},
                  {u"d", 30.6f, 6, 11, 100, 0, 6},
                  true},
        TouchCase{"no size, boxes apart", {u"a", 10, 5, 0}, {u"b", 16, 5, 0}, false},
        TouchCase{"no size, boxes meeting", {u"a", 10, 5, 0}, {u"b", 15, 5, 0}, true}),
    [](const testing::TestParamInfo<TouchCase>& testCase) {
      std::string name = testCase.param.name;
      for (char& ch : name) {
        if (ch == ' ' || ch == ',') ch = '_';
      }
      return name;
    });

struct JoinCase {
  const char16_t* lineEnd;
  const char16_t* nextStart;
  LineJoin join;
};

TEST(JoinOfLines, BrokenWordsCjkAndBlanks) {
  const JoinCase cases[] = {
      {u"hyphen-", u"ated", LineJoin::kDropHyphen},
      {u"bro\u00AD", u"ken", LineJoin::kDropHyphen},
      {u"north-", u"East", LineJoin::kBlank},        // a capital: a compound, not a broken word
      {u"EVALUA-", u"TION", LineJoin::kDropHyphen},  // a word of capitals broken
      {u"LC_COL-", u"LATE.", LineJoin::kDropHyphen},
      {u"NORTH-", u"East", LineJoin::kBlank},  // capitals, then lower case: a compound
      {u"X-", u"RAY", LineJoin::kBlank},       // one capital before the hyphen: a prefix
      {u"2000-", u"01", LineJoin::kBlank},     // digits are no broken word
      // An address broken after one of its own hyphens keeps it.
      {u"https://example.org/lantern-survey-final-", u"edition.html", LineJoin::kKeepHyphen},
      {u"www.harbour-", u"office.example", LineJoin::kKeepHyphen},
      {u"jane.harbour-", u"office@example.org", LineJoin::kKeepHyphen},
      {u"harbour-", u"office", LineJoin::kDropHyphen},
      {u"harbour-office@example.org-", u"list", LineJoin::kKeepHyphen},
      {u"-", u"and", LineJoin::kBlank},  // a dash standing alone
      {u"island", u"granite", LineJoin::kBlank},
      {u"\u6D77\u6E7E", u"\u6E14\u8239", LineJoin::kDirect},
      {u"harbour", u"\u6E14", LineJoin::kDirect},
      // Thai ends a line between two words, written without a blank between them.
      {u"\u0E24\u0E14\u0E39", u"\u0E2B\u0E19\u0E32\u0E27", LineJoin::kDirect},
      {u"\u0E24\u0E14\u0E39", u"winter", LineJoin::kBlank},
      // Letters beyond the basic plane, symbol-face and Arabic presentation forms take a blank.
      {u"wave \U0001D400", u"at", LineJoin::kBlank},   // a mathematical bold letter
      {u"smile", u"\U0001F600", LineJoin::kBlank},     // an emoji
      {u"\uF0B7", u"item", LineJoin::kBlank},          // a symbol face's bullet
      {u"\uFEDF\uFEE0", u"\uFEDF", LineJoin::kBlank},  // Arabic presentation forms
      {u"\U00020000", u"\u6E14", LineJoin::kDirect},   // an ideograph beyond U+20000
  };
  Runs runs;
  for (const JoinCase& c : cases) {
    const CTextWord* end = runs.Word({c.lineEnd, 10, 20, 11});
    const CTextWord* start = runs.Word({c.nextStart, 10, 20, 11});
    EXPECT_EQ(JoinOfLines(*end, *start), c.join)
        << WideToUtf8(c.lineEnd) << " / " << WideToUtf8(c.nextStart);
  }
}

TEST(AppendParagraphText, JoinsPiecesLinesAndBrokenWords) {
  Runs runs;
  const CTextLine* first = runs.Line({{u"Open", 10, 24, 11},
                                      {u"the", 36.75f, 16, 11},
                                      {u"Fi", 55.5f, 9.5f, 11},
                                      {u"le", 65.2f, 8, 11},
                                      {u"hyphen-", 76, 38, 11}});
  const CTextLine* second =
      runs.Line({{u"ated", 10, 22, 11}, {u"granite ", 35, 40, 11}, {u" island", 90, 35, 11}});
  const CTextLine* third = runs.Line({{u"T", 10, 6.7f, 11}, {u"HRESHOLD", 16.7f, 50, 8.8f}});
  WString text;
  AppendParagraphText(text, {first, second, third});
  EXPECT_EQ(WideToUtf8(text), "Open the File hyphenated granite island THRESHOLD");
}

TEST(JoinOfLineEnd, AHyphenDrawnApartFromItsWordStillBreaksIt) {
  // Some producers draw a line's closing hyphen as a run of its own, touching its word.
  Runs runs;
  const CTextLine* apart = runs.Line({{u"manip", 10, 25, 10}, {u"-", 35, 3.3f, 10}});
  const CTextLine* dash = runs.Line({{u"manip", 10, 25, 10}, {u"-", 38, 3.3f, 10}});
  const CTextLine* next = runs.Line({{u"ulate", 10, 21, 10}});
  const CTextWord& start = *nsPDFData::AsWord(next->words.front());
  EXPECT_EQ(JoinOfLineEnd(*apart, start), LineJoin::kDropHyphen);
  EXPECT_TRUE(EndsInBrokenWord(*apart, next));
  EXPECT_EQ(JoinOfLineEnd(*dash, start), LineJoin::kBlank);  // a blank before it: a dash
  EXPECT_FALSE(EndsInBrokenWord(*apart, nullptr));
  WString text;
  AppendParagraphText(text, {apart, next});
  EXPECT_EQ(WideToUtf8(text), "manipulate");
}

TEST(TableTextByRows, RowsTopToBottomCellsLeftToRight) {
  Runs runs;
  CLogicTable table;
  // Cells listed out of order; one empty, one spanning two columns.
  auto cell = [&](int row, int col, int lastCol, CTextBase* content) {
    auto c = std::make_unique<CLogicCell>();
    c->firstRow = c->lastRow = row;
    c->firstCol = col;
    c->lastCol = lastCol;
    c->content = content;
    table.cells.push_back(std::move(c));
  };
  auto paragraph = [&](std::vector<CTextLine*> lines) {
    CTextLine* p = runs.arena().Make<CTextLine>(kTextFormattedParagraph);
    for (CTextLine* line : lines) p->children.push_back(line);
    return p;
  };
  cell(2, 2, 2, paragraph({runs.Line({{u"12", 60, 10, 11}})}));
  cell(1, 1, 1, paragraph({runs.Line({{u"S", 10, 6, 11}, {u"TATION", 16.2f, 35, 8.8f}})}));
  cell(2, 1, 1,
       paragraph({runs.Line({{u"Harbour", 10, 35, 11}}), runs.Line({{u"mouth", 10, 28, 11}})}));
  cell(1, 2, 3, paragraph({runs.Line({{u"Depth", 60, 26, 11}})}));
  cell(2, 3, 3, nullptr);
  EXPECT_EQ(WideToUtf8(TableTextByRows(table)), "STATION | Depth\nHarbour mouth | 12");
}

TEST(TableTextByRows, ATableNestedInACellGivesItsCellsTextWhereItStands) {
  Runs runs;
  auto cell = [&](CLogicTable& table, int row, int col, CTextBase* content) {
    auto c = std::make_unique<CLogicCell>();
    c->firstRow = c->lastRow = row;
    c->firstCol = c->lastCol = col;
    c->content = content;
    table.cells.push_back(std::move(c));
  };
  auto container = [&](TextKind kind, std::vector<CTextBase*> children) {
    CTextLine* p = runs.arena().Make<CTextLine>(kind);
    for (CTextBase* child : children) p->children.push_back(child);
    return p;
  };
  auto* inner = runs.arena().Make<CLogicTable>();
  // Listed out of reading order.
  cell(*inner, 2, 1, container(kTextFormattedParagraph, {runs.Line({{u"12", 70, 10, 11}})}));
  cell(*inner, 1, 2, container(kTextFormattedParagraph, {runs.Line({{u"Count", 90, 25, 11}})}));
  cell(*inner, 1, 1, container(kTextFormattedParagraph, {runs.Line({{u"Depth", 70, 25, 11}})}));
  CLogicTable outer;
  cell(outer, 1, 1, container(kTextFormattedParagraph, {runs.Line({{u"Harbour", 10, 35, 11}})}));
  cell(outer, 1, 2,
       container(kTextParagraph,
                 {container(kTextFormattedParagraph, {runs.Line({{u"before", 60, 30, 11}})}),
                  container(kTextParagraph, {inner}),
                  container(kTextFormattedParagraph, {runs.Line({{u"after", 60, 25, 11}})})}));
  EXPECT_EQ(WideToUtf8(TableTextByRows(outer)), "Harbour | before Depth Count 12 after");
  std::vector<const CTextLine*> lines;
  CollectCellTextLines(outer.cells.back()->content.get(), lines);
  EXPECT_EQ(lines.size(), 5u);
}

}  // namespace

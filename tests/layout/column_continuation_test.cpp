#include "layout/flow/column_continuation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;

namespace {

// Two columns of 10-pt text: the first runs from 72 to 300, the second from 320 to 548.
constexpr float kFirstLeft = 72;
constexpr float kFirstRight = 300;
constexpr float kSecondLeft = 320;
constexpr float kSecondRight = 548;

// A line of the given words from `x`; when `right` is given, its last word is stretched to end
// there (as a justified line's gaps would bring it).
CTextLine* Line(const std::string& text, float x, float y, float right = 0, float size = 10) {
  std::vector<nsPDFData::CTextWord*> words;
  std::size_t start = 0;
  WordStyle style;
  style.size = size;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    words.push_back(MakeWord(text.substr(start, end - start), x, y, 0, style));
    x = RightOf(words.back()->rect) + 2.5f;
    start = end + 1;
  }
  if (right > 0) words.back()->rect.width = right - words.back()->rect.x;
  return MakeLine(words);
}

CTextLine* Paragraph(std::initializer_list<nsPDFData::CTextBase*> lines) {
  return MakeContainer(nsPDFData::kTextFormattedParagraph, lines);
}

struct ColumnBreak {
  const char* name;
  std::string lastLine;   // the first column's last line...
  float lastRight;        // ...and where it ends (0: where its words end)
  std::string firstLine;  // the second column's first line...
  float firstLeft;        // ...where it starts
  float firstSize;
  bool joined;
};

const ColumnBreak kBreaks[] = {
    {"full line, sentence goes on", "granite harbour", kFirstRight, "pebble kettle", kSecondLeft,
     10, true},
    {"full line ends a sentence, capital after", "granite harbour.", kFirstRight, "Pebble kettle",
     kSecondLeft, 10, false},
    {"full line ends in a stop, lower case after", "granite harbour.", kFirstRight, "pebble kettle",
     kSecondLeft, 10, true},
    {"full line asks a question, lower case after", "granite harbour?", kFirstRight,
     "pebble kettle", kSecondLeft, 10, false},
    {"full line exclaims, lower case after", "granite harbour!", kFirstRight, "pebble kettle",
     kSecondLeft, 10, false},
    {"full line without a stop, capital after", "granite harbour", kFirstRight, "Pebble kettle",
     kSecondLeft, 10, true},
    {"short last line", "granite harbour", 0, "pebble kettle", kSecondLeft, 10, false},
    {"indented first line", "granite harbour", kFirstRight, "pebble kettle", kSecondLeft + 18, 10,
     false},
    {"list label first", "granite harbour", kFirstRight, "2. pebble kettle", kSecondLeft, 10,
     false},
    {"another size", "granite harbour", kFirstRight, "pebble kettle", kSecondLeft, 14, false},
    {"index entries with leaders", "granite ........ 9", kFirstRight, "pebble ........ 12",
     kSecondLeft, 10, false},
};

TEST(ColumnContinuation, JoinsOnlyAParagraphThatGoesOnInTheNextColumn) {
  for (const ColumnBreak& c : kBreaks) {
    SCOPED_TRACE(c.name);
    CTextLine* ending =
        Paragraph({Line("meadow glacier lantern quarry", kFirstLeft, 100, kFirstRight),
                   Line(c.lastLine, kFirstLeft, 112, c.lastRight)});
    CTextLine* going = Paragraph({Line(c.firstLine, c.firstLeft, 100, 0, c.firstSize),
                                  Line("orbit anchor", kSecondLeft, 112, 0, c.firstSize)});
    CTextLine* next = Paragraph({Line("Ember signal", kSecondLeft, 140, kSecondRight)});
    CTextLine* first = MakeContainer(nsPDFData::kTextParagraph, {ending});
    CTextLine* second = MakeContainer(nsPDFData::kTextParagraph, {going, next});

    JoinParagraphsAcrossColumns({first, second});

    if (c.joined) {
      EXPECT_EQ(ending->children.size(), 4u);
      ASSERT_EQ(second->children.size(), 1u);
      EXPECT_EQ(second->children.front(), next);
    } else {
      EXPECT_EQ(ending->children.size(), 2u);
      EXPECT_EQ(second->children.size(), 2u);
    }
  }
}

// A slide's two lists side by side: the left one's lines are short and ragged, its longest the
// last, and the right one opens with a heading. The last item looked full against the column's
// own longest line and went on with the heading ("Publish the leakage map Risks").
TEST(ColumnContinuation, AColumnOfShortLinesEndsBeforeTheNextColumnsHeading) {
  CTextLine* ending = Paragraph({Line("Finalise reservoir tender", kFirstLeft, 100),
                                 Line("Hire four inspectors", kFirstLeft, 112),
                                 Line("Publish the leakage map", kFirstLeft, 124)});
  CTextLine* going = Paragraph({Line("Risks", kSecondLeft, 100)});
  CTextLine* next = Paragraph({Line("contractor capacity", kSecondLeft, 112)});
  CTextLine* first = MakeContainer(nsPDFData::kTextParagraph, {ending});
  CTextLine* second = MakeContainer(nsPDFData::kTextParagraph, {going, next});

  JoinParagraphsAcrossColumns({first, second});

  EXPECT_EQ(ending->children.size(), 3u);
  EXPECT_EQ(second->children.size(), 2u);
}

}  // namespace

namespace {

// A table's first row read as text under a short paragraph: its cells stand as three columns of
// the paragraph's band, each on one row with the next. The row reads on through all three, and
// through a figure alone in its cell; a cell in another size (a heading beside it) or a list item
// does not.
TEST(ColumnContinuation, ARowOfTextSetInColumnsReadsOnAlongTheRow) {
  struct Case {
    const char* middle;
    float size;
    bool readsOn;
  };
  for (const Case& c : {Case{"Qty", 10, true}, Case{"Qty", 14, false}, Case{"6.40", 10, true},
                        Case{"2. Second item", 10, false}}) {
    SCOPED_TRACE(std::string(c.middle) + " " + std::to_string(c.size));
    CTextLine* lead = Paragraph({Line("A long table follows.", kFirstLeft, 100)});
    CTextLine* item = Paragraph({Line("Item", kFirstLeft, 122)});
    CTextLine* qty = Paragraph({Line(c.middle, 220, 122, 0, c.size)});
    CTextLine* price = Paragraph({Line("Price", 380, 122)});
    CTextLine* first = MakeContainer(nsPDFData::kTextParagraph, {lead, item});
    CTextLine* second = MakeContainer(nsPDFData::kTextParagraph, {qty});
    CTextLine* third = MakeContainer(nsPDFData::kTextParagraph, {price});

    JoinParagraphsAcrossColumns({first, second, third});

    if (c.readsOn) {
      EXPECT_EQ(item->children.size(), 3u);
      EXPECT_TRUE(second->children.empty());
      EXPECT_TRUE(third->children.empty());
    } else {
      EXPECT_EQ(item->children.size(), 1u);
      EXPECT_EQ(second->children.size(), 1u);
    }
  }
}

// A paper's footnotes at the foot of its first column, in a smaller size: the paragraph above
// them goes on at the top of the next column and takes its continuation; the footnotes stay after
// it. Where that paragraph ended, nothing joins.
TEST(ColumnContinuation, AParagraphGoesOnPastTheFootnotesAtItsColumnsFoot) {
  for (const bool goesOn : {true, false}) {
    SCOPED_TRACE(goesOn);
    CTextLine* above =
        Paragraph({Line("meadow glacier lantern quarry", kFirstLeft, 88, kFirstRight),
                   Line("orbit anchor kettle", kFirstLeft, 100, kFirstRight)});
    CTextLine* body = Paragraph(
        {Line("meadow glacier lantern quarry", kFirstLeft, 124, kFirstRight),
         Line(goesOn ? "granite harbour" : "granite harbour.", kFirstLeft, 136, kFirstRight)});
    CTextLine* note = Paragraph({Line("1 Footnote text in small print", kFirstLeft, 160, 260, 8),
                                 Line("ends here.", kFirstLeft, 170, 0, 8)});
    CTextLine* secondNote = Paragraph({Line("2 Another note.", kFirstLeft, 182, 0, 8)});
    CTextLine* going = Paragraph({Line(goesOn ? "pebble kettle" : "Pebble kettle", kSecondLeft, 88),
                                  Line("orbit anchor", kSecondLeft, 100)});
    CTextLine* first = MakeContainer(nsPDFData::kTextParagraph, {above, body, note, secondNote});
    CTextLine* second = MakeContainer(nsPDFData::kTextParagraph, {going});

    JoinParagraphsAcrossColumns({first, second});

    EXPECT_EQ(body->children.size(), goesOn ? 4u : 2u);
    EXPECT_EQ(second->children.size(), goesOn ? 0u : 1u);
    ASSERT_EQ(first->children.size(), 4u);
    EXPECT_EQ(first->children.back(), secondNote);
    EXPECT_EQ(note->children.size(), 2u);
  }
}

}  // namespace

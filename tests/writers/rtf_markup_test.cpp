// The pieces of RTF text: escaping, line placement numbers, runs with links, tables with
// merges and gaps, shapes and pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "layout/flow/recognised_lines.h"
#include "page_builder.h"
#include "writers/rtf/rtf_escape.h"
#include "writers/rtf/rtf_ocr_lines.h"
#include "writers/rtf/rtf_runs.h"
#include "writers/rtf/rtf_shapes.h"
#include "writers/rtf/rtf_writer.h"

namespace {

using fixture::Rect;

// Every byte 7-bit, and no group closed that was not opened, all closed at the end. Escaped
// braces and backslashes do not count.
::testing::AssertionResult AsciiAndBalanced(const std::string& text) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) return ::testing::AssertionFailure() << "byte " << int(c) << " at " << i;
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}' && --depth < 0) return ::testing::AssertionFailure() << "extra } at " << i;
  }
  if (depth != 0) return ::testing::AssertionFailure() << depth << " groups left open";
  return ::testing::AssertionSuccess();
}

// Counts the ids it hands out, so that expected text stays fixed.
class CountingIds final : public RtfIdSource {
 public:
  int NextId() override { return next_++; }

 private:
  int next_ = 100;
};

std::unique_ptr<CRtfWriter> BegunWriter(RtfPageSource source, TextMeasureCallback measure,
                                        const std::string& path = "/nonexistent/x.rtf") {
  auto writer = std::make_unique<CRtfWriter>(source, std::make_unique<CountingIds>());
  WriterJob job;
  job.outputPath = Utf8ToWide(path);
  job.measure = measure;
  writer->Begin(job);
  return writer;
}

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

TEST(RtfEscape, WordTextKeepsToAsciiWithFallbacks) {
  const struct {
    std::u16string text;
    std::string rtf;
  } cases[] = {
      {u"a{b}c\\", "a\\{b\\}c\\\\"},
      {u"caf\u00e9", "caf\\u233?"},
      {u"\uff08x\uff09", "\\uc1\\u-248?x\\uc1\\u-247?"},
      {u"\u2022 x", "\\u8226? x"},  // the bullet stays a bullet in the text's face
      {u"a\u00a0b", "a b"},
      {u"\u4e2d", "\\u20013?"},
      {u"\u9fa5", "\\u-24667?"},
      {u"\U0001F600", "\\u-10179?\\u-8704?"},
      {u"a\nb", "a b"},
      {std::u16string(u"ab\0cd", 5), "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeRtfText(c.text), c.rtf);
    EXPECT_TRUE(AsciiAndBalanced(EscapeRtfText(c.text)));
  }
}

TEST(RtfEscape, LinkTargetsCannotLeaveTheirField) {
  const std::string target = EscapeRtfLinkTarget(u"http://x.org/a b\"}}{\\fldrslt evil}\n\u00e9");
  EXPECT_EQ(target, "http://x.org/a%20b%22\\}\\}\\{\\\\fldrslt%20evil\\}%0A\\u233?");
  EXPECT_EQ(target.find(' '), std::string::npos);
  const std::string field = BuildHyperlinkFieldStart(kLinkWeb, target) + "text}}";
  EXPECT_TRUE(AsciiAndBalanced(field));
  EXPECT_EQ(BuildHyperlinkFieldStart(kLinkMail, "a@b.c"),
            "{\\field {\\fldinst { HYPERLINK mailto:a@b.c }}{\\fldrslt ");
}

TEST(RtfEscape, FontNamesCannotEndTheirEntry) {
  EXPECT_EQ(EscapeRtfFontName(u"Caf\u00e9;{x}"), "Caf\\u233?\\{x\\}");
}

TEST(RtfLinePlacement, SpacingIsAlwaysAFiniteNonNegativeNumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float distance, height, size, spacing;
    bool proportional;
  } cases[] = {
      {14, 12, 10, 12, false},  {16, 12, 10, 0, false},  {10, 12, 11, 10, true},
      {10, 12, 9, 10, false},   {10, 0, 11, 10, false},  {10, -3, 11, 10, false},
      {0, 12, 10, 0, false},    {-5, 12, 10, 0, false},  {nan, 12, 10, 0, false},
      {10, nan, 11, 10, false}, {inf, 12, 10, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " " << c.height << " " << c.size);
    const RtfLineSpacing spacing = ChooseLineSpacing(c.distance, c.height, c.size);
    EXPECT_FLOAT_EQ(spacing.spacing, c.spacing);
    EXPECT_EQ(spacing.proportional, c.proportional);
    RtfRunState state;
    const std::string header = BuildOcrParagraphHeader(state, spacing, 0, 100, false);
    EXPECT_EQ(header.find("--"), std::string::npos) << header;
    EXPECT_EQ(header.find("nan"), std::string::npos) << header;
    EXPECT_EQ(header.find("inf"), std::string::npos) << header;
  }
  RtfRunState state;
  EXPECT_EQ(BuildOcrParagraphHeader(state, {10, true}, 72, 90, false),
            "\\pard\\charscalex90\\sl200\\slmult1\\tx1440 \\tab");
  EXPECT_EQ(BuildOcrParagraphHeader(state, {12, false}, 0.6f, 100, true),
            "\\pard\\intbl\\charscalex100\\sl-240\\slmult0");
  // The word gaps' stops come with the left one, in order and each once, before any text.
  EXPECT_EQ(BuildOcrParagraphHeader(state, {10, true}, 72, 90, false, {2000, 1400, 2000}),
            "\\pard\\charscalex90\\sl200\\slmult1\\tx1400\\tx1440\\tx2000 \\tab");
  EXPECT_EQ(BuildOcrParagraphHeader(state, {12, false}, 0, 100, false, {1400}),
            "\\pard\\charscalex100\\sl-240\\slmult0\\tx1400 ");
}

TEST(RtfLinePlacement, CharacterScaleStaysWithinOneToSixHundred) {
  for (int scale : {-50, 0, 1, 90, 600, 5000}) {
    RtfRunState state;
    const std::string header = BuildOcrParagraphHeader(state, {12, false}, 0, scale, false);
    const int written = std::stoi(header.substr(header.find("charscalex") + 10));
    EXPECT_GE(written, 1);
    EXPECT_LE(written, 600);
  }
}

TEST(RtfLinePlacement, SpacersAndWaitingSpace) {
  RtfRunState state;
  // 30 points to go from a 12-point spacing: one ten-point spacer and 8 points as a spacer.
  EXPECT_EQ(BuildVerticalSpacer(state, 30, 12, 0, false),
            "\\pard\\sl-200\\slmult0\\par\\pard\\sl-160\\slmult0\\par");
  // 2 points wait as the next header's space before.
  EXPECT_EQ(BuildVerticalSpacer(state, 14, 12, 0, false), "");
  EXPECT_EQ(BuildOcrParagraphHeader(state, {12, false}, 0, 100, false),
            "\\pard\\charscalex100\\sl-240\\slmult0\\sb40");
  EXPECT_EQ(BuildVerticalSpacer(state, 3, 12, 0, true), "");
  EXPECT_FALSE(state.pendingSpace);
}

TEST(RtfLinePlacement, WordGapsAreTheChosenBlanksOrATabToTheNextWord) {
  const struct {
    int spacesAfter;
    const char* text;
  } cases[] = {
      {1, " "},
      {3, "   "},
      {0, " "},        // two recognised words, even touching ones, keep a blank
      {-1, "\\tab "},  // its stop goes in the paragraph's header
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spacesAfter);
    EXPECT_EQ(BuildWordGapText(c.spacesAfter), c.text);
  }
  EXPECT_EQ(WordGapTabStop(70), 1400);
  EXPECT_EQ(WordGapTabStop(std::nanf("")), 0);
}

// A fixed measure: 6 points per character, 12 points high.
bool SixPointMeasure(const WString& text, const WString&, float, bool, bool, float& width,
                     float& height) {
  width = 6.0f * static_cast<float>(text.size());
  height = 12;
  return true;
}

// A measure that fails to give any height.
bool FlatMeasure(const WString& text, const WString&, float, bool, bool, float& width,
                 float& height) {
  width = 6.0f * static_cast<float>(text.size());
  height = 0;
  return true;
}

TEST(RtfLinePlacement, RecognisedLinesAreSqueezedAndSpaced) {
  auto writer = BegunWriter(RtfPageSource::kRecognised, &SixPointMeasure);
  nsPDFData::CTextLine column(nsPDFData::kTextParagraph);
  auto* first = fixture::BuilderArena().Make<nsPDFData::CTextLine>(nsPDFData::kTextLine);
  first->rect = Rect(72, 100, 60, 12);
  // 20 characters measure 120 points in a room of 60 x 1 + 0: squeezed to 50 percent.
  fixture::AddWord(*first, "abcdefghijklmnopqrst", Rect(72, 100, 60, 12));
  column.children.push_back(first);
  auto* second = fixture::BuilderArena().Make<nsPDFData::CTextLine>(nsPDFData::kTextLine);
  second->rect = Rect(72, 114, 60, 12);
  fixture::AddWord(*second, "ab", Rect(72, 114, 12, 12));
  column.children.push_back(second);
  PlaceRecognisedFrame(column, 132, &SixPointMeasure);
  CRtfWriter::OcrFrame frame;
  frame.bottom = 792;
  const std::string text = writer->WriteOcrColumn(column, frame);
  EXPECT_NE(text.find("\\charscalex50\\sl-240\\slmult0\\tx1440 \\tab"), std::string::npos) << text;
  // 14 points apart, 12 high: the 2 points left wait as the second line's space before.
  EXPECT_NE(text.find("\\charscalex100\\sl-240\\slmult0\\sb40\\tx1440 \\tab"), std::string::npos)
      << text;
  EXPECT_TRUE(AsciiAndBalanced(text));
}

TEST(RtfLinePlacement, UnmeasuredHeightsFallBackToTheWordBoxes) {
  auto writer = BegunWriter(RtfPageSource::kRecognised, &FlatMeasure);
  nsPDFData::CTextLine column(nsPDFData::kTextParagraph);
  auto* line = fixture::BuilderArena().Make<nsPDFData::CTextLine>(nsPDFData::kTextLine);
  line->rect = Rect(0, 0, 0, 0);
  fixture::AddWord(*line, "x", Rect(0, 0, 0, 0));
  column.children.push_back(line);
  PlaceRecognisedFrame(column, 0, &FlatMeasure);
  CRtfWriter::OcrFrame frame;
  frame.bottom = 0;  // nothing below: distance 0
  const std::string text = writer->WriteOcrColumn(column, frame);
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  EXPECT_EQ(text.find("--"), std::string::npos) << text;
  EXPECT_NE(text.find("\\sl-0\\slmult0"), std::string::npos) << text;
  EXPECT_TRUE(AsciiAndBalanced(text));
}

TEST(RtfLinePlacement, TheGapBelowATableIsKeptWhateverItsCellsWrote) {
  auto writer = BegunWriter(RtfPageSource::kRecognised, &SixPointMeasure);
  nsPDFData::CTextLine column(nsPDFData::kTextParagraph);
  auto* table = fixture::BuilderArena().Make<nsPDFData::CLogicTable>();
  table->rect = Rect(72, 100, 100, 20);
  table->rowBounds = {100, 120};
  table->colBounds = {72, 172};
  column.children.push_back(table);
  fixture::AddCell(*table, 1, 1, 1, 1, "cell");
  auto* line = fixture::BuilderArena().Make<nsPDFData::CTextLine>(nsPDFData::kTextLine);
  line->rect = Rect(72, 150, 30, 12);
  fixture::AddWord(*line, "below", Rect(72, 150, 30, 12));
  column.children.push_back(line);
  PlaceRecognisedFrame(column, 612, &SixPointMeasure);
  CRtfWriter::OcrFrame frame;
  frame.top = 100;
  frame.bottom = 792;
  const std::string text = writer->WriteOcrColumn(column, frame);
  // 50 points from the table's top to the line, 20 of them the table: three ten-point spacers.
  const std::string spacer = "\\pard\\sl-200\\slmult0\\par";
  EXPECT_NE(text.find("\\row\\pard" + spacer + spacer + spacer), std::string::npos) << text;
  EXPECT_EQ(text.find("\\sl-14\\"), std::string::npos) << text;
  EXPECT_TRUE(AsciiAndBalanced(text));
}

RtfRunFormat Plain() {
  RtfRunFormat format;
  format.size = 12;
  format.color = 1;
  return format;
}

TEST(RtfRuns, GroupsStayOpenAcrossLikeRunsAndCloseAtTheLineEnd) {
  RtfRunState state;
  RtfRunSpacing spacing;
  RtfRunFormat link = Plain();
  link.link = true;
  link.linkKind = kLinkWeb;
  link.linkTarget = "http://a";
  RtfRunFormat underlined = Plain();
  underlined.underline = true;
  underlined.underlineKind = kUnderlineSingle;
  underlined.underlineColor = 2;
  underlined.strike = true;
  underlined.strikeKind = kStrikeSingle;
  std::string line = BuildRun(state, link, "a", 4, spacing);
  line += BuildRun(state, link, "b", 4, spacing);
  line += BuildRun(state, underlined, "c", 4, spacing);
  line += BuildRun(state, Plain(), "d", 4, spacing);
  EXPECT_EQ(Count(line, "HYPERLINK"), 1u);
  EXPECT_NE(line.find("{\\ul\\ulc2"), std::string::npos);
  EXPECT_TRUE(AsciiAndBalanced(line)) << line;
  EXPECT_EQ(line.rfind("\\f0\\fs24\\cf1\\b0\\i0", 0), 0u) << line;

  RtfRunState other;
  std::string last = BuildRun(other, Plain(), "x", 2, spacing);
  last += BuildRun(other, underlined, "y", 2, spacing);
  EXPECT_EQ(last.substr(last.size() - 2), "}}");
  EXPECT_TRUE(AsciiAndBalanced(last));
}

// East Asian text takes its face from the double-byte set, which readers otherwise fill with a
// default Asian face of their own: the run names its face for that set too, once.
TEST(RtfRuns, EastAsianRunsNameTheirFaceForTheDoubleByteSet) {
  RtfRunState state;
  RtfRunSpacing spacing;
  RtfRunFormat kanji = Plain();
  kanji.font = 3;
  kanji.eastAsian = true;
  RtfRunFormat latin = Plain();
  latin.font = 3;
  std::string line = BuildRun(state, latin, "LATIN", 3, spacing);
  line += BuildRun(state, kanji, "KANJI", 3, spacing);
  line += BuildRun(state, kanji, "KANA", 3, spacing);
  EXPECT_EQ(Count(line, "\\dbch\\af3\\loch"), 1u) << line;
  EXPECT_LT(line.find("LATIN"), line.find("\\dbch")) << line;
  EXPECT_LT(line.find("\\dbch"), line.find("KANJI")) << line;
  EXPECT_TRUE(AsciiAndBalanced(line)) << line;
  state.EndLine();
  std::string plain = BuildRun(state, latin, "PLAIN", 1, spacing);
  EXPECT_EQ(plain.find("\\dbch"), std::string::npos) << plain;
}

TEST(RtfRuns, RightToLeftRunsGiveTheirFaceAndSizeToTheAssociatedSet) {
  RtfRunState state;
  RtfRunSpacing spacing;
  RtfRunFormat hebrew = Plain();
  hebrew.font = 2;
  hebrew.size = 11;
  hebrew.rightToLeft = true;
  RtfRunFormat latin = Plain();
  latin.size = 11;
  // A line of right-to-left runs: the direction and the associated face and size once.
  std::string line = BuildRun(state, hebrew, "a", 2, spacing);
  line += BuildRun(state, hebrew, "b", 2, spacing);
  EXPECT_EQ(line.rfind("\\rtlch\\f2\\af2\\fs22\\afs22\\cf1", 0), 0u) << line;
  EXPECT_EQ(Count(line, "\\rtlch"), 1u) << line;
  EXPECT_EQ(Count(line, "\\afs"), 1u) << line;
  state.EndLine();
  // The direction holds on into the next line: its first left-to-right run turns it back and
  // states its face and size again.
  std::string next = BuildRun(state, latin, "c", 2, spacing);
  next += BuildRun(state, latin, "d", 2, spacing);
  EXPECT_EQ(next.rfind("\\ltrch\\f0\\fs22\\cf1", 0), 0u) << next;
  EXPECT_EQ(Count(next, "\\ltrch"), 1u) << next;
  EXPECT_EQ(next.find("\\af"), std::string::npos) << next;
  // A word of the other direction within a line turns it, whatever else stays the same.
  std::string mixed = BuildRun(state, latin, "EEE", 3, spacing);
  mixed += BuildRun(state, hebrew, "FFF", 3, spacing);
  mixed += BuildRun(state, latin, "GGG", 3, spacing);
  EXPECT_EQ(Count(mixed, "\\rtlch"), 1u) << mixed;
  EXPECT_EQ(Count(mixed, "\\ltrch"), 1u) << mixed;
  const std::size_t turn = mixed.find("\\rtlch\\f2\\af2\\fs22\\afs22");
  const std::size_t back = mixed.find("\\ltrch\\f0\\fs22");
  ASSERT_NE(turn, std::string::npos) << mixed;
  ASSERT_NE(back, std::string::npos) << mixed;
  EXPECT_LT(mixed.find("EEE"), turn) << mixed;
  EXPECT_LT(turn, mixed.find("FFF")) << mixed;
  EXPECT_LT(mixed.find("FFF"), back) << mixed;
  EXPECT_LT(back, mixed.find("GGG")) << mixed;
  EXPECT_TRUE(AsciiAndBalanced(line + next + mixed));

  // A link opened by left-to-right text turns inside its group; once the group closes, readers
  // are back to left to right, so the next right-to-left run turns again.
  RtfRunState linked;
  RtfRunFormat latinLink = latin;
  latinLink.link = true;
  latinLink.linkKind = kLinkWeb;
  latinLink.linkTarget = "http://a";
  RtfRunFormat hebrewLink = latinLink;
  hebrewLink.font = 2;
  hebrewLink.rightToLeft = true;
  std::string link = BuildRun(linked, latinLink, "AAA", 4, spacing);
  link += BuildRun(linked, hebrewLink, "BBB", 4, spacing);
  link += BuildRun(linked, hebrew, "CCC", 4, spacing);
  const std::size_t closed = link.find("}}", link.find("BBB"));
  ASSERT_NE(closed, std::string::npos) << link;
  EXPECT_LT(link.find("\\rtlch", closed), link.find("CCC")) << link;
  EXPECT_TRUE(AsciiAndBalanced(link));
}

TEST(RtfTables, EveryRowIsWrittenWithFillersAndMerges) {
  auto writer = BegunWriter(RtfPageSource::kText, nullptr);
  nsPDFData::CTextLine column(nsPDFData::kTextParagraph);
  nsPDFData::CLogicTable& table = fixture::AddTable(column, {5, 15, 30, 40}, {10, 20, 30, 40});
  table.rect = Rect(10, 5, 30, 35);
  fixture::AddCell(table, 1, 1, 3, 1, "down");    // merged down three rows
  fixture::AddCell(table, 1, 2, 1, 3, "across");  // merged across two columns
  fixture::AddCell(table, 3, 3, 3, 3, "{x}");
  // Row 2, columns 2 and 3 and row 3, column 2 are covered by no cell.
  const std::string rtf = writer->BuildTableRtf(table, TextHolder::kPageFlow, 0);
  EXPECT_EQ(Count(rtf, "\\trowd"), 3u);
  EXPECT_EQ(Count(rtf, "\\row"), 3u);
  EXPECT_EQ(Count(rtf, "\\clvmgf"), 1u);
  EXPECT_EQ(Count(rtf, "\\clvmrg"), 2u);
  // Row 1: two cells; rows 2 and 3: three cells each (fillers included).
  EXPECT_EQ(Count(rtf, "\\cellx"), 8u);
  EXPECT_EQ(Count(rtf, "\\cell") - Count(rtf, "\\cellx"), 8u);
  EXPECT_NE(rtf.find("\\trowd\\irow0\\trgaph0\\trrh-200\\trql\\trleft200"), std::string::npos);
  EXPECT_NE(rtf.find("\\cellx800"), std::string::npos);
  EXPECT_TRUE(AsciiAndBalanced(rtf));

  const std::string positioned = writer->BuildTableRtf(table, TextHolder::kTextBox, 10);
  EXPECT_EQ(positioned.find("\\trleft"), std::string::npos);
  EXPECT_NE(positioned.find("\\cellx200"), std::string::npos);
}

TEST(RtfTables, EdgesStandHalfTheLeadingBorderRight) {
  // Readers put the first column boundary, and every cell edge with it, half the first cell's
  // left border left of the row's stated left edge.
  auto writer = BegunWriter(RtfPageSource::kText, nullptr);
  nsPDFData::CTextLine column(nsPDFData::kTextParagraph);
  nsPDFData::CLogicTable& table = fixture::AddTable(column, {5, 15}, {10, 20, 30});
  table.rect = Rect(10, 5, 20, 10);
  CLogicCell& first = fixture::AddCell(table, 1, 1, 1, 1);
  fixture::AddCell(table, 1, 2, 1, 2);
  first.borders.colors[kSideLeft].alpha = 255;
  first.borders.widths[kSideLeft] = 2;
  const std::string rtf = writer->BuildTableRtf(table, TextHolder::kPageFlow, 0);
  EXPECT_NE(rtf.find("\\trleft220"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\cellx420"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\cellx620"), std::string::npos) << rtf;
}

TEST(RtfTables, ATableInACellIsANestedTable) {
  auto writer = BegunWriter(RtfPageSource::kText, nullptr);
  nsPDFData::CTextLine column(nsPDFData::kTextParagraph);
  nsPDFData::CLogicTable& outer = fixture::AddTable(column, {0, 100}, {0, 100, 300});
  fixture::AddCell(outer, 1, 1, 1, 1, "left");
  CLogicCell& holder = fixture::AddCell(outer, 1, 2, 1, 2);
  auto* content = fixture::BuilderArena().Make<nsPDFData::CTextLine>(nsPDFData::kTextParagraph);
  holder.content = content;
  nsPDFData::CLogicTable& inner = fixture::AddTable(*content, {10, 30, 50}, {120, 280});
  fixture::AddCell(inner, 1, 1, 1, 1, "first");
  fixture::AddCell(inner, 2, 1, 2, 1, "second");
  const std::string rtf = writer->BuildTableRtf(outer, TextHolder::kPageFlow, 0);
  // The nested rows: cells at depth 2 ended by \nestcell, each row's definition in its group.
  // Each nested row starts at depth 2, and so does each paragraph of its cells.
  EXPECT_EQ(Count(rtf, "\\itap2"), 4u) << rtf;
  EXPECT_EQ(Count(rtf, "\\nestcell"), 2u);
  EXPECT_EQ(Count(rtf, "{\\*\\nesttableprops\n\\trowd"), 2u);
  EXPECT_EQ(Count(rtf, "\\nestrow}{\\nonesttables\\par}"), 2u);
  EXPECT_EQ(Count(rtf, "\\row"), 1u);
  const std::size_t first = rtf.find("first"), second = rtf.find("second");
  const std::size_t cellEnd = rtf.rfind("\\cell\n");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  // The outer cell closes after its nested table, on a paragraph of its own depth, and the
  // outer row's definition is given again after the nested one's.
  EXPECT_NE(rtf.find("\\nonesttables\\par}\\pard\\intbl \\cell"), std::string::npos) << rtf;
  EXPECT_LT(second, cellEnd);
  EXPECT_EQ(Count(rtf, "\\cellx2000"), 2u);
  // The nested table's edges count from its cell's left side (100).
  EXPECT_EQ(Count(rtf, "\\trleft400\n"), 2u);
  EXPECT_EQ(Count(rtf, "\\cellx3600"), 2u);
  EXPECT_TRUE(AsciiAndBalanced(rtf));
}

TEST(RtfTables, ATableWiderThanWordTakesIsSetAsBandsOfItsColumns) {
  // Word takes no row of more than 63 cells: seventy columns go in as two bands of 35, one below
  // the other, with an empty paragraph between them so that readers keep them apart.
  auto writer = BegunWriter(RtfPageSource::kText, nullptr);
  nsPDFData::CTextLine column(nsPDFData::kTextParagraph);
  const std::vector<float> columnBounds = fixture::EvenColumnBounds(50.0f, 5.0f, 70);
  nsPDFData::CLogicTable& table = fixture::AddTable(column, {5, 15, 25}, columnBounds);
  fixture::FillGrid(table);
  const std::string rtf = writer->BuildTableRtf(table, TextHolder::kPageFlow, 0);
  EXPECT_EQ(Count(rtf, "\\trowd"), 4u);
  EXPECT_EQ(Count(rtf, "\\cellx"), 140u);
  EXPECT_EQ(Count(rtf, "\\row\\pard\\par\n\\trowd"), 1u) << rtf;
  for (std::size_t at = rtf.find("\\trowd"); at != std::string::npos;
       at = rtf.find("\\trowd", at + 1)) {
    EXPECT_LE(Count(rtf.substr(at, rtf.find("\\row", at) - at), "\\cellx"), 63u);
  }
  // The second band's rows start at its own first column (225 pt).
  EXPECT_EQ(Count(rtf, "\\trleft4500"), 2u);
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 70; ++c) {
      const std::string text = "r" + std::to_string(r) + "c" + std::to_string(c) + "\\";
      EXPECT_EQ(Count(rtf, text), 1u) << text;
    }
  }
  EXPECT_TRUE(AsciiAndBalanced(rtf));
}

TEST(RtfTables, CellsOutsideTheGridAreLeftOut) {
  auto writer = BegunWriter(RtfPageSource::kText, nullptr);
  nsPDFData::CTextLine column(nsPDFData::kTextParagraph);
  nsPDFData::CLogicTable& table = fixture::AddTable(column, {0, 10}, {0, 10, 20});
  // Without text: the fixture places a cell's text by the grid, which these cells leave.
  fixture::AddCell(table, 1, 1, 1, 5);
  fixture::AddCell(table, 0, 1, 1, 1);
  const std::string rtf = writer->BuildTableRtf(table, TextHolder::kPageFlow, 0);
  EXPECT_EQ(Count(rtf, "\\cellx"), 2u);
  EXPECT_TRUE(AsciiAndBalanced(rtf));
}

TEST(RtfShapes, StraightAndClosedOutlines) {
  auto page = fixture::MakePage();
  // The group's bounds are in whole points; the shape's box is around its own points, a twip
  // tall for a level line, since readers fit the vertices into the box.
  DrawGroup& line = fixture::AddPolyline(*page, {10.6f, 10.4f, 30.6f, 10.4f}, 1);
  line.bounds = Rect(9.75f, 9.75f, 20.25f, 0.25f);
  line.filled = 0;
  fixture::StrokeGroup(line, 0, 0, 0, 0.5f, 0);
  CountingIds ids;
  std::string rtf = BuildRtfShapes(page->drawGroups, RtfTwipsRule::kNudged, ids);
  EXPECT_NE(rtf.find("\\shpleft212\\shptop208\\shpright612\\shpbottom209"), std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("{\\sn geoRight}{\\sv 400}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\sv 8;2;(0,0);(400,0);}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\sv 2;5;16384;45824;1;45824;32768}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\sn lineWidth}{\\sv 6350}"), std::string::npos);
  EXPECT_NE(rtf.find("\\shplid100"), std::string::npos);
  EXPECT_TRUE(AsciiAndBalanced(rtf));

  auto boxPage = fixture::MakePage();
  DrawGroup& box = fixture::AddPolyline(*boxPage, {0, 0, 10, 0, 10, 10, 0, 10, 0, 0}, 1);
  fixture::FillGroup(box, 255, 0, 0);
  rtf = BuildRtfShapes(boxPage->drawGroups, RtfTwipsRule::kNudged, ids);
  EXPECT_NE(rtf.find("{\\sv 8;76;"), std::string::npos);
  EXPECT_NE(rtf.find("{\\sv 2;154;"), std::string::npos);
  EXPECT_NE(rtf.find("{\\sn fillColor}{\\sv 255}"), std::string::npos);
  EXPECT_TRUE(AsciiAndBalanced(rtf));
}

TEST(RtfHex, EveryByteAsTwoLowerCaseDigitsAfterWhatTheBufferHolds) {
  std::vector<std::uint8_t> bytes(256);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(255 - i);
  std::string expected = "head ";
  for (const std::uint8_t byte : bytes) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    expected += pair;
  }
  std::string out = "head ";
  AppendRtfHex(out, bytes.data(), bytes.size());
  EXPECT_EQ(out, expected);
  AppendRtfHex(out, nullptr, 4);
  AppendRtfHex(out, bytes.data(), 0);
  EXPECT_EQ(out, expected);
}

TEST(RtfShapes, PicturesAndTextBoxes) {
  ImageItem picture;
  picture.rect = Rect(0, 0, 0.35f, 20);
  const std::uint8_t bytes[] = {0xFF, 0xD8, 0xFF, 0xE0};
  AssignImageData(picture, bytes, sizeof bytes);
  const std::string nudged = BuildRtfPicture(picture, RtfTwipsRule::kNudged);
  EXPECT_NE(nudged.find("\\picwgoal7\\pichgoal400\\jpegblip\nffd8ffe0}"), std::string::npos);
  EXPECT_NE(BuildRtfPicture(picture, RtfTwipsRule::kPlain).find("\\picwgoal6"), std::string::npos);
  CountingIds ids;
  const std::string box =
      BuildRtfTextBox(nudged, 10, 10, 40, 30, 3, 270, RtfTwipsRule::kNudged, ids);
  EXPECT_NE(box.find("\\shpleft200\\shptop200\\shpright860\\shpbottom720"), std::string::npos);
  EXPECT_NE(box.find("{\\sn txflTextFlow}{\\sv 3}"), std::string::npos);
  EXPECT_NE(box.find("\\sl400\\pvpara"), std::string::npos);
  EXPECT_TRUE(AsciiAndBalanced(box));
}

}  // namespace

// The table path's building blocks: number cells, word gaps, rich runs and their escaping, cell
// references, styles and CSV fields.
#include <gtest/gtest.h>

#include "foundation/text.h"
#include "writers/page_builder.h"
#include "writers/xlsx/cell_runs.h"
#include "writers/xlsx/cell_styles.h"
#include "writers/xlsx/csv_table_writer.h"
#include "writers/xlsx/sheet_markup.h"

namespace {

// A one-word cell is a number only when a number cell shows it as the page does: a plus sign
// or leading zeros stay text, trailing zeros and thousands separators are kept by the format.
TEST(XlsxCells, NumberCellsShowWhatThePageShows) {
  struct Case {
    const char* text;
    bool isNumber;
    const char* value;
    const char* format;
  };
  const Case cases[] = {
      {"+14", false, "", ""},
      {"007", false, "", ""},
      {"0.50", true, "0.50", "0.00"},
      {"2505.90", true, "2505.90", "0.00"},
      {"78,924.54", true, "78924.54", "#,##0.00"},
      {"1,000", true, "1000", "#,##0"},
      {"12.25", true, "12.25", ""},
      {"-14", true, "-14", ""},
      {"0", true, "0", ""},
      {".5", true, "0.5", ""},
      {"-.5", true, "-0.5", ""},
      {"0.5", true, "0.5", ""},
      {"5.", false, "", ""},
      {"1.2.3", false, "", ""},
      {"1,00", false, "", ""},
      {"12,345,67", false, "", ""},
      {",123", false, "", ""},
      {"1e5", false, "", ""},
      {"-", false, "", ""},
      {"", false, "", ""},
      {".x", false, "", ""},
      // Fifteen significant digits are the most a number cell keeps; longer digit strings stay
      // text.
      {"123456789012345", true, "123456789012345", ""},
      {"1234567890123456", false, "", ""},
      {"12345678901234567890", false, "", ""},
      {"1234567890.123456", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CellNumber number;
    ASSERT_EQ(ReadCellNumber(Utf8ToWide(c.text), number), c.isNumber);
    if (!c.isNumber) continue;
    EXPECT_EQ(number.value, c.value);
    EXPECT_EQ(number.format, c.format);
  }
}

TEST(XlsxCells, GapsBecomeWholeSpacesAndTouchingWordsOneSpace) {
  float gap = 0;
  EXPECT_EQ(GapToSpaces(22, 10, 3, gap), "    ");
  EXPECT_FLOAT_EQ(gap, 12);
  EXPECT_EQ(GapToSpaces(10, 12, 3, gap), " ");
  // Without a measured space a gap gives no spaces, an overlap still one.
  EXPECT_EQ(GapToSpaces(12, 10, 0, gap), "");
  EXPECT_EQ(GapToSpaces(9, 10, 0, gap), " ");
}

TEST(XlsxCells, RichRunsCarryFormattingOnlyWhenKept) {
  RunMeasureContext context;
  RichRunStyle style;
  style.fontName = u"Arial";
  style.size = 14.7f;
  style.bold = style.italic = style.underline = style.doubleUnderline = style.strike = true;
  style.red = 1.0;
  style.green = 0.5;
  style.blue = 0;
  EXPECT_EQ(MakeRichRun(context, style, "x", RunFormatting::kPlain, RunLineEnd::kNone),
            "<r><rPr><sz val=\"10\"/><color rgb=\"FF000000\"/><rFont val=\"Arial\"/></rPr>"
            "<t>x</t></r>");
  EXPECT_EQ(MakeRichRun(context, style, "x", RunFormatting::kKept, RunLineEnd::kBreak),
            "<r><rPr><b/><i/><u val=\"double\"/><strike/><sz val=\"14\"/>"
            "<color rgb=\"FFFF7F00\"/><rFont val=\"Arial\"/></rPr><t>x\r\n</t></r>");
}

bool HalfSizeMeasure(const WString& text, const WString&, float size, bool, bool, float& width,
                     float& height) {
  width = 0.5f * size * static_cast<float>(text.size());
  height = 1.2f * size;
  return true;
}

TEST(XlsxCells, WordTextAndFontNamesAreEscaped) {
  auto page = fixture::MakePage();
  nsPDFData::CTextLine& paragraph =
      fixture::AddTextBlock(*page, fixture::Rect(0, 0, 200, 12), "AT&T");
  auto* line = nsPDFData::AsLine(paragraph.children.front());
  auto* word = nsPDFData::AsWord(line->words.front());
  word->text = u"AT&T <x>\u0001\"";
  word->format.fontFamily = u"Odd \"Font\" & Co";
  RunMeasureContext context{&HalfSizeMeasure, true, false};
  float gap = 0;
  const std::string run = BuildWordRun(context, RunFormatting::kPlain, *word, *word, nullptr, 0,
                                       gap, WordRunPlace{.first = true});
  EXPECT_NE(run.find("<t>AT&amp;T &lt;x&gt;\"</t>"), std::string::npos) << run;
  EXPECT_NE(run.find("rFont val=\"Odd &quot;Font&quot; &amp; Co\""), std::string::npos) << run;
}

// A word drawn in pieces (a small capital initial, then smaller capitals) gets no blank inside
// it; a word after a blank's gap gets its blank.
TEST(XlsxCells, TouchingPiecesOfAWordGetNoBlank) {
  nsPDFData::CTextWord initial;
  initial.text = u"T";
  initial.rect = fixture::Rect(10, 0, 7, 12);
  initial.format.size = 11;
  nsPDFData::CTextWord rest;
  rest.text = u"HRESHOLD";
  rest.rect = fixture::Rect(17, 0, 50, 10);
  rest.format.size = 8.8f;
  nsPDFData::CTextWord next;
  next.text = u"kelp";
  next.rect = fixture::Rect(70, 0, 20, 12);
  next.format.size = 11;
  RunMeasureContext context{&HalfSizeMeasure, true, false};
  float gap = 0;
  const WordRunPlace later{.first = false};
  EXPECT_NE(BuildWordRun(context, RunFormatting::kPlain, rest, initial, &initial, 17, gap, later)
                .find("<t>HRESHOLD</t>"),
            std::string::npos);
  EXPECT_NE(BuildWordRun(context, RunFormatting::kPlain, next, initial, &rest, 67, gap, later)
                .find("<t> kelp</t>"),
            std::string::npos);
}

TEST(XlsxCells, LinkTargetsArePercentEncodedAndEscaped) {
  EXPECT_EQ(SafeLinkTarget(u"http://a/?b=1&c=\"d\"\u0001\n"),
            "http://a/?b=1&amp;c=&quot;d&quot;%01%0A");
  const std::vector<SheetHyperlink> links = {{"A1", u"x&y"}, {"B2", u"z"}};
  const std::string rels = MakeSheetRels(links);
  EXPECT_NE(rels.find("Target=\"x&amp;y\""), std::string::npos);
  EXPECT_NE(rels.find("Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/printerSettings\""),
            std::string::npos);
  EXPECT_NE(MakePageSetup(2).find("r:id=\"rId3\""), std::string::npos);
}

TEST(XlsxCells, CellReferencesUseBijectiveColumnLetters) {
  EXPECT_EQ(ColumnLetters(0), "A");
  EXPECT_EQ(ColumnLetters(25), "Z");
  EXPECT_EQ(ColumnLetters(26), "AA");
  EXPECT_EQ(ColumnLetters(701), "ZZ");
  EXPECT_EQ(ColumnLetters(702), "AAA");
  EXPECT_EQ(CellReference(2, 3), "B3");
  EXPECT_EQ(CellReference(27, 1), "AA1");
}

TEST(XlsxCells, StylesAreRegisteredOnce) {
  CCellStyleRegistry styles;
  const std::string fresh = styles.BuildStyleContent();
  for (const char* count : {"<fonts count=\"1\">", "<fills count=\"2\">", "<borders count=\"2\">",
                            "<cellXfs count=\"1\">"}) {
    EXPECT_NE(fresh.find(count), std::string::npos) << count;
  }
  EXPECT_EQ(styles.AddCellXf(0, 0, "center", "left", 0, CellTextWrap::kNone), 0);
  EXPECT_EQ(styles.AddFont(u"Arial", 11), 1);
  EXPECT_EQ(styles.AddFont(u"Arial", 11), 1);
  EXPECT_EQ(styles.AddFont(u"Arial", 12), 2);
  EXPECT_EQ(styles.AddFill(10, 20, 30, 0), 0);
  EXPECT_EQ(styles.AddFill(255, 127, 0, 255), 2);
  EXPECT_EQ(styles.AddFill(255, 127, 0, 255), 2);
  CellBorderSet none;
  EXPECT_EQ(styles.AddBorder(none), 0);
  CellBorderSet set;
  set.colors[kSideTop] = {0, 0, 0, 255};
  set.widths[kSideTop] = 0.5f;
  const int border = styles.AddBorder(set);
  EXPECT_EQ(border, 2);
  EXPECT_EQ(styles.AddBorder(set), border);
  set.widths[kSideTop] = 0.5000001f;
  EXPECT_EQ(styles.AddBorder(set), 3);
  const std::string content = styles.BuildStyleContent();
  // Colours are eight hex digits, as the styles schema asks.
  EXPECT_NE(content.find("<fgColor rgb=\"FFFF7F00\"/>"), std::string::npos) << content;
  EXPECT_NE(content.find("<top style=\"thick\"><color rgb=\"FF000000\"/></top>"),
            std::string::npos);
}

TEST(XlsxCells, BorderStylesFollowDashAndWidth) {
  EXPECT_EQ(BorderStyleName(kDashSolid, 0.25f), "thin");
  EXPECT_EQ(BorderStyleName(kDashSolid, 0.4f), "medium");
  EXPECT_EQ(BorderStyleName(kDashSolid, 0.5f), "thick");
  EXPECT_EQ(BorderStyleName(kDashDashDot, 0.2f), "dashDot");
  EXPECT_EQ(BorderStyleName(kDashDashDot, 1.0f), "mediumDashDot");
  EXPECT_EQ(BorderStyleName(kDashDot, 1.0f), "dotted");
}

// A CSV field for a text at a place of its cell, and the field expected.
struct CsvCase {
  const char* text;
  CsvLinePlace place;
  const char* field;
};

void ExpectFields(std::initializer_list<CsvCase> cases) {
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CsvField(c.text, c.place), c.field);
  }
}

TEST(CsvFields, QuotesAreDoubledAndMultiLineCellsStayBalanced) {
  ExpectFields({
      {"a", {}, "\"a\","},
      {"", {}, ","},
      {"say \"hi\"", {}, "\"say \"\"hi\"\"\","},
      {"a", {true, true, false}, "\"a\n"},
      {"b", {true, false, false}, "b\n"},
      {"c", {true, false, true}, "c\","},
      // An empty first or last line of a cell still opens or closes its quotes.
      {"", {true, true, false}, "\"\n"},
      {"", {true, false, true}, "\","},
  });
}

// A field a spreadsheet would run as a formula opens with an apostrophe and stays text: one
// opening with "=", and one opening with a sign before a call or a link. Signed numbers, options,
// a dash before a note and a formula sign inside the text stay as they are.
TEST(CsvFields, AFieldThatWouldRunAsAFormulaStaysText) {
  ExpectFields({
      {"=SUM(B1:B9)", {}, "\"'=SUM(B1:B9)\","},
      {"=A1", {}, "\"'=A1\","},
      {"=HYPERLINK(\"http://x\")", {}, "\"'=HYPERLINK(\"\"http://x\"\")\","},
      {"@SUM(1+1)", {}, "\"'@SUM(1+1)\","},
      {"+HYPERLINK(\"http://x\")", {}, "\"'+HYPERLINK(\"\"http://x\"\")\","},
      {"-2+cmd|' /C calc'!A0", {}, "\"'-2+cmd|' /C calc'!A0\","},
      {"\t-cmd|' /C calc'!A0", {}, "\"'\t-cmd|' /C calc'!A0\","},
      {"=1+1", {true, true, false}, "\"'=1+1\n"},
      {"=1+1", {true, false, true}, "=1+1\","},  // inside a cell, not its start
      {"-5.00", {}, "\"-5.00\","},
      {"+44 20 7946 0000", {}, "\"+44 20 7946 0000\","},
      {"-", {}, "\"-\","},
      {"-c", {}, "\"-c\","},
      {"- 1x1 cm with 4 subsections", {}, "\"- 1x1 cm with 4 subsections\","},
      {"Total = 5", {}, "\"Total = 5\","},
  });
}

}  // namespace

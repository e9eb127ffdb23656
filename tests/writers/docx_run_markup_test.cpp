// Runs of words, gaps, tabs, highlight names and links.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "writers/docx/page_markup.h"
#include "writers/docx/run_markup.h"
#include "writers/docx/text_styles.h"
#include "writers/docx_job.h"
#include "writers/page_builder.h"

namespace {

using fixture::Rect;
using nsPDFData::CTextWord;

// Returns a word that the caller owns, with only its text, font names and size filled in; the
// remaining fields keep the defaults of CTextWord. The tests hold the pointer in a named owner and
// work through a reference, so the owner has to stay in scope for as long as the reference is
// used. Changing fontFamily alone is enough to change the names written in w:rFonts, as the
// escaping test below does.
std::unique_ptr<CTextWord> NewWord(const std::string& text, float size = 12) {
  auto word = std::make_unique<CTextWord>();
  word->text = Utf8ToWide(text);
  word->format.fontName = u"Arial";
  word->format.fontFamily = u"Arial";
  word->format.size = size;
  return word;
}

// Links to pages look up the job; these tests run as a job of 10 pages from page 1.
class RunMarkup : public ::testing::Test {
 protected:
  // Builds a new writer on each call, so a change a test makes to the job between two calls
  // reaches the next run. The relationship list belongs to the fixture and outlives these
  // temporaries: links written by separate calls add to the same list.
  DocxPageMarkup Markup() { return DocxPageMarkup(job, relationships); }
  DocxJobContext job = fixture::JobContext(10);
  DocxRelationshipList relationships;
};

TEST_F(RunMarkup, WordRunGoldenText) {
  // 10.75 points are 21.5 half-points, and the run has to say 21: the fraction is cut off, not
  // rounded up.
  auto wordOwner = NewWord("a<b", 10.75f);
  CTextWord& word = *wordOwner;
  word.format.bold = 1;
  // Text colour components run from 0 to 1, so 1 is ff. The underline and highlight components
  // used further down run to 255.
  word.red = 1;
  EXPECT_EQ(Markup().BuildRunXml(word),
            "<w:r><w:rPr>"
            "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\" "
            "w:eastAsia=\"Arial\"/>"
            "<w:b/>"
            "<w:color w:val=\"ff0000\"/>"
            "<w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/>"
            "</w:rPr><w:t>a&lt;b</w:t></w:r>");
  EXPECT_TRUE(relationships.empty());
}

TEST_F(RunMarkup, ColoursSizesScaleSpacingAndUnderline) {
  // 9.99 points give 19.98 half-points, written as 19, which shows the cut even right below a
  // whole number.
  auto wordOwner = NewWord("x", 9.99f);
  CTextWord& word = *wordOwner;
  // Half of 255 is 127.5, cut to 127, hence 7f for each component.
  word.red = word.green = word.blue = 0.5;
  word.scalePercent = 90;
  // Spacing is held in points and written in twentieths of a point: 0.5 becomes 10.
  word.charSpacing = 0.5f;
  word.format.underline = 1;
  // The dashed kind is written as a single underline in the run below, while the double kind keeps
  // a value of its own. The underline's colour comes from its own fields and not from the grey of
  // the text.
  word.format.underlineKind = kUnderlineDashed;
  word.format.underlineRed = 255;
  word.format.italic = 1;
  word.format.strike = 1;
  const std::string run = Markup().BuildRunXml(word);
  EXPECT_NE(run.find("/><w:i/><w:strike/><w:color w:val=\"7f7f7f\"/>"
                     "<w:spacing w:val=\"10\"/><w:w w:val=\"90\"/><w:sz w:val=\"19\"/>"),
            std::string::npos)
      << run;
  EXPECT_NE(run.find("<w:szCs w:val=\"19\"/><w:u w:val=\"single\" w:color=\"ff0000\"/></w:rPr>"
                     "<w:t>x</w:t>"),
            std::string::npos)
      << run;
  word.scalePercent = 900;  // beyond what WordprocessingML takes
  // The percentage is held at 600, so 900 is written as the limit and not dropped.
  EXPECT_NE(Markup().BuildRunXml(word).find("<w:w w:val=\"600\"/>"), std::string::npos);
  word.format.underlineKind = kUnderlineDouble;
  EXPECT_EQ(BuildUnderlineXml(word), "<w:u w:val=\"double\" w:color=\"ff0000\"/>");
}

TEST_F(RunMarkup, KernedWordsAndTheirBlanksAskForPairKerning) {
  auto wordOwner = NewWord("Yonder");
  CTextWord& word = *wordOwner;
  // The word's run takes its width from scalePercent and the gap's run from scalePercentAlt. Both
  // are set to the same value so that one expected string fits both runs in the loop below.
  word.scalePercent = word.scalePercentAlt = 90;
  EXPECT_EQ(Markup().BuildRunXml(word).find("w:kern"), std::string::npos);
  EXPECT_EQ(BuildGapRunXml(word, nullptr).find("w:kern"), std::string::npos);
  word.kerned = 1;
  // w:kern follows the scale and comes before the size, as the run properties' order asks.
  for (const std::string& run : {Markup().BuildRunXml(word), BuildGapRunXml(word, nullptr)}) {
    EXPECT_NE(run.find("<w:w w:val=\"90\"/><w:kern w:val=\"1\"/><w:sz w:val=\"24\"/>"),
              std::string::npos)
        << run;
  }
}

TEST_F(RunMarkup, FontSizesStayWithinWhatWordprocessingMLTakes) {
  struct Case {
    float size;
    const char* halfPoints;
  };
  // The written size stays between 2 and 3276 half-points. 1638.4 doubles to 3276.8 and is cut to
  // 3276; 0.2 doubles to 0.4 and is raised to 2. The values 1.0e30 and 3.0e9 are too large for a
  // 32-bit integer once doubled, so the limit has to be applied before the conversion, which C++
  // leaves undefined out of range. NaN compares false with everything, so the order of the
  // comparisons decides where it lands: here at the lower end.
  const Case cases[] = {
      {1.0e30f, "3276"}, {3.0e9f, "3276"}, {1638.4f, "3276"}, {100000, "3276"},
      {0.2f, "2"},       {-5, "2"},        {NAN, "2"},        {INFINITY, "3276"},
  };
  for (const Case& c : cases) {
    auto word = NewWord("x", c.size);
    const std::string sizes = "<w:sz w:val=\"" + std::string(c.halfPoints) +
                              "\"/><w:szCs w:val=\"" + c.halfPoints + "\"/>";
    // The word's run and the gap's run must hold the same limits, in w:sz and in w:szCs alike.
    EXPECT_NE(Markup().BuildRunXml(*word).find(sizes), std::string::npos) << c.size;
    EXPECT_NE(BuildGapRunXml(*word, nullptr).find(sizes), std::string::npos) << c.size;
  }
}

TEST_F(RunMarkup, TextAndFontNamesFromThePdfCannotBreakTheXml) {
  // XML 1.0 has no way to write the characters 1 and 2, not even as references, so they are
  // dropped while the blank and the ampersand after them stay.
  auto wordOwner = NewWord("bad\x01\x02 & good");
  CTextWord& word = *wordOwner;
  // The name ends up inside a quoted attribute, so the quotation mark must be escaped too; left as
  // it is, it would close the value early.
  word.format.fontFamily = u"Evil\"Font<&";
  const std::string run = Markup().BuildRunXml(word);
  EXPECT_NE(run.find("<w:t>bad &amp; good</w:t>"), std::string::npos) << run;
  EXPECT_NE(run.find("w:ascii=\"Evil&quot;Font&lt;&amp;\""), std::string::npos) << run;
}

TEST_F(RunMarkup, BulletPassesUnchanged) {
  // These three bytes are the UTF-8 form of U+2022. It goes through the wide text and comes back
  // as the same bytes, not as a character reference.
  auto wordOwner = NewWord("\xE2\x80\xA2");
  CTextWord& word = *wordOwner;
  EXPECT_NE(Markup().BuildRunXml(word).find("<w:t>\xE2\x80\xA2</w:t>"), std::string::npos);
}

TEST_F(RunMarkup, LinksToPagesUseTheJobPosition) {
  auto wordOwner = NewWord("see");
  CTextWord& word = *wordOwner;
  // A link to a page points to an anchor in the same document, so it needs no relationship and the
  // list stays empty. Searching backwards from position 0 finds a match only at the very start,
  // which makes the checks with rfind mean "starts with".
  word.linkKind = kLinkPage;
  word.linkText = u"5";
  EXPECT_EQ(
      Markup().BuildRunXml(word).rfind("<w:hyperlink w:anchor=\"PageMark5\" w:history=\"1\">", 0),
      0u);
  EXPECT_TRUE(relationships.empty());

  // A job of PDF pages 7, 8 and 9: page 8 is the second position; page 3 is not in the job.
  const std::vector<int> pages = {7, 8, 9};
  // With a page list, the link's number is looked up in it and the place found there names the
  // anchor: 8 stands second in 7, 8, 9 and so leads to PageMark2, not PageMark8. A number that the
  // list lacks gives a run without a hyperlink.
  job.pdfPages = pages;
  job.pageCount = 3;
  word.linkText = u"8";
  EXPECT_NE(Markup().BuildRunXml(word).find("w:anchor=\"PageMark2\""), std::string::npos);
  word.linkText = u"3";
  EXPECT_EQ(Markup().BuildRunXml(word).find("hyperlink"), std::string::npos);
  // Without a list the pages count on from the first one, so the page count alone decides whether
  // 11 can be reached.
  job.pdfPages.clear();
  word.linkText = u"11";  // beyond a 3-page job converted from page 1
  EXPECT_EQ(Markup().BuildRunXml(word).find("hyperlink"), std::string::npos);
}

TEST_F(RunMarkup, WebAndMailLinksAddRelationshipsInOrder) {
  // Two entries are already in the list, so the web link becomes the third. Its id is rId9 and the
  // next one's is rId10: the zero-based place in the list plus 7. Ids follow from position, so
  // inserting or removing an entry after a run is written would make that run point to the wrong
  // target.
  relationships = {{DocxRelationshipKind::kPicture, u"image"},
                   {DocxRelationshipKind::kPicture, u"image"}};
  auto webOwner = NewWord("site");
  CTextWord& web = *webOwner;
  web.linkKind = kLinkWeb;
  web.linkText = u"https://example.org/a?b=1&c=2";
  const std::string run = Markup().BuildRunXml(web);
  EXPECT_EQ(run.rfind("<w:hyperlink r:id=\"rId9\" w:history=\"1\"><w:r>", 0), 0u) << run;
  // The two closing tags have 6 and 14 characters, together the 20 compared here.
  EXPECT_EQ(run.substr(run.size() - 20), "</w:r></w:hyperlink>");
  auto mailOwner = NewWord("me");
  CTextWord& mail = *mailOwner;
  mail.linkKind = kLinkMail;
  mail.linkText = u"me@example.org";
  // A second writer, created by this call, carries on the numbering because it adds to the same
  // list.
  EXPECT_NE(Markup().BuildRunXml(mail).find("r:id=\"rId10\""), std::string::npos);
  ASSERT_EQ(relationships.size(), 4u);
  EXPECT_EQ(relationships[2].kind, DocxRelationshipKind::kWebLink);
  EXPECT_EQ(relationships[2].target, web.linkText);  // escaped only when written
  EXPECT_EQ(relationships[3].kind, DocxRelationshipKind::kMailLink);
}

TEST_F(RunMarkup, GapRunTakesSharedDecorationOnlyWithANextWord) {
  auto wordOwner = NewWord("a");
  CTextWord& word = *wordOwner;
  // Three spaces after the word become three blanks in one run, and xml:space="preserve" keeps
  // readers from trimming them.
  word.spacesAfter = 3;
  word.format.bold = 1;
  word.format.strike = 1;
  word.format.underline = 1;
  word.format.underlineKind = kUnderlineSingle;
  word.highlighted = 1;
  // Full red and full green with blue left at its default are named yellow. A gap without a next
  // word drops this highlight along with the strike and the underline, but keeps the bold.
  word.highlightRed = 255;
  word.highlightGreen = 255;
  word.scalePercentAlt = 80;
  // The gap takes its spacing from spaceAdjust, in points: 1 becomes 20 twentieths.
  word.spaceAdjust = 1;
  EXPECT_EQ(BuildGapRunXml(word, nullptr),
            "<w:r><w:rPr>"
            "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\" "
            "w:eastAsia=\"Arial\"/><w:b/>"
            // The blanks take their word's colour, so that word and gap can share a run.
            "<w:color w:val=\"000000\"/><w:spacing w:val=\"20\"/><w:w w:val=\"80\"/>"
            "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
            "</w:rPr><w:t xml:space=\"preserve\">   </w:t></w:r>");
  auto nextOwner = NewWord("b");
  CTextWord& next = *nextOwner;
  next.format.strike = next.format.underline = 1;
  // The next word has to be highlighted as well, but its colour is not set here; the gap still
  // comes out yellow, the colour of the word before it.
  next.highlighted = 1;
  const std::string shared = BuildGapRunXml(word, &next);
  EXPECT_NE(shared.find("<w:b/><w:strike/><w:color w:val=\"000000\"/>"
                        "<w:spacing w:val=\"20\"/><w:w w:val=\"80\"/>"),
            std::string::npos)
      << shared;
  EXPECT_NE(shared.find("<w:szCs w:val=\"24\"/><w:highlight w:val=\"yellow\"/>"
                        "<w:u w:val=\"single\" w:color=\"000000\"/>"),
            std::string::npos)
      << shared;
  // A tab's run carries no properties at all.
  EXPECT_EQ(BuildTabRunXml(), "<w:r><w:tab/></w:r>");
}

// The names of the elements in a run's w:rPr, in the order they were written.
std::vector<std::string> PropertyNames(const std::string& run) {
  const std::size_t begin = run.find("<w:rPr>");
  const std::size_t end = run.find("</w:rPr>");
  std::vector<std::string> names;
  if (begin == std::string::npos || end == std::string::npos) return names;
  // Starting one past the opening tag skips w:rPr itself, and the loop stops at its closing tag. A
  // name ends at the first blank, slash or angle bracket, so "<w:b/>" gives "w:b". This relies on
  // the children being self-closing: a closing tag inside would add an empty name.
  for (std::size_t at = run.find('<', begin + 1); at < end; at = run.find('<', at + 1))
    names.push_back(run.substr(at + 1, run.find_first_of(" />", at + 1) - at - 1));
  return names;
}

// A right-to-left word with every property the writer gives: the children come in the schema's
// sequence, for the word's run and for the gap before a word that shares its decorations.
TEST_F(RunMarkup, EveryRunPropertyInSchemaOrder) {
  auto wordOwner = NewWord("a");
  CTextWord& word = *wordOwner;
  // The direction adds w:bCs, w:iCs and w:rtl; the left-to-right words above are written without
  // them.
  word.rightToLeft = 1;
  word.format.bold = word.format.italic = word.format.strike = word.format.underline = 1;
  word.highlighted = 1;
  word.kerned = 1;
  word.scalePercent = word.scalePercentAlt = 80;
  // charSpacing serves the word's run and spaceAdjust the gap's, just as the two scale fields do,
  // so that both runs hold all fifteen names.
  word.charSpacing = word.spaceAdjust = 1;
  word.spacesAfter = 1;
  auto nextOwner = NewWord("b");
  CTextWord& next = *nextOwner;
  // The next word agrees with the first in direction, strike, underline and highlight, so the gap
  // between them can carry all four.
  next.rightToLeft = next.format.strike = next.format.underline = next.highlighted = 1;
  const std::vector<std::string> schemaOrder = {
      "w:rFonts", "w:b",    "w:bCs", "w:i",    "w:iCs",       "w:strike", "w:color", "w:spacing",
      "w:w",      "w:kern", "w:sz",  "w:szCs", "w:highlight", "w:u",      "w:rtl"};
  EXPECT_EQ(PropertyNames(Markup().BuildRunXml(word)), schemaOrder);
  EXPECT_EQ(PropertyNames(BuildGapRunXml(word, &next)), schemaOrder);
  // A superscript after its base: its size is the line's, which readers shrink themselves.
  auto baseOwner = NewWord("x", 12);
  nsPDFData::CTextLine line(nsPDFData::kTextLine);
  baseOwner->baseline = 100;
  // Smaller values lie higher on the page: 96 is 4 points above the base's 100, which makes the
  // 7-point word a superscript. The written size is 24, the 12 points of the base, and not the
  // word's own 14 half-points.
  word.baseline = 96;
  word.format.size = 7;
  baseOwner->rect = RectF{0, 88, 6, 12};
  word.rect = RectF{6, 89, 4, 7};
  // The line gets plain pointers, while the two unique_ptr owners keep the words. They are
  // declared before the line and so outlive it.
  line.words.push_back(baseOwner.get());
  line.words.push_back(&word);
  const nsPDFData::LineBaseline baseline(line);
  const std::string raised = Markup().BuildRunXml(word, nullptr, &baseline);
  std::vector<std::string> withShift = schemaOrder;
  // Inserting before the last name puts w:vertAlign between w:u and w:rtl.
  withShift.insert(withShift.end() - 1, "w:vertAlign");
  EXPECT_EQ(PropertyNames(raised), withShift);
  EXPECT_NE(raised.find("<w:sz w:val=\"24\"/>"), std::string::npos) << raised;
  EXPECT_NE(raised.find("<w:vertAlign w:val=\"superscript\"/>"), std::string::npos) << raised;
}

// The font, colour and size the paragraph's style gives are left out of a run, each on its own.
TEST_F(RunMarkup, InheritedLookIsLeftOut) {
  auto wordOwner = NewWord("a&b", 10);
  CTextWord& word = *wordOwner;
  word.format.fontFamily = u"A&B";
  TextLook look = LookOfWord(word);
  EXPECT_EQ(WordPropertiesXml(word, &look), "");
  // Only the font now differs from the look, so only w:rFonts is written; colour and size stay
  // inherited.
  look.font = "Other";
  EXPECT_EQ(WordPropertiesXml(word, &look),
            "<w:rFonts w:ascii=\"A&amp;B\" w:hAnsi=\"A&amp;B\" w:cs=\"A&amp;B\" "
            "w:eastAsia=\"A&amp;B\"/>");
  // A long name is copied within the buffer it is written into, which grows meanwhile.
  const std::string longName(200, 'F');
  word.format.fontFamily = Utf8ToWide(longName);
  const std::string fonts = WordPropertiesXml(word, &look);
  // The attribute's opening has 12 characters and its ending 3, which makes the 15. The check thus
  // says that the last copy of the name is complete and that nothing follows it.
  EXPECT_EQ(fonts.find("w:eastAsia=\"" + longName + "\"/>"), fonts.size() - longName.size() - 15);
  word.format.fontFamily = u"A&B";
  look = LookOfWord(word);
  // The font and colour match again and the size alone differs, so the word's 10 points are
  // written as 20.
  look.halfPoints = 1;
  EXPECT_EQ(WordPropertiesXml(word, &look), "<w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/>");
}

// A text run with the properties of the run before joins it; any other run ends it.
TEST(DocxRunList, JoinsTextRunsOfTheSameProperties) {
  DocxRunList runs;
  // The properties for the next piece are set first, and adding text or blanks then uses them.
  // Equal properties let the blanks join the text before them in one w:t, which asks for preserved
  // space because it now ends in blanks.
  runs.NextProperties() = "<w:b/>";
  runs.AddText(u"a<");
  runs.NextProperties() = "<w:b/>";
  runs.AddBlanks(2);
  runs.NextProperties() = "";
  runs.AddText(u"c");
  // A run added whole is copied as given. It parts "c" from "d", which would otherwise join, since
  // neither has properties.
  runs.AddRun("<tab/>");
  runs.NextProperties() = "";
  runs.AddText(u"d");
  EXPECT_EQ(runs.Take(),
            "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">a&lt;  </w:t></w:r>"
            "<w:r><w:t>c</w:t></w:r><tab/><w:r><w:t>d</w:t></w:r>");
}

// The list's buffers, kept from paragraph to paragraph, hold nothing of the paragraph before.
TEST(DocxRunList, ClearedListStartsAnew) {
  DocxRunList runs;
  runs.NextProperties() = "<w:b/>";
  runs.AddText(u"a");
  EXPECT_EQ(runs.Finish(), "<w:r><w:rPr><w:b/></w:rPr><w:t>a</w:t></w:r>");
  // These properties are still waiting for their text when the list is cleared. Clear has to drop
  // them too, or "b" would come out in italics.
  runs.NextProperties() = "<w:i/>";
  runs.Clear();
  runs.AddText(u"b");
  EXPECT_EQ(runs.Finish(), "<w:r><w:t>b</w:t></w:r>");
}

// The check a run makes against its style's font agrees with escaping the name and comparing.
TEST(EscapesToXmlAttribute, AgreesWithTheEscape) {
  struct Case {
    std::u16string text;
    std::string escaped;
  };
  // The pairs include a name that is the start of the other, in both directions, an empty name,
  // characters that grow when escaped, and a first letter that differs before an equal non-ASCII
  // rest.
  const Case cases[] = {
      {u"Arial", "Arial"},
      {u"Arial", "Arial2"},
      {u"Arial2", "Arial"},
      {u"Arial", "Arizl"},
      {u"", ""},
      {u"", "A"},
      {u"A&B", "A&amp;B"},
      {u"A&B", "A&B"},
      {u"A\"B", "A&quot;B"},
      {u"Caf\u00e9", "Caf\xc3\xa9"},
      {u"Caf\u00e9", "Cafe"},
      {u"A\x01B", "AB"},
      {u"X\u00e9", "Y\xc3\xa9"},
  };
  for (const Case& c : cases) {
    // The expected answer is not in the table but comes from really escaping the name, so a new
    // row needs only the two strings.
    EXPECT_EQ(EscapesToXmlAttribute(c.text, c.escaped),
              EscapeXmlAttributeToUtf8(c.text) == c.escaped)
        << c.escaped;
  }
}

TEST(HighlightColorName, Table) {
  struct Case {
    double r, g, b;
    const char* name;
  };
  // Components run from 0 to 255 and may have fractions. Greys go from darkGray at 150.9 to
  // lightGray at 200, and at 245 and above to yellow, white included. The rows leave open where
  // exactly between these values the name changes.
  const Case cases[] = {
      {0, 0, 0, "black"},
      {128, 128, 128, "darkGray"},
      {200, 200, 200, "lightGray"},
      {245, 245, 245, "yellow"},
      {255, 255, 255, "yellow"},
      {255, 0, 0, "red"},
      {0, 255, 0, "green"},
      {0, 0, 255, "blue"},
      {255, 255, 0, "yellow"},
      {0, 255, 255, "cyan"},
      {255, 0, 255, "magenta"},
      {128, 0, 0, "darkRed"},
      {0, 128, 0, "darkGreen"},
      {0, 0, 128, "darkBlue"},
      {128, 128, 0, "darkYellow"},
      {0, 128, 128, "darkCyan"},
      {128, 0, 128, "darkMagenta"},
      {10, 30, 20, "black"},
      {150.9, 150.9, 150.9, "darkGray"},
  };
  for (const Case& c : cases) {
    // Several rows expect the same name, so the message gives the colour to tell which row failed.
    EXPECT_EQ(HighlightColorName(c.r, c.g, c.b), c.name) << c.r << "," << c.g << "," << c.b;
  }
}

}  // namespace

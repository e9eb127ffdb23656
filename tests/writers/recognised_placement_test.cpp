// The Word and RTF writers place a recognised line where the layout's placement put it: the same
// left edge, the same distance from the top of the page and the same condensed scale, each
// only rounded to its own units (twips both).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "layout/flow/recognised_lines.h"
#include "support/temp_dir.h"
#include "writers/docx/ocr_page_markup.h"
#include "writers/docx_job.h"
#include "writers/page_builder.h"
#include "writers/rtf/rtf_writer.h"

namespace {

using fixture::Rect;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

// Every character is as wide as the size, and every text 12 points high.
bool Measure(const WString& text, const WString&, float size, bool, bool, float& width,
             float& height) {
  width = static_cast<float>(text.size()) * size;
  height = 12;
  return true;
}

constexpr float kTwip = 1.0f / 20;

// Where a writer put a line: its left edge and top (points from the page's top left) and the
// scale of its text (percent).
struct PlacedLine {
  float left = -1;
  float top = -1;
  int scale = 100;
};

int Twips(const std::smatch& match) { return std::stoi(match[1].str()); }

// The Word page: every paragraph adds its space before and its exact line height; the line's own
// space before puts it lower still. Paragraphs without spacing (the drawings' carrier) add none.
PlacedLine PlaceInWord(const std::string& xml, const std::string& text) {
  PlacedLine placed;
  float y = 0;
  const std::regex paragraph("<w:p>([\\s\\S]*?)</w:p>");
  const std::regex before("w:before=\"(\\d+)\"");
  const std::regex exact("w:line=\"(\\d+)\" w:lineRule=\"exact\"");
  const std::regex indent("<w:ind w:left=\"(-?\\d+)\"");
  const std::regex scale("<w:w w:val=\"(\\d+)\"");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), paragraph);
       it != std::sregex_iterator(); ++it) {
    const std::string body = (*it)[1].str();
    std::smatch m;
    if (std::regex_search(body, m, before)) y += Twips(m) * kTwip;
    if (body.find(">" + text + "<") != std::string::npos) {
      placed.top = y;
      if (std::regex_search(body, m, indent)) placed.left = Twips(m) * kTwip;
      if (std::regex_search(body, m, scale)) placed.scale = Twips(m);
      return placed;
    }
    if (std::regex_search(body, m, exact)) y += Twips(m) * kTwip;
  }
  return placed;
}

// The RTF body: every paragraph from one \pard to the next adds its space before and its exact
// line spacing; the line's tab stop is its left edge. The text starts below the 14-twip paragraph
// that carries the page's objects, as Word's starts below its carrier paragraph.
PlacedLine PlaceInRtf(const std::string& rtf, const std::string& text) {
  PlacedLine placed;
  float y = 0;
  const std::regex before("\\\\sb(\\d+)");
  const std::regex exact("\\\\sl-(\\d+)\\\\slmult0");
  const std::regex tab("\\\\tx(\\d+) \\\\tab");
  const std::regex scale("\\\\charscalex(\\d+)");
  const std::string objectsParagraph = "\\sectd\\sbknone\\pard\\sl-14\\slmult0\\par";
  const std::size_t start = rtf.find(objectsParagraph);
  if (start == std::string::npos) return placed;
  std::size_t at = rtf.find("\\pard", start + objectsParagraph.size());
  while (at != std::string::npos) {
    const std::size_t next = rtf.find("\\pard", at + 1);
    const std::string body = rtf.substr(at, next == std::string::npos ? next : next - at);
    std::smatch m;
    if (std::regex_search(body, m, before)) y += Twips(m) * kTwip;
    if (body.find(text) != std::string::npos) {
      placed.top = y;
      if (std::regex_search(body, m, tab)) placed.left = Twips(m) * kTwip;
      if (std::regex_search(body, m, scale)) placed.scale = Twips(m);
      return placed;
    }
    if (std::regex_search(body, m, exact)) y += Twips(m) * kTwip;
    at = next;
  }
  return placed;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Half an em per character and a quarter of an em per blank; every text 12 points high.
bool HalfEmMeasure(const WString& text, const WString&, float size, bool, bool, float& width,
                   float& height) {
  width = 0;
  for (char16_t c : text) width += (c == u' ' ? 0.25f : 0.5f) * size;
  height = 12;
  return true;
}

// A page through the placement, written by both writers.
struct WrittenPage {
  std::string word;
  std::string rtf;
};

WrittenPage WritePage(nsPDFData::CTextPage& page, TextMeasureCallback measure) {
  page.measureCallback = measure;
  PlaceRecognisedLines(page);
  WrittenPage written;
  DocxRelationshipList relationships;
  written.word = BuildDocxOcrPageXml(fixture::JobContext(1), relationships, page, true, 1);
  TempDir temp;
  const std::string rtfPath = (temp / "page.rtf").string();
  CRtfWriter writer(RtfPageSource::kRecognised);
  WriterJob job;
  job.outputPath = Utf8ToWide(rtfPath);
  job.pageCount = 1;
  job.measure = measure;
  EXPECT_TRUE(writer.Begin(job));
  writer.AddPage(page, 1);
  EXPECT_TRUE(writer.End());
  written.rtf = ReadFile(rtfPath);
  return written;
}

// A block of one column over `box` on the page; the column.
CTextLine& AddOneColumnBlock(nsPDFData::CTextPage& page, RectF box) {
  return fixture::AddColumn(fixture::AddBlock(page, box), box);
}

// A recognised line of one word in the column.
CTextWord& AddRecognisedLine(nsPDFData::CTextPage& page, CTextLine& column, const char* text,
                             RectF box) {
  CTextLine* line = page.arena.Make<CTextLine>(nsPDFData::kTextLine);
  line->rect = box;
  column.children.push_back(line);
  return fixture::AddWord(*line, text, box, 10);
}

TEST(RecognisedPlacement, WordAndRtfPutTheSameLineInTheSamePlace) {
  // A narrow page: the first line's text (200 points measured) is wider than the 150 of its box
  // and most of the 17.7 points right of it, so both writers must condense it.
  auto page = fixture::MakePage(240, 400);
  CTextLine& column = AddOneColumnBlock(*page, Rect(72.3f, 100.4f, 150, 41.6f));
  struct Source {
    const char* text;
    RectF box;
  };
  const Source lines[] = {{"abcdefghijklmnopqrst", Rect(72.3f, 100.4f, 150, 12)},
                          {"xyz", Rect(90, 130, 30, 12)}};
  for (const Source& source : lines) AddRecognisedLine(*page, column, source.text, source.box);
  const WrittenPage written = WritePage(*page, &Measure);
  const std::string& word = written.word;
  const std::string& rtf = written.rtf;

  // Word rounds a gap up to the next twip, RTF down, so the two may differ by one twip and each
  // from the source by one.
  const float tolerance = kTwip + 1e-3f;
  for (const Source& source : lines) {
    SCOPED_TRACE(source.text);
    const PlacedLine inWord = PlaceInWord(word, source.text);
    const PlacedLine inRtf = PlaceInRtf(rtf, source.text);
    EXPECT_NEAR(inWord.left, source.box.x, tolerance) << word;
    EXPECT_NEAR(inRtf.left, source.box.x, tolerance) << rtf;
    EXPECT_NEAR(inWord.top, source.box.y, tolerance) << word;
    EXPECT_NEAR(inRtf.top, source.box.y, tolerance) << rtf;
    EXPECT_EQ(inWord.scale, inRtf.scale);
  }
  // The condensed line fills its box and 0.7 of the free room to the page's edge: 162.39 of 200.
  EXPECT_EQ(PlaceInWord(word, lines[0].text).scale, 81);
  EXPECT_EQ(PlaceInWord(word, lines[1].text).scale, 100);
}

// The text of the Word paragraph that holds `first`, a tab as "\t".
std::string WordLineText(const std::string& xml, const std::string& first) {
  const std::regex paragraph("<w:p>([\\s\\S]*?)</w:p>");
  const std::regex piece("<w:t[^>]*>([^<]*)</w:t>|<w:tab/>");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), paragraph);
       it != std::sregex_iterator(); ++it) {
    const std::string body = (*it)[1].str();
    if (body.find(">" + first) == std::string::npos) continue;
    std::string text;
    for (auto p = std::sregex_iterator(body.begin(), body.end(), piece);
         p != std::sregex_iterator(); ++p) {
      text += (*p)[1].matched ? (*p)[1].str() : "\t";
    }
    return text;
  }
  return std::string();
}

// The text of the RTF line that starts with `first`, up to its paragraph's end: control words
// left out, a tab as "\t".
std::string RtfLineText(const std::string& rtf, const std::string& first) {
  const std::size_t start = rtf.find(" " + first);
  if (start == std::string::npos) return std::string();
  const std::string line = rtf.substr(start + 1, rtf.find("\\par", start) - start - 1);
  const std::string stopsGone = std::regex_replace(line, std::regex("\\\\tx\\d+"), "");
  const std::string tabs = std::regex_replace(stopsGone, std::regex("\\\\tab ?"), "\t");
  return std::regex_replace(tabs, std::regex("\\\\[a-z]+-?\\d* ?"), "");
}

TEST(RecognisedPlacement, GapsBetweenWordsAreBlanksAndOnlyColumnGapsTabs) {
  // Size 10: a blank is 2.5 points, a column gap 20 points or more.
  struct Box {
    const char* text;
    float x, width;
  };
  const struct {
    const char* name;
    std::vector<Box> words;
    const char* text;  // the line in Word and in RTF, a tab as \t
  } cases[] = {
      {"a one-letter word touching the word before",
       {{"bread", 100, 25}, {"a", 125, 5}, {"loaf", 133, 20}},
       "bread a loaf"},
      {"overlapping boxes", {{"pillar", 100, 30}, {"juniper", 128, 35}}, "pillar juniper"},
      {"a justified line's wide blanks",
       {{"for", 100, 15}, {"children", 128.4f, 40}},
       "for     children"},
      {"the gap between two cells", {{"Item", 100, 20}, {"Price", 160, 25}}, "Item\tPrice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = fixture::MakePage(400, 300);
    CTextLine& column = AddOneColumnBlock(*page, Rect(100, 100, 200, 12));
    CTextLine* line = page->arena.Make<CTextLine>(nsPDFData::kTextLine);
    column.children.push_back(line);
    for (const Box& box : c.words) {
      fixture::AddWord(*line, box.text, Rect(box.x, 100, box.width, 12), 10);
    }
    line->rect = Rect(100, 100, RightOf(line->words.back()->rect) - 100, 12);
    const WrittenPage written = WritePage(*page, &HalfEmMeasure);
    EXPECT_EQ(WordLineText(written.word, c.words.front().text), c.text) << written.word;
    EXPECT_EQ(RtfLineText(written.rtf, c.words.front().text), c.text) << written.rtf;
    // The tab stop stands where the next word does, 160 points from the page's edge; in RTF it
    // comes before the line's text, where readers take it.
    if (std::string(c.text).find('\t') != std::string::npos) {
      EXPECT_NE(written.word.find("w:pos=\"3200\""), std::string::npos) << written.word;
      const std::size_t stop = written.rtf.find("\\tx3200");
      ASSERT_NE(stop, std::string::npos) << written.rtf;
      EXPECT_LT(stop, written.rtf.find(c.words.front().text)) << written.rtf;
    }
  }
}

TEST(RecognisedPlacement, LinesStandOnTheRecognisedBaseline) {
  // Lines of 9-point ink whose baselines the recogniser put 9 points below the ink's top. Each
  // line, measured 12 points high, starts where its baseline lies 0.8 of its height below its
  // top; lines closer than that take their distance (less a little room for rounding) as their
  // height. RTF truncates each of the spacings above a line to whole twips: two twips apart.
  struct Source {
    const char* text;
    float inkTop, baseline;
  };
  const struct {
    const char* name;
    std::vector<Source> lines;
    float height;
  } cases[] = {
      {"lines apart", {{"first", 100, 109}, {"second", 130, 139}}, 12},
      {"lines closer than their height", {{"third", 100, 109}, {"fourth", 110, 119}}, 9.9f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = fixture::MakePage(400, 300);
    CTextLine& column = AddOneColumnBlock(*page, Rect(100, 100, 100, 42));
    for (const Source& source : c.lines) {
      AddRecognisedLine(*page, column, source.text, Rect(100, source.inkTop, 40, 9))
          .recognised.baseline = source.baseline;
    }
    const WrittenPage written = WritePage(*page, &HalfEmMeasure);
    const float tolerance = 2 * kTwip + 1e-3f;
    for (const Source& source : c.lines) {
      SCOPED_TRACE(source.text);
      const float top = source.baseline - kBaselineShareOfLineHeight * c.height;
      EXPECT_NEAR(PlaceInWord(written.word, source.text).top, top, tolerance) << written.word;
      EXPECT_NEAR(PlaceInRtf(written.rtf, source.text).top, top, tolerance) << written.rtf;
    }
  }
}

}  // namespace

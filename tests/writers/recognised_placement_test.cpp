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

TEST(RecognisedPlacement, WordAndRtfPutTheSameLineInTheSamePlace) {
  // A narrow page: the first line's text (200 points measured) is wider than the 150 of its box
  // and most of the 17.7 points right of it, so both writers must condense it.
  auto page = fixture::MakePage(240, 400);
  CTextLine& block = fixture::AddBlock(*page, Rect(72.3f, 100.4f, 150, 41.6f));
  CTextLine& column = fixture::AddColumn(block, block.rect);
  struct Source {
    const char* text;
    RectF box;
  };
  const Source lines[] = {{"abcdefghijklmnopqrst", Rect(72.3f, 100.4f, 150, 12)},
                          {"xyz", Rect(90, 130, 30, 12)}};
  for (const Source& source : lines) {
    CTextLine* line = page->arena.Make<CTextLine>(nsPDFData::kTextLine);
    line->rect = source.box;
    column.children.push_back(line);
    fixture::AddWord(*line, source.text, source.box, 10);
  }
  page->measureCallback = &Measure;
  PlaceRecognisedLines(*page);

  DocxRelationshipList relationships;
  const std::string word =
      WideToUtf8(BuildDocxOcrPageXml(fixture::JobContext(1), relationships, *page, true, 1));
  TempDir temp;
  const std::string rtfPath = (temp / "page.rtf").string();
  CRtfWriter writer(RtfPageSource::kRecognised);
  WriterJob job;
  job.outputPath = Utf8ToWide(rtfPath);
  job.pageCount = 1;
  ASSERT_TRUE(writer.Begin(job));
  writer.AddPage(*page, 1);
  ASSERT_TRUE(writer.End());
  const std::string rtf = ReadFile(rtfPath);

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

}  // namespace

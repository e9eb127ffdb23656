// Pages recognised side by side by the recognition pool read exactly as pages recognised one after
// another, page for page, turned pages included; a page whose picture lies turned reads as the
// upright page, and a table area marked on it turns with it. Needs the system's English and
// orientation data and skips without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/doc_processor.h"
#include "foundation/text.h"
#include "layout/tables/rule_frames.h"
#include "model/logic_table.h"
#include "model/page_area.h"
#include "pipeline/conversion_session.h"
#include "pipeline/page_pipeline.h"
#include "processor_test_util.h"
#include "support/page_words.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"
#include "test_profiles.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSystemTessdata[] = "/usr/share/tesseract-ocr/5/tessdata/";

// Every word of a page with its box, in the page's order.
std::vector<std::string> PageWords(const nsPDFData::CTextPage& page) {
  std::vector<std::string> words;
  ForEachPageWord(page, [&words](const nsPDFData::CTextWord& word) {
    words.push_back(WideToUtf8(word.text) + " @" + std::to_string(word.rect.x) + "," +
                    std::to_string(word.rect.y) + " " + std::to_string(word.format.size));
  });
  return words;
}

// Five pages of eight lines each, every page its own words.
fs::path WritePages(const fs::path& dir) {
  const std::vector<std::string> lines = {
      "Harbour lights flicker over the grey water", "Seven ships waited for the morning tide",
      "Numbers like 1984 and 2026 stay numbers", "A careful reader notices every comma",
      "Quiet streets wake slowly after the rain"};
  PdfFixture pdf;
  for (int p = 0; p < 5; ++p) {
    std::string content = "BT /F1 14 Tf 40 300 Td 20 TL ";
    for (int l = 0; l < 8; ++l)
      content += "(" + lines[static_cast<std::size_t>((p + l) % 5)] + ", page " +
                 std::to_string(p + 1) + ".) '";
    content += " ET";
    const int page = pdf.AddPage(content, 420, 340);
    pdf.AddFont(page, "F1");
  }
  const fs::path path = dir / "pages.pdf";
  pdf.Save(path);
  return path;
}

// The words of every page of the job converted with `workers` recognisers (fewer than two: one
// page at a time on the converting thread).
std::vector<std::vector<std::string>> ConvertAll(const fs::path& pdf,
                                                 const std::vector<OcrJobPage>& pages,
                                                 int workers) {
  CDocProcessor processor;
  processor.SetTessdataFolder(kSystemTessdata);
  ChangeSettings(processor, [&](ProcessorSettings& s) {
    s.output = DocumentProfile();
    s.ocrEnabled = true;
    s.ocrLanguage = "eng";
    s.ocrJobPages = pages;
    s.ocrWorkers = workers;
  });
  std::vector<std::vector<std::string>> words;
  if (processor.Open(Utf8ToWide(pdf.string()), "", "") != 5) return words;
  ConversionSession session(processor);
  for (const OcrJobPage& page : pages) {
    ChangeSettings(processor,
                   [&](ProcessorSettings& s) { s.rotationCorrection = page.rotationCorrection; });
    const nsPDFData::CTextPage* converted = session.ProcessPage(page.pageNumber, TableSearch{});
    words.push_back(converted != nullptr ? PageWords(*converted)
                                         : std::vector<std::string>{"(no page)"});
  }
  return words;
}

TEST(OcrParallel, PagesRecognisedSideBySideReadAsOneByOne) {
  if (!fs::exists(fs::path(kSystemTessdata) / "eng.traineddata"))
    GTEST_SKIP() << "no English language data in " << kSystemTessdata;
  TempDir dir;
  const fs::path pdf = WritePages(dir.path());
  // Out of order, one page turned, and more pages than workers.
  const std::vector<OcrJobPage> pages = {{2, 0}, {1, 0}, {5, 180}, {3, 0}, {4, 0}};
  const auto sequential = ConvertAll(pdf, pages, 0);
  const auto parallel = ConvertAll(pdf, pages, 3);
  ASSERT_EQ(sequential.size(), pages.size());
  ASSERT_EQ(parallel.size(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_GT(sequential[i].size(), 20u) << "page " << pages[i].pageNumber;
    EXPECT_EQ(parallel[i], sequential[i]) << "page " << pages[i].pageNumber;
  }
}

// Sets the processor to recognise pages in English for `profile`, drawn turned by `turn`.
void ReadInEnglish(CDocProcessor& processor, const OutputProfile& profile, int turn) {
  processor.SetTessdataFolder(kSystemTessdata);
  ChangeSettings(processor, [&](ProcessorSettings& s) {
    s.output = profile;
    s.ocrEnabled = true;
    s.ocrLanguage = "eng";
    s.rotationCorrection = turn;
  });
}

// Every word of a page, in the page's order, without boxes.
std::vector<std::string> PageTexts(const nsPDFData::CTextPage& page) {
  std::vector<std::string> texts;
  for (const std::string& word : PageWords(page)) texts.push_back(word.substr(0, word.find(" @")));
  return texts;
}

TEST(OcrOrientation, APageLyingTurnedReadsAsTheUprightPage) {
  if (!fs::exists(fs::path(kSystemTessdata) / "osd.traineddata"))
    GTEST_SKIP() << "no orientation data in " << kSystemTessdata;
  TempDir dir;
  const fs::path pdf = WritePages(dir.path());
  for (const OutputProfile& profile : {DocumentProfile(), PlainTextProfile()}) {
    std::vector<std::string> upright;
    RectF uprightRect;
    for (const int turn : {0, 90, 180, 270}) {
      CDocProcessor processor;
      // The picture drawn turned stands for a page scanned lying on its side or upside down.
      ReadInEnglish(processor, profile, turn);
      ASSERT_EQ(processor.Open(Utf8ToWide(pdf.string()), "", ""), 5);
      ConversionSession session(processor);
      const nsPDFData::CTextPage* page = session.ProcessPage(3, TableSearch{});
      ASSERT_NE(page, nullptr);
      if (turn == 0) {
        upright = PageTexts(*page);
        uprightRect = page->rect;
        ASSERT_GT(upright.size(), 20u);
        continue;
      }
      EXPECT_EQ(PageTexts(*page), upright) << "turned by " << turn;
      EXPECT_FLOAT_EQ(page->rect.width, uprightRect.width) << "turned by " << turn;
      EXPECT_FLOAT_EQ(page->rect.height, uprightRect.height) << "turned by " << turn;
    }
  }
}

// The first table of the page's flow, or null.
const nsPDFData::CLogicTable* FirstTable(const nsPDFData::CTextPage& page) {
  std::vector<const nsPDFData::CTextBase*> pending(page.blocks.begin(), page.blocks.end());
  while (!pending.empty()) {
    const nsPDFData::CTextBase* node = pending.back();
    pending.pop_back();
    if (const auto* table = nsPDFData::AsTable(node)) return table;
    if (const auto* line = nsPDFData::AsLine(node))
      pending.insert(pending.end(), line->children.rbegin(), line->children.rend());
  }
  return nullptr;
}

// The words of the page's first table, cell by cell ("|" after each cell).
std::vector<std::string> FirstTableWords(const nsPDFData::CTextPage& page) {
  std::vector<std::string> words;
  const nsPDFData::CLogicTable* table = FirstTable(page);
  if (table == nullptr) return words;
  for (const auto& cell : table->cells) {
    std::vector<const nsPDFData::CTextBase*> pending{cell->content.get()};
    while (!pending.empty()) {
      const auto* node = nsPDFData::AsLine(pending.back());
      pending.pop_back();
      if (node == nullptr) continue;
      for (const auto* item : node->words) {
        if (const auto* word = nsPDFData::AsWord(item)) words.push_back(WideToUtf8(word->text));
      }
      for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
        pending.push_back(*it);
    }
    words.push_back("|");
  }
  return words;
}

// A table area the user marked on the page as it lies (in points of the unturned page) holds the
// same text whichever way the page was drawn: the area turns with the rotation correction and
// then with the quarter turns that stood the picture's text upright again.
TEST(OcrOrientation, AMarkedTableAreaTurnsWithThePage) {
  if (!fs::exists(fs::path(kSystemTessdata) / "osd.traineddata"))
    GTEST_SKIP() << "no orientation data in " << kSystemTessdata;
  TempDir dir;
  const fs::path pdf = WritePages(dir.path());
  // Rows around the second, third and fourth lines (baselines 60, 80 and 100 pt from the top).
  CPageArea area;
  area.rect = {30, 46, 380, 61};
  area.topRule = AppendNewRule(area.hRules, 30, 46, 380, 1);
  AppendNewRule(area.hRules, 30, 67, 380, 1);
  AppendNewRule(area.hRules, 30, 87, 380, 1);
  area.bottomRule = AppendNewRule(area.hRules, 30, 107, 380, 1);
  area.leftRule = AppendNewRule(area.vRules, 30, 46, 1, 61);
  area.rightRule = AppendNewRule(area.vRules, 410, 46, 1, 61);
  std::vector<std::string> upright;
  for (const int turn : {0, 90, 180, 270}) {
    CDocProcessor processor;
    ReadInEnglish(processor, DocumentProfile(), turn);
    ChangeSettings(processor, [&](ProcessorSettings& s) {
      s.useMarkedTableAreas = true;
      s.markedTableAreas = {&area};
    });
    ASSERT_EQ(processor.Open(Utf8ToWide(pdf.string()), "", ""), 5);
    ConversionSession session(processor);
    const nsPDFData::CTextPage* page = session.ProcessPage(3, TableSearch{.detect = true});
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> words = FirstTableWords(*page);
    if (turn == 0) {
      upright = words;
      // "A careful reader notices every comma, page 3." and the lines on either side of it.
      ASSERT_EQ(std::count(words.begin(), words.end(), "|"), 3);
      EXPECT_EQ(std::count(words.begin(), words.end(), "careful"), 1);
      EXPECT_EQ(std::count(words.begin(), words.end(), "3."), 3);
      continue;
    }
    EXPECT_EQ(words, upright) << "turned by " << turn;
  }
}

}  // namespace

// The preview's pages: tables found on them by the border builder, their measuring kept apart
// from a PowerPoint job, their capture state kept per thread, and pages that cannot be built.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/capture/capture_session.h"
#include "engine/doc_processor.h"
#include "foundation/measure.h"
#include "foundation/text.h"
#include "pipeline/conversion_session.h"
#include "processor_test_util.h"
#include "support/pdf_fixture.h"
#include "support/table_spans.h"
#include "support/temp_dir.h"
#include "support/turned_table.h"
#include "test_profiles.h"

using nsPDFData::CTextPage;

namespace {

// An empty path stands for both an unknown samples folder and a file that isn't in it, so callers
// test `empty()` and skip the test instead of failing where the samples are absent.
std::filesystem::path SampleFile(const char* name) {
  const std::filesystem::path dir = SamplesDir();
  if (dir.empty() || !std::filesystem::exists(dir / name)) return {};
  return dir / name;
}

// The tests read the result as the page count: 4 for the four-page fixture, 1 for a single page,
// and nothing above zero when the file did not open.
int Open(CDocProcessor& processor, const std::filesystem::path& path) {
  return processor.Open(Utf8ToWide(path.string()), "", "");
}

// Every detected table of every page: "page:rows x cols" and its cells, in order.
std::vector<std::string> DetectAll(CDocProcessor& processor) {
  std::vector<std::string> found;
  for (int n = 1; n <= processor.PageCount(); ++n) {
    std::unique_ptr<CTextPage> page = DetectTablesPreview(processor, n);
    if (page == nullptr) {
      // A page that gives nothing still leaves an entry, so two runs compare unequal if a page
      // failed in only one of them.
      found.push_back(std::to_string(n) + ": no page");
      continue;
    }
    for (const CPageArea* area : page->tableAreas) {
      const nsPDFData::CLogicTable& t = *area->table;
      // Bounds are the lines around the cells, one more than the rows or columns between them: 7
      // row bounds and 5 column bounds are written "6x4".
      found.push_back(std::to_string(area->page) + ":" + std::to_string(t.rowBounds.size() - 1) +
                      "x" + std::to_string(t.colBounds.size() - 1) + " " + Spans(t));
    }
  }
  return found;
}

// A measure that must never be reached by the preview: it counts its calls.
std::atomic<int> foreignMeasureCalls{0};
// The size ignores the text and is far too big, 1000 by 1000 at size 10, so a layout that used it
// would be likely to differ as well as raise the count.
bool ForeignMeasure(const WString&, const WString&, float size, bool, bool, float& width,
                    float& height) {
  ++foreignMeasureCalls;
  width = size * 100;
  height = size * 100;
  return true;
}

TEST(PreviewTablesTest, FindsTheFourSampleTablesAndHandsThemOver) {
  const std::filesystem::path tables = SampleFile("tables.pdf");
  if (tables.empty()) GTEST_SKIP() << "no sample PDFs here";
  CDocProcessor processor(WithoutFontManager{});
  ASSERT_GT(Open(processor, tables), 0);
  const std::vector<std::string> found = DetectAll(processor);
  // Stops the test here on a wrong count, since the lines below index all four entries.
  ASSERT_EQ(found.size(), 4u);
  // The space after the size is part of the match: without it "1:6x4" would also accept "1:6x40".
  // The last table needs 7 characters because its row count has two digits.
  EXPECT_EQ(found[0].substr(0, 6), "1:6x4 ");
  EXPECT_EQ(found[1].substr(0, 6), "1:5x5 ");
  EXPECT_EQ(found[2].substr(0, 6), "1:7x3 ");
  EXPECT_EQ(found[3].substr(0, 7), "1:11x6 ");

  // The areas outlive the page as copies, with their own rules and tables.
  std::vector<std::unique_ptr<CPageArea>> kept;
  {
    // The page is destroyed at the end of this block, so the checks on `kept` would read freed
    // memory if a copy still pointed into it.
    std::unique_ptr<CTextPage> page = DetectTablesPreview(processor, 1);
    ASSERT_NE(page, nullptr);
    // The preview leaves the text in the page: no table took any words.
    EXPECT_FALSE(page->blocks.empty());
    EXPECT_EQ(page->rulesSplit, 1);
    for (const CPageArea* area : page->tableAreas) kept.push_back(area->CopyForPage(area->page));
  }
  ASSERT_EQ(kept.size(), 4u);
  for (const auto& area : kept) {
    ASSERT_NE(area->table, nullptr);
    EXPECT_EQ(area->page, 1);
    EXPECT_FALSE(area->hRules.empty());
    EXPECT_FALSE(area->vRules.empty());
  }
}

TEST(PreviewTablesTest, MeasuresWithFontMetricsWhateverTheProcessorMeasures) {
  const std::filesystem::path tables = SampleFile("tables.pdf");
  if (tables.empty()) GTEST_SKIP() << "no sample PDFs here";
  CDocProcessor processor(WithoutFontManager{});
  ASSERT_GT(Open(processor, tables), 0);
  processor.SetMeasureCallback(&MeasureText);
  const std::vector<std::string> alone = DetectAll(processor);

  // Processor and document stay the same and only the callback changes, so a difference from
  // `alone` can come only from measuring.
  processor.SetMeasureCallback(&ForeignMeasure);
  // The counter is global and outlives a test, so it is cleared before the calls it has to judge.
  foreignMeasureCalls = 0;
  const std::vector<std::string> besideForeign = DetectAll(processor);
  std::unique_ptr<CTextPage> prepared = PreparePreviewPage(processor, 1);

  EXPECT_EQ(besideForeign, alone);
  EXPECT_EQ(foreignMeasureCalls.load(), 0);
  // The preview must not get its own measure by swapping the processor's callback and leaving it
  // changed; the prepared page carries `MeasureText` itself.
  EXPECT_EQ(processor.MeasureCallback(), &ForeignMeasure);
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(prepared->measureCallback, &MeasureText);
}

TEST(PreviewTablesTest, DetectsOnOneThreadWhileAnotherConverts) {
  const std::filesystem::path tables = SampleFile("tables.pdf");
  const std::filesystem::path prose = SampleFile("prose.pdf");
  if (tables.empty() || prose.empty()) GTEST_SKIP() << "no sample PDFs here";
  CDocProcessor previewer(WithoutFontManager{});
  ASSERT_GT(Open(previewer, tables), 0);
  // Taken before either thread starts, so this is the answer without a conversion running
  // alongside.
  const std::vector<std::string> expected = DetectAll(previewer);

  std::vector<std::string> detected;
  std::thread preview([&] {
    // Each round replaces the list, so the last of the three is the one compared.
    for (int round = 0; round < 3; ++round) detected = DetectAll(previewer);
  });
  int converted = 0;
  std::thread conversion([&] {
    // The converter lives wholly on this thread and shares no processor with the preview thread.
    CDocProcessor converter;
    converter.SetMeasureCallback(&MeasureText);
    ChangeSettings(converter, [](ProcessorSettings& s) { s.output = SheetProfile(); });
    // A failed open leaves `converted` at 0, which the last check of the test reports.
    if (Open(converter, prose) <= 0) return;
    ConversionSession session(converter);
    for (int round = 0; round < 2; ++round) {
      for (int n = 1; n <= converter.PageCount(); ++n) {
        if (session.ProcessPage(n, TableSearch{.detect = true}) != nullptr) ++converted;
      }
    }
  });
  // `detected` and `converted` are plain variables, each written by one thread; the joins are what
  // make reading them below well defined.
  preview.join();
  conversion.join();
  EXPECT_EQ(detected, expected);
  EXPECT_GT(converted, 0);
}

TEST(PreviewTablesTest, PagesThatCannotBeBuiltGiveNoPage) {
  TempDir dir;
  PdfFixture pdf;
  for (int i = 0; i < 4; ++i) {
    // Three rules each way make a grid of two rows and two columns. The text moves are relative,
    // putting the words at (80, 680), (200, 680) and (80, 630), so the lower right cell stays
    // empty.
    const int page = pdf.AddPage(
        "0 0 0 RG 1 w 72 600 m 300 600 l S 72 650 m 300 650 l S 72 700 m 300 700 l S "
        "72 600 m 72 700 l S 186 600 m 186 700 l S 300 600 m 300 700 l S "
        "BT /F1 10 Tf 80 680 Td (one) Tj 120 0 Td (two) Tj -120 -50 Td (three) Tj ET");
    pdf.AddFont(page, "F1");
  }
  const auto good = dir.path() / "good.pdf";
  pdf.Save(good);
  CDocProcessor processor(WithoutFontManager{});
  ASSERT_EQ(Open(processor, good), 4);
  // Pages count from 1 to 4: 0 and 5 lie just outside, and the extreme values would expose
  // arithmetic on the number done before its range is checked.
  for (int n : {0, -1, 5, INT_MAX, INT_MIN}) {
    EXPECT_EQ(PreparePreviewPage(processor, n), nullptr) << n;
    EXPECT_EQ(DetectTablesPreview(processor, n), nullptr) << n;
  }
  // Page 1 was valid until now, so the null result below comes from the closed document, not from
  // the number.
  processor.Close();
  EXPECT_EQ(DetectTablesPreview(processor, 1), nullptr);

  // A damaged copy: whatever pages the library rebuilds give a page or none, never a crash.
  const auto cut = dir.path() / "cut.pdf";
  // A PDF normally keeps its cross-reference table and trailer at the end, which is the part cut
  // off here.
  WriteTruncatedCopy(good, cut, std::filesystem::file_size(good) * 2 / 3);
  // A refused open is accepted too. The loop goes one past the page count, to ask a damaged
  // document for a page it does not have.
  if (Open(processor, cut) > 0) {
    for (int n = 1; n <= processor.PageCount() + 1; ++n) {
      std::unique_ptr<CTextPage> page = DetectTablesPreview(processor, n);
      if (page != nullptr) {
        EXPECT_EQ(page->pageNumber, n);
      }
    }
  }
}

// Where the page's turned words stand: each floating line's words' rectangles, in order.
std::vector<std::string> TurnedWordPlaces(const CTextPage& page) {
  std::vector<std::string> places;
  for (const CFloatItem* item : page.floatItems) {
    const nsPDFData::CTextLine* line = nsPDFData::AsLine(item->object.get());
    // Floating items that are not text lines have no words and are passed over.
    if (line == nullptr) continue;
    for (const nsPDFData::CTextBase* word : line->words) {
      const RectF& r = word->rect;
      places.push_back(std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                       std::to_string(r.width) + "," + std::to_string(r.height));
    }
  }
  return places;
}

// A table printed sideways, its text rising or falling, is found as its frame on the page, ruled
// as printed: its four rows stand across the page as four columns. The page keeps its turned
// text where it was, for the conversion that reads the area turned upright.
TEST(PreviewTablesTest, FindsATablePrintedSidewaysAsItsFrameOnThePage) {
  const fixture::TurnedRows rows = {
      {"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}, {"a4", "b4", "c4"}};
  TempDir dir;
  for (const fixture::TurnedText turn :
       {fixture::TurnedText::kRising, fixture::TurnedText::kFalling}) {
    const bool rising = turn == fixture::TurnedText::kRising;
    SCOPED_TRACE(rising ? "rising" : "falling");
    PdfFixture pdf;
    const int n = pdf.AddPage("BT /F1 10 Tf 72 720 Td (Landscape table) Tj ET\n" +
                              fixture::TurnedTable(rows, turn));
    pdf.AddFont(n, "F1");
    const auto path = dir.path() / (rising ? "rising.pdf" : "falling.pdf");
    pdf.Save(path);
    CDocProcessor processor(WithoutFontManager{});
    ASSERT_EQ(Open(processor, path), 1);
    // A separate page built without table detection, the reference for where the turned words
    // stood.
    const std::unique_ptr<CTextPage> prepared = PreparePreviewPage(processor, 1);
    const std::unique_ptr<CTextPage> page = DetectTablesPreview(processor, 1);
    ASSERT_NE(prepared, nullptr);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->tableAreas.size(), 1u);
    const CPageArea& area = *page->tableAreas[0];
    EXPECT_EQ(area.page, 1);
    EXPECT_NEAR(area.rect.x, 200, 2);
    // PDF heights count from the bottom of the page and the area's from the top: an upper edge at
    // 660 on a page 792 high lies at 132.
    EXPECT_NEAR(area.rect.y, 792 - 660, 2);
    EXPECT_NEAR(area.rect.width, 72, 2);
    EXPECT_NEAR(area.rect.height, 360, 2);
    EXPECT_EQ(area.printedRect.width, 0);
    ASSERT_NE(area.table, nullptr);
    // Four printed rows of three cells become three rows and four columns on the page, hence 4 row
    // bounds and 5 column bounds, with one rule on each.
    EXPECT_EQ(area.table->rowBounds.size(), 4u);
    EXPECT_EQ(area.table->colBounds.size(), 5u);
    EXPECT_EQ(area.hRules.size(), 4u);
    EXPECT_EQ(area.vRules.size(), 5u);
    // Without this check the comparison below would also pass on two empty lists.
    EXPECT_FALSE(TurnedWordPlaces(*page).empty());
    EXPECT_EQ(TurnedWordPlaces(*page), TurnedWordPlaces(*prepared));
  }
}

}  // namespace

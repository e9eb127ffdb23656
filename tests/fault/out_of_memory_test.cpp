// Memory running out at each point of a page's conversion in turn: the page becomes an empty
// page of its size, the job goes on to the next page and finishes, and the program lives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/core/conversion_job.h"
#include "app/core/convert_driver.h"
#include "failing_allocator.h"
#include "foundation/sanitizers.h"
#include "foundation/text.h"
#include "model/text_page.h"
#include "support/temp_dir.h"

#if defined(BREVIK_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;

namespace {

// What the writer was handed, and when allocations fail.
struct PageLog {
  std::vector<int> positions;
  std::vector<float> widths;
  std::vector<bool> empty;
};

// A writer that starts the allocation plan as the pages begin and ends it at the first page it
// is handed. The first page is handed once the second is converted (its pictures are painted
// meanwhile), so the failure meets the conversion of the first two pages, never the third.
class PlanWriter : public OutputWriter {
 public:
  PlanWriter(PageLog& log, long failAt) : log_(log), failAt_(failAt) {}
  bool Begin(const WriterJob& job) override {
    path_ = WideToUtf8(job.outputPath);
    if (failAt_ > 0) {
      FailAllocation(failAt_);
    } else {
      StartCountingAllocations();
    }
    return true;
  }
  void AddPage(nsPDFData::CTextPage& page, int position) override {
    StopFailingAllocations();
    log_.positions.push_back(position);
    log_.widths.push_back(page.rect.width);
    log_.empty.push_back(page.blocks.empty() && page.images.empty() && page.drawGroups.empty());
  }
  bool End() override {
    std::ofstream(path_) << "output";
    return true;
  }
  void Abort() override {}

 private:
  PageLog& log_;
  long failAt_;
  std::string path_;
};

class QuietControl : public JobControl {
 public:
  void ReportProgress(int, float) override {}
  bool CheckCancel() override { return false; }
  void AddNoTextFile(const WString&) override {}
};

// Sweeps over this many evenly spread points of the allocations before the first page is handed.
constexpr long kFailurePoints = 400;

TEST(OutOfMemory, AnAllocationFailingAnywhereInAPageMakesAnEmptyPageAndTheJobGoesOn) {
  const fs::path pdf = SamplesDir() / "tables.pdf";
  if (!fs::exists(pdf)) GTEST_SKIP() << "no sample folder";
  TempDir out;
  long failAt = 0;
  PageLog log;
  DocumentDriver driver(
      [&](const CConversionJob&) { return std::make_unique<PlanWriter>(log, failAt); });
  QuietControl control;
  CFileEntry entry;
  entry.SetSourcePath(Utf8ToWide(pdf.string()));
  entry.SetNumber(1);
  entry.Options().format = kFormatDocx;
  CConversionJob job;
  ASSERT_TRUE(BuildConversionJob(entry, Utf8ToWide(out.str()), u"All Pages", job));
  job.pages = {1, 2, 1};
  job.pageSettings.assign(3, PageSettings());

  // Runs without failures: the first warms the caches that live from job to job, the second
  // counts the allocations the first page makes and shows what it gives.
  ASSERT_EQ(driver.ConvertJob(job, control).result, kConvertDone);
  log = {};
  ASSERT_EQ(driver.ConvertJob(job, control).result, kConvertDone);
  const long allocations = CountedAllocations();
  const PageLog whole = log;
  ASSERT_GT(allocations, kFailurePoints);
  ASSERT_EQ(whole.empty, (std::vector<bool>{false, false, false}));

  int standIns = 0;
  int failures = 0;
  for (long point = 0; point < kFailurePoints; ++point) {
    failAt = 1 + point * allocations / kFailurePoints;
    log = {};
    const JobOutcome outcome = driver.ConvertJob(job, control);
    SCOPED_TRACE("allocation " + std::to_string(failAt) + " of " + std::to_string(allocations));
    if (AnAllocationFailed()) ++failures;
    ASSERT_EQ(outcome.result, kConvertDone);
    EXPECT_EQ(log.positions, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(log.widths, whole.widths);
    // The failure empties the page that met it and no other: the third page never meets it.
    EXPECT_FALSE(log.empty[0] && log.empty[1]);
    EXPECT_FALSE(log.empty[2]);
    if (log.empty[0] || log.empty[1]) ++standIns;
  }
  // Nearly every point is reached (a failure may spare later allocations a cache already gave);
  // most failures land in the page's own passes and leave an empty page in its place.
  EXPECT_GT(failures, kFailurePoints * 9 / 10);
  EXPECT_GT(standIns, kFailurePoints / 2);
#if defined(BREVIK_ADDRESS_SANITIZER)
  // Whatever a pass had made when the allocation failed belonged to the page's arena and went
  // with the page: the failures leave nothing behind.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace

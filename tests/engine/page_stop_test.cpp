// Stopping a page while the PDF library reads it: a page that outlives its time limit and a
// cancel from another thread both end the page soon, and the next page converts as before.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/doc_processor.h"
#include "engine/page_stop.h"
#include "foundation/text.h"
#include "pipeline/conversion_session.h"
#include "processor_test_util.h"
#include "support/inflating_pdf.h"
#include "support/temp_dir.h"
#include "test_profiles.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A bound far above the second a stop may take, so a slow machine does not fail the check.
constexpr milliseconds kStopBound{3000};
// A time limit short against the minutes the inflating page would take.
constexpr milliseconds kShortLimit{1000};

class PageStopTest : public ::testing::TestWithParam<OutputProfile> {
 protected:
  void SetUp() override { WriteInflatingPagePdf(dir_ / "inflating.pdf", 1); }

  void Open(CDocProcessor& processor, milliseconds limit) {
    ChangeSettings(processor, [&](ProcessorSettings& s) {
      s.output = GetParam();
      s.imageDpi = 36;
      s.pageTimeLimit = limit;
    });
    ASSERT_EQ(processor.Open(Utf8ToWide((dir_ / "inflating.pdf").string()), "", ""), 2);
  }

  TempDir dir_;
};

TEST_P(PageStopTest, PageOutlivingItsLimitIsAbandonedAndTheNextPageConverts) {
  CDocProcessor processor;
  Open(processor, kShortLimit);
  const Clock::time_point start = Clock::now();
  ConversionSession session(processor);
  EXPECT_EQ(session.ProcessPage(1, {}), nullptr);
  EXPECT_LT(Clock::now() - start, kShortLimit + kStopBound);
  EXPECT_EQ(processor.CurrentPageStop().Reason(), PageStopReason::kTimedOut);

  EXPECT_NE(session.ProcessPage(2, {}), nullptr);
  EXPECT_EQ(processor.CurrentPageStop().Reason(), PageStopReason::kNone);
}

TEST_P(PageStopTest, CancelFromAnotherThreadStopsThePageUntilCleared) {
  CDocProcessor processor;
  Open(processor, kPageTimeLimit);
  Clock::time_point cancelled;
  std::thread canceller([&] {
    std::this_thread::sleep_for(milliseconds(300));
    cancelled = Clock::now();
    processor.CurrentPageStop().Cancel();
  });
  ConversionSession session(processor);
  EXPECT_EQ(session.ProcessPage(1, {}), nullptr);
  const Clock::time_point ended = Clock::now();
  canceller.join();
  EXPECT_LT(ended - cancelled, kStopBound);
  EXPECT_EQ(processor.CurrentPageStop().Reason(), PageStopReason::kCancelled);

  // The cancel holds for the pages after it until the next job clears it.
  EXPECT_EQ(session.ProcessPage(2, {}), nullptr);
  processor.CurrentPageStop().ClearCancel();
  EXPECT_NE(session.ProcessPage(2, {}), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formats, PageStopTest,
                         ::testing::Values(DocumentProfile(), PlainTextProfile(),
                                           PagePicturesProfile()));

}  // namespace

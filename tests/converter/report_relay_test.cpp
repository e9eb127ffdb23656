// The relay between the converting thread and the owner: fractions do not hold the worker up and
// fold into one while the owner is busy; a result waits for the owner and comes after them.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "app/core/report_relay.h"

namespace {

ConvertProgress Fraction(int row, float fraction) {
  ConvertProgress report;
  report.row = row;
  report.kind = kConvertProgress;
  report.fraction = fraction;
  return report;
}

TEST(ReportRelay, FractionsGoOnWithoutTheOwnerAndAResultWaitsForIt) {
  std::vector<ConvertProgress> seen;
  bool resultHandled = false;
  ReportRelay relay([&](const ConvertProgress& report) {
    seen.push_back(report);
    if (report.kind != kConvertProgress) resultHandled = true;
  });
  // Nobody pumps yet: these return at once (waiting for the owner would hang here), and the
  // second and third fractions of row 1 replace the one still queued.
  relay.OnConvertProgress(Fraction(1, 0.25f));
  relay.OnConvertProgress(Fraction(1, 0.5f));
  relay.OnConvertProgress(Fraction(1, 0.75f));
  relay.OnConvertProgress(Fraction(2, 0.1f));
  bool workerSawItHandled = false;
  std::thread worker([&] {
    ConvertProgress done;
    done.row = 2;
    done.kind = kConvertDone;
    relay.OnConvertProgress(done);
    // The owner handled the result before the worker goes on.
    workerSawItHandled = resultHandled;
  });
  relay.Pump([&] { return resultHandled; });
  worker.join();
  EXPECT_TRUE(workerSawItHandled);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].row, 1);
  EXPECT_FLOAT_EQ(seen[0].fraction, 0.75f);
  EXPECT_EQ(seen[1].row, 2);
  EXPECT_FLOAT_EQ(seen[1].fraction, 0.1f);
  EXPECT_EQ(seen[2].kind, kConvertDone);
}

// The worker does not wake the owner for a fraction: an owner with nothing else to do still
// picks it up by itself.
TEST(ReportRelay, AnIdleOwnerPicksUpAFractionWithoutBeingWoken) {
  std::vector<ConvertProgress> seen;
  ReportRelay relay([&](const ConvertProgress& report) { seen.push_back(report); });
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the owner waits by then
    relay.OnConvertProgress(Fraction(3, 0.5f));
  });
  relay.Pump([&] { return !seen.empty(); });
  worker.join();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].row, 3);
}

}  // namespace

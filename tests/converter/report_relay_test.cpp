// The relay between the converting thread and the owner: fractions do not hold the worker up and
// fold into one while the owner is busy; a result waits for the owner and comes after them.
#include <gtest/gtest.h>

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

}  // namespace

// The job-wide budget of pages given up: when it stops a job, and the sentences it gives.
#include "app/core/job_page_budget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "foundation/text.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr milliseconds kPageLimit = seconds(60);

// One page's fate: given up (with its cause and time) or arrived.
struct Step {
  int page;
  bool lost;
  PageLossCause cause = PageLossCause::kUnreadable;
  milliseconds spent = milliseconds(0);
};

struct BudgetCase {
  const char* name;
  std::vector<Step> steps;
  bool spent;         // the job must stop after the last step
  const char* words;  // the stop sentence, or what a done job lost
};

const auto kLate = PageLossCause::kTimedOut;
const auto kBroken = PageLossCause::kUnreadable;

const BudgetCase kCases[] = {
    {"three pages in a row for one cause stop the job",
     {{1, true, kLate, seconds(60)},
      {2, true, kLate, seconds(60)},
      {3, true, kBroken},
      {4, true, kBroken},
      {5, true, kBroken}},
     true,
     "Pages 3–5 of \"/in/f.pdf\" could not be read: damaged or unsupported content; 3 pages in a "
     "row were given up, so the conversion was stopped."},
    {"a page that arrives ends the run",
     {{1, true}, {2, true}, {3, false}, {4, true}, {5, true}, {6, false}, {9, true}},
     false,
     "pages 1–2, 4–5, 9 could not be read: damaged or unsupported content"},
    {"pages given up far apart, each taking its whole limit",
     {{1, true, kLate, seconds(60)},
      {2, false},
      {3, true, kLate, seconds(60)},
      {4, false},
      {5, true, kLate, seconds(60)}},
     true,
     "Pages 1, 3, 5 of \"/in/f.pdf\" could not be read: the time limit of a page (60 seconds) ran "
     "out; the pages given up took more than 150 seconds in all, so the conversion was stopped."},
    {"two causes are named apart",
     {{7, true, PageLossCause::kOutOfMemory}, {8, false}, {2, true, kLate, seconds(1)}},
     false,
     "page 7 could not be read: there was not enough memory; page 2 could not be read: the time "
     "limit of a page (60 seconds) ran out"},
};

TEST(JobPageBudget, StopsForRunsAndTimeAndNamesThePages) {
  for (const BudgetCase& c : kCases) {
    JobPageBudget budget(kPageLimit);
    int lost = 0;
    for (const Step& step : c.steps) {
      EXPECT_FALSE(budget.Spent()) << c.name;
      if (step.lost) {
        budget.PageLostAfter(step.page, step.cause, step.spent);
        ++lost;
      } else {
        budget.PageArrived();
      }
    }
    EXPECT_EQ(budget.Spent(), c.spent) << c.name;
    EXPECT_EQ(budget.LostCount(), lost) << c.name;
    const WString words = c.spent ? budget.StopReason(u"/in/f.pdf") : budget.LostPagesReason();
    EXPECT_EQ(WideToUtf8(words), c.words) << c.name;
  }
}

// Pages that kept their text but left pictures out are named after the pages given up, each
// once and in order however their pictures came to be finished; they are not pages given up.
TEST(JobPageBudget, PagesThatLeftPicturesOutAreNamedAfterThePagesGivenUp) {
  JobPageBudget budget(kPageLimit);
  budget.PageLostAfter(7, PageLossCause::kOutOfMemory, seconds(1));
  budget.SetPagesWithPicturesNotDrawn({5, 2, 5});
  EXPECT_FALSE(budget.Spent());
  EXPECT_EQ(budget.LostCount(), 1);
  EXPECT_EQ(budget.PagesWithPicturesNotDrawn(), (std::vector<int>{2, 5}));
  EXPECT_EQ(WideToUtf8(budget.LostPagesReason()),
            "page 7 could not be read: there was not enough memory; the pictures of pages 2, 5 "
            "could not be drawn and were left out");
}

TEST(JobPageBudget, LongListsOfPagesAreCutShort) {
  std::vector<int> pages;
  for (int p = 1; p <= 40; p += 2) pages.push_back(p);
  EXPECT_EQ(WideToUtf8(PageRangesText(pages)), "1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, …");
  EXPECT_EQ(WideToUtf8(PageRangesText({4})), "4");
  EXPECT_EQ(WideToUtf8(PageRangesText({1, 2, 3, 10, 11})), "1–3, 10–11");
}

}  // namespace

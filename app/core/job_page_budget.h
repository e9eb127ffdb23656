#pragma once
// The job-wide budget beside each page's own limits: which pages a job gave up and why, how many
// were given up in a row for one cause, and how long the pages given up took altogether. A file
// whose pages keep running out their limits (the same hostile page repeated, say) is given up
// as a whole within a bounded time, with one sentence naming the cause and the pages, instead
// of spending every page's full limit on it.
#include <chrono>
#include <cstddef>
#include <vector>

#include "app/core/page_losses.h"
#include "foundation/wstring.h"

// Pages named by a list of the job's that only grows (in any order, repeats allowed), kept
// ascending without repeats. Each Take reads only what the list gained since the last, so a long
// job whose every page adds to it does not go through the whole list again each page.
class TakenPages {
 public:
  void Take(const std::vector<int>& jobList);
  void Remove(int page);
  const std::vector<int>& Pages() const { return pages_; }

 private:
  std::vector<int> pages_;
  std::size_t taken_ = 0;  // how much of the job's list pages_ holds
};

class JobPageBudget {
 public:
  // More pages than this given up one after the other for the same cause stop the job: three
  // such pages say the file is made that way, and the rest would go the same.
  static constexpr int kMostLostInARow = 2;
  // Time the pages given up may take in all: two and a half times a page's limit lets two pages
  // run out their time anywhere in a file, and stops the job in the third.
  static constexpr double kLostTimeInPageLimits = 2.5;

  explicit JobPageBudget(std::chrono::milliseconds pageTimeLimit);

  // Before each page's work: its time starts.
  void StartPage();
  // The page arrived whole; the run of pages given up ends.
  void PageArrived();
  // The page was given up; counts its time since StartPage.
  void PageLost(int page, PageLossCause cause);
  // The same with the time the page took given: none for a page that was converted in its time
  // but lost later.
  void PageLostAfter(int page, PageLossCause cause, std::chrono::steady_clock::duration spent);
  // The page's time ran out while pictures were painted (its own or the page's before): the
  // pages keep their text without them. The time since StartPage counts as time given up, so a
  // file whose drawings keep running out the limit is still stopped within a bounded time.
  void TimeRanOutOnPictures();
  // The pages that left out pictures they could not draw so far (any order, repeats allowed): the
  // job's list, which only grows; each call takes the pages added since the last.
  void SetPagesWithPicturesNotDrawn(const std::vector<int>& pages) { notDrawn_.Take(pages); }
  // The pages whose content could be read only in part so far, as the job lists them (the same
  // way). A page given up afterwards is named only as given up.
  void SetPagesReadInPart(const std::vector<int>& pages) { readInPart_.Take(pages); }

  // The job must stop: too many pages in a row for one cause, or too much time spent on pages
  // given up.
  bool Spent() const { return spent_; }
  int LostCount() const { return lostCount_; }
  // The pages given up, grouped by cause in the order the causes first came.
  const std::vector<PageLosses>& Losses() const { return losses_; }

  // The pages that left out pictures they could not draw (ascending).
  const std::vector<int>& PagesWithPicturesNotDrawn() const { return notDrawn_.Pages(); }
  // The pages kept with what could be read of their content (ascending).
  const std::vector<int>& PagesReadInPart() const { return readInPart_.Pages(); }
  // Whether a done job left anything out that LostPagesReason names.
  bool LostAnything() const;

  // The sentence that fails a job whose budget is spent: the cause and the pages.
  WString StopReason(const WString& sourcePath) const;
  // What a done job lost: "pages 2–4 could not be read: ...; page 9 could not be read: ...",
  // then "page 6 could be read only in part: ..." for the pages read in part, then "the pictures
  // of page 5 could not be drawn ..." for the pages that left pictures out.
  WString LostPagesReason() const;

  std::chrono::milliseconds PageTimeLimit() const { return pageTimeLimit_; }

 private:
  // Spends the budget when the time given up passes what the pages may take in all.
  void CheckLostTime();

  std::chrono::milliseconds pageTimeLimit_;
  std::chrono::steady_clock::duration lostTime_{};
  std::chrono::steady_clock::time_point pageStart_;
  std::vector<PageLosses> losses_;
  TakenPages notDrawn_;
  TakenPages readInPart_;
  bool timeRanOutOnPictures_ = false;
  int lostCount_ = 0;
  int inARow_ = 0;
  PageLossCause lastCause_ = PageLossCause::kUnreadable;
  bool spent_ = false;
  bool spentOnTime_ = false;     // spent by the time of the pages given up, not by a run
  bool lastOnPictures_ = false;  // the last page's time ran out while pictures were painted
};

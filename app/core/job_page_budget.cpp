/*
 * Adds up what a job's pages lost and decides when the job has lost too much. StartPage sets the
 * clock, then PageArrived, PageLost or TimeRanOutOnPictures closes the page and updates the run
 * and the lost time; passing either limit sets a flag that is not cleared again. The lists of
 * damaged and undrawn pages come in separately and affect the wording, not the decision.
 * StopReason words a stopped job, LostPagesReason a finished one.
 */
#include "app/core/job_page_budget.h"

#include <algorithm>

#include "foundation/paths.h"
#include "foundation/text.h"

namespace {

WString Quoted(const WString& path) { return u"\"" + Utf8ToWide(ReadablePath(path)) + u"\""; }

// "page 3 could not be read: <cause>" or "pages 3–5, 8 could not be read: <cause>".
WString LossClause(const PageLosses& losses, std::chrono::milliseconds pageTimeLimit) {
  const WString word = losses.pages.size() == 1 ? u"page " : u"pages ";
  return word + PageRangesText(losses.pages) + u" could not be read: " +
         PageLossCauseText(losses.cause, pageTimeLimit);
}

// "the pictures of page 5 could not be drawn and were left out", with ": <cause>" when the time
// limit ran out while pictures were painted.
WString NotDrawnClause(const std::vector<int>& pages, bool timeRanOut,
                       std::chrono::milliseconds pageTimeLimit) {
  const WString word = pages.size() == 1 ? u"page " : u"pages ";
  WString clause =
      u"the pictures of " + word + PageRangesText(pages) + u" could not be drawn and were left out";
  if (timeRanOut) clause += u": " + PageLossCauseText(PageLossCause::kTimedOut, pageTimeLimit);
  return clause;
}

// "page 6 could be read only in part: its content is damaged", or "pages …: their content …".
WString ReadInPartClause(const std::vector<int>& pages) {
  return pages.size() == 1 ? u"page " + PageRangesText(pages) +
                                 u" could be read only in part: its content is damaged"
                           : u"pages " + PageRangesText(pages) +
                                 u" could be read only in part: their content is damaged";
}

// Does not look for repeats: Take checks for them first, while a page reported lost twice for one
// cause is listed twice.
void InsertInOrder(std::vector<int>& pages, int page) {
  pages.insert(std::upper_bound(pages.begin(), pages.end(), page), page);
}

}  // namespace

void TakenPages::Take(const std::vector<int>& jobList) {
  // taken_ is the index of the first item not yet read, so the job's list must keep its earlier
  // items in place. The list 5, 2, 5 leaves pages_ as 2, 5 and taken_ at 3. A page taken out by
  // Remove comes back only if the list names it again further on.
  for (; taken_ < jobList.size(); ++taken_) {
    const int page = jobList[taken_];
    if (!std::binary_search(pages_.begin(), pages_.end(), page)) InsertInOrder(pages_, page);
  }
}

void TakenPages::Remove(int page) {
  const auto at = std::lower_bound(pages_.begin(), pages_.end(), page);
  if (at != pages_.end() && *at == page) pages_.erase(at);
}

JobPageBudget::JobPageBudget(std::chrono::milliseconds pageTimeLimit)
    : pageTimeLimit_(pageTimeLimit), pageStart_(std::chrono::steady_clock::now()) {}

void JobPageBudget::StartPage() { pageStart_ = std::chrono::steady_clock::now(); }

void JobPageBudget::PageArrived() {
  inARow_ = 0;
  lastOnPictures_ = false;
}

void JobPageBudget::PageLost(int page, PageLossCause cause) {
  PageLostAfter(page, cause, std::chrono::steady_clock::now() - pageStart_);
}

void JobPageBudget::PageLostAfter(int page, PageLossCause cause,
                                  std::chrono::steady_clock::duration spent) {
  lostTime_ += spent;
  // A run counts neighbouring losses of one cause: timed out, timed out, unreadable gives 1, 2, 1.
  // A third loss in a row for the same cause makes 3, which is above kMostLostInARow and stops the
  // job.
  inARow_ = inARow_ > 0 && cause == lastCause_ ? inARow_ + 1 : 1;
  lastCause_ = cause;
  lastOnPictures_ = false;
  ++lostCount_;
  auto group = std::find_if(losses_.begin(), losses_.end(),
                            [cause](const PageLosses& l) { return l.cause == cause; });
  // A new cause goes to the end, which keeps the groups in the order the causes first came; insert
  // returns an iterator that is valid even if the vector moved.
  if (group == losses_.end()) group = losses_.insert(losses_.end(), PageLosses{cause, {}});
  InsertInOrder(group->pages, page);
  readInPart_.Remove(page);
  // The first limit passed decides the reason: later losses are still recorded, but cannot turn a
  // stop for a run into a stop for time.
  if (spent_) return;
  if (inARow_ > kMostLostInARow) {
    spent_ = true;
  } else {
    CheckLostTime();
  }
}

void JobPageBudget::TimeRanOutOnPictures() {
  lostTime_ += std::chrono::steady_clock::now() - pageStart_;
  inARow_ = 0;  // the page itself arrived
  // Makes StopReason speak of pictures. The next PageArrived or PageLost clears it, so a stop
  // caused here must be worded before either is called.
  lastOnPictures_ = true;
  timeRanOutOnPictures_ = true;
  if (!spent_) CheckLostTime();
}

bool JobPageBudget::LostAnything() const {
  return lostCount_ > 0 || !notDrawn_.Pages().empty() || !readInPart_.Pages().empty();
}

void JobPageBudget::CheckLostTime() {
  // With a limit of 20 seconds the budget is 50: two pages that use their full time make 40 and
  // pass, a third makes 60 and stops the job. A limit of zero or less switches this check off.
  const auto lostTimeBudget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      pageTimeLimit_ * kLostTimeInPageLimits);
  if (pageTimeLimit_.count() > 0 && lostTime_ > lostTimeBudget) {
    spent_ = true;
    spentOnTime_ = true;
  }
}

// Meant for a spent budget: without one it would still word a stop, taking the run as its reason.
WString JobPageBudget::StopReason(const WString& sourcePath) const {
  const WString given =
      timeRanOutOnPictures_ ? u"the pages given up or cut short" : u"the pages given up";
  const WString why =
      spentOnTime_
          ? given + u" took more than " +
                IntToWString(10, static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                                      pageTimeLimit_ * kLostTimeInPageLimits)
                                                      .count())) +
                u" seconds in all"
          : IntToWString(10, inARow_) + u" pages in a row were given up";
  const WString ending = u"; " + why + u", so the conversion was stopped.";
  if (lastOnPictures_) {
    const std::vector<int>& notDrawn = notDrawn_.Pages();
    // The pages come from SetPagesWithPicturesNotDrawn, so the job's list must be handed over
    // first; with none known the sentence names just the file.
    const WString pages = notDrawn.empty()       ? WString()
                          : notDrawn.size() == 1 ? u" of page " + PageRangesText(notDrawn)
                                                 : u" of pages " + PageRangesText(notDrawn);
    return u"The pictures" + pages + u" of " + Quoted(sourcePath) + u" could not be drawn: " +
           PageLossCauseText(PageLossCause::kTimedOut, pageTimeLimit_) + ending;
  }
  // The group holds all pages lost for the last cause, so the sentence may name more pages than
  // the run that stopped the job.
  const auto group = std::find_if(losses_.begin(), losses_.end(),
                                  [this](const PageLosses& l) { return l.cause == lastCause_; });
  if (group == losses_.end()) return {};
  return (group->pages.size() == 1 ? u"Page " : u"Pages ") + PageRangesText(group->pages) +
         u" of " + Quoted(sourcePath) + u" could not be read: " +
         PageLossCauseText(group->cause, pageTimeLimit_) + ending;
}

// Joins the clauses with "; " and adds no closing full stop. The text is empty exactly when
// LostAnything is false.
WString JobPageBudget::LostPagesReason() const {
  WString text;
  for (const PageLosses& losses : losses_) {
    if (!text.empty()) text += u"; ";
    text += LossClause(losses, pageTimeLimit_);
  }
  if (!readInPart_.Pages().empty()) {
    if (!text.empty()) text += u"; ";
    text += ReadInPartClause(readInPart_.Pages());
  }
  if (!notDrawn_.Pages().empty()) {
    if (!text.empty()) text += u"; ";
    text += NotDrawnClause(notDrawn_.Pages(), timeRanOutOnPictures_, pageTimeLimit_);
  }
  return text;
}

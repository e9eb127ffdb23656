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

void InsertInOrder(std::vector<int>& pages, int page) {
  pages.insert(std::upper_bound(pages.begin(), pages.end(), page), page);
}

}  // namespace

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
  inARow_ = inARow_ > 0 && cause == lastCause_ ? inARow_ + 1 : 1;
  lastCause_ = cause;
  lastOnPictures_ = false;
  ++lostCount_;
  auto group = std::find_if(losses_.begin(), losses_.end(),
                            [cause](const PageLosses& l) { return l.cause == cause; });
  if (group == losses_.end()) group = losses_.insert(losses_.end(), PageLosses{cause, {}});
  InsertInOrder(group->pages, page);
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
  lastOnPictures_ = true;
  timeRanOutOnPictures_ = true;
  if (!spent_) CheckLostTime();
}

void JobPageBudget::SetPagesWithPicturesNotDrawn(const std::vector<int>& pages) {
  // Called after every page with the whole list: only its new entries are taken, so a long job
  // whose every page leaves a picture out does not go through its list again each page.
  for (; notDrawnTaken_ < pages.size(); ++notDrawnTaken_) {
    const int page = pages[notDrawnTaken_];
    if (!std::binary_search(notDrawn_.begin(), notDrawn_.end(), page))
      InsertInOrder(notDrawn_, page);
  }
}

void JobPageBudget::CheckLostTime() {
  const auto lostTimeBudget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      pageTimeLimit_ * kLostTimeInPageLimits);
  if (pageTimeLimit_.count() > 0 && lostTime_ > lostTimeBudget) {
    spent_ = true;
    spentOnTime_ = true;
  }
}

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
    const WString pages = notDrawn_.empty()       ? WString()
                          : notDrawn_.size() == 1 ? u" of page " + PageRangesText(notDrawn_)
                                                  : u" of pages " + PageRangesText(notDrawn_);
    return u"The pictures" + pages + u" of " + Quoted(sourcePath) + u" could not be drawn: " +
           PageLossCauseText(PageLossCause::kTimedOut, pageTimeLimit_) + ending;
  }
  const auto group = std::find_if(losses_.begin(), losses_.end(),
                                  [this](const PageLosses& l) { return l.cause == lastCause_; });
  if (group == losses_.end()) return {};
  return (group->pages.size() == 1 ? u"Page " : u"Pages ") + PageRangesText(group->pages) +
         u" of " + Quoted(sourcePath) + u" could not be read: " +
         PageLossCauseText(group->cause, pageTimeLimit_) + ending;
}

WString JobPageBudget::LostPagesReason() const {
  WString text;
  for (const PageLosses& losses : losses_) {
    if (!text.empty()) text += u"; ";
    text += LossClause(losses, pageTimeLimit_);
  }
  if (!notDrawn_.empty()) {
    if (!text.empty()) text += u"; ";
    text += NotDrawnClause(notDrawn_, timeRanOutOnPictures_, pageTimeLimit_);
  }
  return text;
}

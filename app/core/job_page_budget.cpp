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

}  // namespace

JobPageBudget::JobPageBudget(std::chrono::milliseconds pageTimeLimit)
    : pageTimeLimit_(pageTimeLimit), pageStart_(std::chrono::steady_clock::now()) {}

void JobPageBudget::StartPage() { pageStart_ = std::chrono::steady_clock::now(); }

void JobPageBudget::PageArrived() { inARow_ = 0; }

void JobPageBudget::PageLost(int page, PageLossCause cause) {
  PageLostAfter(page, cause, std::chrono::steady_clock::now() - pageStart_);
}

void JobPageBudget::PageLostAfter(int page, PageLossCause cause,
                                  std::chrono::steady_clock::duration spent) {
  lostTime_ += spent;
  inARow_ = inARow_ > 0 && cause == lastCause_ ? inARow_ + 1 : 1;
  lastCause_ = cause;
  ++lostCount_;
  auto group = std::find_if(losses_.begin(), losses_.end(),
                            [cause](const PageLosses& l) { return l.cause == cause; });
  if (group == losses_.end()) group = losses_.insert(losses_.end(), PageLosses{cause, {}});
  group->pages.insert(std::upper_bound(group->pages.begin(), group->pages.end(), page), page);
  const auto lostTimeBudget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      pageTimeLimit_ * kLostTimeInPageLimits);
  if (spent_) return;
  if (inARow_ > kMostLostInARow) {
    spent_ = true;
  } else if (pageTimeLimit_.count() > 0 && lostTime_ > lostTimeBudget) {
    spent_ = true;
    spentOnTime_ = true;
  }
}

WString JobPageBudget::StopReason(const WString& sourcePath) const {
  const auto group = std::find_if(losses_.begin(), losses_.end(),
                                  [this](const PageLosses& l) { return l.cause == lastCause_; });
  if (group == losses_.end()) return {};
  const WString why =
      spentOnTime_
          ? u"the pages given up took more than " +
                IntToWString(10, static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                                      pageTimeLimit_ * kLostTimeInPageLimits)
                                                      .count())) +
                u" seconds in all"
          : IntToWString(10, inARow_) + u" pages in a row were given up";
  return (group->pages.size() == 1 ? u"Page " : u"Pages ") + PageRangesText(group->pages) +
         u" of " + Quoted(sourcePath) + u" could not be read: " +
         PageLossCauseText(group->cause, pageTimeLimit_) + u"; " + why +
         u", so the conversion was stopped.";
}

WString JobPageBudget::LostPagesReason() const {
  WString text;
  for (const PageLosses& losses : losses_) {
    if (!text.empty()) text += u"; ";
    text += LossClause(losses, pageTimeLimit_);
  }
  return text;
}

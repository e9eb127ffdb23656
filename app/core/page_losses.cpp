/*
 * Words page losses in English: runs of pages shrink to ranges, and a cause becomes a phrase that
 * can carry the page time limit.
 */
#include "app/core/page_losses.h"

#include <algorithm>

#include "foundation/text.h"

namespace {

// Ranges named before the rest of a long list is left as "…": enough to find them, short enough
// to read in a list's row.
constexpr std::size_t kMostRangesNamed = 12;

}  // namespace

WString PageRangesText(const std::vector<int>& pages) {
  WString text;
  std::size_t ranges = 0;
  for (std::size_t i = 0; i < pages.size();) {
    // The run goes on while the next page is at most one higher, so a duplicate joins it too: 2,
    // 3, 4, 7 gives "2–4", then "7".
    std::size_t j = i;
    while (j + 1 < pages.size() && pages[j + 1] <= pages[j] + 1) ++j;
    if (!text.empty()) text += u", ";
    // Checked after the separator is added, so a thirteenth range shows as ", …".
    if (++ranges > kMostRangesNamed) return text + u"…";
    text += IntToWString(10, pages[i]);
    if (pages[j] != pages[i]) text += u"–" + IntToWString(10, pages[j]);
    i = j + 1;
  }
  return text;
}

WString PageLossCauseText(PageLossCause cause, std::chrono::milliseconds pageTimeLimit) {
  switch (cause) {
    case PageLossCause::kTimedOut: {
      // Rounds up to whole seconds and shows at least 1: 1500 ms gives 2, 0 ms gives 1.
      const long long seconds = std::max<long long>(1, (pageTimeLimit.count() + 999) / 1000);
      return u"the time limit of a page (" + IntToWString(10, static_cast<int>(seconds)) +
             (seconds == 1 ? u" second) ran out" : u" seconds) ran out");
    }
    case PageLossCause::kOutOfMemory: return u"there was not enough memory";
    case PageLossCause::kUnreadable: return u"damaged or unsupported content";
    case PageLossCause::kNotRecognised: return u"text recognition failed";
    case PageLossCause::kNotRendered: return u"the page could not be drawn";
    case PageLossCause::kNoise: return u"the page is speckle noise, not text";
  }
  return {};
}

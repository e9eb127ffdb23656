// The capture session of a page (see capture_session.h) and its small lookups: the skip list of
// drawings taken by tables, the boxes the capture has painted, the hidden glyphs and the fake-bold
// runs.
#include "engine/capture/capture_session.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {

std::atomic<int> g_display_item_counter{1};  // 0 stays free to mean "no number"

}  // namespace

int TakeDisplayItemNumber() {
  return g_display_item_counter.fetch_add(1, std::memory_order_relaxed);
}

void CaptureSession::AddSkipItem(float x, float y, float width, float height, int number) {
  for (const SkipItem& item : skipList) {
    if (item.number == number) return;
  }
  skipList.push_back({number, x, y, width, height});
}

void CaptureSession::SortSkipList() {
  std::stable_sort(skipList.begin(), skipList.end(),
                   [](const SkipItem& a, const SkipItem& b) { return a.number < b.number; });
}

bool CaptureSession::IsSkippedItem(int number) const {
  for (const SkipItem& item : skipList) {
    if (item.number == number) return true;
    if (item.number > number) return false;
  }
  return false;
}

// Called from device callbacks, where no C++ exception may pass: a box that cannot be stored
// (out of memory) is dropped.
void CaptureSession::AddCaptureRect(int x0, int y0, int x1, int y1) noexcept {
  try {
    captureRects.push_back({x0, y0, x1, y1});
  } catch (...) {
  }
}

bool CaptureSession::RectListHits(int x0, int y0, int x1, int y1) const {
  for (const CaptureRect& r : captureRects) {
    if (RectsIntersect(x0, y0, x1, y1, r.x0, r.y0, r.x1, r.y1)) return true;
  }
  return false;
}

// Called from device callbacks, like AddCaptureRect.
void CaptureSession::RecordHiddenGlyph(std::uint16_t glyph) noexcept {
  std::vector<HiddenGlyphRecord>& records = hiddenGlyphRecords;
  try {
    if (!records.empty() && records.back().ordinal == replayOrdinal) {
      records.back().glyphs.push_back(glyph);
    } else {
      records.push_back({replayOrdinal, {glyph}});
    }
  } catch (...) {
  }
}

bool CaptureSession::IsHiddenGlyph(int ordinal, std::uint16_t glyph) const {
  for (const HiddenGlyphRecord& record : hiddenGlyphRecords) {
    if (record.ordinal > ordinal) return false;
    if (record.ordinal != ordinal) continue;
    for (std::uint16_t g : record.glyphs) {
      if (g == glyph) return true;
      if (g > glyph) break;
    }
  }
  return false;
}

bool CaptureSession::IsFakeBold(int ordinal) const {
  for (int item : fakeBoldItems) {
    if (item == ordinal) return true;
    if (item > ordinal) break;
  }
  return false;
}

const CaptureSession::OutlinedRun* CaptureSession::OutlinedRunAt(int ordinal) const {
  for (const OutlinedRun& run : outlinedRuns) {
    if (run.ordinal == ordinal) return &run;
    if (run.ordinal > ordinal) break;
  }
  return nullptr;
}

bool RectsIntersect(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1) {
  const int ax = std::min(ax0, ax1), aw = std::abs(ax1 - ax0);
  const int ay = std::min(ay0, ay1), ah = std::abs(ay1 - ay0);
  const int bx = std::min(bx0, bx1), bw = std::abs(bx1 - bx0);
  const int by = std::min(by0, by1), bh = std::abs(by1 - by0);
  const int width = std::min(ax + aw, bx + bw) - std::max(ax, bx);
  const int height = std::min(ay + ah, by + bh) - std::max(ay, by);
  return width > 0 && height > 0;
}

bool RectCoveredBy(const RectF& a, const RectF& b) {
  const float width = OverlapWidth(a, b);
  const float height = OverlapHeight(a, b);
  return width > 0 && height > 0 && width > a.width - 1 && height > a.height - 1;
}

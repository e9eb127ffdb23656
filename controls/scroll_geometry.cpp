/*
 * Turns a scroll state and a bar length into pixel sizes, and pixels back into parts and
 * positions. LayOutScrollBar makes the layout that HitTestScrollBar and DraggedPosition read, so
 * all three must work from the same state to agree. The sums run in 64 bits so that extreme limits
 * do not overflow.
 */
#include "controls/scroll_geometry.h"

#include <algorithm>

namespace {

// Tracks this short or shorter get no thumb; a thumb is never shorter than the minimum.
constexpr int kShortestTrackWithThumb = 5;
constexpr int kMinimumThumb = 6;

// Positions the thumb can take: maximum - minimum + 1 - page.
long long ScrollRange(const ScrollState& state) {
  // Limits 0 to 99 with a page of 10 give 90, so the position runs from 0 to 90; a page larger
  // than the span gives a negative value.
  return static_cast<long long>(state.maximum) - state.minimum + 1 - state.page;
}

}  // namespace

int LastScrollPosition(const ScrollState& state) {
  return static_cast<int>(std::max<long long>(state.minimum, state.minimum + ScrollRange(state)));
}

int ThumbLength(int track, const ScrollState& state) {
  const long long span = static_cast<long long>(state.maximum) - state.minimum + 1;
  if (track <= kShortestTrackWithThumb || ScrollRange(state) <= 0 || state.page <= 0 || span <= 0) {
    return 0;
  }
  // A page of 10 in a span of 100 on a 200 pixel track gives 20; a page of 1 gives 2, raised to 6.
  // The track is at least 6 here, which keeps the clamp bounds in order.
  const long long thumb = static_cast<long long>(state.page) * track / span;
  return static_cast<int>(std::clamp<long long>(thumb, kMinimumThumb, track));
}

ScrollLayout LayOutScrollBar(int length, int cell, const ScrollState& state, int position) {
  ScrollLayout layout;
  layout.length = std::max(0, length);
  layout.track = std::max(0, layout.length - 2 * cell);
  layout.thumb = ThumbLength(layout.track, state);
  // With no room for a track the arrows share the bar: length 30 with cells of 17 gives two arrows
  // of 15.
  layout.arrow = layout.track > 0 ? cell : layout.length / 2;
  const long long range = ScrollRange(state);
  if (layout.thumb > 0) {
    const long long from =
        std::clamp<long long>(static_cast<long long>(position) - state.minimum, 0, range);
    // A thumb exists only when the range is above zero, so this division is defined.
    layout.offset = static_cast<int>(from * (layout.track - layout.thumb) / range);
  } else {
    layout.offset = (layout.track - layout.thumb) / 2;
  }
  return layout;
}

ScrollPart HitTestScrollBar(const ScrollLayout& layout, int along) {
  if (along < 0) return ScrollPart::kNone;
  if (along < layout.arrow) return ScrollPart::kArrowUp;
  const int thumbStart = layout.arrow + layout.offset;
  if (along < thumbStart) return ScrollPart::kPageUp;
  if (along < thumbStart + layout.thumb) return ScrollPart::kThumb;
  if (along < layout.length - layout.arrow) return ScrollPart::kPageDown;
  return ScrollPart::kArrowDown;
}

int DraggedPosition(const ScrollLayout& layout, const ScrollState& state, int startPosition,
                    int delta) {
  const long long range = std::max<long long>(0, ScrollRange(state));
  const int free = layout.track - layout.thumb;
  // The reverse of the offset sum: with 180 free pixels and a range of 90, a drag of 10 pixels
  // moves 5 positions.
  const long long moved = free > 0 ? static_cast<long long>(delta) * range / free : 0;
  const long long position = startPosition + moved;
  if (position < state.minimum) return state.minimum;
  return static_cast<int>(std::min<long long>(position, state.minimum + range));
}

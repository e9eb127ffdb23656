#pragma once
// Where the parts of a skinned scroll bar lie: two arrows at the ends, the thumb, and the two
// page areas between them, from the bar's length, the skin's cell size and its scroll state.
// The state follows the classic scroll-bar convention: the position runs from the minimum to
// maximum - page + 1.

// The parts of a bar; the numbers are also the commands sent for them.
enum class ScrollPart {
  kNone = -1,
  kArrowUp = 0,
  kArrowDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  kThumb = 5
};

// What a bar reports to its owner: line and page steps, the thumb dragged, the thumb let go.
enum class ScrollCode {
  kLineUp = 0,
  kLineDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  kThumbPosition = 4,
  kThumbTrack = 5
};

struct ScrollState {
  int minimum = 0;
  int maximum = 0;
  int page = 0;
  int position = 0;
};

struct ScrollLayout {
  int length = 0;  // of the whole bar
  int arrow = 0;   // length of each arrow
  int track = 0;   // between the arrows
  int thumb = 0;   // 0: no thumb
  int offset = 0;  // of the thumb from the end of the first arrow
};

// Highest position the state can reach (never below the minimum).
int LastScrollPosition(const ScrollState& state);
// Thumb length for a track of that length: none when the track is too short or nothing can
// scroll (range or page empty), else proportional to the page, at least the minimum.
int ThumbLength(int track, const ScrollState& state);
// The layout for `position` (the dragged position while dragging).
ScrollLayout LayOutScrollBar(int length, int cell, const ScrollState& state, int position);
// The part under a point at `along` pixels from the start of the bar.
ScrollPart HitTestScrollBar(const ScrollLayout& layout, int along);
// The position a thumb drag of `delta` pixels leads to, from the position at its start.
int DraggedPosition(const ScrollLayout& layout, const ScrollState& state, int startPosition,
                    int delta);

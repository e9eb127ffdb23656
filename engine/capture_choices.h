#pragma once
// The choices a page's text pass and capture render are run with.

// Whether the text pass has the session mark fake-bold runs (text drawn twice, a little apart).
enum class FakeBold { kLeave, kMark };
// Whether the capture render starts from empty capture boxes or adds to the ones recorded.
enum class CaptureBoxes { kKeep, kClear };
// Whether the capture render paints a raster, or only records what the page draws.
enum class CaptureRaster {
  kPainted,  // the run's capture raster holds the painted page, for pictures cut out of it later
  kNone,     // no raster: nothing is decoded or painted, the records are the same
};
// Which way up a page is recorded.
enum class PageTurn {
  kAsShown,      // as the page shows, with its own rotation
  kTextUpright,  // turned so that most of its text reads upright: by half a turn or a quarter
};

#pragma once
// The capture session of one page: what the replays of the page hand on to each other and to the
// passes after them. It holds the switches that say how the page is replayed (capture pass or
// plain render, fake-bold marking, skipped drawings, raster resolution), where the current replay
// stands, and what the replays found: the skip list of drawings consumed as table rules, the boxes
// the capture pass has painted, fake-bold runs and clipped-away glyphs. Whoever captures a page
// owns its session and hands it to the replay and the devices, so captures on other threads (a
// preview, table detection) never share one. Only the display item numbers are process-wide.
#include <cstdint>
#include <vector>

#include "model/geometry.h"

// A drawing the table passes consumed: its display item number and its box in points.
struct SkipItem {
  int number = 0;
  float x = 0, y = 0, width = 0, height = 0;
};

// A box the capture pass painted, in whole points.
struct CaptureRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The device box (whole units) that holds every glyph of the text item being replayed, with the
// text and the transform it was vouched for; `text` null: no item is vouched for.
struct ReplayTextBox {
  const void* text = nullptr;
  float ctm[6] = {0, 0, 0, 0, 0, 0};
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Glyphs of one text item (by replay ordinal) found mostly outside the clip.
struct HiddenGlyphRecord {
  int ordinal = 0;
  std::vector<std::uint16_t> glyphs;
};

// What the capture draw device does with a replay.
enum class DrawReplayMode {
  kCapture,      // the capture pass: no glyphs painted, geometry recorded
  kPlainRender,  // everything painted, nothing recorded
};

// Default resolution of the capture raster, as a page conversion renders it.
constexpr float kDefaultCaptureDpi = 120.0f;

class CaptureSession {
 public:
  // ---- How the page is replayed (set by the owner) ----
  DrawReplayMode drawMode = DrawReplayMode::kCapture;
  // The text pass notes fake-bold runs (a fill of text followed by the stroke of the same glyphs)
  // and keeps the stroke copy out of the text.
  bool marksFakeBold = false;
  float renderDpi = kDefaultCaptureDpi;  // resolution of the capture raster
  // Replays leave out the path items of the skip list.
  bool leavesOutSkippedDrawings = false;

  // ---- Where the current replay stands (set by ReplayDisplayItems) ----
  int currentDisplayItem = 0;   // number of the path, shading, picture or tile being replayed
  int replayOrdinal = 0;        // 1-based position among the items the current replay played
  bool suppressesText = false;  // ignored text or the stroke copy of fake bold is being replayed
  bool nextIsFakeBoldStroke = false;  // the next played item is the stroke copy of a fake-bold pair
  // Where the glyphs of the text fill or stroke being replayed lie at most (its recorded bounds,
  // carried to the device): a capture device looks for glyphs outside the clip only when that
  // box does not lie inside it.
  ReplayTextBox currentTextBox;

  // ---- What the replays found ----
  std::vector<SkipItem> skipList;
  std::vector<CaptureRect> captureRects;
  std::vector<int> fakeBoldItems;  // replay ordinals of fake-bold fills, ascending
  // Fake-bold runs filled light and stroked dark: outlined characters (hollow letters drawn as a
  // light fill under a dark outline), which read in the outline's colour. Ascending ordinals.
  struct OutlinedRun {
    int ordinal = 0;
    float rgb[3] = {0, 0, 0};  // the outline's colour, 0..1 as the words' colours
  };
  std::vector<OutlinedRun> outlinedRuns;
  std::vector<HiddenGlyphRecord> hiddenGlyphRecords;

  // Appends {number, box} unless an entry with that number is there already (its box then stays).
  void AddSkipItem(float x, float y, float width, float height, int number);
  // Orders the skip list by number (stable); IsSkippedItem relies on it.
  void SortSkipList();
  // True when number is in the sorted skip list.
  bool IsSkippedItem(int number) const;

  // Safe inside device callbacks: never throws (a box that cannot be stored is dropped).
  void AddCaptureRect(int x0, int y0, int x1, int y1) noexcept;
  // True when the box intersects any box the capture pass painted.
  bool RectListHits(int x0, int y0, int x1, int y1) const;

  // Files glyph `glyph` under the current replay ordinal. Never throws (see AddCaptureRect).
  void RecordHiddenGlyph(std::uint16_t glyph) noexcept;
  bool IsHiddenGlyph(int ordinal, std::uint16_t glyph) const;
  // True when the text item of replay ordinal `ordinal` was marked as fake bold.
  bool IsFakeBold(int ordinal) const;
  // The outline's colour of the text item of replay ordinal `ordinal`, when it is an outlined run.
  const OutlinedRun* OutlinedRunAt(int ordinal) const;
};

// Takes the next display item number. Numbers only grow, across pages, documents and threads.
int TakeDisplayItemNumber();

// Boxes given by two corners in any order; true when they overlap with positive width and height.
bool RectsIntersect(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1);
// True when b covers a to within one point on each axis.
bool RectCoveredBy(const RectF& a, const RectF& b);

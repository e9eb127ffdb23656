#pragma once
// State that carries results from one replay of a page to the next: the render and text-pass
// switches, the skip list of drawings consumed as table rules, the boxes the capture pass has
// painted, fake-bold runs and clipped-away glyphs. Each thread has its own, so a preview can
// replay a page while a conversion runs; only the display item numbers are process-wide.
#include <cstdint>
#include <list>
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

// Glyphs of one text item (by replay ordinal) found mostly outside the clip.
struct HiddenGlyphRecord {
  int ordinal = 0;
  std::vector<std::uint16_t> glyphs;
};

struct CaptureState {
  int RenderFlag = 0;    // 0: capture pass (no glyphs, geometry recorded); above 0: plain render
  int TextPassFlag = 0;  // 1 while a page is replayed into the text device
  float RenderDpi = 120.0f;  // resolution of the capture raster
  int NoSkip = 1;            // 0: replays leave out the path items of SkipList
  std::list<SkipItem> SkipList;
  std::vector<CaptureRect> CaptureRectList;
  std::vector<int> FakeBoldItems;
  std::vector<HiddenGlyphRecord> HiddenGlyphRecords;
  int CurrentDisplayItem = 0;  // number of the path, shading, picture or tile being replayed
  int ReplayOrdinal = 0;       // 1-based position among the items the current replay played
  int TextSuppressFlag = 0;    // 1 while ignored text or the stroke copy of fake bold is replayed
  int PendingFakeBold = 0;     // the next played item is the stroke copy of a fake-bold pair
};

// The calling thread's capture state.
CaptureState& Capture();

// Takes the next display item number. Numbers only grow, across pages, documents and threads.
int TakeDisplayItemNumber();

// Appends {number, box} unless an entry with that number is there already (its box then stays).
void AddSkipItem(float x, float y, float width, float height, int number);
// Orders SkipList by number (stable); IsSkippedItem relies on it.
void SortSkipList();
// True when number is in the sorted SkipList.
bool IsSkippedItem(int number);

// Safe inside device callbacks: never throws (a box that cannot be stored is dropped).
void AddCaptureRect(int x0, int y0, int x1, int y1) noexcept;
// True when the box intersects any box of CaptureRectList.
bool RectListHits(int x0, int y0, int x1, int y1);

// Files glyph `glyph` under the current replay ordinal.
void RecordHiddenGlyph(std::uint16_t glyph) noexcept;
bool IsHiddenGlyph(int ordinal, std::uint16_t glyph);

// Boxes given by two corners in any order; true when they overlap with positive width and height.
bool RectsIntersect(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1);
// True when b covers a to within one point on each axis.
bool RectCoveredBy(const RectF& a, const RectF& b);

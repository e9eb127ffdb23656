#pragma once
// Line placement of recognised pages: every line is a paragraph of its own, the distance to the
// next line becomes an exact (or proportional) line spacing plus spacer paragraphs, the line's
// left edge (its first word's) a tab stop and a tab, and the gaps between words the blanks the
// layout chose, or a tab between columns.
#include <string>
#include <vector>

#include "writers/rtf/rtf_runs.h"

struct RtfLineSpacing {
  float spacing = 0;
  bool proportional = false;
};

// The spacing of a line `height` high whose next line starts `distance` lower, for a line
// whose tallest word is `size` points. A height of 0 or less counts as unmeasured and a
// distance of 0 or less gives spacing 0; the result is always finite and never negative.
RtfLineSpacing ChooseLineSpacing(float distance, float height, float size);
// "\pard", the scale, the spacing, a waiting space before, the line's tab stops (`tabStops`,
// twips, those of its word gaps) with one at its left, and the tab to the line's left.
std::string BuildOcrParagraphHeader(RtfRunState& state, const RtfLineSpacing& spacing, float left,
                                    int scale, bool inTable, const std::vector<int>& tabStops = {});
// Spacer paragraphs that move the text from `current` down to `target` (points, with `carry`
// added); a rest below a few points waits as the next paragraph's space before.
std::string BuildVerticalSpacer(RtfRunState& state, float target, float current, float carry,
                                bool inTable);
// Spacers for the gap below a section of several columns.
std::string BuildSectionGapSpacer(RtfRunState& state, float gap, float carry);
// The waiting space as a spacer paragraph, if any.
std::string FlushPendingSpace(RtfRunState& state, bool inTable);
// What goes between two words of a recognised line: the blanks the layout chose for the gap
// (`spacesAfter` of the word before, at least one), or for a gap between columns or cells (-1) a
// tab; its stop, at the next word's place, goes in the paragraph's header (WordGapTabStop).
std::string BuildWordGapText(int spacesAfter);
// The stop of a word gap's tab, `tabX` points from the line's frame, in twips.
int WordGapTabStop(float tabX);

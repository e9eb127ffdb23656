#pragma once
#include <vector>

#include "model/geometry.h"
// Where the layout placed the lines of a page read by OCR, in points, for the writers of such
// pages: they turn these values into their own units and markup, and measure nothing themselves.

// One recognised word: where the recogniser found its baseline, and its text and a blank after
// it, measured in the word's font.
struct RecognisedWordMetrics {
  // The baseline of the word's text line below the word's middle, in points from the page's top;
  // negative when the recogniser gave none.
  float baseline = -1;
  float width = 0;   // the text's width; 0 when it could not be measured
  float height = 0;  // the text's line height; 0 when it could not be measured
  // A blank in the word's font; a share of the font size when it could not be measured.
  float blankWidth = 0;
};

// How a word processor sets the height of a recognised unit's line.
enum class RecognisedLineRule {
  kExact,         // the value is the line's height in points
  kProportional,  // the value is in twelfths of a single line of the line's font
};

// Where the layout put a recognised unit (a line, or a table) in the column, cell or text box
// that holds it, as a word processor's paragraphs set it: spacer paragraphs for the gap above
// it, then the unit's paragraph with its space before and its line height reaching down to the
// next unit.
struct RecognisedVerticalPlacement {
  bool placed = false;  // set once the vertical placement has seen the unit
  // The first unit of a column after the first: the height of the paragraph holding the column
  // break, written ahead of everything else; 0 for none.
  float columnBreakHeight = 0;
  // The spacer paragraphs above the unit, top to bottom (points).
  std::vector<float> spacers;
  // The paragraph's space before (points); negative: none.
  float spaceBefore = -1;
  RecognisedLineRule lineRule = RecognisedLineRule::kExact;
  float lineValue = 0;
  // A table's spacer paragraph below it (points); negative: none.
  float spacerBelow = -1;
  // A block of several columns: the height of the spacer section above it; negative: none.
  float sectionSpacer = -1;
  // A floating object: the text box that holds it.
  RectF textBox;
};

// One recognised line.
struct RecognisedLinePlacement {
  bool placed = false;  // set once the placement pass has seen the line
  // The tallest measured line height of its words; 0 when none could be measured.
  float textHeight = 0;
  // The width its text may take before it is condensed: its own width and a share of the free
  // room between its right edge and the right edge of its frame (the next column, the page, the
  // cell or the text box).
  float fitWidth = 0;
  // The horizontal scale (percent) that condenses its measured words and blanks into the fit
  // width; 100 when they fit or could not be measured.
  int scale = 100;
  // Its vertical placement, and those of blocks and floating objects.
  RecognisedVerticalPlacement vertical;
};

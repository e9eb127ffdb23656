#pragma once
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
};

#pragma once
// Blanks the text device infers from pen jumps, judged against the letter spacing of their line.
// A jump longer than a share of the font size stands for a blank the document did not draw; but a
// letter-spaced line widens every gap between its letters alike, and its letters are no words of
// their own. Once a line is complete, each inferred blank is compared with the gaps beside it:
// a forward gap about as wide as the narrower of them is letter spacing, and its blank goes.
#include <vector>

#include "engine/capture/text_page.h"

// A forward pen jump longer than this share of the font size stands for a blank (a thin space, a
// sixth of the size, is one; a kerning pair moves by a tenth or less)...
constexpr float kInferredBlankJump = 0.15f;

// The gap before one glyph of a line: the jump from where the previous glyph ended along the
// writing direction, in font sizes (negative when the pen went back), whether the device
// inferred a blank there, whether the previous glyph was a blank the document drew (the gap
// after a drawn blank belongs to the word break, and tells nothing of the spacing of letters),
// and whether a punctuation mark stands on either side of it (marks set a blank apart, as in
// "] ] ; ]", are as far apart as letters spaced out: words are spaced out, marks are not, but for
// the dots or dashes of a leader).
struct PenGap {
  float sizes = 0;
  bool inferredBlank = false;
  bool afterDrawnBlank = false;
  bool besidePunctuation = false;
  // A blank's worth or more in a monospaced font, whose every character fills one cell: the gap
  // holds a character that was not drawn, a blank, however alike the gaps beside it ("{ 1 2 3 }").
  bool wholeCell = false;
};

// Whether a gap between the characters `before` and `after` stands beside a punctuation mark or a
// symbol of Basic Latin or of the General Punctuation block (dashes, quotation marks, ellipsis),
// a leader's repeated dot, dash or underscore between two of its own aside.
bool GapBesidePunctuation(int before, int after);

// Removes the line's inferred blanks (spans marked `inferred`, in the order of the gaps that have
// `inferredBlank`) that stand for letter spacing, joins the spans on both sides of each such
// blank when they are of one text item, style and matrix, and numbers the line's spans anew from
// its first, setting the page's counter after its last.
void DropLetterSpacingBlanks(TextPage& page, TextLine& line, const std::vector<PenGap>& gaps);

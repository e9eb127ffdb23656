#pragma once
// List bullets set apart from their items. Presentation programs and some typesetters draw a
// list's bullet as a glyph of its own, often in a symbol face and smaller than the text, an em or
// more before the item's text: too far and too unlike the text for the line rules to keep the two
// on one line. The bullets then stood as lines of their own, read apart from their items (every
// bullet of a slide first, then every item). For the outputs that reflow the text (plain text and
// e-books), each such bullet joins the line it marks, so that the flow reads a list item; the
// outputs that keep the page's places set the bullets where they stand.
#include "foundation/wstring.h"
#include "model/text_page.h"

// Whether the text is a bullet glyph alone: a round, square or arrow bullet, or a symbol face's
// private-use bullet. Dashes and asterisks are left out: alone in a line they are more often a
// table's empty cell or a note mark than a bullet set apart.
bool IsLoneBulletGlyph(const WString& text);

// Moves every bullet that stands as a line of its own into the line it marks: the nearest line to
// its right on its row, starting within a few ems of it, whose height holds the bullet's. The
// bullet's emptied block leaves the page.
void AttachLoneBullets(nsPDFData::CTextPage& page);

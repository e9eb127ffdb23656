#pragma once
// Builders of four-cell button strips: a caption drawn into every cell of a picture strip, a
// text-button strip widened from the small stretchable frame picture, and the strip of a
// radio item made from its glyphs and caption.
#include <QFont>
#include <QString>

#include "controls/skin_image.h"

// Caption colours of the enabled cells and of the disabled cell.
inline constexpr QColor kCaptionColor(88, 88, 88);
inline constexpr QColor kDisabledCaptionColor(168, 168, 168);

// Draws `caption` centred on one line into each quarter of the strip's width, in the band
// from `captionTop` to the bottom; cells 0 to 2 in the caption colour, cell 3 greyed.
SkinImage CaptionStrip(const SkinImage& strip, const QString& caption, const QFont& font,
                       int captionTop);

// Widens the four 7-pixel source cells of `frame` (3 edge columns, 1 stretchable middle column,
// 3 edge columns) to cells of `cellSize`, then draws the caption into them. Rows come from the
// top of the frame; nothing is stretched vertically.
SkinImage TextButtonStrip(const SkinImage& frame, QSize cellSize, const QString& caption,
                          const QFont& font);

// A radio item's strip of four cells (W + 16) x H: glyph i (16 x 16 from `glyphs`) at the
// left of cell i on the panel colour, the caption after it; `captionDrop` lowers the caption.
SkinImage RadioStrip(const SkinImage& glyphs, QSize size, const QString& caption, const QFont& font,
                     int captionDrop);

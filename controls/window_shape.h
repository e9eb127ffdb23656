#pragma once
// The shape of the main window: its top corners cut out by a corner mask. The mask holds two
// 5 x 5 pieces side by side (top-left, top-right); their pixels in the key colour (cyan) are
// outside the window, everything else inside.
#include <QImage>
#include <QRegion>
#include <QSize>

inline constexpr QRgb kShapeKeyColor = 0xff00ffffu;

// The region of a window of `size` with the mask's corners applied; the whole rectangle when
// the mask is missing.
QRegion WindowShapeFromMask(const QImage& mask, QSize size);

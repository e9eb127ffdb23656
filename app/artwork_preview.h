#pragma once
// The pictures of the preview pane, drawn in code: the password notice (picture 201), the
// maker's logo (275), the product's logo (276) and the fit-width and fit-page buttons.
#include <QPixmap>

// 306 x 370: how to unlock a password-protected file, on the notice's dark red.
QPixmap DrawPasswordNotice();
// 180 x 55.
QPixmap DrawMakerLogo();
// 128 x 128.
QPixmap DrawProductLogo();
// size x size at the device pixel ratio `ratio`: a page with arrows to its sides (fit width) or
// a page inside a frame (fit page), grey lines on a transparent ground.
QPixmap DrawFitWidthIcon(int size, qreal ratio = 1);
QPixmap DrawFitPageIcon(int size, qreal ratio = 1);

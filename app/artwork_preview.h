#pragma once
// The pictures of the preview pane, drawn in code: the password notice (picture 201), the
// maker's logo (275) and the product's logo (276).
#include <QPixmap>

// 306 x 370: how to unlock a password-protected file, on the notice's dark red.
QPixmap DrawPasswordNotice();
// 180 x 55.
QPixmap DrawMakerLogo();
// 128 x 128.
QPixmap DrawProductLogo();

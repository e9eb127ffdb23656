#pragma once
// The program's pictures, drawn in code: the application icon, the button glyphs, the row
// images of the file list and the little area examples of the tips dialog.
#include <QIcon>
#include <QPixmap>

QPixmap DrawAppIcon(int size);
// The glyph of a main-window button (by control number), size x size, in the given colour.
QPixmap DrawButtonGlyph(int controlId, int size, const QColor& color);
// 24 x 24 row images: a page, and the page with a lock.
QPixmap DrawFileImage();
QPixmap DrawLockImage();
// A page with a marked table (or picture) area.
QPixmap DrawAreaExample(int width, int height, bool table);

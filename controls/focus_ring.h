#pragma once
// The keyboard-focus mark of the drawn controls: a solid two-pixel accent frame just inside the
// control, so the control that Tab reached stands out on the grey panel as on white.
#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

constexpr QColor kFocusRingColor(0x2f, 0x7d, 0xd1);

// Draws the frame inside `area` when `widget` has the keyboard focus.
void DrawFocusRing(QPainter& painter, const QWidget& widget, const QRect& area);

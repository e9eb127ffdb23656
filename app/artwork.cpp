/*
 * Paints icons, button glyphs and small illustrations from shapes with QPainter. DrawButtonGlyph
 * prepares a transparent square and a default pen, then offers the control number to four group
 * functions until one draws it and returns true. These work in fractions of the side, which Glyph
 * turns into pixels. The painter's pen and brush are shared state: a case first uses the pen it
 * was given and may then switch to an accent or warning pen, so the order of the calls within a
 * case matters.
 */
#include "app/artwork.h"

#include <QPainter>
#include <QPainterPath>

#include "app/control_ids.h"

namespace {

constexpr QColor kAccent(0x2f, 0x7d, 0xd1);
constexpr QColor kPaper(0xff, 0xff, 0xff);
constexpr QColor kInk(0x58, 0x58, 0x58);
constexpr QColor kWarning(0xd0, 0x40, 0x40);  // marks of removing and cancelling

// A new QPixmap holds undefined pixels, so the fill is needed before anything is drawn on it.
QPixmap Blank(int w, int h) {
  QPixmap pixmap(w, h);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// A page with a folded corner inside the rectangle.
void Page(QPainter& p, const QRectF& r, const QColor& edge) {
  // The fold is 30% of the width in both directions, which cuts the corner at 45 degrees; a page
  // 14 wide loses 4.2 each way.
  const qreal fold = r.width() * 0.3;
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  // This pen and the white brush stay set on the painter afterwards, so a caller must set its own
  // again before it draws on. The width of 1.2 does not grow with the page.
  p.setPen(QPen(edge, 1.2));
  p.setBrush(kPaper);
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// A painter over a square of side s, drawing in fractions of the side.
struct Glyph {
  // A reference, so the painter must outlive the Glyph. Pen widths are not scaled here; callers
  // give them as a part of s.
  QPainter& p;
  qreal s;
  // With s = 24, Line(0.25, 0.7, 0.75, 0.7) runs from (6, 16.8) to (18, 16.8).
  void Line(qreal x1, qreal y1, qreal x2, qreal y2) {
    p.drawLine(QPointF(x1 * s, y1 * s), QPointF(x2 * s, y2 * s));
  }
  QRectF Box(qreal x, qreal y, qreal w, qreal h) const {
    return QRectF(x * s, y * s, w * s, h * s);
  }
  void Rect(qreal x, qreal y, qreal w, qreal h) { p.drawRect(Box(x, y, w, h)); }
};

// The five big buttons over the file list. False for any other number.
bool DrawListCommandGlyph(int id, const QColor& color, Glyph& g) {
  switch (id) {
    case kIdAdd:
      Page(g.p, g.Box(0.2, 0.1, 0.5, 0.7), color);
      // Set after Page, which leaves its thin edge pen behind. The two strokes cross at (0.62,
      // 0.76) with arms of 0.16 of the side.
      g.p.setPen(QPen(kAccent, g.s / 9, Qt::SolidLine, Qt::RoundCap));
      g.Line(0.62, 0.6, 0.62, 0.92);
      g.Line(0.46, 0.76, 0.78, 0.76);
      return true;
    case kIdConvert:
      Page(g.p, g.Box(0.1, 0.15, 0.38, 0.55), color);
      Page(g.p, g.Box(0.55, 0.3, 0.38, 0.55), kAccent);
      g.p.setPen(QPen(kAccent, g.s / 12, Qt::SolidLine, Qt::RoundCap));
      g.Line(0.3, 0.85, 0.5, 0.85);
      g.Line(0.5, 0.85, 0.44, 0.79);
      g.Line(0.5, 0.85, 0.44, 0.91);
      return true;
    case kIdCancel:
      // The circle still has the caller's pen and colour; only the cross after it is in the
      // warning colour.
      g.p.drawEllipse(g.Box(0.15, 0.15, 0.7, 0.7));
      g.p.setPen(QPen(kWarning, g.s / 10, Qt::SolidLine, Qt::RoundCap));
      g.Line(0.36, 0.36, 0.64, 0.64);
      g.Line(0.64, 0.36, 0.36, 0.64);
      return true;
    case kIdClear:
      g.Rect(0.27, 0.3, 0.46, 0.6);
      g.Line(0.18, 0.3, 0.82, 0.3);
      g.Line(0.4, 0.18, 0.6, 0.18);
      g.Line(0.42, 0.42, 0.42, 0.78);
      g.Line(0.58, 0.42, 0.58, 0.78);
      return true;
    case kIdRemove:
      Page(g.p, g.Box(0.2, 0.1, 0.5, 0.7), color);
      g.p.setPen(QPen(kWarning, g.s / 9, Qt::SolidLine, Qt::RoundCap));
      // The same stroke as the horizontal arm of the plus in kIdAdd, so the two buttons match.
      g.Line(0.46, 0.76, 0.78, 0.76);
      return true;
    default: return false;
  }
}

// The page row over the preview. False for any other number.
bool DrawPageRowGlyph(int id, Glyph& g) {
  switch (id) {
    case kIdPrev:
      g.Line(0.6, 0.25, 0.35, 0.5);
      g.Line(0.35, 0.5, 0.6, 0.75);
      return true;
    case kIdNext:
      g.Line(0.4, 0.25, 0.65, 0.5);
      g.Line(0.65, 0.5, 0.4, 0.75);
      return true;
    case kIdZoomIn:
    case kIdZoomOut:
      g.p.drawEllipse(g.Box(0.18, 0.18, 0.46, 0.46));
      g.Line(0.58, 0.58, 0.82, 0.82);
      g.Line(0.3, 0.41, 0.52, 0.41);
      // Both zoom glyphs share the lens, handle and minus; this stroke makes the minus a plus.
      if (id == kIdZoomIn) g.Line(0.41, 0.3, 0.41, 0.52);
      return true;
    default: return false;
  }
}

// The frame's buttons and the help buttons. False for any other number.
bool DrawFrameGlyph(int id, Glyph& g) {
  switch (id) {
    case kIdHelp:
    case kIdAreaHelp: {
      QFont font;
      // A size in pixels ties the mark to the glyph rather than to the screen's resolution. It is
      // cut to whole pixels: a side of 24 gives 16.
      font.setPixelSize(int(g.s * 0.7));
      font.setBold(true);
      g.p.setFont(font);
      g.p.drawText(QRectF(0, 0, g.s, g.s), Qt::AlignCenter, QStringLiteral("?"));
      return true;
    }
    case kIdMin: g.Line(0.25, 0.7, 0.75, 0.7); return true;
    case kIdMax: g.Rect(0.25, 0.25, 0.5, 0.5); return true;
    case kIdRestore:
      // The front window is a full square; of the one behind it only the top and right edges show.
      g.Rect(0.22, 0.38, 0.4, 0.4);
      g.Line(0.38, 0.22, 0.78, 0.22);
      g.Line(0.78, 0.22, 0.78, 0.62);
      return true;
    case kIdClose:
      g.Line(0.28, 0.28, 0.72, 0.72);
      g.Line(0.72, 0.28, 0.28, 0.72);
      return true;
    default: return false;
  }
}

// The area tools of the preview's toolbar. False for any other number.
bool DrawAreaToolGlyph(int id, Glyph& g) {
  switch (id) {
    case kIdRecognizeTable:
    case kIdDrawTable:
      g.Rect(0.18, 0.22, 0.64, 0.56);
      g.Line(0.18, 0.41, 0.82, 0.41);
      g.Line(0.18, 0.59, 0.82, 0.59);
      g.Line(0.5, 0.22, 0.5, 0.78);
      // The grid is common to both table tools; the circle over its lower right corner tells
      // recognizing from drawing.
      if (id == kIdRecognizeTable) {
        g.p.setPen(QPen(kAccent, g.s / 12));
        g.p.drawEllipse(g.Box(0.55, 0.55, 0.3, 0.3));
      }
      return true;
    case kIdDrawImage:
      g.Rect(0.16, 0.22, 0.68, 0.56);
      g.Line(0.2, 0.72, 0.42, 0.48);
      g.Line(0.42, 0.48, 0.58, 0.64);
      g.Line(0.58, 0.64, 0.68, 0.54);
      g.Line(0.68, 0.54, 0.8, 0.72);
      return true;
    case kIdDeleteGrid:
      g.Rect(0.16, 0.22, 0.5, 0.44);
      g.p.setPen(QPen(kWarning, g.s / 12));
      g.Line(0.6, 0.6, 0.84, 0.84);
      g.Line(0.84, 0.6, 0.6, 0.84);
      return true;
    case kIdAddHoriLine:
      g.Rect(0.18, 0.22, 0.64, 0.56);
      g.p.setPen(QPen(kAccent, g.s / 12));
      g.Line(0.18, 0.5, 0.82, 0.5);
      return true;
    case kIdAddVertLine:
      g.Rect(0.18, 0.22, 0.64, 0.56);
      g.p.setPen(QPen(kAccent, g.s / 12));
      g.Line(0.5, 0.22, 0.5, 0.78);
      return true;
    case kIdDeleteLine:
      g.Rect(0.18, 0.22, 0.64, 0.56);
      g.p.setPen(QPen(kWarning, g.s / 12, Qt::DashLine));
      g.Line(0.18, 0.5, 0.82, 0.5);
      return true;
    case kIdMergeCells:
      g.Rect(0.16, 0.28, 0.68, 0.44);
      g.Line(0.3, 0.5, 0.44, 0.5);
      g.Line(0.7, 0.5, 0.56, 0.5);
      return true;
    case kIdSplitCells:
      g.Rect(0.16, 0.28, 0.68, 0.44);
      g.Line(0.5, 0.28, 0.5, 0.72);
      return true;
    case kIdRotateLeft:
    case kIdRotateRight: {
      const bool left = id == kIdRotateLeft;
      // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
      // left arc goes from 30 to 300 degrees and leaves its gap on the right; the right one goes
      // from 150 clockwise to -120, its mirror image.
      g.p.drawArc(g.Box(0.22, 0.22, 0.56, 0.56), left ? 30 * 16 : 150 * 16,
                  left ? 270 * 16 : -270 * 16);
      return true;
    }
    default: return false;
  }
}

}  // namespace

QPixmap DrawAppIcon(int size) {
  QPixmap pixmap = Blank(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
  Page(p, QRectF(s * 0.22, s * 0.14, s * 0.48, s * 0.62), Qt::white);
  // A curved arrow: one file becoming another.
  p.setPen(QPen(QColor(0xff, 0xc1, 0x3b), s * 0.08, Qt::SolidLine, Qt::RoundCap));
  // Page leaves a white brush, and drawPath would fill the open curve with it.
  p.setBrush(Qt::NoBrush);
  QPainterPath arrow;
  // The curve ends at (0.8, 0.55) of the side, where both strokes of the arrow head start; the
  // three must move together.
  arrow.moveTo(s * 0.34, s * 0.86);
  arrow.quadTo(s * 0.7, s * 0.9, s * 0.8, s * 0.55);
  p.drawPath(arrow);
  p.drawLine(QPointF(s * 0.8, s * 0.55), QPointF(s * 0.7, s * 0.62));
  p.drawLine(QPointF(s * 0.8, s * 0.55), QPointF(s * 0.86, s * 0.66));
  p.setPen(QPen(kAccent, s * 0.04));
  // Three lines of text on the page, at 0.36, 0.46 and 0.56 of the side.
  for (int i = 0; i < 3; ++i) {
    const qreal y = s * (0.36 + 0.1 * i);
    p.drawLine(QPointF(s * 0.3, y), QPointF(s * 0.6, y));
  }
  return pixmap;
}

QPixmap DrawButtonGlyph(int id, int size, const QColor& color) {
  QPixmap pixmap = Blank(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  // Small glyphs keep a readable stroke: a side of 16 would give 1.14 and gets 1.5, a side of 28
  // gives 2.
  QPen pen(color, qMax(1.5, s / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  Glyph g{p, s};
  const bool drawn = DrawListCommandGlyph(id, color, g) || DrawPageRowGlyph(id, g) ||
                     DrawFrameGlyph(id, g) || DrawAreaToolGlyph(id, g);
  // A number that no group knows still gets a picture, a plain square, rather than an empty
  // button.
  if (!drawn) g.Rect(0.25, 0.25, 0.5, 0.5);
  return pixmap;
}

QPixmap DrawFileImage() {
  QPixmap pixmap = Blank(24, 24);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  Page(p, QRectF(5, 2, 14, 19), QColor(0xc0, 0x39, 0x2b));
  p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 1.5));
  // The page's fold ends at y = 6.2, so the first line at 9 stays clear of it.
  for (int y : {9, 12, 15}) p.drawLine(QPointF(8, y), QPointF(16, y));
  return pixmap;
}

QPixmap DrawLockImage() {
  // Paints over a fresh file image, so a change to the page there shows in the locked row too.
  QPixmap pixmap = DrawFileImage();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x80, 0x60, 0x10), 1.6));
  p.setBrush(Qt::NoBrush);
  // The upper half of an ellipse whose ends lie at y = 13.5. The body starts at 13 and is drawn
  // later, so it covers them.
  p.drawArc(QRectF(12, 9, 8, 9), 0, 180 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xe8, 0xb0, 0x20));
  p.drawRoundedRect(QRectF(10.5, 13, 11, 9), 1.5, 1.5);
  p.setBrush(QColor(0x80, 0x60, 0x10));
  p.drawEllipse(QRectF(15, 16, 2, 2));
  return pixmap;
}

QPixmap DrawAreaExample(int width, int height, bool table) {
  QPixmap pixmap(width, height);
  pixmap.fill(QColor(0xf4, 0xf4, 0xf4));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The margins here and at the area below take 88 from the width and 56 from the height, so the
  // picture must be larger than 88 x 56 for the marked area to have any size.
  const QRectF page(20, 8, width - 40, height - 16);
  p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8)));
  p.setBrush(Qt::white);
  p.drawRect(page);
  p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 2));
  // Gives three lines of text, at 10, 16 and 22 below the page's top, all above the area that
  // starts at 30.
  for (qreal y = page.top() + 10; y < page.top() + 24; y += 6) {
    p.drawLine(QPointF(page.left() + 12, y), QPointF(page.right() - 12, y));
  }
  const QRectF area(page.left() + 24, page.top() + 30, page.width() - 48, page.height() - 40);
  p.setPen(QPen(kWarning, 1.5, Qt::DashLine));
  p.setBrush(QColor(0x2f, 0x7d, 0xd1, 30));
  p.drawRect(area);
  p.setPen(QPen(kAccent, 1));
  if (table) {
    // Two inner lines make three rows, and three inner lines below make four columns. An area 90
    // high gets its lines at 30 and 60.
    for (int i = 1; i < 3; ++i) {
      const qreal y = area.top() + area.height() * i / 3;
      p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    for (int i = 1; i < 4; ++i) {
      const qreal x = area.left() + area.width() * i / 4;
      p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
  } else {
    p.setBrush(QColor(0x9c, 0xc8, 0x7a));
    QPainterPath hills;
    hills.moveTo(area.bottomLeft());
    // y grows downwards, so 0.35 is the high peak, 0.7 the valley and 0.5 the lower peak. Closing
    // the path runs back along the area's bottom edge.
    hills.lineTo(area.left() + area.width() * 0.35, area.top() + area.height() * 0.35);
    hills.lineTo(area.left() + area.width() * 0.6, area.top() + area.height() * 0.7);
    hills.lineTo(area.left() + area.width() * 0.75, area.top() + area.height() * 0.5);
    hills.lineTo(area.bottomRight());
    hills.closeSubpath();
    p.drawPath(hills);
  }
  return pixmap;
}

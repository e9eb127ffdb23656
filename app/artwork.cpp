#include "app/artwork.h"

#include <QPainter>
#include <QPainterPath>

#include "app/control_ids.h"

namespace {

constexpr QColor kAccent(0x2f, 0x7d, 0xd1);
constexpr QColor kPaper(0xff, 0xff, 0xff);
constexpr QColor kInk(0x58, 0x58, 0x58);

QPixmap Blank(int w, int h) {
  QPixmap pixmap(w, h);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// A page with a folded corner inside the rectangle.
void Page(QPainter& p, const QRectF& r, const QColor& edge) {
  const qreal fold = r.width() * 0.3;
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(QPen(edge, 1.2));
  p.setBrush(kPaper);
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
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
  p.setBrush(Qt::NoBrush);
  QPainterPath arrow;
  arrow.moveTo(s * 0.34, s * 0.86);
  arrow.quadTo(s * 0.7, s * 0.9, s * 0.8, s * 0.55);
  p.drawPath(arrow);
  p.drawLine(QPointF(s * 0.8, s * 0.55), QPointF(s * 0.7, s * 0.62));
  p.drawLine(QPointF(s * 0.8, s * 0.55), QPointF(s * 0.86, s * 0.66));
  p.setPen(QPen(kAccent, s * 0.04));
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
  QPen pen(color, qMax(1.5, s / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  auto line = [&p, s](qreal x1, qreal y1, qreal x2, qreal y2) {
    p.drawLine(QPointF(x1 * s, y1 * s), QPointF(x2 * s, y2 * s));
  };
  auto rect = [&p, s](qreal x, qreal y, qreal w, qreal h) { p.drawRect(QRectF(x * s, y * s, w * s, h * s)); };
  switch (id) {
    case kIdAdd:
      Page(p, QRectF(0.2 * s, 0.1 * s, 0.5 * s, 0.7 * s), color);
      p.setPen(QPen(kAccent, s / 9, Qt::SolidLine, Qt::RoundCap));
      line(0.62, 0.6, 0.62, 0.92);
      line(0.46, 0.76, 0.78, 0.76);
      break;
    case kIdConvert:
      Page(p, QRectF(0.1 * s, 0.15 * s, 0.38 * s, 0.55 * s), color);
      Page(p, QRectF(0.55 * s, 0.3 * s, 0.38 * s, 0.55 * s), kAccent);
      p.setPen(QPen(kAccent, s / 12, Qt::SolidLine, Qt::RoundCap));
      line(0.3, 0.85, 0.5, 0.85);
      line(0.5, 0.85, 0.44, 0.79);
      line(0.5, 0.85, 0.44, 0.91);
      break;
    case kIdCancel:
      p.drawEllipse(QRectF(0.15 * s, 0.15 * s, 0.7 * s, 0.7 * s));
      p.setPen(QPen(QColor(0xd0, 0x40, 0x40), s / 10, Qt::SolidLine, Qt::RoundCap));
      line(0.36, 0.36, 0.64, 0.64);
      line(0.64, 0.36, 0.36, 0.64);
      break;
    case kIdClear:
      rect(0.27, 0.3, 0.46, 0.6);
      line(0.18, 0.3, 0.82, 0.3);
      line(0.4, 0.18, 0.6, 0.18);
      line(0.42, 0.42, 0.42, 0.78);
      line(0.58, 0.42, 0.58, 0.78);
      break;
    case kIdRemove:
      Page(p, QRectF(0.2 * s, 0.1 * s, 0.5 * s, 0.7 * s), color);
      p.setPen(QPen(QColor(0xd0, 0x40, 0x40), s / 9, Qt::SolidLine, Qt::RoundCap));
      line(0.46, 0.76, 0.78, 0.76);
      break;
    case kIdPrev:
      line(0.6, 0.25, 0.35, 0.5);
      line(0.35, 0.5, 0.6, 0.75);
      break;
    case kIdNext:
      line(0.4, 0.25, 0.65, 0.5);
      line(0.65, 0.5, 0.4, 0.75);
      break;
    case kIdZoomIn:
    case kIdZoomOut:
      p.drawEllipse(QRectF(0.18 * s, 0.18 * s, 0.46 * s, 0.46 * s));
      line(0.58, 0.58, 0.82, 0.82);
      line(0.3, 0.41, 0.52, 0.41);
      if (id == kIdZoomIn) line(0.41, 0.3, 0.41, 0.52);
      break;
    case kIdHelp:
    case kIdAreaHelp: {
      QFont font;
      font.setPixelSize(int(s * 0.7));
      font.setBold(true);
      p.setFont(font);
      p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
    case kIdMin:
      line(0.25, 0.7, 0.75, 0.7);
      break;
    case kIdMax:
      rect(0.25, 0.25, 0.5, 0.5);
      break;
    case kIdRestore:
      rect(0.22, 0.38, 0.4, 0.4);
      line(0.38, 0.22, 0.78, 0.22);
      line(0.78, 0.22, 0.78, 0.62);
      break;
    case kIdClose:
      line(0.28, 0.28, 0.72, 0.72);
      line(0.72, 0.28, 0.28, 0.72);
      break;
    case kIdRecognizeTable:
    case kIdDrawTable:
      rect(0.18, 0.22, 0.64, 0.56);
      line(0.18, 0.41, 0.82, 0.41);
      line(0.18, 0.59, 0.82, 0.59);
      line(0.5, 0.22, 0.5, 0.78);
      if (id == kIdRecognizeTable) {
        p.setPen(QPen(kAccent, s / 12));
        p.drawEllipse(QRectF(0.55 * s, 0.55 * s, 0.3 * s, 0.3 * s));
      }
      break;
    case kIdDrawImage:
      rect(0.16, 0.22, 0.68, 0.56);
      line(0.2, 0.72, 0.42, 0.48);
      line(0.42, 0.48, 0.58, 0.64);
      line(0.58, 0.64, 0.68, 0.54);
      line(0.68, 0.54, 0.8, 0.72);
      break;
    case kIdDeleteGrid:
      rect(0.16, 0.22, 0.5, 0.44);
      p.setPen(QPen(QColor(0xd0, 0x40, 0x40), s / 12));
      line(0.6, 0.6, 0.84, 0.84);
      line(0.84, 0.6, 0.6, 0.84);
      break;
    case kIdAddHoriLine:
      rect(0.18, 0.22, 0.64, 0.56);
      p.setPen(QPen(kAccent, s / 12));
      line(0.18, 0.5, 0.82, 0.5);
      break;
    case kIdAddVertLine:
      rect(0.18, 0.22, 0.64, 0.56);
      p.setPen(QPen(kAccent, s / 12));
      line(0.5, 0.22, 0.5, 0.78);
      break;
    case kIdDeleteLine:
      rect(0.18, 0.22, 0.64, 0.56);
      p.setPen(QPen(QColor(0xd0, 0x40, 0x40), s / 12, Qt::DashLine));
      line(0.18, 0.5, 0.82, 0.5);
      break;
    case kIdMergeCells:
      rect(0.16, 0.28, 0.68, 0.44);
      line(0.3, 0.5, 0.44, 0.5);
      line(0.7, 0.5, 0.56, 0.5);
      break;
    case kIdSplitCells:
      rect(0.16, 0.28, 0.68, 0.44);
      line(0.5, 0.28, 0.5, 0.72);
      break;
    case kIdRotateLeft:
    case kIdRotateRight: {
      const bool left = id == kIdRotateLeft;
      p.drawArc(QRectF(0.22 * s, 0.22 * s, 0.56 * s, 0.56 * s), left ? 30 * 16 : 150 * 16, left ? 270 * 16 : -270 * 16);
      break;
    }
    default:
      rect(0.25, 0.25, 0.5, 0.5);
      break;
  }
  return pixmap;
}

QIcon ButtonIcon(int id, int size) {
  QIcon icon;
  icon.addPixmap(DrawButtonGlyph(id, size, kInk), QIcon::Normal);
  icon.addPixmap(DrawButtonGlyph(id, size, QColor(0xa8, 0xa8, 0xa8)), QIcon::Disabled);
  return icon;
}

QPixmap DrawFileImage() {
  QPixmap pixmap = Blank(24, 24);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  Page(p, QRectF(5, 2, 14, 19), QColor(0xc0, 0x39, 0x2b));
  p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 1.5));
  for (int y : {9, 12, 15}) p.drawLine(QPointF(8, y), QPointF(16, y));
  return pixmap;
}

QPixmap DrawLockImage() {
  QPixmap pixmap = DrawFileImage();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x80, 0x60, 0x10), 1.6));
  p.setBrush(Qt::NoBrush);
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
  const QRectF page(20, 8, width - 40, height - 16);
  p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8)));
  p.setBrush(Qt::white);
  p.drawRect(page);
  p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 2));
  for (qreal y = page.top() + 10; y < page.top() + 24; y += 6) {
    p.drawLine(QPointF(page.left() + 12, y), QPointF(page.right() - 12, y));
  }
  const QRectF area(page.left() + 24, page.top() + 30, page.width() - 48, page.height() - 40);
  p.setPen(QPen(QColor(0xd0, 0x40, 0x40), 1.5, Qt::DashLine));
  p.setBrush(QColor(0x2f, 0x7d, 0xd1, 30));
  p.drawRect(area);
  p.setPen(QPen(kAccent, 1));
  if (table) {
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
    hills.lineTo(area.left() + area.width() * 0.35, area.top() + area.height() * 0.35);
    hills.lineTo(area.left() + area.width() * 0.6, area.top() + area.height() * 0.7);
    hills.lineTo(area.left() + area.width() * 0.75, area.top() + area.height() * 0.5);
    hills.lineTo(area.bottomRight());
    hills.closeSubpath();
    p.drawPath(hills);
  }
  return pixmap;
}

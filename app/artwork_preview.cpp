// The preview's pictures. The notice's texts are English in every interface language, as the
// picture is one for all of them.
#include "app/artwork_preview.h"

#include <QPainter>
#include <QPainterPath>

#include "app/artwork.h"

namespace {

const QColor kNoticeRed(149, 39, 37);
const QColor kNoticeText(0xff, 0xf4, 0xe8);
const QColor kMakerBlue(0x1f, 0x4e, 0x8c);

// A padlock of width w with its top-left corner at (x, y).
void Padlock(QPainter& p, qreal x, qreal y, qreal w, const QColor& colour) {
  // The lock is 1.2 w high: the body starts at half of w and is 0.7 w tall. With w = 40 at y = 16,
  // the body reaches from 36 to 64.
  p.setPen(QPen(colour, w * 0.14));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(x + w * 0.2, y, w * 0.6, w * 0.7), 0, 180 * 16);
  // The arc ends at 0.35 w, the middle of its box, so two straight legs carry the shackle down to
  // the body at 0.5 w.
  p.drawLine(QPointF(x + w * 0.2, y + w * 0.35), QPointF(x + w * 0.2, y + w * 0.5));
  p.drawLine(QPointF(x + w * 0.8, y + w * 0.35), QPointF(x + w * 0.8, y + w * 0.5));
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(x, y + w * 0.5, w, w * 0.7), w * 0.1, w * 0.1);
}

void Paragraph(QPainter& p, const QRectF& box, const QString& text, int pixelSize, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  // Sized in pixels because the boxes are fixed pixel positions; a point size would change with
  // the screen's resolution and no longer fit them.
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  // The font and the light pen stay set on the painter, so what follows must choose its own.
  p.setFont(font);
  p.setPen(kNoticeText);
  p.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

}  // namespace

QPixmap DrawPasswordNotice() {
  // Everything below is placed by fixed coordinates for this size. The text boxes are 274 wide,
  // which leaves 16 on both sides, and the padlock at 133 with width 40 is centred on 153.
  QPixmap pixmap(306, 370);
  pixmap.fill(kNoticeRed);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  Padlock(p, 133, 16, 40, kNoticeText);
  Paragraph(p, QRectF(16, 72, 274, 60),
            QStringLiteral("This PDF file is password protected. Click the lock icon of its row "
                           "in the file list."),
            13, true);
  // A small file list with the lock icon under the pointer.
  const QRectF list(40, 140, 226, 70);
  p.setPen(QPen(kNoticeText, 1));
  p.setBrush(Qt::white);
  p.drawRect(list);
  p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1));
  // A third of the list's 70 is about 23.3, so the middle row lies between 163.3 and 186.6.
  for (int row = 1; row < 3; ++row)
    p.drawLine(QPointF(40, 140 + 23.3 * row), QPointF(266, 140 + 23.3 * row));
  // Scaled from 24 to 18, the icon fits the middle row from 164 to 182. The grey bar that stands
  // for the file's name runs at 173, its middle.
  p.drawPixmap(QPointF(48, 164),
               DrawLockImage().scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  p.setPen(QPen(QColor(0x90, 0x90, 0x90), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(74, 173), QPointF(200, 173));
  QPainterPath pointer;
  // The tip at (60, 176) must lie on the lock icon, which covers x 48 to 66 and y 164 to 182.
  pointer.moveTo(60, 176);
  pointer.lineTo(60, 198);
  pointer.lineTo(65, 193);
  pointer.lineTo(70, 203);
  pointer.lineTo(73, 201);
  pointer.lineTo(68, 191);
  pointer.lineTo(75, 191);
  pointer.closeSubpath();
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPath(pointer);
  Paragraph(p, QRectF(16, 220, 274, 40),
            QStringLiteral("Enter the correct password to convert it."), 13, false);
  // The "Input Password" dialog.
  const QRectF dialog(58, 266, 190, 86);
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
  p.setBrush(QColor(0xf4, 0xf4, 0xf4));
  p.drawRect(dialog);
  p.setBrush(QColor(0xdd, 0xe6, 0xf2));
  p.drawRect(QRectF(58, 266, 190, 18));
  // Paragraph has left its 13-pixel font and light pen on the painter; the dialog needs a smaller
  // font and black, which is also the outline of the field and buttons below.
  QFont small(QStringLiteral("Liberation Sans"));
  small.setPixelSize(11);
  p.setFont(small);
  p.setPen(Qt::black);
  p.drawText(QRectF(64, 266, 180, 18), Qt::AlignVCenter, QStringLiteral("Input Password"));
  p.drawText(QRectF(66, 292, 60, 18), Qt::AlignVCenter, QStringLiteral("Password:"));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(126, 292, 112, 18));
  p.drawText(QRectF(130, 292, 100, 18), Qt::AlignVCenter,
             QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022"));
  p.setBrush(QColor(0xe6, 0xe6, 0xe6));
  p.drawRect(QRectF(110, 320, 60, 22));
  // The Cancel button ends at x = 238, in line with the password field, 10 inside the dialog's
  // edge.
  p.drawRect(QRectF(178, 320, 60, 22));
  p.drawText(QRectF(110, 320, 60, 22), Qt::AlignCenter, QStringLiteral("OK"));
  p.drawText(QRectF(178, 320, 60, 22), Qt::AlignCenter, QStringLiteral("Cancel"));
  return pixmap;
}

QPixmap DrawMakerLogo() {
  QPixmap pixmap(180, 55);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // A spruce of three triangles beside the maker's name.
  p.setPen(Qt::NoPen);
  p.setBrush(kMakerBlue);
  for (int i = 0; i < 3; ++i) {
    QPainterPath tier;
    // The tops are at 6, 17 and 28 and each tier is 18 high, so they overlap by 7. Half widths
    // grow from 14 over 17 to 20; the lowest tier reaches x = 44, just short of the text at 48.
    const qreal top = 6 + i * 11;
    tier.moveTo(24, top);
    tier.lineTo(38 + i * 3, top + 18);
    tier.lineTo(10 - i * 3, top + 18);
    tier.closeSubpath();
    p.drawPath(tier);
  }
  // The trunk starts 4 above the lowest tier's bottom edge at 46, which leaves no gap between
  // them.
  p.drawRect(QRectF(21, 42, 6, 8));
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(22);
  font.setBold(true);
  p.setFont(font);
  p.setPen(kMakerBlue);
  p.drawText(QRectF(48, 4, 130, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tolvane"));
  font.setPixelSize(12);
  font.setBold(false);
  // The painter keeps its own copy of the font, so the changed size and weight count only once it
  // is set again.
  p.setFont(font);
  p.drawText(QRectF(49, 32, 130, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Software"));
  return pixmap;
}

QPixmap DrawProductLogo() { return DrawAppIcon(128); }

namespace {

const QColor kFitIconLine(0x50, 0x50, 0x50);

QPixmap FitIconGround(int size, qreal ratio) {
  // The pixmap has size x ratio real pixels, but once its ratio is set a painter on it works in
  // units of `size`. A 16 icon at 1.5 has 24 x 24 pixels and is still drawn from 0 to 16.
  QPixmap pixmap(QSize(size, size) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

}  // namespace

QPixmap DrawFitWidthIcon(int size, qreal ratio) {
  QPixmap pixmap = FitIconGround(size, ratio);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  p.setPen(QPen(kFitIconLine, s / 14));
  p.setBrush(Qt::white);
  // The page spans 0.3 to 0.7 of the side, and the arrows stop at 0.24 and 0.76, so equal gaps of
  // 0.06 stay free.
  p.drawRect(QRectF(s * 0.3, s * 0.18, s * 0.4, s * 0.64));
  // Arrows out to both sides.
  const qreal y = s * 0.5;
  p.drawLine(QPointF(s * 0.04, y), QPointF(s * 0.24, y));
  p.drawLine(QPointF(s * 0.76, y), QPointF(s * 0.96, y));
  p.drawLine(QPointF(s * 0.04, y), QPointF(s * 0.12, y - s * 0.08));
  p.drawLine(QPointF(s * 0.04, y), QPointF(s * 0.12, y + s * 0.08));
  p.drawLine(QPointF(s * 0.96, y), QPointF(s * 0.88, y - s * 0.08));
  p.drawLine(QPointF(s * 0.96, y), QPointF(s * 0.88, y + s * 0.08));
  return pixmap;
}

QPixmap DrawFitPageIcon(int size, qreal ratio) {
  QPixmap pixmap = FitIconGround(size, ratio);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  p.setPen(QPen(kFitIconLine, s / 14, Qt::DashLine));
  // Without a brush the space between frame and page stays transparent; only the page is filled
  // white.
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(s * 0.1, s * 0.06, s * 0.8, s * 0.88));
  p.setPen(QPen(kFitIconLine, s / 14));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(s * 0.26, s * 0.18, s * 0.48, s * 0.64));
  return pixmap;
}

/*
 * Draws strips of four equal cells side by side. TextButtonStrip and RadioStrip paint inside a
 * callback that receives a scale: the pixmap is made that many times larger and the painter scaled
 * to match, so coordinates stay in unscaled units. TextButtonStrip then hands its widened frame to
 * CaptionStrip for the text.
 */
#include "controls/strip_builders.h"

#include <QPainter>
#include <algorithm>

namespace {

// Width of one source cell of the text-button frame and of its fixed edges.
constexpr int kFrameCellWidth = 7;
constexpr int kFrameEdge = 3;
// Side of a radio glyph.
constexpr int kGlyphSide = 16;
constexpr QColor kPanelColor(244, 244, 244);
constexpr QColor kRadioCaptionColor(108, 108, 108);

QPixmap Blank(QSize size, int scale, const QColor& fill = Qt::transparent) {
  QPixmap pixmap(size * scale);
  // A new QPixmap holds undefined pixels, so it is filled even when transparent.
  pixmap.fill(fill);
  return pixmap;
}

}  // namespace

SkinImage CaptionStrip(const SkinImage& strip, const QString& caption, const QFont& font,
                       int captionTop) {
  // Integer division: a strip 90 wide gives cells of 22, and the last 2 columns get no caption.
  const int quarter = strip.Width() / 4;
  const int height = strip.Height();
  return strip.Painted([&](QPainter& p, int) {
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    for (int i = 0; i < 4; ++i) {
      p.setPen(i < 3 ? kCaptionColor : kDisabledCaptionColor);
      p.drawText(QRect(i * quarter, captionTop, quarter, height - captionTop),
                 Qt::AlignCenter | Qt::TextSingleLine, caption);
    }
  });
}

SkinImage TextButtonStrip(const SkinImage& frame, QSize cellSize, const QString& caption,
                          const QFont& font) {
  // Below 6 the two edges would overlap and the middle width turn negative; at 6 the middle is
  // empty.
  const int w = std::max(cellSize.width(), 2 * kFrameEdge);
  const int h = cellSize.height();
  const SkinImage widened = SkinImage::Drawn([&](int scale) {
    QPixmap pixmap = Blank(QSize(4 * w, h), scale);
    QPainter p(&pixmap);
    p.scale(scale, scale);
    // For w = 40, cell 1 takes its left edge from source x 7 to 40, stretches column 10 over 43 to
    // 76, and puts the right edge from 11 at 77.
    for (int i = 0; i < 4; ++i) {
      const int sx = i * kFrameCellWidth;
      const int dx = i * w;
      frame.Draw(p, QRectF(dx, 0, kFrameEdge, h), QRectF(sx, 0, kFrameEdge, h));
      frame.Draw(p, QRectF(dx + kFrameEdge, 0, w - 2 * kFrameEdge, h),
                 QRectF(sx + kFrameEdge, 0, 1, h));
      frame.Draw(p, QRectF(dx + w - kFrameEdge, 0, kFrameEdge, h),
                 QRectF(sx + kFrameCellWidth - kFrameEdge, 0, kFrameEdge, h));
    }
    return pixmap;
  });
  return CaptionStrip(widened, caption, font, 0);
}

SkinImage RadioStrip(const SkinImage& glyphs, QSize size, const QString& caption, const QFont& font,
                     int captionDrop) {
  const int cell = size.width() + kGlyphSide;
  const int h = size.height();
  return SkinImage::Drawn([&](int scale) {
    QPixmap pixmap = Blank(QSize(4 * cell, h), scale, kPanelColor);
    QPainter p(&pixmap);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(kRadioCaptionColor);
    // The glyph follows the caption down, so both share one middle in every face.
    const int glyphTop =
        std::clamp((h - kGlyphSide) / 2 + captionDrop, 0, std::max(0, h - kGlyphSide));
    for (int i = 0; i < 4; ++i) {
      // With h = 12 the glyph sits at 0 and only its top 12 rows are copied, unscaled.
      glyphs.Draw(p, QRectF(i * cell, glyphTop, kGlyphSide, std::min(kGlyphSide, h)),
                  QRectF(i * kGlyphSide, 0, kGlyphSide, std::min(kGlyphSide, h)));
      // The box keeps height h while starting at captionDrop, so the centred text moves down by
      // the full drop.
      p.drawText(QRect(i * cell + kGlyphSide + 2, captionDrop, cell - kGlyphSide - 2, h),
                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    }
    return pixmap;
  });
}

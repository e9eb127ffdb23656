// Draws every skin picture. Button strips hold four cells side by side (normal, pressed, hot,
// disabled) with the button's glyph from the application's artwork; the other pictures are
// flat fills, gradients and simple marks. Each drawer paints in logical pixels on a painter
// scaled by the density, so both sizes come from the same code.
#include "app/skin_artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/artwork.h"
#include "app/control_ids.h"

namespace {

constexpr QColor kPanel(0xf4, 0xf4, 0xf4);
constexpr QColor kLine(0xd8, 0xd8, 0xd8);
constexpr QColor kInk(0x58, 0x58, 0x58);
constexpr QColor kGreyInk(0xa8, 0xa8, 0xa8);
constexpr QColor kAccent(0x2f, 0x7d, 0xd1);
constexpr QColor kHotFill(0xe4, 0xef, 0xfb);
constexpr QColor kHotEdge(0xa9, 0xcb, 0xf0);
constexpr QColor kPressedFill(0xcf, 0xe2, 0xf7);
constexpr QColor kTitleTop(0x3a, 0x8a, 0xdc);
constexpr QColor kTitleBottom(0x2a, 0x70, 0xbf);
// Exactly this cyan marks a cut pixel in the corner mask, so whatever reads the mask must compare
// with the same value.
constexpr QColor kCornerKey(0x00, 0xff, 0xff);
// Corner radius of the hot and pressed cells of the light buttons.
constexpr qreal kCellRadius = 3;

// The kind picks the drawer in DrawSkinPicture, whose switch has no default case. A new kind
// therefore needs a case there, or its picture stays transparent.
enum class Kind {
  kCaptionButton,  // big command button: glyph over a caption band
  kLightButton,    // page and tool buttons on a light band
  kTitleButton,    // window buttons on the title band
  kTextFrame,
  kRadioGlyphs,
  kCheckIcon,
  kProgress,
  kCombo,
  kScroll,
  kHeaderSlice,
  kCornerMask,
  kFramePiece,
};

// One row of the table below. Width and height are logical pixels of the whole picture, not of one
// cell: a strip 456 wide holds four cells of 114.
struct SkinInfo {
  SkinId id;
  int width;
  int height;
  Kind kind;
  int control;  // the button drawn from the strip, 0 for none
};

// The single source for sizes, drawers and button links. Lookups take the first row that matches,
// so an id or a button's control must not appear twice, and an id without a row has no picture.
constexpr SkinInfo kSkins[] = {
    {kSkinScroll, 135, 45, Kind::kScroll, 0},
    {kSkinHeaderEnd, 1, 32, Kind::kHeaderSlice, 0},
    {kSkinHeaderBody, 1, 32, Kind::kHeaderSlice, 0},
    {kSkinHeaderSeparator, 1, 32, Kind::kHeaderSlice, 0},
    {kSkinProgressEmpty, 444, 10, Kind::kProgress, 0},
    {kSkinProgressFull, 444, 10, Kind::kProgress, 0},
    {kSkinMinimize, 80, 20, Kind::kTitleButton, kIdMin},
    {kSkinFrameBottomLeft, 468, 27, Kind::kFramePiece, 0},
    {kSkinFrameLeft, 6, 1, Kind::kFramePiece, 0},
    {kSkinStatusBand, 1, 22, Kind::kFramePiece, 0},
    {kSkinSeparator, 1, 1, Kind::kFramePiece, 0},
    {kSkinTitleBand, 1, 32, Kind::kFramePiece, 0},
    {kSkinFrameBottomRight, 20, 22, Kind::kFramePiece, 0},
    {kSkinFrameRight, 6, 1, Kind::kFramePiece, 0},
    {kSkinFrameTopRight, 100, 32, Kind::kFramePiece, 0},
    {kSkinAdd, 456, 62, Kind::kCaptionButton, kIdAdd},
    {kSkinClear, 456, 62, Kind::kCaptionButton, kIdClear},
    {kSkinConvert, 456, 62, Kind::kCaptionButton, kIdConvert},
    {kSkinRemove, 456, 62, Kind::kCaptionButton, kIdRemove},
    {kSkinNextPage, 104, 26, Kind::kLightButton, kIdNext},
    {kSkinPrevPage, 104, 26, Kind::kLightButton, kIdPrev},
    {kSkinZoomIn, 104, 26, Kind::kLightButton, kIdZoomIn},
    {kSkinZoomOut, 104, 26, Kind::kLightButton, kIdZoomOut},
    {kSkinClose, 80, 20, Kind::kTitleButton, kIdClose},
    {kSkinHelp, 80, 20, Kind::kTitleButton, kIdHelp},
    {kSkinRestore, 80, 20, Kind::kTitleButton, kIdRestore},
    {kSkinMaximize, 80, 20, Kind::kTitleButton, kIdMax},
    {kSkinTextButton, 28, 23, Kind::kTextFrame, 0},
    {kSkinHeaderBand, 1, 62, Kind::kFramePiece, 0},
    {kSkinPanelBelow, 458, 4, Kind::kFramePiece, 0},
    {kSkinHeaderPicture, 278, 62, Kind::kFramePiece, 0},
    {kSkinSettingsPanel, 458, 283, Kind::kFramePiece, 0},
    {kSkinCancel, 456, 62, Kind::kCaptionButton, kIdCancel},
    {kSkinDownloadEmpty, 227, 10, Kind::kProgress, 0},
    {kSkinDownloadFull, 227, 10, Kind::kProgress, 0},
    {kSkinCornerMask, 10, 5, Kind::kCornerMask, 0},
    {kSkinFrameTopLeft, 200, 32, Kind::kFramePiece, 0},
    {kSkinComboDisabled, 180, 23, Kind::kCombo, 0},
    {kSkinCombo, 180, 23, Kind::kCombo, 0},
    {kSkinCheckUnchecked, 16, 16, Kind::kCheckIcon, 0},
    {kSkinCheckChecked, 16, 16, Kind::kCheckIcon, 0},
    {kSkinCheckDisabledChecked, 16, 16, Kind::kCheckIcon, 0},
    {kSkinCheckDisabledUnchecked, 16, 16, Kind::kCheckIcon, 0},
    {kSkinRotateLeft, 112, 32, Kind::kLightButton, kIdRotateLeft},
    {kSkinRotateRight, 112, 32, Kind::kLightButton, kIdRotateRight},
    {kSkinToolbarBand, 1, 32, Kind::kFramePiece, 0},
    {kSkinAreaHelp, 112, 32, Kind::kLightButton, kIdAreaHelp},
    {kSkinDeleteGrid, 112, 32, Kind::kLightButton, kIdDeleteGrid},
    {kSkinRecognizeTable, 112, 32, Kind::kLightButton, kIdRecognizeTable},
    {kSkinDrawTable, 112, 32, Kind::kLightButton, kIdDrawTable},
    {kSkinDrawImage, 112, 32, Kind::kLightButton, kIdDrawImage},
    {kSkinDeleteLine, 112, 32, Kind::kLightButton, kIdDeleteLine},
    {kSkinAddHoriLine, 112, 32, Kind::kLightButton, kIdAddHoriLine},
    {kSkinMergeCells, 112, 32, Kind::kLightButton, kIdMergeCells},
    {kSkinSplitCells, 112, 32, Kind::kLightButton, kIdSplitCells},
    {kSkinAddVertLine, 112, 32, Kind::kLightButton, kIdAddVertLine},
    {kSkinRadioGlyphs, 64, 16, Kind::kRadioGlyphs, 0},
};

// A linear search that gives null for an id without a row; each caller checks for it before use.
// The pointer goes into the constant table and stays valid for the whole run.
const SkinInfo* Find(SkinId id) {
  for (const SkinInfo& info : kSkins) {
    if (info.id == id) return &info;
  }
  return nullptr;
}

// The glyph's colours washed out to light grey, for the disabled cell.
QImage Greyed(const QPixmap& glyph) {
  // This format keeps the colour apart from the alpha. In a premultiplied one the grey written
  // below could exceed the alpha of a soft edge pixel.
  QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Squeezes brightness into the range 153 to 255: black gives 0 + 153, the ink's 88 gives 35
      // + 153 = 188, and white stays 255.
      const int grey = qGray(line[x]) * 2 / 5 + 255 * 3 / 5;
      // The alpha is carried over, so the glyph's smooth outline and its transparent surroundings
      // survive the greying.
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
    }
  }
  return image;
}

// A glyph of the application's artwork drawn sharp at the painter's density; the disabled
// cell's glyph greyed.
void DrawGlyph(QPainter& p, int control, const QRectF& box, int scale, bool greyed) {
  // The painter is already scaled, so the box is logical while the glyph is requested in real
  // pixels: a box 36 wide at scale 2 asks for 72 pixels, which then land one to one.
  const QPixmap glyph = DrawButtonGlyph(control, static_cast<int>(box.width()) * scale, kInk);
  if (greyed) {
    p.drawImage(box, Greyed(glyph), QRectF(glyph.rect()));
  } else {
    p.drawPixmap(box, glyph, QRectF(glyph.rect()));
  }
}

// The background of cell i of a light button: nothing, pressed, hot, nothing.
void LightCell(QPainter& p, const QRectF& cell, int state) {
  // States 0 and 3 paint nothing, so whatever the caller has put in the cell, or its transparency,
  // shows through.
  if (state != 1 && state != 2) return;
  p.setPen(QPen(state == 1 ? kAccent : kHotEdge, 1));
  p.setBrush(state == 1 ? kPressedFill : kHotFill);
  // A one-pixel pen centred 1.5 inside the cell covers exactly the second pixel from the edge. The
  // outermost pixel stays free, which keeps neighbouring cells from touching.
  p.drawRoundedRect(cell.adjusted(1.5, 1.5, -1.5, -1.5), kCellRadius, kCellRadius);
}

// Each cell is made opaque white before its state is painted, unlike the light buttons, which stay
// transparent. The caption itself is not drawn here.
void DrawCaptionButton(QPainter& p, const SkinInfo& info, int scale) {
  const qreal cell = info.width / 4.0;
  for (int i = 0; i < 4; ++i) {
    const QRectF box(i * cell, 0, cell, info.height);
    p.fillRect(box, Qt::white);
    LightCell(p, box, i);
    // The glyph takes rows 3 to 39 of the 62, which leaves 23 rows below it for the caption band.
    const qreal glyph = 36;
    DrawGlyph(p, info.control, QRectF(box.center().x() - glyph / 2, 3, glyph, glyph), scale,
              i == 3);
  }
}

// Cells without a state fill stay transparent, so the band behind the button shows between the
// glyph's strokes.
void DrawLightButton(QPainter& p, const SkinInfo& info, int scale) {
  const qreal cell = info.width / 4.0;
  // The smaller side sets the size, with 3 pixels of margin: a 26 x 26 cell gets a glyph of 20, a
  // 28 x 32 cell one of 22.
  const qreal glyph = std::min<qreal>(cell, info.height) - 6;
  for (int i = 0; i < 4; ++i) {
    const QRectF box(i * cell, 0, cell, info.height);
    LightCell(p, box, i);
    // The pressed glyph moves down and right by half a logical pixel, which is one whole device
    // pixel at scale 2.
    const QPointF centre = box.center() + (i == 1 ? QPointF(0.5, 0.5) : QPointF());
    DrawGlyph(p, info.control, QRectF(centre.x() - glyph / 2, centre.y() - glyph / 2, glyph, glyph),
              scale, i == 3);
  }
}

// Works on opaque cells, because each carries its own piece of the title gradient. The glyph is
// white instead of the ink colour used on the other buttons.
void DrawTitleButton(QPainter& p, const SkinInfo& info, int scale) {
  const qreal cell = info.width / 4.0;
  for (int i = 0; i < 4; ++i) {
    const QRectF box(i * cell, 0, cell, info.height);
    // Drawn on the title band's colours so the cell sits on the band seamlessly.
    QLinearGradient band(0, -6, 0, 26);
    band.setColorAt(0, kTitleTop);
    band.setColorAt(1, kTitleBottom);
    p.fillRect(box, band);
    if (i == 1 || i == 2) {
      const bool close = info.control == kIdClose;
      // The close button turns red when hot and a darker red when pressed. The others get a white
      // veil over the gradient, stronger when pressed (alpha 90) than when hot (55).
      QColor fill = close ? QColor(0xe0, 0x4a, 0x3c) : QColor(255, 255, 255, i == 1 ? 90 : 55);
      if (close && i == 1) fill = QColor(0xb8, 0x32, 0x26);
      p.setPen(Qt::NoPen);
      p.setBrush(fill);
      p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }
    // Disabled is shown by a translucent white and not by Greyed, which would leave a white glyph
    // as it is: 255 * 2 / 5 + 153 is 255 again.
    const QPixmap glyph =
        DrawButtonGlyph(info.control, 16 * scale, i == 3 ? QColor(255, 255, 255, 110) : Qt::white);
    p.drawPixmap(box.adjusted(2, 2, -2, -2), glyph, QRectF(glyph.rect()));
  }
}

// Four 7 x 23 cells: rounded frame edges (columns 0-2 and 4-6) and a plain middle column.
void DrawTextFrame(QPainter& p, const SkinInfo& info) {
  // Both arrays are indexed by the cell's state, in the strip order normal, pressed, hot,
  // disabled.
  const QColor fills[] = {Qt::white, kPressedFill, kHotFill, kPanel};
  const QColor edges[] = {QColor(0xbc, 0xbc, 0xbc), kAccent, kHotEdge, kLine};
  for (int i = 0; i < 4; ++i) {
    const qreal x = i * 7.0;
    p.save();
    // The shapes below are 20 wide and the cell only 7, so without this clip they would paint over
    // the neighbouring cells. The restore at the end of the pass lifts it.
    p.setClipRect(QRectF(x, 0, 7, info.height));
    // The frame is drawn wider than the cell, so that its middle column is straight.
    p.setPen(QPen(edges[i], 1));
    p.setBrush(fills[i]);
    p.drawRoundedRect(QRectF(x + 0.5, 0.5, 20, info.height - 1), 3, 3);
    p.drawRoundedRect(QRectF(x - 13.5, 0.5, 20, info.height - 1), 3, 3);
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(x + 3, 1, 1, info.height - 2), fills[i]);
    p.restore();
  }
}

// In a 16-pixel box the ring is 11 across and the dot 5, both around the same centre. Disabled
// glyphs keep the shapes and change only the colours.
void DrawRadioGlyph(QPainter& p, const QRectF& box, bool checked, bool enabled) {
  const QColor ring = enabled ? QColor(0x90, 0x90, 0x90) : QColor(0xc8, 0xc8, 0xc8);
  p.setPen(QPen(ring, 1));
  p.setBrush(enabled ? Qt::white : QColor(0xf0, 0xf0, 0xf0));
  p.drawEllipse(box.adjusted(2.5, 2.5, -2.5, -2.5));
  if (!checked) return;
  p.setPen(Qt::NoPen);
  p.setBrush(enabled ? kAccent : QColor(0xb8, 0xb8, 0xb8));
  p.drawEllipse(box.adjusted(5.5, 5.5, -5.5, -5.5));
}

// The four icons differ only in two flags, both read from the id. An id outside the four would
// come out as disabled and unchecked.
void DrawCheckIcon(QPainter& p, SkinId id) {
  const bool checked = id == kSkinCheckChecked || id == kSkinCheckDisabledChecked;
  const bool enabled = id == kSkinCheckChecked || id == kSkinCheckUnchecked;
  const QRectF box(1.5, 1.5, 13, 13);
  p.setPen(QPen(enabled ? QColor(0x90, 0x90, 0x90) : QColor(0xc8, 0xc8, 0xc8), 1));
  // Only a box that is both checked and enabled gets the accent fill; a disabled one is light grey
  // whether checked or not, and its tick is grey instead of white.
  p.setBrush(checked && enabled ? kAccent : enabled ? QColor(Qt::white) : QColor(0xf0, 0xf0, 0xf0));
  p.drawRoundedRect(box, 2, 2);
  if (!checked) return;
  p.setPen(QPen(enabled ? QColor(Qt::white) : QColor(0xb0, 0xb0, 0xb0), 1.8, Qt::SolidLine,
                Qt::RoundCap, Qt::RoundJoin));
  QPainterPath tick;
  tick.moveTo(4.5, 8.2);
  tick.lineTo(7, 10.8);
  tick.lineTo(11.6, 5.2);
  // drawPath fills an open path as if it were closed, so with the box's brush still set the tick
  // would gain a filled triangle.
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

// The empty and the full bar share one geometry and differ only in colours, so a part of one laid
// over the other at the same place lines up.
void DrawProgress(QPainter& p, const SkinInfo& info) {
  const bool full = info.id == kSkinProgressFull || info.id == kSkinDownloadFull;
  // A one-pixel pen is centred on its line, so the half-pixel inset puts the border exactly on the
  // outermost pixels: for a width of 444 it runs from 0.5 to 443.5.
  const QRectF bar(0.5, 0.5, info.width - 1, info.height - 1);
  QLinearGradient fill(0, 0, 0, info.height);
  fill.setColorAt(0, full ? QColor(0x6c, 0xb4, 0xf2) : QColor(0xfa, 0xfa, 0xfa));
  fill.setColorAt(1, full ? kAccent : QColor(0xe4, 0xe4, 0xe4));
  p.setPen(QPen(full ? QColor(0x24, 0x68, 0xb4) : QColor(0xc4, 0xc4, 0xc4), 1));
  p.setBrush(fill);
  p.drawRect(bar);
}

void DrawComboFace(QPainter& p, const SkinInfo& info) {
  const bool enabled = info.id == kSkinCombo;
  const QRectF face(0.5, 0.5, info.width - 1, info.height - 1);
  p.setPen(QPen(enabled ? QColor(0xb4, 0xb4, 0xb4) : QColor(0xd4, 0xd4, 0xd4), 1));
  p.setBrush(enabled ? QColor(Qt::white) : QColor(0xf0, 0xf0, 0xf0));
  p.drawRoundedRect(face, 2, 2);
  // The arrow's field is the last 14 pixels. For a width of 180 the dividing line lies at 166.5
  // and the arrow spans 169.5 to 176.5, centred on 173.
  const qreal ax = info.width - 14;
  p.setPen(QPen(enabled ? kLine : QColor(0xe4, 0xe4, 0xe4), 1));
  p.drawLine(QPointF(ax + 0.5, 3), QPointF(ax + 0.5, info.height - 3));
  p.setPen(Qt::NoPen);
  p.setBrush(enabled ? kInk : kGreyInk);
  const qreal cy = info.height / 2.0;
  QPainterPath arrow;
  arrow.moveTo(ax + 3.5, cy - 2);
  arrow.lineTo(ax + 10.5, cy - 2);
  arrow.lineTo(ax + 7, cy + 2.5);
  arrow.closeSubpath();
  p.drawPath(arrow);
}

// An arrow head pointing `direction` (0 up, 1 down, 2 left, 3 right) in a 15-pixel cell.
void ScrollArrow(QPainter& p, const QRectF& cell, int direction, const QColor& color) {
  const QPointF c = cell.center();
  QPainterPath path;
  const qreal a = 3.5;
  const qreal b = 2;
  switch (direction) {
    case 0:
      path.moveTo(c.x() - a, c.y() + b);
      path.lineTo(c.x() + a, c.y() + b);
      path.lineTo(c.x(), c.y() - b);
      break;
    case 1:
      path.moveTo(c.x() - a, c.y() - b);
      path.lineTo(c.x() + a, c.y() - b);
      path.lineTo(c.x(), c.y() + b);
      break;
    case 2:
      path.moveTo(c.x() + b, c.y() - a);
      path.lineTo(c.x() + b, c.y() + a);
      path.lineTo(c.x() - b, c.y());
      break;
    default:
      path.moveTo(c.x() - b, c.y() - a);
      path.lineTo(c.x() - b, c.y() + a);
      path.lineTo(c.x() + b, c.y());
      break;
  }
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(path);
}

// 9 columns (up, down, vertical thumb, vertical track, left, right, horizontal thumb,
// horizontal track, corner) by 3 rows (normal, hot, pressed) of 15-pixel cells.
void DrawScrollSkin(QPainter& p) {
  constexpr qreal c = 15;
  const QColor track(0xf2, 0xf2, 0xf2);
  const QColor thumbs[] = {QColor(0xc8, 0xc8, 0xc8), QColor(0xa8, 0xa8, 0xa8),
                           QColor(0x88, 0x88, 0x88)};
  const QColor arrows[] = {QColor(0x90, 0x90, 0x90), kAccent, QColor(0x24, 0x68, 0xb4)};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 9; ++column) {
      const QRectF cell(column * c, row * c, c, c);
      // Every cell starts as plain track. The two track columns, 3 and 7, need nothing more and
      // fall to the default case.
      p.fillRect(cell, track);
      switch (column) {
        case 0:
        case 1:
        case 4:
        case 5: {
          // Rows run normal, hot, pressed, so 1 means hot here, whereas in the button strips cell
          // 1 is the pressed one.
          if (row > 0) p.fillRect(cell.adjusted(1, 1, -1, -1), row == 1 ? kHotFill : kPressedFill);
          const int direction = column == 0 ? 0 : column == 1 ? 1 : column == 4 ? 2 : 3;
          ScrollArrow(p, cell, direction, arrows[row]);
          break;
        }
        case 2:
        case 6: {
          // The thumb is inset by 3.5 across its travel and 0.5 along it, which makes it 8 thick
          // and 14 long; a horizontal thumb swaps the two.
          const QRectF thumb = column == 2 ? cell.adjusted(3.5, 0.5, -3.5, -0.5)
                                           : cell.adjusted(0.5, 3.5, -0.5, -3.5);
          p.setPen(Qt::NoPen);
          p.setBrush(thumbs[row]);
          p.drawRoundedRect(thumb, 3.5, 3.5);
          break;
        }
        case 8:
          p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1));
          // Three diagonal grip lines, for k = 4, 7 and 10, each longer than the last and starting
          // and ending 2 pixels from the corner's edges. They look the same in all three rows.
          for (int k = 4; k <= 10; k += 3) {
            p.drawLine(QPointF(cell.right() - 2, cell.bottom() - k),
                       QPointF(cell.right() - k, cell.bottom() - 2));
          }
          break;
        default: break;
      }
    }
  }
}

// All three slices share the gradient and the bottom line, so they join without a step. The
// separator's rule stops 6 pixels short of both ends, while the end slice's line runs the full
// height.
void DrawHeaderSlice(QPainter& p, const SkinInfo& info) {
  QLinearGradient body(0, 0, 0, info.height);
  body.setColorAt(0, QColor(0xfb, 0xfd, 0xff));
  body.setColorAt(1, QColor(0xe3, 0xee, 0xf9));
  p.fillRect(QRectF(0, 0, 1, info.height), body);
  if (info.id == kSkinHeaderSeparator) {
    p.fillRect(QRectF(0, 6, 1, info.height - 12), QColor(0xb8, 0xcc, 0xe2));
  } else if (info.id == kSkinHeaderEnd) {
    p.fillRect(QRectF(0, 0, 1, info.height), QColor(0xc4, 0xd4, 0xe6));
  }
  // Painted last so that the bottom line also crosses the foot of the end slice's vertical line.
  p.fillRect(QRectF(0, info.height - 1, 1, 1), QColor(0xb8, 0xcc, 0xe2));
}

// Two 5 x 5 corners: cyan outside a quarter circle, black inside.
void DrawCornerMask(QPainter& p) {
  p.fillRect(QRectF(0, 0, 10, 5), Qt::black);
  // Indexed [y][x] from the outer corner. It cuts three pixels along the top row and three down
  // the first column, sharing the corner one: five in all.
  const bool outside[5][5] = {
      {1, 1, 1, 0, 0}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      // The first row and column need the full cut; the pattern is the same both sides.
      const bool cut = outside[y][x] || (y == 0 && x < 3) || (x == 0 && y < 3);
      if (!cut) continue;
      p.fillRect(QRectF(x, y, 1, 1), kCornerKey);
      // The same pixel mirrored into the right-hand corner: x = 0 lands on 9 and x = 4 on 5, so
      // the two halves never overlap.
      p.fillRect(QRectF(9 - x, y, 1, 1), kCornerKey);
    }
  }
}

// The gradient has a fixed height of 32 and does not follow the box, so pieces drawn from y = 0
// agree row by row where they meet. DrawTitleButton repeats these colours with its own offset.
void TitleGradient(QPainter& p, const QRectF& box) {
  QLinearGradient band(0, 0, 0, 32);
  band.setColorAt(0, kTitleTop);
  band.setColorAt(1, kTitleBottom);
  p.fillRect(box, band);
}

// Neighbouring pieces repeat the same panel colour and edge greys, so a change to one has to be
// made in the others to keep the frame unbroken. The scale is needed only for the icon's pixel
// size.
void DrawFramePiece(QPainter& p, const SkinInfo& info, int scale) {
  const QRectF all(0, 0, info.width, info.height);
  switch (info.id) {
    case kSkinTitleBand:
    case kSkinFrameTopRight: TitleGradient(p, all); break;
    case kSkinFrameTopLeft: {
      TitleGradient(p, all);
      const QPixmap icon = DrawAppIcon(20 * scale);
      p.drawPixmap(QRectF(8, 6, 20, 20), icon, QRectF(icon.rect()));
      QFont font(QStringLiteral("Arial"));
      // A size in pixels is logical here and grows with the painter's scale; a size in points
      // would also depend on the device's resolution.
      font.setPixelSize(14);
      font.setBold(true);
      p.setFont(font);
      p.setPen(Qt::white);
      // The icon ends at 8 + 20 = 28, so the name starts 6 pixels after it and is centred over the
      // band's full height.
      p.drawText(QRectF(34, 0, info.width - 34, 32), Qt::AlignVCenter | Qt::AlignLeft,
                 QStringLiteral("Brevik"));
      break;
    }
    case kSkinFrameLeft:
    case kSkinFrameRight:
      p.fillRect(all, kPanel);
      // The dark line goes on the window's outer side: column 0 of the left piece, column 5 of the
      // 6-pixel right piece.
      p.fillRect(QRectF(info.id == kSkinFrameLeft ? 0 : info.width - 1, 0, 1, info.height),
                 QColor(0xb8, 0xb8, 0xb8));
      break;
    case kSkinFrameBottomLeft:
      p.fillRect(all, kPanel);
      p.fillRect(QRectF(0, 0, 1, info.height), QColor(0xb8, 0xb8, 0xb8));
      p.fillRect(QRectF(0, info.height - 1, info.width, 1), QColor(0xb8, 0xb8, 0xb8));
      // This strip stops one row above the bottom so that the dark edge painted just before stays
      // whole.
      p.fillRect(QRectF(464, 0, 4, info.height - 1), kLine);
      break;
    case kSkinFrameBottomRight: {
      p.fillRect(all, kPanel);
      p.fillRect(QRectF(info.width - 1, 0, 1, info.height), QColor(0xb8, 0xb8, 0xb8));
      p.fillRect(QRectF(0, info.height - 1, info.width, 1), QColor(0xb8, 0xb8, 0xb8));
      p.setPen(QPen(QColor(0x98, 0x98, 0x98), 1));
      // Three grip lines for i = 4, 8 and 12, running diagonally between the right and bottom
      // sides. The 2.5 keeps them clear of the edge lines.
      for (int i = 4; i <= 12; i += 4) {
        p.drawLine(QPointF(info.width - 2.5, info.height - 2.5 - i),
                   QPointF(info.width - 2.5 - i, info.height - 2.5));
      }
      break;
    }
    case kSkinStatusBand:
      p.fillRect(all, kPanel);
      p.fillRect(QRectF(0, 0, 1, 1), kLine);
      p.fillRect(QRectF(0, info.height - 1, 1, 1), QColor(0xb8, 0xb8, 0xb8));
      break;
    case kSkinSeparator: p.fillRect(all, kLine); break;
    case kSkinToolbarBand: {
      QLinearGradient band(0, 0, 0, info.height);
      band.setColorAt(0, QColor(0xf7, 0xf7, 0xf7));
      band.setColorAt(1, QColor(0xe8, 0xe8, 0xe8));
      p.fillRect(all, band);
      p.fillRect(QRectF(0, info.height - 1, 1, 1), kLine);
      break;
    }
    case kSkinHeaderBand: p.fillRect(all, Qt::white); break;
    case kSkinHeaderPicture: {
      // White, with a faint rule under the page controls that fades out at both ends.
      p.fillRect(all, Qt::white);
      // The gradient runs over the full width but the rule starts at 10 and ends 10 short, so its
      // ends are already faint, not wholly clear.
      QLinearGradient rule(0, 0, info.width, 0);
      rule.setColorAt(0, QColor(0xe4, 0xec, 0xf6, 0));
      rule.setColorAt(0.5, QColor(0xd4, 0xe2, 0xf2));
      rule.setColorAt(1, QColor(0xe4, 0xec, 0xf6, 0));
      p.fillRect(QRectF(10, info.height - 7, info.width - 20, 1), rule);
      break;
    }
    case kSkinSettingsPanel:
    case kSkinPanelBelow: p.fillRect(all, kPanel); break;
    // A frame piece added to the table without a case of its own comes out as a plain panel fill.
    default: p.fillRect(all, kPanel); break;
  }
}

}  // namespace

// The list is built on the first call, in the table's order, and lives until the program ends, so
// callers may keep the reference.
const std::vector<SkinId>& AllSkinIds() {
  static const std::vector<SkinId> ids = [] {
    std::vector<SkinId> all;
    for (const SkinInfo& info : kSkins) all.push_back(info.id);
    return all;
  }();
  return ids;
}

// An unknown id gives a default QSize, which is invalid (-1 by -1), not a zero-sized one.
QSize SkinPictureSize(SkinId id) {
  const SkinInfo* info = Find(id);
  return info ? QSize(info->width, info->height) : QSize();
}

int SkinButtonControl(SkinId id) {
  const SkinInfo* info = Find(id);
  return info ? info->control : 0;
}

SkinId ButtonSkin(int controlId) {
  for (const SkinInfo& info : kSkins) {
    if (info.control == controlId) return info.id;
  }
  // The value is 0, which is no picture's number, since the numbers start at 131.
  return SkinId{};
}

// Finds the row, prepares a scaled painter and hands over to the kind's drawer. At scale 2 a 456 x
// 62 strip becomes 912 x 124 real pixels. An unknown id gives a null pixmap.
QPixmap DrawSkinPicture(SkinId id, int scale) {
  const SkinInfo* info = Find(id);
  if (!info) return {};
  QPixmap pixmap(info->width * scale, info->height * scale);
  // A new pixmap's contents are undefined, and several drawers leave pixels untouched, such as the
  // light cells and the rounded corners.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.scale(scale, scale);
  // The mask is compared pixel by pixel: no smoothing there.
  if (info->kind != Kind::kCornerMask) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
  }
  switch (info->kind) {
    case Kind::kCaptionButton: DrawCaptionButton(p, *info, scale); break;
    case Kind::kLightButton: DrawLightButton(p, *info, scale); break;
    case Kind::kTitleButton: DrawTitleButton(p, *info, scale); break;
    case Kind::kTextFrame: DrawTextFrame(p, *info); break;
    case Kind::kRadioGlyphs:
      // This strip has its own order: enabled unchecked, enabled checked, disabled unchecked,
      // disabled checked.
      for (int i = 0; i < 4; ++i) DrawRadioGlyph(p, QRectF(i * 16, 0, 16, 16), i % 2 == 1, i < 2);
      break;
    case Kind::kCheckIcon: DrawCheckIcon(p, id); break;
    case Kind::kProgress: DrawProgress(p, *info); break;
    case Kind::kCombo: DrawComboFace(p, *info); break;
    case Kind::kScroll: DrawScrollSkin(p); break;
    case Kind::kHeaderSlice: DrawHeaderSlice(p, *info); break;
    case Kind::kCornerMask: DrawCornerMask(p); break;
    case Kind::kFramePiece: DrawFramePiece(p, *info, scale); break;
  }
  return pixmap;
}

SkinImage SkinPicture(SkinId id) {
  // The id is captured by value, so the function stays usable after this call has returned.
  return SkinImage::Drawn([id](int scale) { return DrawSkinPicture(id, scale); });
}

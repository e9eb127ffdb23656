// Puts the skin's pictures onto the main window's controls and paints the window's frame from
// its pieces: corners, title band, edges, separators, toolbar and status bands, the preview
// header and the settings panel.
#include "app/main_window_skin.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>

#include "app/file_list.h"
#include "app/skin_artwork.h"
#include "controls/bitmap_progress_bar.h"
#include "controls/flat_group_box.h"
#include "controls/hover_button.h"
#include "controls/icon_check_box.h"
#include "controls/radio_item.h"
#include "controls/skin_combo_box.h"
#include "controls/skin_header.h"
#include "controls/skin_scroll_frame.h"
#include "controls/strip_builders.h"
#include "controls/window_shape.h"

namespace {

// Top of the caption band in the big command buttons.
constexpr int kCaptionTop = 40;
// Height of a text button, and the room its caption gets besides its own width.
constexpr int kTextButtonHeight = 23;
constexpr int kTextButtonPadding = 16;
constexpr QColor kGreyText(0x80, 0x80, 0x80);
constexpr QColor kPanel(0xf4, 0xf4, 0xf4);

}  // namespace

// As in the other Make functions, the parent given to the constructor owns the button, so callers
// must not delete it separately.
HoverButton* MakeStripButton(QWidget* parent, int controlId) {
  auto* button = new HoverButton(parent);
  button->SetStrip(SkinPicture(ButtonSkin(controlId)));
  return button;
}

// The caption is used twice: as the button's text and drawn into the strip. The strip is finished
// here, so a later caption change needs a new strip as well as setText.
HoverButton* MakeCaptionButton(QWidget* parent, int controlId, const QString& caption,
                               const QFont& font) {
  auto* button = new HoverButton(parent);
  button->setText(caption);
  button->SetStrip(CaptionStrip(SkinPicture(ButtonSkin(controlId)), caption, font, kCaptionTop));
  return button;
}

// A caption measuring 50 pixels gives a button 66 wide. Pass the font the caption is drawn with,
// or the width will not fit.
int TextButtonWidth(const QString& caption, const QFont& font) {
  return QFontMetrics(font).horizontalAdvance(caption) + kTextButtonPadding;
}

HoverButton* MakeTextButton(QWidget* parent, const QString& caption, const QFont& font) {
  auto* button = new HoverButton(parent);
  button->setText(caption);
  button->SetStrip(TextButtonStrip(SkinPicture(kSkinTextButton),
                                   QSize(TextButtonWidth(caption, font), kTextButtonHeight),
                                   caption, font));
  return button;
}

// The strip is drawn from the item's present text, so set the text first and call this again after
// changing it.
void SkinRadioItem(RadioItem& item, QSize captionBox, const QFont& font, int captionDrop) {
  item.SetStrip(
      RadioStrip(SkinPicture(kSkinRadioGlyphs), captionBox, item.text(), font, captionDrop));
}

void SkinCheckBox(IconCheckBox& box, const QFont& font, int captionDrop) {
  // Mind the order: the enabled pair starts with checked, the disabled pair with unchecked.
  box.SetIcons({SkinPicture(kSkinCheckChecked), SkinPicture(kSkinCheckUnchecked),
                SkinPicture(kSkinCheckDisabledUnchecked), SkinPicture(kSkinCheckDisabledChecked)});
  box.SetColors(kGreyText, kPanel, kPanel);
  box.setFont(font);
  box.SetCaptionDrop(captionDrop);
}

void SkinComboFaces(SkinComboBox& combo) {
  combo.SetFaces(SkinPicture(kSkinCombo), SkinPicture(kSkinComboDisabled));
  combo.SetTextColors(Qt::black, QColor(0xb7, 0xb7, 0xb7));
  QFont font(QStringLiteral("Arial"));
  // A pixel size keeps the text in step with the face picture, whose size the box takes below.
  font.setPixelSize(11);
  combo.setFont(font);
  combo.resize(SkinPictureSize(kSkinCombo));
}

void SkinProgressBar(BitmapProgressBar& bar) {
  bar.SetBars(SkinPicture(kSkinProgressEmpty), SkinPicture(kSkinProgressFull));
  // The empty bar's picture alone decides the widget's size.
  bar.resize(SkinPictureSize(kSkinProgressEmpty));
}

void SkinGroupBox(FlatGroupBox& box, const QFont& font) {
  box.SetColors(kGreyText, kPanel, QColor(0xd0, 0xd0, 0xd0));
  box.setFont(font);
}

void SkinFileList(FileListView& list, const QFont& headerFont) {
  auto* header = new SkinHeader(&list);
  header->SetSlices({SkinPicture(kSkinHeaderBody), SkinPicture(kSkinHeaderSeparator),
                     SkinPicture(kSkinHeaderEnd)});
  header->setFont(headerFont);
  // Columns can be dragged, so a column's visual position may differ from its logical index.
  // Clicks on the header do not select or sort.
  header->setSectionsMovable(true);
  header->setHighlightSections(false);
  header->setSectionsClickable(false);
  list.setHorizontalHeader(header);
  new SkinScrollFrame(&list, SkinPicture(kSkinScroll));
}

// Pieces are painted in order and later ones cover earlier ones. The left column spans x 6 to 464,
// a separator 4 wide follows, and the right side starts at 468. Everything below the file list is
// shifted by g.
void PaintWindowFrame(QPainter& p, QSize size, int listGrowth) {
  const int g = listGrowth;
  const int w = size.width();
  const int h = size.height();
  auto stretch = [&p](SkinId id, const QRect& target) {
    const SkinImage picture = SkinPicture(id);
    picture.Draw(p, QRectF(target), QRectF(QPointF(0, 0), QSizeF(picture.Size())));
  };
  // Draws a picture unscaled by giving stretch a target of the picture's own size.
  auto natural = [&](SkinId id, QPoint at) { stretch(id, QRect(at, SkinPictureSize(id))); };
  const QSize topLeft = SkinPictureSize(kSkinFrameTopLeft);
  const QSize topRight = SkinPictureSize(kSkinFrameTopRight);
  stretch(kSkinTitleBand, QRect(topLeft.width(), 0, w - topLeft.width() - topRight.width(),
                                SkinPictureSize(kSkinTitleBand).height()));
  natural(kSkinFrameTopLeft, QPoint(0, 0));
  natural(kSkinFrameTopRight, QPoint(w - topRight.width(), 0));
  // Starting at 32 with height h - 59, the edge ends at h - 27, where the bottom left corner
  // begins.
  stretch(kSkinFrameLeft, QRect(0, 32, 6, h - 59));
  natural(kSkinFrameBottomLeft, QPoint(0, h - 27));
  // White behind the command buttons and the page row.
  p.fillRect(6, 32, 458, 62, Qt::white);
  // The separators must follow the white fill, because the vertical lines at x 6 and 463 lie
  // inside it. With g = 40 those lines are 297 high and end at 329, just where the line under the
  // list is drawn.
  for (const QRect& line :
       {QRect(464, 32, 4, h - 32), QRect(6, 94, w - 12, 1), QRect(6, 32, 1, 257 + g),
        QRect(463, 32, 1, 257 + g), QRect(6, 289 + g, 458, 1)}) {
    stretch(kSkinSeparator, line);
  }
  stretch(kSkinStatusBand, QRect(468, h - 22, w - 488, 22));
  natural(kSkinFrameBottomRight, QPoint(w - 20, h - 22));
  stretch(kSkinFrameRight, QRect(w - 6, 32, 6, h - 54));
  stretch(kSkinToolbarBand, QRect(468, 95, w - 474, 32));
  // The header picture moves right by half of any added width: at w = 952 it stands at 568,
  // leaving a band of 100 on its left. Below 752 that band's width can turn negative.
  const int pictureX = 468 + (w - 752) / 2;
  const int pictureWidth = SkinPictureSize(kSkinHeaderPicture).width();
  stretch(kSkinHeaderBand, QRect(468, 32, pictureX - 468, 62));
  stretch(kSkinHeaderBand, QRect(pictureX + pictureWidth, 32, w - 6 - pictureX - pictureWidth, 62));
  natural(kSkinHeaderPicture, QPoint(pictureX, 32));
  natural(kSkinSettingsPanel, QPoint(6, 290 + g));
  // Fills what is left down to h - 27. With h = 700 and g = 40 it starts at 613 and is 60 high.
  // The growth must not exceed h - 600, or the height becomes negative.
  stretch(kSkinPanelBelow, QRect(6, 573 + g, 458, h - 600 - g));
}

// The region is made for one exact size, so it has to be computed again after a resize.
QRegion MainWindowShape(QSize size) {
  return WindowShapeFromMask(DrawSkinPicture(kSkinCornerMask, 1).toImage(), size);
}

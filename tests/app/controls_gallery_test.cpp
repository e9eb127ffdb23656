// A gallery of the drawn controls: one picture per control and state (hover made with enter
// and leave events), written into the build folder (BREVIK_GALLERY, else ./gallery) for a
// person to look at, each checked to differ from its neighbours where the look must change.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <functional>
#include <map>

#include "app/control_ids.h"
#include "app/skin_artwork.h"
#include "controls/bitmap_progress_bar.h"
#include "controls/flat_group_box.h"
#include "controls/hover_button.h"
#include "controls/hyper_link.h"
#include "controls/icon_check_box.h"
#include "controls/radio_item.h"
#include "controls/skin_combo_box.h"
#include "controls/skin_header.h"
#include "controls/skin_scroll_bar.h"
#include "controls/skin_scroll_frame.h"
#include "controls/strip_builders.h"

namespace {

// Puts drawn controls into one state after another and turns each state into a picture. Shoot is
// the centre: it saves the picture at both densities and hands back the ordinary one, which the
// tests compare with pictures taken before. Enter, Leave and Mouse deliver their events directly,
// so a control has reacted by the time the next Shoot runs. State builds up on a control within a
// test, so a step that is moved or dropped changes what the later comparisons mean.
QString GalleryFolder() {
  QString folder = qEnvironmentVariable("BREVIK_GALLERY");
  if (folder.isEmpty()) folder = QDir::currentPath() + QStringLiteral("/gallery");
  QDir().mkpath(folder);
  return folder;
}

// Grabs the widget at both densities, writes them, and returns the ordinary one.
QImage Shoot(QWidget& widget, const QString& name) {
  // Callers compare this picture with == and !=, which look at the size and the pixels, so a
  // control must keep its size between two compared shots.
  QImage picture = widget.grab().toImage();
  EXPECT_FALSE(picture.isNull()) << name.toStdString();
  EXPECT_TRUE(picture.save(GalleryFolder() + u'/' + name + QStringLiteral(".png")))
      << name.toStdString();
  // Twice the pixels with a ratio of 2 lets the widget paint in its usual coordinates and still
  // fill the image: a 15 by 200 bar becomes 30 by 400 pixels.
  QImage doubled(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
  doubled.setDevicePixelRatio(2);
  // A new QImage holds undefined pixels, which would show wherever the widget paints nothing.
  doubled.fill(Qt::transparent);
  widget.render(&doubled);
  EXPECT_TRUE(doubled.save(GalleryFolder() + u'/' + name + QStringLiteral("@2x.png")));
  return picture;
}

// The real pointer does not move; the control learns of the hover from this event alone.
void Enter(QWidget& widget) {
  QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
  QCoreApplication::sendEvent(&widget, &enter);
}

void Leave(QWidget& widget) {
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&widget, &leave);
}

// Qt gives the buttons as they stand after the event, so a release carries none. A move is sent
// with the left button held, also where a test just hovers.
void Mouse(QWidget& widget, QEvent::Type type, QPoint at) {
  QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

// A size in pixels, unlike one in points, does not change with the screen's resolution, so
// captions fit the fixed cell sizes on any machine.
QFont CaptionFont(int pixels) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  return font;
}

// Normal, hot (entered), pressed, left again, selected look, disabled.
void ShootButtonStates(HoverButton& button, const QString& name) {
  const QImage normal = Shoot(button, name + QStringLiteral("_normal"));
  Enter(button);
  const QImage hot = Shoot(button, name + QStringLiteral("_hot"));
  EXPECT_NE(normal, hot) << name.toStdString();
  // setDown changes the look without a click, so no clicked signal comes from it.
  button.setDown(true);
  const QImage pressed = Shoot(button, name + QStringLiteral("_pressed"));
  EXPECT_NE(hot, pressed) << name.toStdString();
  // Released before the leave, or the next picture would still show the pressed cell.
  button.setDown(false);
  Leave(button);
  EXPECT_EQ(Shoot(button, name + QStringLiteral("_left")), normal) << name.toStdString();
  // The selected look has no cell of its own: away from the mouse it borrows the hot one, so the
  // two pictures must be equal.
  button.SetSelectedLook(true);
  EXPECT_EQ(Shoot(button, name + QStringLiteral("_selected")), hot) << name.toStdString();
  // Taken off again so that being disabled is the one difference from the normal picture. The
  // button stays disabled afterwards, so a caller needs a fresh one for the next name.
  button.SetSelectedLook(false);
  button.setEnabled(false);
  EXPECT_NE(Shoot(button, name + QStringLiteral("_disabled")), normal) << name.toStdString();
}

TEST(ControlsGallery, HoverButtons) {
  // The id picks the skin through ButtonSkin; the name goes into the picture's file name and the
  // failure messages.
  const struct {
    int id;
    const char* name;
  } stripButtons[] = {{kIdNext, "page_next"},
                      {kIdPrev, "page_prev"},
                      {kIdZoomIn, "page_zoom_in"},
                      {kIdZoomOut, "page_zoom_out"},
                      {kIdClose, "window_close"},
                      {kIdMin, "window_minimize"},
                      {kIdMax, "window_maximize"},
                      {kIdRestore, "window_restore"},
                      {kIdHelp, "window_help"},
                      {kIdDrawTable, "tool_draw_table"},
                      {kIdRecognizeTable, "tool_recognize_table"},
                      {kIdDrawImage, "tool_draw_image"},
                      {kIdDeleteGrid, "tool_delete_grid"},
                      {kIdAddHoriLine, "tool_add_row_line"},
                      {kIdAddVertLine, "tool_add_column_line"},
                      {kIdDeleteLine, "tool_delete_line"},
                      {kIdMergeCells, "tool_merge_cells"},
                      {kIdSplitCells, "tool_split_cells"},
                      {kIdRotateLeft, "tool_rotate_left"},
                      {kIdRotateRight, "tool_rotate_right"},
                      {kIdAreaHelp, "tool_area_help"}};
  for (const auto& b : stripButtons) {
    HoverButton button;
    button.SetStrip(SkinPicture(ButtonSkin(b.id)));
    const QSize strip = SkinPictureSize(ButtonSkin(b.id));
    // A strip holds four cells side by side and the button takes the size of one: a strip of 112
    // by 32 gives a button of 28 by 32.
    EXPECT_EQ(button.size(), QSize(strip.width() / 4, strip.height())) << b.name;
    ShootButtonStates(button, QString::fromLatin1(b.name));
  }
  HoverButton add;
  add.SetStrip(CaptionStrip(SkinPicture(kSkinAdd), QStringLiteral("Add"), CaptionFont(13), 40));
  EXPECT_EQ(add.size(), QSize(114, 62));
  ShootButtonStates(add, QStringLiteral("command_add"));
  HoverButton text;
  // The size passed here is that of one cell, so the button must come out at exactly 70 by 23.
  text.SetStrip(TextButtonStrip(SkinPicture(kSkinTextButton), QSize(70, 23),
                                QStringLiteral("Browse"), CaptionFont(12)));
  EXPECT_EQ(text.size(), QSize(70, 23));
  ShootButtonStates(text, QStringLiteral("text_button"));
  // Without a strip the button is an ordinary tool button.
  HoverButton plain;
  plain.setText(QStringLiteral("Plain"));
  Shoot(plain, QStringLiteral("button_without_strip"));
}

TEST(ControlsGallery, RadioItemsAndCheckBox) {
  RadioItem radio(QStringLiteral("All pages"));
  radio.SetStrip(RadioStrip(SkinPicture(kSkinRadioGlyphs), QSize(80, 18),
                            QStringLiteral("All pages"), CaptionFont(13), 0));
  // The item ends up 16 pixels wider than the 80 passed to RadioStrip; whoever places it must
  // allow for 96.
  EXPECT_EQ(radio.size(), QSize(96, 18));
  const QImage unchecked = Shoot(radio, QStringLiteral("radio_unchecked"));
  Enter(radio);
  // A radio item has no hot cell: its cell follows from enabled and checked alone, so entering
  // must change nothing.
  EXPECT_EQ(Shoot(radio, QStringLiteral("radio_unchecked_hot")), unchecked);
  Leave(radio);
  radio.setChecked(true);
  const QImage checked = Shoot(radio, QStringLiteral("radio_checked"));
  EXPECT_NE(checked, unchecked);
  radio.setEnabled(false);
  EXPECT_NE(Shoot(radio, QStringLiteral("radio_checked_disabled")), checked);
  radio.setChecked(false);
  EXPECT_NE(Shoot(radio, QStringLiteral("radio_unchecked_disabled")), unchecked);

  IconCheckBox box(QStringLiteral("Apply to all imported files"));
  // The order counts: checked comes before unchecked for the enabled pair, but after it for the
  // disabled pair.
  box.SetIcons({SkinPicture(kSkinCheckChecked), SkinPicture(kSkinCheckUnchecked),
                SkinPicture(kSkinCheckDisabledUnchecked), SkinPicture(kSkinCheckDisabledChecked)});
  // The third colour is the hot background, the one CurrentBackground is expected to return below.
  box.SetColors(QColor(0x80, 0x80, 0x80), QColor(0xf4, 0xf4, 0xf4), QColor(0xe4, 0xef, 0xfb));
  box.setFont(CaptionFont(12));
  box.resize(220, 22);
  const QImage off = Shoot(box, QStringLiteral("check_unchecked"));
  Enter(box);
  const QImage hot = Shoot(box, QStringLiteral("check_unchecked_hot"));
  EXPECT_NE(hot, off);
  // The mouse leaves before the box is checked, so that a hot background in the next picture can
  // come from the check alone.
  Leave(box);
  box.setChecked(true);
  // A checked box counts as pressed: the hot background stays without the mouse.
  const QImage on = Shoot(box, QStringLiteral("check_checked"));
  EXPECT_EQ(box.CurrentBackground(), QColor(0xe4, 0xef, 0xfb));
  box.setEnabled(false);
  EXPECT_NE(Shoot(box, QStringLiteral("check_checked_disabled")), on);
  box.setChecked(false);
  EXPECT_NE(Shoot(box, QStringLiteral("check_unchecked_disabled")), off);
  // A click toggles once.
  box.setEnabled(true);
  // The box was left unchecked above, so one toggle ends in checked, while none or two would end
  // in unchecked.
  Mouse(box, QEvent::MouseButtonPress, QPoint(100, 10));
  Mouse(box, QEvent::MouseButtonRelease, QPoint(100, 10));
  EXPECT_TRUE(box.isChecked());
}

TEST(ControlsGallery, ProgressComboLinkAndGroupBox) {
  BitmapProgressBar bar;
  bar.SetBars(SkinPicture(kSkinProgressEmpty), SkinPicture(kSkinProgressFull));
  bar.resize(444, 10);
  bar.setRange(0, 100);
  for (int value : {0, 50, 100}) {
    bar.setValue(value);
    const QImage picture = Shoot(bar, QStringLiteral("progress_%1").arg(value));
    // The full bar's colour shows exactly up to the revealed width.
    const int shown = RevealedWidth(444, 0, 100, value);
    // At value 0 nothing is revealed and shown - 2 would be a negative column.
    if (shown > 1) {
      // At value 50 the revealed width is 222, so column 220 lies in the full bar and column 443
      // in the empty one.
      EXPECT_NE(picture.pixel(shown - 2, 5), picture.pixel(443, 5)) << value;
    }
  }

  SkinComboBox combo;
  combo.SetFaces(SkinPicture(kSkinCombo), SkinPicture(kSkinComboDisabled));
  combo.SetTextColors(Qt::black, QColor(0xb7, 0xb7, 0xb7));
  combo.setFont(CaptionFont(11));
  // The first item added to an empty combo box becomes the current one, so the normal picture
  // shows this name.
  combo.addItem(QStringLiteral("Word Document (.docx)"));
  combo.addItem(QStringLiteral("A format name far too long for the face of the list"));
  combo.resize(180, 23);
  const QImage enabled = Shoot(combo, QStringLiteral("combo_normal"));
  Enter(combo);
  Shoot(combo, QStringLiteral("combo_hot"));
  Leave(combo);
  combo.setCurrentIndex(1);
  Shoot(combo, QStringLiteral("combo_long_name"));
  // Back to the first name, so that the disabled picture differs from the normal one by its state
  // and not by its text.
  combo.setCurrentIndex(0);
  combo.setEnabled(false);
  EXPECT_NE(Shoot(combo, QStringLiteral("combo_disabled")), enabled);
  EXPECT_EQ(combo.CurrentTextColor(), QColor(0xb7, 0xb7, 0xb7));
  combo.setEnabled(true);
  EXPECT_EQ(combo.CurrentTextColor(), QColor(Qt::black));

  // The callback receives the address and just returns true, so nothing is opened outside the
  // test.
  HyperLink link(QStringLiteral("Learn More"), QUrl(QStringLiteral("https://example.invalid")),
                 [](const QUrl&) { return true; });
  link.resize(link.sizeHint());
  Shoot(link, QStringLiteral("link_normal"));
  Enter(link);
  Shoot(link, QStringLiteral("link_hot"));

  FlatGroupBox group(QStringLiteral("Output Format"));
  group.SetColors(QColor(0x80, 0x80, 0x80), QColor(0xf4, 0xf4, 0xf4), QColor(0xd0, 0xd0, 0xd0));
  group.resize(220, 80);
  const QImage groupOn = Shoot(group, QStringLiteral("group_box"));
  group.setEnabled(false);
  EXPECT_NE(Shoot(group, QStringLiteral("group_box_disabled")), groupOn);
}

TEST(ControlsGallery, ScrollBars) {
  for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
    const QString name =
        orientation == Qt::Vertical ? QStringLiteral("scroll_v") : QStringLiteral("scroll_h");
    SkinScrollBar bar(orientation);
    bar.SetSkin(SkinPicture(kSkinScroll));
    bar.resize(orientation == Qt::Vertical ? QSize(15, 200) : QSize(200, 15));
    // Turns a distance along the bar into a point on its middle line, so the same numbers serve
    // both orientations.
    auto at = [orientation](int along) {
      return orientation == Qt::Vertical ? QPoint(7, along) : QPoint(along, 7);
    };
    // Range 0 to 99, page 10, position 45. On a bar of 200 the thumb then covers 91 to 107, so 5
    // hits the first arrow and 100 the thumb.
    bar.SetScrollState({0, 99, 10, 45});
    const QImage normal = Shoot(bar, name + QStringLiteral("_normal"));
    Mouse(bar, QEvent::MouseMove, at(5));
    const QImage arrowHot = Shoot(bar, name + QStringLiteral("_arrow_hot"));
    EXPECT_NE(arrowHot, normal);
    Mouse(bar, QEvent::MouseButtonPress, at(5));
    EXPECT_NE(Shoot(bar, name + QStringLiteral("_arrow_pressed")), arrowHot);
    // Ends the press on the arrow before the pointer moves on to the thumb.
    Mouse(bar, QEvent::MouseButtonRelease, at(5));
    Mouse(bar, QEvent::MouseMove, at(100));
    EXPECT_NE(Shoot(bar, name + QStringLiteral("_thumb_hot")), normal);
    Mouse(bar, QEvent::MouseButtonPress, at(100));
    Mouse(bar, QEvent::MouseMove, at(130));
    Shoot(bar, name + QStringLiteral("_thumb_dragged"));
    Mouse(bar, QEvent::MouseButtonRelease, at(130));
    Leave(bar);
    // No owner is connected to set a new position, so after the drag the thumb is back at 45 and
    // the picture equals the first.
    EXPECT_EQ(Shoot(bar, name + QStringLiteral("_left")), normal);
    // A page of 10 covers the whole range 0 to 9, so there is nothing to scroll and no thumb.
    bar.SetScrollState({0, 9, 10, 0});
    EXPECT_NE(Shoot(bar, name + QStringLiteral("_no_thumb")), normal);
  }
}

TEST(ControlsGallery, ListWithHeaderAndScrollFrame) {
  QWidget window;
  window.resize(320, 180);
  auto* list = new QTableWidget(30, 4, &window);
  list->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("File name"),
                                   QStringLiteral("Size"), QStringLiteral("A very long title")});
  auto* header = new SkinHeader(list);
  header->SetSlices({SkinPicture(kSkinHeaderBody), SkinPicture(kSkinHeaderSeparator),
                     SkinPicture(kSkinHeaderEnd)});
  // Goes before the column widths: they are kept in the header, and those set on the old one would
  // be lost with it. The titles belong to the table's model and survive the change.
  list->setHorizontalHeader(header);
  // Four columns of 110 make 440, more than the list's 300, which is what brings up the horizontal
  // bar.
  for (int c = 0; c < 4; ++c) list->setColumnWidth(c, 110);
  for (int r = 0; r < 30; ++r) list->setItem(r, 1, new QTableWidgetItem(QString::number(r)));
  list->setGeometry(5, 5, 300, 160);
  auto* frame = new SkinScrollFrame(list, SkinPicture(kSkinScroll));
  window.show();
  // Lets the layout and the scroll ranges settle before the bars are asked whether they are
  // visible.
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame->VerticalBar()->isVisible());
  EXPECT_TRUE(frame->HorizontalBar()->isVisible());
  // The frame takes over the rectangle the list had, so the list must be placed before it is
  // wrapped.
  EXPECT_EQ(frame->geometry(), QRect(5, 5, 300, 160));
  Shoot(window, QStringLiteral("list_scroll_frame_top"));
  // The skinned bar drives the list's own bar, which the skinned bar then mirrors.
  emit frame->VerticalBar()->Scrolled(ScrollCode::kPageDown, 0);
  QCoreApplication::processEvents();
  EXPECT_GT(list->verticalScrollBar()->value(), 0);
  EXPECT_EQ(frame->VerticalBar()->State().position, list->verticalScrollBar()->value());
  Shoot(window, QStringLiteral("list_scroll_frame_paged"));
}

}  // namespace

// The skin's pictures: every one at the size the window lays out, and twice that for
// high-density screens; button strips tied to their buttons; the corner mask's shape.
#include <gtest/gtest.h>

#include <QImage>

#include "app/control_ids.h"
#include "app/skin_artwork.h"
#include "controls/window_shape.h"

namespace {

// Checks the drawn skin against the sizes and button links the rest of the program relies on. Each
// ExpectedSize row gives a picture's size at scale 1, and the first test compares it with both the
// declared size and the pixels actually drawn. The other tests look at the links between button
// ids and pictures, and follow the corner mask from its pixels to the window region built from it.
// They open no window and share no changing state.
struct ExpectedSize {
  SkinId id;
  int width;
  int height;
};

// Sizes the controls and the window's layout depend on.
constexpr ExpectedSize kSizes[] = {
    {kSkinScroll, 135, 45},
    {kSkinHeaderEnd, 1, 32},
    {kSkinHeaderBody, 1, 32},
    {kSkinHeaderSeparator, 1, 32},
    {kSkinProgressEmpty, 444, 10},
    {kSkinProgressFull, 444, 10},
    {kSkinDownloadEmpty, 227, 10},
    {kSkinDownloadFull, 227, 10},
    {kSkinAdd, 456, 62},
    {kSkinClear, 456, 62},
    {kSkinConvert, 456, 62},
    {kSkinRemove, 456, 62},
    {kSkinCancel, 456, 62},
    {kSkinNextPage, 104, 26},
    {kSkinPrevPage, 104, 26},
    {kSkinZoomIn, 104, 26},
    {kSkinZoomOut, 104, 26},
    {kSkinMinimize, 80, 20},
    {kSkinClose, 80, 20},
    {kSkinHelp, 80, 20},
    {kSkinRestore, 80, 20},
    {kSkinMaximize, 80, 20},
    {kSkinTextButton, 28, 23},
    {kSkinCornerMask, 10, 5},
    {kSkinCombo, 180, 23},
    {kSkinComboDisabled, 180, 23},
    {kSkinCheckUnchecked, 16, 16},
    {kSkinCheckChecked, 16, 16},
    {kSkinCheckDisabledChecked, 16, 16},
    {kSkinCheckDisabledUnchecked, 16, 16},
    {kSkinRadioGlyphs, 64, 16},
    {kSkinRotateLeft, 112, 32},
    {kSkinRotateRight, 112, 32},
    {kSkinAreaHelp, 112, 32},
    {kSkinDeleteGrid, 112, 32},
    {kSkinRecognizeTable, 112, 32},
    {kSkinDrawTable, 112, 32},
    {kSkinDrawImage, 112, 32},
    {kSkinDeleteLine, 112, 32},
    {kSkinAddHoriLine, 112, 32},
    {kSkinMergeCells, 112, 32},
    {kSkinSplitCells, 112, 32},
    {kSkinAddVertLine, 112, 32},
    {kSkinFrameBottomLeft, 468, 27},
    {kSkinFrameBottomRight, 20, 22},
    {kSkinFrameLeft, 6, 1},
    {kSkinFrameRight, 6, 1},
    {kSkinTitleBand, 1, 32},
    {kSkinToolbarBand, 1, 32},
    {kSkinStatusBand, 1, 22},
    {kSkinHeaderBand, 1, 62},
    {kSkinHeaderPicture, 278, 62},
    {kSkinSettingsPanel, 458, 283},
};

TEST(SkinArtwork, EveryPictureHasItsSizeAtBothDensities) {
  for (const ExpectedSize& expected : kSizes) {
    const QSize size(expected.width, expected.height);
    SCOPED_TRACE(expected.id);
    EXPECT_EQ(SkinPictureSize(expected.id), size);
    EXPECT_EQ(DrawSkinPicture(expected.id, 1).size(), size);
    // Scale 2 doubles both sides: kSkinAdd is 456 by 62, so its picture here must be 912 by 124.
    EXPECT_EQ(DrawSkinPicture(expected.id, 2).size(), size * 2);
  }
  // Runs over AllSkinIds() rather than kSizes, so a picture without a row in the table is still
  // drawn and checked for content.
  for (SkinId id : AllSkinIds()) {
    SCOPED_TRACE(id);
    const QPixmap picture = DrawSkinPicture(id, 1);
    ASSERT_FALSE(picture.isNull());
    // Nothing is left blank: some pixel is painted.
    const QImage image = picture.toImage();
    // The scan stops at the first pixel whose alpha is above 0; a fully transparent picture leaves
    // this false. A picture with no alpha channel reads as opaque and passes whatever its colour.
    bool painted = false;
    for (int y = 0; y < image.height() && !painted; ++y)
      for (int x = 0; x < image.width() && !painted; ++x) painted = qAlpha(image.pixel(x, y)) > 0;
    EXPECT_TRUE(painted);
  }
}

TEST(SkinArtwork, ButtonStripsBelongToTheirButtons) {
  const struct {
    int control;
    SkinId skin;
  } cases[] = {{kIdAdd, kSkinAdd},
               {kIdRemove, kSkinRemove},
               {kIdClear, kSkinClear},
               {kIdConvert, kSkinConvert},
               {kIdCancel, kSkinCancel},
               {kIdNext, kSkinNextPage},
               {kIdPrev, kSkinPrevPage},
               {kIdZoomIn, kSkinZoomIn},
               {kIdZoomOut, kSkinZoomOut},
               {kIdHelp, kSkinHelp},
               {kIdMin, kSkinMinimize},
               {kIdMax, kSkinMaximize},
               {kIdClose, kSkinClose},
               {kIdRestore, kSkinRestore},
               {kIdDrawTable, kSkinDrawTable},
               {kIdAreaHelp, kSkinAreaHelp},
               {kIdRotateLeft, kSkinRotateLeft},
               {kIdAddVertLine, kSkinAddVertLine}};
  for (const auto& c : cases) {
    // Both directions are checked, so a pair changed in one lookup but not in the other fails
    // here.
    EXPECT_EQ(ButtonSkin(c.control), c.skin) << c.control;
    EXPECT_EQ(SkinButtonControl(c.skin), c.control) << c.skin;
  }
  // A control that has no button strip gets the zero SkinId.
  EXPECT_EQ(ButtonSkin(kIdFileList), SkinId{});
}

TEST(SkinArtwork, CornerMaskRoundsTheTopCornersOnly) {
  const QImage mask = DrawSkinPicture(kSkinCornerMask, 1).toImage();
  // OR-ing in the alpha bits makes the comparison one of colour alone. The mask is 10 wide, so 0
  // and 9 are its outer columns.
  EXPECT_EQ(mask.pixel(0, 0) | 0xff000000u, kShapeKeyColor);
  EXPECT_EQ(mask.pixel(9, 0) | 0xff000000u, kShapeKeyColor);
  EXPECT_NE(mask.pixel(4, 4) | 0xff000000u, kShapeKeyColor);
  // Two widths show that the right-hand cut moves with the window: the corner tested is x = 1027
  // in the first case and 1399 in the second.
  for (const QSize size : {QSize(1028, 690), QSize(1400, 900)}) {
    const QRegion shape = WindowShapeFromMask(mask, size);
    const int w = size.width();
    const int h = size.height();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(w - 1, 0)));
    EXPECT_TRUE(shape.contains(QPoint(5, 0)));
    EXPECT_TRUE(shape.contains(QPoint(w / 2, 0)));
    EXPECT_TRUE(shape.contains(QPoint(4, 4)));
    EXPECT_TRUE(shape.contains(QPoint(0, h - 1)));
    EXPECT_TRUE(shape.contains(QPoint(w - 1, h - 1)));
    // Columns run from 0 to w - 1, so x = w must lie outside.
    EXPECT_FALSE(shape.contains(QPoint(w, 10)));
  }
  // Without a mask the window keeps its whole rectangle.
  EXPECT_EQ(WindowShapeFromMask(QImage(), QSize(20, 10)), QRegion(0, 0, 20, 10));
}

}  // namespace

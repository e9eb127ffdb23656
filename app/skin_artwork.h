#pragma once
// The skin's pictures, drawn in code at their own sizes and at twice those sizes for
// high-density screens: button strips of four states, the text-button frame, radio glyphs,
// check-box icons, progress bars, combo faces, the scroll skin, list-header slices, the
// window's corner mask and the pieces of its frame. Each picture has its number.
#include <QPixmap>
#include <QSize>
#include <vector>

#include "controls/skin_image.h"

enum SkinId : int {
  kSkinScroll = 131,
  kSkinHeaderEnd = 132,
  kSkinHeaderBody = 133,
  kSkinHeaderSeparator = 134,
  kSkinProgressEmpty = 145,
  kSkinProgressFull = 146,
  kSkinMinimize = 153,
  kSkinFrameBottomLeft = 156,
  kSkinFrameLeft = 157,
  kSkinStatusBand = 159,
  kSkinSeparator = 160,
  kSkinTitleBand = 161,
  kSkinFrameBottomRight = 162,
  kSkinFrameRight = 163,
  kSkinFrameTopRight = 164,
  kSkinAdd = 165,
  kSkinClear = 166,
  kSkinConvert = 167,
  kSkinRemove = 168,
  kSkinNextPage = 169,
  kSkinPrevPage = 170,
  kSkinZoomIn = 171,
  kSkinZoomOut = 172,
  kSkinClose = 173,
  kSkinHelp = 174,
  kSkinRestore = 175,
  kSkinMaximize = 176,
  kSkinTextButton = 179,
  kSkinHeaderBand = 181,
  kSkinPanelBelow = 182,
  kSkinHeaderPicture = 183,
  kSkinSettingsPanel = 184,
  kSkinCancel = 195,
  kSkinDownloadEmpty = 199,
  kSkinDownloadFull = 200,
  kSkinCornerMask = 205,
  kSkinFrameTopLeft = 211,
  kSkinComboDisabled = 217,
  kSkinCombo = 219,
  kSkinCheckUnchecked = 226,
  kSkinCheckChecked = 227,
  kSkinCheckDisabledChecked = 228,
  kSkinCheckDisabledUnchecked = 229,
  kSkinRotateLeft = 241,
  kSkinRotateRight = 242,
  kSkinToolbarBand = 253,
  kSkinAreaHelp = 256,
  kSkinDeleteGrid = 257,
  kSkinRecognizeTable = 258,
  kSkinDrawTable = 260,
  kSkinDrawImage = 261,
  kSkinDeleteLine = 267,
  kSkinAddHoriLine = 268,
  kSkinMergeCells = 269,
  kSkinSplitCells = 270,
  kSkinAddVertLine = 271,
  kSkinRadioGlyphs = 298,
};

// Every picture the skin has.
const std::vector<SkinId>& AllSkinIds();
// The picture's size in logical pixels.
QSize SkinPictureSize(SkinId id);
// The picture drawn at `scale` times its size (1 or 2).
QPixmap DrawSkinPicture(SkinId id, int scale);
// Both densities.
SkinImage SkinPicture(SkinId id);
// The control whose four-state strip the picture is, 0 for other pictures.
int SkinButtonControl(SkinId id);
// The strip picture of a button control, 0 when it has none.
SkinId ButtonSkin(int controlId);

#pragma once
// The pictures of the update check, drawn in code: the progress bar's track and fill (199 and
// 200), the picture down the left of the update dialog (203) and the close button of the
// advertising picture (279).
#include <QPixmap>

// 227 x 10 times `scale`: the empty track (199) and the filled bar (200).
QPixmap DrawUpdateProgressTrack(int scale = 1);
QPixmap DrawUpdateProgressFill(int scale = 1);
// The side picture of the update dialog, width x height.
QPixmap DrawUpdateSidePicture(int width, int height);
// The small close button drawn at the advert's top-right corner, size x size.
QPixmap DrawAdvertCloseButton(int size);
// The close button (279) as the preview shows it: 20 x 20, drawn at twice that for sharp
// high-density screens.
QPixmap AdvertCloseButton();

// Bitmap numbers of the design, for whoever asks for the pictures by number.
inline constexpr int kBitmapProgressTrack = 199;
inline constexpr int kBitmapProgressFill = 200;
inline constexpr int kBitmapUpdateSide = 203;
inline constexpr int kBitmapAdvertClose = 279;

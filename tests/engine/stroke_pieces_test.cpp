// Long lines stroked in pieces paint as the whole line does, joins included.
#include "engine/capture/stroke_pieces.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class StrokePieces : public ::testing::Test {
 protected:
  StrokePieces() : ctx_(fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT)) {}
  ~StrokePieces() override {
    fz_drop_path(ctx_, path_);
    fz_drop_context(ctx_);
  }

  // A zigzag of `segments` sharp teeth across the page: the joins' mitres stand out, so a piece
  // that left out the join with the one before would show.
  void MakeZigzag(int segments) {
    path_ = fz_new_path(ctx_);
    fz_moveto(ctx_, path_, 10, 40);
    for (int i = 1; i <= segments; ++i)
      fz_lineto(ctx_, path_, 10 + 4.0f * static_cast<float>(i), i % 2 == 1 ? 20.0f : 40.0f);
  }

  // The path stroked on white, whole or in pieces, as RGB.
  fz_pixmap* Paint(bool inPieces, const fz_stroke_state* stroke) {
    fz_pixmap* pix = fz_new_pixmap(ctx_, fz_device_rgb(ctx_), 12100, 60, nullptr, 0);
    fz_clear_pixmap_with_value(ctx_, pix, 255);
    fz_device* dev = fz_new_draw_device(ctx_, fz_identity, pix);
    const float black[3] = {0, 0, 0};
    if (inPieces) {
      StrokePathInPieces(ctx_, dev, path_, stroke, fz_identity, fz_device_rgb(ctx_), black, 1.0f,
                         fz_default_color_params);
    } else {
      fz_stroke_path(ctx_, dev, path_, stroke, fz_identity, fz_device_rgb(ctx_), black, 1.0f,
                     fz_default_color_params);
    }
    fz_close_device(ctx_, dev);
    fz_drop_device(ctx_, dev);
    return pix;
  }

  fz_context* ctx_;
  fz_path* path_ = nullptr;
};

TEST_F(StrokePieces, APiecewiseLinePaintsAsTheWholeLine) {
  MakeZigzag(3000);
  fz_stroke_state* stroke = fz_new_stroke_state(ctx_);
  stroke->linewidth = 1.5f;
  stroke->linejoin = FZ_LINEJOIN_MITER;
  stroke->miterlimit = 10;
  ASSERT_TRUE(StrokesInPieces(ctx_, path_, stroke, 1.0f));
  fz_pixmap* whole = Paint(false, stroke);
  fz_pixmap* pieces = Paint(true, stroke);
  const unsigned char* a = fz_pixmap_samples(ctx_, whole);
  const unsigned char* b = fz_pixmap_samples(ctx_, pieces);
  const int bytes = fz_pixmap_stride(ctx_, whole) * fz_pixmap_height(ctx_, whole);
  // A piece that left out its join with the one before would leave a mitre's tip white; the
  // segment each piece draws again only darkens its own anti-aliased edge a little.
  constexpr int kVisible = 48;
  int lighter = 0;
  int darker = 0;
  int inked = 0;
  for (int i = 0; i < bytes; ++i) {
    if (b[i] > a[i] + kVisible) ++lighter;
    if (a[i] > b[i] + kVisible) ++darker;
    if (a[i] < 128) ++inked;
  }
  EXPECT_GT(inked, 100000);
  EXPECT_EQ(lighter, 0);
  EXPECT_LT(darker, inked / 100);
  fz_drop_pixmap(ctx_, whole);
  fz_drop_pixmap(ctx_, pieces);
  fz_drop_stroke_state(ctx_, stroke);
}

TEST_F(StrokePieces, OnlyLongOpaqueUndashedLinesAreCut) {
  fz_stroke_state* stroke = fz_new_stroke_state_with_dash_len(ctx_, 2);
  MakeZigzag(3000);
  EXPECT_TRUE(StrokesInPieces(ctx_, path_, stroke, 1.0f));
  EXPECT_FALSE(StrokesInPieces(ctx_, path_, stroke, 0.5f));  // pieces would darken overlaps
  stroke->dash_len = 2;
  stroke->dash_list[0] = stroke->dash_list[1] = 3;
  EXPECT_FALSE(StrokesInPieces(ctx_, path_, stroke, 1.0f));  // dashes would restart
  stroke->dash_len = 0;
  fz_drop_path(ctx_, path_);
  MakeZigzag(200);  // what ordinary drawings hold
  EXPECT_FALSE(StrokesInPieces(ctx_, path_, stroke, 1.0f));
  fz_drop_stroke_state(ctx_, stroke);
}

}  // namespace

// Long strokes painted in pieces (see stroke_pieces.h). The path is walked once to count its
// segments and once more to cut it: each piece ends after kSegmentsPerPiece segments and the next
// begins at the start of the last one, drawing it again, so the join between them is painted as
// the whole line paints it. A subpath closed in a later piece than the one it began in is closed
// by a straight segment back to its start.
#include "engine/capture/stroke_pieces.h"

namespace {

// A line of more segments than this is stroked in pieces: far above what drawings, charts and
// glyph outlines hold, where the rasteriser's cost has begun to grow with the square.
constexpr int kMostSegmentsInOneStroke = 2000;
// Segments in one piece: few enough that the active edges stay few, many enough that the pieces'
// own cost (a path and a pass of the rasteriser each) stays small.
constexpr int kSegmentsPerPiece = 500;
// At least this opacity counts as opaque: painting a piece's overlap twice changes nothing.
constexpr float kOpaqueAlpha = 1.0f;

void CountMove(fz_context*, void*, float, float) {}
void CountSegment(fz_context*, void* arg, float, float) { ++*static_cast<int*>(arg); }
void CountCurve(fz_context*, void* arg, float, float, float, float, float, float) {
  ++*static_cast<int*>(arg);
}
void CountClose(fz_context*, void* arg) { ++*static_cast<int*>(arg); }

int SegmentCount(fz_context* ctx, const fz_path* path) {
  static const fz_path_walker kCounter = {CountMove, CountSegment, CountCurve, CountClose};
  int count = 0;
  fz_walk_path(ctx, path, &kCounter, &count);
  return count;
}

enum class SegmentKind { kNone, kLine, kCurve };

// The walk that cuts the path into pieces and strokes each as it is full.
struct PieceCutter {
  fz_context* ctx;
  fz_device* dev;
  const fz_stroke_state* stroke;
  fz_matrix ctm;
  fz_colorspace* cs;
  const float* color;
  float alpha;
  fz_color_params params;

  fz_path* piece = nullptr;
  int segments = 0;
  fz_point current{0, 0};
  fz_point subpathStart{0, 0};
  bool subpathInPiece = false;  // the current subpath began in this piece
  // The last segment added, drawn again at the start of the next piece.
  SegmentKind lastKind = SegmentKind::kNone;
  fz_point lastFrom{0, 0}, control1{0, 0}, control2{0, 0};

  // Strokes the piece so far and lets it go.
  void Flush() {
    if (piece == nullptr) return;
    fz_path* full = piece;
    piece = nullptr;
    fz_try(ctx) { fz_stroke_path(ctx, dev, full, stroke, ctm, cs, color, alpha, params); }
    fz_always(ctx) { fz_drop_path(ctx, full); }
    fz_catch(ctx) { fz_rethrow(ctx); }
  }

  // A piece to add a segment to: a new one, beginning with the last segment, once the piece is
  // full.
  void Room() {
    if (piece != nullptr && segments < kSegmentsPerPiece) return;
    Flush();
    piece = fz_new_path(ctx);
    segments = 0;
    subpathInPiece = false;
    if (lastKind == SegmentKind::kNone) {
      fz_moveto(ctx, piece, current.x, current.y);
      return;
    }
    fz_moveto(ctx, piece, lastFrom.x, lastFrom.y);
    if (lastKind == SegmentKind::kLine) {
      fz_lineto(ctx, piece, current.x, current.y);
    } else {
      fz_curveto(ctx, piece, control1.x, control1.y, control2.x, control2.y, current.x, current.y);
    }
  }

  void MoveTo(float x, float y) {
    if (piece == nullptr) piece = fz_new_path(ctx);
    fz_moveto(ctx, piece, x, y);
    current = subpathStart = {x, y};
    subpathInPiece = true;
    lastKind = SegmentKind::kNone;
  }

  void LineTo(float x, float y) {
    Room();
    fz_lineto(ctx, piece, x, y);
    lastKind = SegmentKind::kLine;
    lastFrom = current;
    current = {x, y};
    ++segments;
  }

  void CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) {
    Room();
    fz_curveto(ctx, piece, x1, y1, x2, y2, x3, y3);
    lastKind = SegmentKind::kCurve;
    lastFrom = current;
    control1 = {x1, y1};
    control2 = {x2, y2};
    current = {x3, y3};
    ++segments;
  }

  void Close() {
    if (piece != nullptr && subpathInPiece) {
      fz_closepath(ctx, piece);
      lastKind = SegmentKind::kNone;
      current = subpathStart;
      return;
    }
    LineTo(subpathStart.x, subpathStart.y);
  }
};

PieceCutter& Cutter(void* arg) { return *static_cast<PieceCutter*>(arg); }

void CutMove(fz_context*, void* arg, float x, float y) { Cutter(arg).MoveTo(x, y); }
void CutLine(fz_context*, void* arg, float x, float y) { Cutter(arg).LineTo(x, y); }
void CutCurve(fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
  Cutter(arg).CurveTo(x1, y1, x2, y2, x3, y3);
}
void CutClose(fz_context*, void* arg) { Cutter(arg).Close(); }

}  // namespace

bool StrokesInPieces(fz_context* ctx, const fz_path* path, const fz_stroke_state* stroke,
                     float alpha) {
  if (path == nullptr || stroke == nullptr || stroke->dash_len > 0 || alpha < kOpaqueAlpha)
    return false;
  return SegmentCount(ctx, path) > kMostSegmentsInOneStroke;
}

void StrokePathInPieces(fz_context* ctx, fz_device* dev, const fz_path* path,
                        const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace* cs,
                        const float* color, float alpha, fz_color_params params) {
  static const fz_path_walker kWalker = {CutMove, CutLine, CutCurve, CutClose};
  PieceCutter cutter{ctx, dev, stroke, ctm, cs, color, alpha, params};
  fz_try(ctx) {
    fz_walk_path(ctx, path, &kWalker, &cutter);
    cutter.Flush();
  }
  fz_always(ctx) { fz_drop_path(ctx, cutter.piece); }
  fz_catch(ctx) { fz_rethrow(ctx); }
}

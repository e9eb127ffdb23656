#pragma once
// Stroking a path of very many segments in pieces. The PDF library's rasteriser keeps the edges of
// a whole path in one active list while it scans it, so a line of many segments criss-crossing
// the page costs about the square of its segments (30,000 take seconds, 200,000 minutes) and
// nothing stops it half-way. Stroked as pieces of a few hundred segments, each piece beginning
// with the last segment of the one before so that every join is still drawn, the same opaque
// line costs time in proportion to its length, and each piece takes new memory from the library,
// where a page's stop takes effect.
#include <mupdf/fitz.h>

// Whether a stroke of `path` is painted in pieces: an opaque, undashed line of more segments
// than one stroke should hold. A see-through or dashed line is stroked whole, as pieces would
// darken their overlaps or restart the dashes.
bool StrokesInPieces(fz_context* ctx, const fz_path* path, const fz_stroke_state* stroke,
                     float alpha);

// Strokes `path` into `dev` as fz_stroke_path would, in pieces (see StrokesInPieces).
void StrokePathInPieces(fz_context* ctx, fz_device* dev, const fz_path* path,
                        const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace* cs,
                        const float* color, float alpha, fz_color_params params);

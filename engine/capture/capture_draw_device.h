#pragma once
// The capture draw device: paints like the library's draw device (it forwards every call to one),
// and while its capture session asks for a capture pass it paints no glyphs and records, in
// points, what it drew: each filled or stroked subpath as a group of pieces, each picture, shading
// and tiled area as a placement, and in the session the boxes it painted and the glyphs that lie
// mostly outside the clip. For a plain render it is a plain draw device.
//
// The records are kept in vectors owned by the device until TakeCapturedPaths /
// TakeCapturedPlacements hands them over; what is left goes with the device.
#include <mupdf/fitz.h>

#include <vector>

#include "model/draw_items.h"

class CaptureSession;

// A fill whose every channel (0..255) is at least this is near white: paper, not a shape.
constexpr float kNearWhiteChannel = 253;

// One piece of a captured path, in points.
struct CapturedSegment {
  // Box of the end points, widened by the line width on the far sides.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float p0x = 0, p0y = 0, p1x = 0, p1y = 0;  // start and end point
  // Control points of a curve; both equal p0 for a straight piece.
  float p2x = 0, p2y = 0, p3x = 0, p3y = 0;
  float r = 0, g = 0, b = 0;  // 0..255
  float lineWidth = 1;
  int isCurve = 0;
  int isStroked = 0;
  DashClass dash = kDashSolid;
};

// One subpath of a captured path.
struct CapturedPath {
  std::vector<CapturedSegment> segments;
  int clipped = 0;  // reaches more than 6 points beyond its visible box, or abandoned
  float r = 0, g = 0, b = 0;
  int closed = 0;
  int filled = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;      // whole points, from the pieces' end points
  int vx0 = 0, vy0 = 0, vx1 = 0, vy1 = 0;  // whole points: where the operation could paint
  int displayItemNo = -2;                  // -2 until set
  int ordinal = 0;                         // replay ordinal of a fill; 0 for strokes
  int visible = 1;                         // 0 for a near-white fill over nothing drawn before
  int throughHollowClip = 0;  // 1 when painted through a clip with holes: only part of its box
  // 1 when the paint lets what lies under show: not opaque, or blended with what is below.
  int seeThroughPaint = 0;
  // 1 for a filled subpath that paints only part of its box: not a plain rectangle.
  int notBoxShaped = 0;
};

// One picture, picture mask, shading or tiled area.
struct CapturedPlacement {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // whole points
  float deviceWidth = 0, deviceHeight = 0;
  int displayItemNo = 0;
  int ordinal = 0;
  int insideClip = 0;
  int seeThroughPaint = 0;  // 1 when painted not opaque or blended: what lies under it shows
};

// A capture device over `dest` (RGB, the page's pixel box), replaying as `session` says and
// recording into it; the session must outlive the device. Throws a library error on failure.
fz_device* NewCaptureDrawDevice(fz_context* ctx, fz_pixmap* dest, CaptureSession& session);
// The same records without a raster: nothing is painted (pictures are not even decoded), for
// captures whose raster nobody reads. `box` is the page's pixel box at the session's resolution.
fz_device* NewCaptureOnlyDevice(fz_context* ctx, fz_irect box, CaptureSession& session);
// True for devices made by NewCaptureDrawDevice or NewCaptureOnlyDevice.
bool IsCaptureDrawDevice(fz_device* dev);
// Hand over the records (the device keeps nothing). Empty for other devices.
std::vector<CapturedPath> TakeCapturedPaths(fz_device* dev);
std::vector<CapturedPlacement> TakeCapturedPlacements(fz_device* dev);

// Helpers of the capture, exposed for tests.
// Sets the group's box from the pieces' end points (truncated).
void PathBounds(CapturedPath* group);
// Sets the piece's box from its end points and line width.
void SegmentBounds(CapturedSegment& segment);
// Turns a thin four- or five-sided group into one line; 1 when the group has a curve or a piece
// slanted by more than 5 degrees.
int AnalyseCapturedRect(CapturedPath* group);
// True when the group's pieces make a plain rectangle: three to five straight pieces, none of
// them slanted (AnalyseCapturedRect returned 0 for it).
bool IsRectangleChain(const CapturedPath* group);
bool SubpathOverlapsMuch(const CapturedPath* first, const CapturedPath* other);
// False only for a filled near-white group that meets nothing the session's capture painted before.
bool IsVisibleFill(const CapturedPath* group, const CaptureSession& session);
// The DashClass of a dash pattern under `ctm`.
DashClass ClassifyDash(const float* dashes, int count, fz_matrix ctm);
// The recorded colour of an RGB colour with alpha (fractions): blended over white, 0..255.
void BlendCaptureColor(const float rgb[3], float alpha, float out[3]);

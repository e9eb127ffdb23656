#pragma once
// The capture draw device: paints like the library's draw device (it forwards every call to one),
// and while its capture session asks for a capture pass it paints no glyphs and records, in
// points, what it drew: each filled or stroked subpath as a group of pieces, each picture, shading
// and tiled area as a placement, and in the session the boxes it painted and the glyphs that lie
// mostly outside the clip. For a plain render it is a plain draw device.
//
// The records are plain linked lists allocated with new; the device owns them until
// TakeCapturedPaths / TakeCapturedPlacements hands them over, and frees what is left when dropped.
#include <mupdf/fitz.h>

#include "model/draw_items.h"

class CaptureSession;

// A fill whose every channel (0..255) is at least this is near white: paper, not a shape.
constexpr float kNearWhiteChannel = 253;

// One piece of a captured path, in points.
struct CapturedSegment {
  CapturedSegment* next;
  float x0, y0, x1, y1;      // box of the end points, widened by the line width on the far sides
  float p0x, p0y, p1x, p1y;  // start and end point
  float p2x, p2y, p3x, p3y;  // control points of a curve; both equal p0 for a straight piece
  float r, g, b;             // 0..255
  float lineWidth;
  int isCurve;
  int isStroked;
  DashClass dash;
};

// One subpath of a captured path.
struct CapturedPath {
  CapturedPath* next;
  CapturedSegment* segments;
  int clipped;  // reaches more than 6 points beyond its visible box, or abandoned
  float r, g, b;
  int closed;
  int filled;
  int x0, y0, x1, y1;      // whole points, from the pieces' end points
  int vx0, vy0, vx1, vy1;  // whole points: where the operation could paint
  int displayItemNo;       // -2 until set
  int ordinal;             // replay ordinal of a fill; 0 for strokes
  int visible;             // 0 for a near-white fill over nothing drawn before
  int throughHollowClip;   // 1 when painted through a clip with holes: only part of its box
  // 1 when the paint lets what lies under show: not opaque, or blended with what is below.
  int seeThroughPaint;
  // 1 for a filled subpath that paints only part of its box: not a plain rectangle.
  int notBoxShaped;
  CapturedSegment*
      lastSegment;  // end of the chain while `segments` is not null (appends stay cheap)
};

// One picture, picture mask, shading or tiled area.
struct CapturedPlacement {
  CapturedPlacement* next;
  int x0, y0, x1, y1;  // whole points
  float deviceWidth, deviceHeight;
  int displayItemNo;
  int ordinal;
  int insideClip;
};

// Zeroed with line width 1 (null when out of memory).
CapturedSegment* NewCapturedSegment();
// Zeroed with display item number -2 and visible flag 1 (null when out of memory).
CapturedPath* NewCapturedPath();
void FreeSegmentChain(CapturedSegment* first);
// Frees the group and its pieces (not the groups behind it).
void FreeCapturedPath(CapturedPath* group);
// Frees a whole list linked by `next`.
void FreeCapturedPathList(CapturedPath* first);
void FreeCapturedPlacementList(CapturedPlacement* first);

// A capture device over `dest` (RGB, the page's pixel box), replaying as `session` says and
// recording into it; the session must outlive the device. Throws a library error on failure.
fz_device* NewCaptureDrawDevice(fz_context* ctx, fz_pixmap* dest, CaptureSession& session);
// The same records without a raster: nothing is painted (pictures are not even decoded), for
// captures whose raster nobody reads. `box` is the page's pixel box at the session's resolution.
fz_device* NewCaptureOnlyDevice(fz_context* ctx, fz_irect box, CaptureSession& session);
// True for devices made by NewCaptureDrawDevice or NewCaptureOnlyDevice.
bool IsCaptureDrawDevice(fz_device* dev);
// Hand over the recorded lists (the device keeps nothing). Null for other devices.
CapturedPath* TakeCapturedPaths(fz_device* dev);
CapturedPlacement* TakeCapturedPlacements(fz_device* dev);

// Helpers of the capture, exposed for tests.
// Sets the group's box from the pieces' end points (truncated).
void PathBounds(CapturedPath* group);
// Computes the piece's box and appends it to the group's chain.
void SegmentBounds(CapturedSegment* segment, CapturedPath* group);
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

// The records of the capture device and the geometry rules applied to them: thin closed
// rectangles become single lines (the form most documents give their table rules), slanted and
// curved pieces are marked so the table passes leave them alone, near-white fills that cover
// nothing are invisible, and dash patterns are sorted into dotted, dashed and long-dashed.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/capture/capture_draw_device.h"
#include "engine/capture/capture_session.h"
#include "foundation/angles.h"

namespace {

// A piece slanted more than this many degrees off both axes is not a rule.
constexpr int kSlantedDegrees = 5;
// A closed four- or five-piece path thinner than this (points) is one line of that width.
constexpr float kThinRectSize = 3.1f;
// A rectangle is three straight pieces (closed by the fill) up to five (closed twice over).
constexpr std::size_t kFewestRectSides = 3;
constexpr std::size_t kMostRectSides = 5;
// Its sides may be drawn in pieces: a rectangle of every side drawn in two, closed, is nine.
constexpr std::size_t kMostRectPieces = 9;
// Pieces whose ends lie this close (points) across their way run along one line.
constexpr float kOnOneLine = 0.1f;
// A single line shorter than this (points) gets the line width as its extent.
constexpr int kMinLineExtent = 1;
// Two subpaths overlapping this share of the smaller both ways overlap much.
constexpr float kMuchOverlap = 0.7f;
// Dash patterns: at most this many entries are read; patterns shorter in sum than these (in
// pattern units, and on the device) are solid lines.
constexpr int kMaxDashEntries = 6;
constexpr float kMinDashSum = 0.01f;
constexpr float kMinDeviceDashSum = 0.5f;
// A single dash length: zero is solid, below the first length dotted, below the second dashed,
// longer long-dashed; in longer patterns dashes up to kDotDash are dots.
constexpr float kZeroDash = 0.001f;
constexpr float kDotDashLength = 2;
constexpr float kShortDashLength = 8;
constexpr float kDotDash = 3;

}  // namespace

void SegmentBounds(CapturedSegment& segment) {
  const float w = segment.lineWidth;
  segment.x0 = std::min(segment.p0x, segment.p1x);
  segment.y0 = std::min(segment.p0y, segment.p1y);
  segment.x1 = std::max(segment.p0x, segment.p1x) + w;
  segment.y1 = std::max(segment.p0y, segment.p1y) + w;
}

void PathBounds(CapturedPath* group) {
  if (group->segments.empty()) return;
  const CapturedSegment& first = group->segments.front();
  float x0 = first.p0x, y0 = first.p0y, x1 = first.p0x, y1 = first.p0y;
  for (const CapturedSegment& s : group->segments) {
    x0 = std::min({x0, s.p0x, s.p1x});
    y0 = std::min({y0, s.p0y, s.p1y});
    x1 = std::max({x1, s.p0x, s.p1x});
    y1 = std::max({y1, s.p0y, s.p1y});
  }
  group->x0 = static_cast<int>(x0);
  group->y0 = static_cast<int>(y0);
  group->x1 = static_cast<int>(x1);
  group->y1 = static_cast<int>(y1);
}

// Called inside device callbacks: it allocates nothing (the one line takes the room of the
// pieces it replaces).
int AnalyseCapturedRect(CapturedPath* group) {
  if (group->segments.empty()) return 0;
  const CapturedSegment& first = group->segments.front();
  const std::size_t n = group->segments.size();
  float minX = 65535, minY = 65535, maxX = -65535, maxY = -65535;
  bool curve = false;
  bool slanted = false;
  const float w0 = first.lineWidth;
  for (const CapturedSegment& s : group->segments) {
    minX = std::min({minX, s.p0x, s.p1x});
    minY = std::min({minY, s.p0y, s.p1y});
    maxX = std::max({maxX, s.p0x, s.p1x});
    maxY = std::max({maxY, s.p0y, s.p1y});
    if (s.isCurve) curve = true;
    const float dx = std::fabs(s.p0x - s.p1x);
    const float dy = std::fabs(s.p0y - s.p1y);
    if (dx != 0 && dy != 0) {
      // Angle to the nearer axis, in whole degrees.
      const int degrees =
          static_cast<int>(std::atan(std::min(dx, dy) / std::max(dx, dy)) * 180 / kPi);
      if (degrees > kSlantedDegrees) slanted = true;
    }
  }
  if ((n == 4 || n == 5) && !curve) {
    const float w = maxX - minX;
    const float h = maxY - minY;
    if ((w < kThinRectSize && w < h) || h < kThinRectSize) {
      CapturedSegment line;
      if (w < kThinRectSize && w < h) {
        line.p0x = minX + w / 2;
        line.p0y = minY;
        line.p1x = minX + w / 2;
        line.p1y = maxY;
        line.lineWidth = w;
      } else {
        line.p0x = minX;
        line.p0y = minY + h / 2;
        line.p1x = maxX;
        line.p1y = minY + h / 2;
        line.lineWidth = h;
      }
      line.p2x = line.p3x = line.p0x;
      line.p2y = line.p3y = line.p0y;
      line.isStroked = 1;
      // A stroked outline keeps its own colour and dashes; a fill gives its colour.
      line.dash = first.dash;
      if (group->filled) {
        line.r = group->r;
        line.g = group->g;
        line.b = group->b;
      } else {
        line.r = first.r;
        line.g = first.g;
        line.b = first.b;
      }
      const float t = line.lineWidth / 2;
      group->x0 = static_cast<int>(minX + t);
      group->y0 = static_cast<int>(minY + t);
      group->x1 = static_cast<int>(maxX + t);
      group->y1 = static_cast<int>(maxY + t);
      group->filled = 0;
      group->closed = 0;
      SegmentBounds(line);
      group->segments.resize(1);
      group->segments.front() = line;
    }
  } else if (n == 1 && !curve) {
    if (group->x1 < group->x0) std::swap(group->x0, group->x1);
    if (group->y1 < group->y0) std::swap(group->y0, group->y1);
    if (group->x1 - group->x0 < kMinLineExtent) group->x1 = static_cast<int>(group->x0 + w0);
    if (group->y1 - group->y0 < kMinLineExtent) group->y1 = static_cast<int>(group->y0 + w0);
  }
  return curve || slanted ? 1 : 0;
}

namespace {

// Which way a straight piece runs, and the line it runs along.
struct PieceLine {
  enum class Way { kNone, kLevel, kUpright, kSlanted } way = Way::kNone;
  float at = 0;  // the level piece's height, the upright piece's place across
  bool SameAs(const PieceLine& other) const {
    return way != Way::kSlanted && way == other.way && std::fabs(at - other.at) <= kOnOneLine;
  }
};

PieceLine LineOf(const CapturedSegment& s) {
  const float dx = std::fabs(s.p1x - s.p0x);
  const float dy = std::fabs(s.p1y - s.p0y);
  if (dx <= kOnOneLine && dy <= kOnOneLine) return {};
  if (dy <= kOnOneLine) return {PieceLine::Way::kLevel, s.p0y};
  if (dx <= kOnOneLine) return {PieceLine::Way::kUpright, s.p0x};
  return {PieceLine::Way::kSlanted, 0};
}

// The sides a chain of straight pieces draws: pieces running on along one line count once (a
// rectangle drawn from the middle of a side draws that side in two, the first piece and the
// last), and empty pieces not at all.
std::size_t ChainSides(const CapturedPath* group) {
  std::size_t sides = 0;
  PieceLine first, last;
  for (const CapturedSegment& s : group->segments) {
    const PieceLine line = LineOf(s);
    if (line.way == PieceLine::Way::kNone || (sides > 0 && line.SameAs(last))) continue;
    if (sides == 0) first = line;
    last = line;
    ++sides;
  }
  if (sides > 1 && first.SameAs(last)) --sides;
  return sides;
}

}  // namespace

bool IsRectangleChain(const CapturedPath* group) {
  for (const CapturedSegment& s : group->segments) {
    if (s.isCurve) return false;
  }
  const std::size_t n = group->segments.size();
  if (n < kFewestRectSides || n > kMostRectPieces) return false;
  const std::size_t sides = ChainSides(group);
  return sides >= kFewestRectSides && sides <= kMostRectSides;
}

bool SubpathOverlapsMuch(const CapturedPath* first, const CapturedPath* other) {
  const float overlapW =
      static_cast<float>(std::min(first->x1, other->x1) - std::max(first->x0, other->x0));
  const float overlapH =
      static_cast<float>(std::min(first->y1, other->y1) - std::max(first->y0, other->y0));
  const float minW = static_cast<float>(std::min(first->x1 - first->x0, other->x1 - other->x0));
  const float minH = static_cast<float>(std::min(first->y1 - first->y0, other->y1 - other->y0));
  return overlapW > kMuchOverlap * minW && overlapH > kMuchOverlap * minH;
}

bool IsVisibleFill(const CapturedPath* group, const CaptureSession& session) {
  if (!group->filled) return true;
  if (group->r < kNearWhiteChannel || group->g < kNearWhiteChannel || group->b < kNearWhiteChannel)
    return true;
  return session.RectListHits(group->x0, group->y0, group->x1, group->y1);
}

DashClass ClassifyDash(const float* dashes, int count, fz_matrix ctm) {
  if (count <= 0 || count > kMaxDashEntries) return kDashSolid;
  float sum = 0;
  for (int i = 0; i < count; ++i) sum += dashes[i];
  const float scale =
      std::max({std::fabs(ctm.a), std::fabs(ctm.b), std::fabs(ctm.c), std::fabs(ctm.d)});
  if (sum < kMinDashSum || sum * scale < kMinDeviceDashSum) return kDashSolid;
  switch (count) {
    case 1:
      if (std::fabs(dashes[0]) < kZeroDash) return kDashSolid;
      if (dashes[0] < kDotDashLength) return kDashDot;
      if (dashes[0] < kShortDashLength) return kDashDashDot;
      return kDashDashDotDot;
    case 2: return dashes[0] <= kDotDash && dashes[1] <= kDotDash ? kDashDot : kDashDash;
    case 3:
    case 4: return dashes[0] <= kDotDash && dashes[2] <= kDotDash ? kDashDot : kDashDashDot;
    default:
      // Short dashes everywhere read as dots, as for the shorter patterns.
      return dashes[0] <= kDotDash && dashes[2] <= kDotDash && dashes[4] <= kDotDash ? kDashDot
                                                                                     : kDashDashDot;
  }
}

void BlendCaptureColor(const float rgb[3], float alpha, float out[3]) {
  const int a = static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255);
  for (int i = 0; i < 3; ++i) {
    const int cb = static_cast<int>(std::clamp(rgb[i], 0.0f, 1.0f) * 255);
    const int c8 = std::min(255, (cb * 255) >> 8);
    out[i] = static_cast<float>(a * c8 + (255 - a) * 255) / 255.0f;
  }
}

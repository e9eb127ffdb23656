// Vector shapes: one absolutely placed VML group per drawing group, behind the text. Every piece
// of the group (a line or a cubic curve) is sampled into straight segments in twips, so that
// lines and curves take one path form; a group whose end meets its start is closed and may be
// filled.
#include <cmath>

#include "writers/docx/page_markup.h"
#include "writers/docx/vml.h"

using docx::Pt;
using docx::Twips;

namespace {

// Points sampled along every piece of a path, its two ends included.
constexpr int kSamplesPerPiece = 120;
// A group is closed when its last point is its first to within this distance in points.
constexpr double kClosedPathTolerance = 1e-13;
// A closed path has at least this many pieces.
constexpr std::size_t kMinClosedPieces = 3;

WString HexOf(double red, double green, double blue) {
  return RgbToHexLower(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
}

const char16_t* DashStyleName(int dash) {
  switch (dash) {
    case kDashDash: return u"longDash";
    case kDashDot: return u"dash";
    case kDashDashDot: return u"longDashDot";
    case kDashDashDotDot: return u"longDashDotDot";
    default: return nullptr;
  }
}

// One coordinate of a cubic Bezier curve: controls are the two control values, ends the start
// and end values; single precision.
float EvalCubicBezier(const float controls[2], const float ends[2], float t) {
  const float s = 1.0f - t;
  return s * s * s * ends[0] + 3.0f * s * s * t * controls[0] + 3.0f * s * t * t * controls[1] +
         t * t * t * ends[1];
}

bool IsClosed(const DrawGroup& group) {
  const DrawItem& first = *group.items.front();
  const DrawItem& last = *group.items.back();
  return group.items.size() >= kMinClosedPieces &&
         std::fabs(first.points.x0 - last.points.x1) < kClosedPathTolerance &&
         std::fabs(first.points.y0 - last.points.y1) < kClosedPathTolerance;
}

}  // namespace

WString BuildShapePathXml(const DrawItem& item, bool isFirst) {
  // Start point, end point, first control point, second control point.
  const DrawPoints& p = item.points;
  WString path;
  if (isFirst) path = u"m" + Twips(p.x0) + u"," + Twips(p.y0) + u"l";
  const float xControls[2] = {p.x2, p.x3};
  const float xEnds[2] = {p.x0, p.x1};
  const float yControls[2] = {p.y2, p.y3};
  const float yEnds[2] = {p.y0, p.y1};
  for (int k = 0; k < kSamplesPerPiece; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(kSamplesPerPiece - 1);
    const WString x = Twips(EvalCubicBezier(xControls, xEnds, t));
    const WString y = Twips(EvalCubicBezier(yControls, yEnds, t));
    if (!(isFirst && k == 0)) path += u",";
    path += x + u"," + y;
  }
  return path;
}

WString BuildShapeXml(const DrawGroup& group) { return BuildOcrShapeXml(group, true); }

WString BuildOcrShapeXml(const DrawGroup& group, bool behindText) {
  if (group.items.empty()) return WString();
  const DrawItem& first = *group.items.front();
  const bool closed = IsClosed(group);
  WString path;
  bool isFirst = true;
  for (const auto& item : group.items) {
    path += BuildShapePathXml(*item, isFirst);
    isFirst = false;
  }
  path += closed ? u"e x" : u"e";

  const RectF& r = group.bounds;
  const WString origin = Twips(r.x) + u"," + Twips(r.y);
  const WString size = Twips(r.width) + u"," + Twips(r.height);
  XmlElement shape(u"v:shape");
  shape
      .Attr(u"style", u"position:absolute;left:" + Twips(r.x) + u";top:" + Twips(r.y) + u";width:" +
                          Twips(r.width) + u";height:" + Twips(r.height))
      .Attr(u"coordorigin", origin)
      .Attr(u"coordsize", size)
      .Attr(u"path", path);
  if (closed && group.filled) {
    shape.Attr(u"fillcolor", u"#" + HexOf(group.red, group.green, group.blue));
  } else {
    shape.Attr(u"filled", u"f");
  }
  if (first.isStroked) {
    shape.Attr(u"stroked", u"t")
        .Attr(u"strokeweight", Pt(first.lineWidth) + u"pt")
        .Attr(u"strokecolor", u"#" + HexOf(first.red, first.green, first.blue));
  } else {
    shape.Attr(u"stroke", u"f");
  }
  WString shapeParts =
      XmlLine(docx::kSubPropertyDepth) + XmlElement(u"v:path").Attr(u"arrowok", u"t").EmptySpaced();
  if (const char16_t* name = DashStyleName(first.dash)) {
    shapeParts += XmlLine(docx::kSubPropertyDepth) +
                  XmlElement(u"v:stroke").Attr(u"dashstyle", name).EmptySpaced();
  }
  const XmlElement placedGroup =
      std::move(XmlElement(u"v:group")
                    .Attr(u"style", docx::PagePlacedStyle(
                                        r.x, r.y, r.width, r.height,
                                        behindText ? docx::kBehindText : docx::kInFrontOfText))
                    .Attr(u"coordorigin", origin)
                    .Attr(u"coordsize", size));
  return docx::PictXml(docx::LinesAround(
      docx::kShapeDepth, placedGroup, docx::LinesAround(docx::kShapePartDepth, shape, shapeParts)));
}

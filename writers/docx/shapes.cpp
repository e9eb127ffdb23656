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

std::string HexOf(double red, double green, double blue) {
  return RgbToHexLower<char>(static_cast<int>(red), static_cast<int>(green),
                             static_cast<int>(blue));
}

const char* DashStyleName(int dash) {
  switch (dash) {
    case kDashDash: return "longDash";
    case kDashDot: return "dash";
    case kDashDashDot: return "longDashDot";
    case kDashDashDotDot: return "longDashDotDot";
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

std::string BuildShapePathXml(const DrawItem& item, bool isFirst) {
  // Start point, end point, first control point, second control point.
  const DrawPoints& p = item.points;
  std::string path;
  if (isFirst) path = "m" + Twips(p.x0) + "," + Twips(p.y0) + "l";
  const float xControls[2] = {p.x2, p.x3};
  const float xEnds[2] = {p.x0, p.x1};
  const float yControls[2] = {p.y2, p.y3};
  const float yEnds[2] = {p.y0, p.y1};
  for (int k = 0; k < kSamplesPerPiece; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(kSamplesPerPiece - 1);
    const std::string x = Twips(EvalCubicBezier(xControls, xEnds, t));
    const std::string y = Twips(EvalCubicBezier(yControls, yEnds, t));
    if (!(isFirst && k == 0)) path += ",";
    path += x + "," + y;
  }
  return path;
}

std::string BuildShapeXml(const DrawGroup& group) {
  return BuildOcrShapeXml(group, ShapeLayer::kBehindText);
}

std::string BuildOcrShapeXml(const DrawGroup& group, ShapeLayer layer) {
  if (group.items.empty()) return std::string();
  const DrawItem& first = *group.items.front();
  const bool closed = IsClosed(group);
  std::string path;
  bool isFirst = true;
  for (const auto& item : group.items) {
    path += BuildShapePathXml(*item, isFirst);
    isFirst = false;
  }
  path += closed ? "e x" : "e";

  const RectF& r = group.bounds;
  const std::string origin = Twips(r.x) + "," + Twips(r.y);
  const std::string size = Twips(r.width) + "," + Twips(r.height);
  Utf8XmlElement shape("v:shape");
  shape
      .Attr("style", "position:absolute;left:" + Twips(r.x) + ";top:" + Twips(r.y) +
                         ";width:" + Twips(r.width) + ";height:" + Twips(r.height))
      .Attr("coordorigin", origin)
      .Attr("coordsize", size)
      .Attr("path", path);
  if (closed && group.filled) {
    shape.Attr("fillcolor", "#" + HexOf(group.red, group.green, group.blue));
  } else {
    shape.Attr("filled", "f");
  }
  if (first.isStroked) {
    shape.Attr("stroked", "t")
        .Attr("strokeweight", Pt(first.lineWidth) + "pt")
        .Attr("strokecolor", "#" + HexOf(first.red, first.green, first.blue));
  } else {
    shape.Attr("stroked", "f");
  }
  std::string shapeParts = Utf8XmlElement("v:path").Attr("arrowok", "t").Empty();
  if (const char* name = DashStyleName(first.dash)) {
    shapeParts += Utf8XmlElement("v:stroke").Attr("dashstyle", name).Empty();
  }
  const Utf8XmlElement placedGroup =
      std::move(Utf8XmlElement("v:group")
                    .Attr("style", docx::PagePlacedStyle(r.x, r.y, r.width, r.height,
                                                         layer == ShapeLayer::kBehindText
                                                             ? docx::kBehindText
                                                             : docx::kInFrontOfText))
                    .Attr("coordorigin", origin)
                    .Attr("coordsize", size));
  return docx::PictXml(placedGroup.Wrap(shape.Wrap(shapeParts)));
}

// Vector shapes: one absolutely placed VML group per drawing group, its path sampled in twips.
#include <cmath>

#include "writers/docx/docx_numbers.h"
#include "writers/docx/docx_writer.h"
#include "writers/docx/shapes.h"

using docx::Dec;
using docx::Pt;
using docx::Twips;

namespace {

WString HexOf(double red, double green, double blue) {
  return RgbToHexLower(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
}

const char16_t* DashStyleName(int dash) {
  switch (dash) {
    case 1: return u"longDash";
    case 2: return u"dash";
    case 3: return u"longDashDot";
    case 4: return u"longDashDotDot";
    default: return nullptr;
  }
}

}  // namespace

float EvalCubicBezier(const float controls[2], const float ends[2], float t) {
  const float s = 1.0f - t;
  return s * s * s * ends[0] + 3.0f * s * s * t * controls[0] + 3.0f * s * t * t * controls[1] +
         t * t * t * ends[1];
}

WString CDocxWriter::BuildShapePathXml(const DrawItem& item, bool isFirst) {
  // Start point, end point, first control point, second control point.
  const DrawPoints& p = item.points;
  WString path;
  if (isFirst) path = u" path=\"m" + Twips(p.x0) + u"," + Twips(p.y0) + u"l";
  const float xControls[2] = {p.x2, p.x3};
  const float xEnds[2] = {p.x0, p.x1};
  const float yControls[2] = {p.y2, p.y3};
  const float yEnds[2] = {p.y0, p.y1};
  for (int k = 0; k < 120; ++k) {
    const float t = static_cast<float>(k) / 119.0f;
    const WString x = Twips(EvalCubicBezier(xControls, xEnds, t));
    const WString y = Twips(EvalCubicBezier(yControls, yEnds, t));
    if (!(isFirst && k == 0)) path += u",";
    path += x + u"," + y;
  }
  return path;
}

WString CDocxWriter::BuildShapeXml(const DrawGroup& group) {
  return BuildShapeWithZIndex(group, u"-10");
}

WString BuildShapeWithZIndex(const DrawGroup& group, const WString& zIndex) {
  if (group.items.empty()) return WString();
  const DrawItem& first = *group.items.front();
  const DrawItem& last = *group.items.back();
  const bool closed = group.items.size() >= 3 &&
                      std::fabs(first.points.x0 - last.points.x1) < 1e-13 &&
                      std::fabs(first.points.y0 - last.points.y1) < 1e-13;
  WString path;
  bool isFirst = true;
  for (const auto& item : group.items) {
    path += CDocxWriter::BuildShapePathXml(*item, isFirst);
    isFirst = false;
  }
  path += closed ? u"e x\"" : u"e\"";
  const WString fill = closed && group.filled
                           ? u" fillcolor=\"#" + HexOf(group.red, group.green, group.blue) + u"\""
                           : WString(u" filled=\"f\"");
  const WString stroke =
      first.isStroked ? u" stroked=\"t\" strokeweight=\"" + Pt(first.lineWidth) +
                            u"pt\" strokecolor=\"#" + HexOf(first.red, first.green, first.blue) +
                            u"\""
                      : WString(u" stroke=\"f\"");
  WString dash;
  if (const char16_t* name = DashStyleName(first.dash)) {
    dash = u"\n\t\t\t\t<v:stroke dashstyle=\"" + WString(name) + u"\" />";
  }
  const RectF& r = group.bounds;
  const WString origin = Twips(r.x) + u"," + Twips(r.y);
  const WString size = Twips(r.width) + u"," + Twips(r.height);
  WString xml = u"\n\t<w:pict>";
  xml += u"\n\t\t<v:group style=\"position:absolute;margin-left:" + Pt(r.x) + u"pt;margin-top:" +
         Pt(r.y) + u"pt;width:" + Pt(r.width) + u"pt;height:" + Pt(r.height) +
         u"pt;mso-position-horizontal-relative:page;mso-position-vertical-relative:page;z-index:" +
         zIndex + u"\" coordorigin=\"" + origin + u"\" coordsize=\"" + size + u"\">";
  xml += u"\n\t\t\t<v:shape style=\"position:absolute;left:" + Twips(r.x) + u";top:" + Twips(r.y) +
         u";width:" + Twips(r.width) + u";height:" + Twips(r.height) + u"\" coordorigin=\"" +
         origin + u"\" coordsize=\"" + size + u"\"" + path + fill + stroke + u">";
  xml += u"\n\t\t\t\t<v:path arrowok=\"t\" />" + dash;
  xml += u"\n\t\t\t</v:shape>";
  xml += u"\n\t\t</v:group>";
  xml += u"\n\t</w:pict>";
  return xml;
}

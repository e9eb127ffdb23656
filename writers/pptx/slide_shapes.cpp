// Pictures and drawn shapes of a slide. A picture is its JPEG stretched over its rectangle, the
// bytes stored as a media file of the package. A drawn path becomes a free-form shape whose
// custom geometry holds the path's pieces relative to its bounding box (one path unit per EMU),
// outlined like its first piece and filled when the path closes.
#include <cmath>

#include "foundation/files.h"
#include "foundation/markup.h"
#include "foundation/text.h"
#include "writers/pptx/pptx_units.h"
#include "writers/pptx/slide_markup.h"

using pptx::PointsToEmuText;
using pptx::PositiveEmuText;

namespace {

// Two coordinates closer than this are the same point (a straight piece's control points, a
// path that returns to its start).
constexpr double kSamePointTolerance = 1e-13;
// A path closes only with at least this many pieces.
constexpr std::size_t kMinClosedPieces = 3;
// An outline wider than this many points is a capture artefact; it is drawn at the default
// hairline instead.
constexpr float kMaxOutlinePoints = 1584;
constexpr float kDefaultOutlinePoints = 0.75f;

bool Same(double a, double b) { return std::fabs(a - b) < kSamePointTolerance; }

bool IsStraight(const DrawPoints& p) {
  return Same(p.x2, p.x0) && Same(p.y2, p.y0) && Same(p.x3, p.x0) && Same(p.y3, p.y0);
}

bool IsClosed(const DrawGroup& group) {
  if (group.items.size() < kMinClosedPieces) return false;
  const DrawPoints& first = group.items.front()->points;
  const DrawPoints& last = group.items.back()->points;
  return Same(first.x0, last.x1) && Same(first.y0, last.y1);
}

// Lower-case hex of colour channels 0..255, each truncated.
WString ColorHex(double red, double green, double blue) {
  return RgbToHexLower(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
}

WString SolidFillXml(int depth, double red, double green, double blue, double opacity) {
  return XmlLine(depth) + XmlElement(u"a:solidFill").Open() + XmlLine(depth + 1) +
         XmlElement(u"a:srgbClr").Attr(u"val", ColorHex(red, green, blue)).Open() +
         XmlLine(depth + 2) +
         XmlElement(u"a:alpha").Attr(u"val", pptx::OpacityText(opacity)).Empty() +
         XmlLine(depth + 1) + XmlElement(u"a:srgbClr").Close() + XmlLine(depth) +
         XmlElement(u"a:solidFill").Close();
}

// DrawingML's preset dash for an outline; empty for a solid one.
const char16_t* OutlineDashName(DashClass dash) {
  switch (dash) {
    case kDashDash: return u"lgDash";
    case kDashDot: return u"dash";
    case kDashDashDot: return u"lgDashDot";
    case kDashDashDotDot: return u"dashDot";
    default: return nullptr;
  }
}

// A path point relative to the box.
WString PointXml(int depth, float x, float y, const RectF& box) {
  return XmlLine(depth) + XmlElement(u"a:pt")
                              .Attr(u"x", PointsToEmuText(x - box.x))
                              .Attr(u"y", PointsToEmuText(y - box.y))
                              .Empty();
}

WString SegmentXml(const char16_t* name, const WString& points) {
  return XmlLine(8) + XmlElement(name).Open() + points + XmlLine(8) + XmlElement(name).Close();
}

WString XfrmXml(int depth, const RectF& box) {
  return XmlLine(depth) + XmlElement(u"a:xfrm").Open() + XmlLine(depth + 1) +
         XmlElement(u"a:off")
             .Attr(u"x", PointsToEmuText(box.x))
             .Attr(u"y", PointsToEmuText(box.y))
             .Empty() +
         XmlLine(depth + 1) +
         XmlElement(u"a:ext")
             .Attr(u"cx", PositiveEmuText(box.width))
             .Attr(u"cy", PositiveEmuText(box.height))
             .Empty() +
         XmlLine(depth) + XmlElement(u"a:xfrm").Close();
}

// Connection sites: the path's start and the end of every piece, as guides of the box size.
WString GuidesAndSitesXml(const DrawGroup& group, const RectF& box) {
  std::vector<std::pair<float, float>> sites;
  sites.emplace_back(group.items.front()->points.x0, group.items.front()->points.y0);
  for (const auto& item : group.items) sites.emplace_back(item->points.x1, item->points.y1);
  WString guides, connections;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const WString n = pptx::Dec(static_cast<std::int64_t>(i));
    guides += XmlLine(7) + XmlElement(u"a:gd")
                               .Attr(u"name", u"connsiteX" + n)
                               .Attr(u"fmla", u"*/ " + PointsToEmuText(sites[i].first - box.x) +
                                                  u" w " + PositiveEmuText(box.width))
                               .Empty();
    guides += XmlLine(7) + XmlElement(u"a:gd")
                               .Attr(u"name", u"connsiteY" + n)
                               .Attr(u"fmla", u"*/ " + PointsToEmuText(sites[i].second - box.y) +
                                                  u" h " + PositiveEmuText(box.height))
                               .Empty();
    connections +=
        XmlLine(7) + XmlElement(u"a:cxn").Attr(u"ang", 0).Open() + XmlLine(8) +
        XmlElement(u"a:pos").Attr(u"x", u"connsiteX" + n).Attr(u"y", u"connsiteY" + n).Empty() +
        XmlLine(7) + XmlElement(u"a:cxn").Close();
  }
  return XmlLine(6) + XmlElement(u"a:avLst").Empty() + XmlLine(6) + XmlElement(u"a:gdLst").Open() +
         guides + XmlLine(6) + XmlElement(u"a:gdLst").Close() + XmlLine(6) +
         XmlElement(u"a:ahLst").Empty() + XmlLine(6) + XmlElement(u"a:cxnLst").Open() +
         connections + XmlLine(6) + XmlElement(u"a:cxnLst").Close() + XmlLine(6) +
         XmlElement(u"a:rect")
             .Attr(u"l", u"l")
             .Attr(u"t", u"t")
             .Attr(u"r", u"r")
             .Attr(u"b", u"b")
             .Empty();
}

WString PathXml(const DrawGroup& group, const RectF& box, bool closed) {
  const DrawPoints& start = group.items.front()->points;
  WString segments = SegmentXml(u"a:moveTo", PointXml(9, start.x0, start.y0, box));
  for (const auto& item : group.items) {
    const DrawPoints& p = item->points;
    if (IsStraight(p)) {
      segments += SegmentXml(u"a:lnTo", PointXml(9, p.x1, p.y1, box));
    } else {
      segments +=
          SegmentXml(u"a:cubicBezTo", PointXml(9, p.x2, p.y2, box) + PointXml(9, p.x3, p.y3, box) +
                                          PointXml(9, p.x1, p.y1, box));
    }
  }
  if (closed) segments += XmlLine(8) + XmlElement(u"a:close").Empty();
  const XmlElement path = std::move(XmlElement(u"a:path")
                                        .Attr(u"w", PositiveEmuText(box.width))
                                        .Attr(u"h", PositiveEmuText(box.height)));
  return XmlLine(6) + XmlElement(u"a:pathLst").Open() + XmlLine(7) + path.Open() + segments +
         XmlLine(7) + path.Close() + XmlLine(6) + XmlElement(u"a:pathLst").Close();
}

WString OutlineXml(const DrawItem& first) {
  const float width = first.lineWidth > kMaxOutlinePoints ? kDefaultOutlinePoints : first.lineWidth;
  WString inner = SolidFillXml(6, first.red, first.green, first.blue, first.alpha);
  if (const char16_t* dash = OutlineDashName(first.dash)) {
    inner += XmlLine(6) + XmlElement(u"a:prstDash").Attr(u"val", dash).Empty();
  }
  const XmlElement line = std::move(XmlElement(u"a:ln").Attr(u"w", pptx::LineWidthText(width)));
  return XmlLine(5) + line.Open() + inner + XmlLine(5) + line.Close() +
         XmlElement(u"a:effectLst").Empty();
}

WString StyleReference(const char16_t* name, const char16_t* index, const char16_t* color) {
  return XmlLine(5) + XmlElement(name).Attr(u"idx", index).Open() + XmlLine(6) +
         XmlElement(u"a:schemeClr").Attr(u"val", color).Empty() + XmlLine(5) +
         XmlElement(name).Close();
}

}  // namespace

WString PptxSlideMarkup::BuildPictureXml(const ImageItem& picture) {
  // A picture without bytes would be an unreadable media file: it is left out.
  if (picture.dataSize <= 0 || !picture.data) return WString();
  const int id = NextShapeId();
  const WString link = ShapeLinkXml(picture.linkKind, picture.linkText, 6);
  const std::size_t size = static_cast<std::size_t>(picture.dataSize);
  // A picture the package holds already is not stored again: the slide names that file.
  WString name =
      job_.pictures != nullptr ? job_.pictures->Find(picture.data.get(), size) : WString();
  if (name.empty()) {
    name = IntToWString(10, ++job_.pictureCount) + u"image";
    const WString path = job_.workFolder + u"/ppt/media/" + name + u".jpeg";
    if (!WriteBufferFile(path, picture.data.get(), size)) {
      job_.writeFailed = true;
    } else if (job_.pictures != nullptr) {
      job_.pictures->Add(picture.data.get(), size, name, path);
    }
  }
  relationships_.push_back({PptxRelationshipKind::kPicture, name});
  const int embed = static_cast<int>(relationships_.size()) + 1;
  const XmlElement props = std::move(
      XmlElement(u"p:cNvPr").Attr(u"id", id).Attr(u"name", u"Picture " + IntToWString(10, id)));
  return XmlLine(3) + XmlElement(u"p:pic").Open() + XmlLine(4) + XmlElement(u"p:nvPicPr").Open() +
         XmlLine(5) +
         (link.empty() ? props.EmptySpaced() : props.Open() + link + XmlLine(5) + props.Close()) +
         XmlLine(5) + XmlElement(u"p:cNvPicPr").Open() + XmlLine(6) +
         XmlElement(u"a:picLocks").Attr(u"noChangeAspect", 1).EmptySpaced() + XmlLine(5) +
         XmlElement(u"p:cNvPicPr").Close() + XmlLine(5) + XmlElement(u"p:nvPr").EmptySpaced() +
         XmlLine(4) + XmlElement(u"p:nvPicPr").Close() + XmlLine(4) +
         XmlElement(u"p:blipFill").Open() + XmlLine(5) +
         XmlElement(u"a:blip").Attr(u"r:embed", PptxRelationshipId(embed)).EmptySpaced() +
         XmlLine(5) + XmlElement(u"a:stretch").Open() + XmlLine(6) +
         XmlElement(u"a:fillRect").EmptySpaced() + XmlLine(5) + XmlElement(u"a:stretch").Close() +
         XmlLine(4) + XmlElement(u"p:blipFill").Close() + XmlLine(4) +
         XmlElement(u"p:spPr").Open() + XfrmXml(5, picture.rect) + XmlLine(5) +
         XmlElement(u"a:prstGeom").Attr(u"prst", u"rect").Open() + XmlLine(6) +
         XmlElement(u"a:avLst").EmptySpaced() + XmlLine(5) + XmlElement(u"a:prstGeom").Close() +
         XmlLine(4) + XmlElement(u"p:spPr").Close() + XmlLine(3) + XmlElement(u"p:pic").Close();
}

WString PptxSlideMarkup::BuildFreeformXml(const DrawGroup& group) {
  if (group.items.empty()) return WString();
  const int id = NextShapeId();
  const RectF& box = group.bounds;
  const bool closed = IsClosed(group);
  const WString link = ShapeLinkXml(group.linkKind, group.linkText, 5);
  const XmlElement props = std::move(
      XmlElement(u"p:cNvPr").Attr(u"id", id).Attr(u"name", u"Freeform " + IntToWString(10, id)));
  WString xml = XmlLine(3) + XmlElement(u"p:sp").Open() + XmlLine(4) +
                XmlElement(u"p:nvSpPr").Open() + XmlLine(5) +
                (link.empty() ? props.Empty() : props.Open() + link + XmlLine(5) + props.Close()) +
                XmlLine(5) + XmlElement(u"p:cNvSpPr").Empty() + XmlLine(5) +
                XmlElement(u"p:nvPr").Empty() + XmlLine(4) + XmlElement(u"p:nvSpPr").Close();
  xml += XmlLine(4) + XmlElement(u"p:spPr").Open() + XfrmXml(5, box) + XmlLine(5) +
         XmlElement(u"a:custGeom").Open() + GuidesAndSitesXml(group, box) +
         PathXml(group, box, closed) + XmlLine(5) + XmlElement(u"a:custGeom").Close();
  if (closed) xml += SolidFillXml(5, group.red, group.green, group.blue, group.alpha);
  xml += OutlineXml(*group.items.front()) + XmlLine(4) + XmlElement(u"p:spPr").Close();
  xml += XmlLine(4) + XmlElement(u"p:style").Open() + StyleReference(u"a:lnRef", u"2", u"accent1") +
         StyleReference(u"a:fillRef", u"0", u"accent1") +
         StyleReference(u"a:effectRef", u"1", u"accent1") +
         StyleReference(u"a:fontRef", u"minor", u"tx1") + XmlLine(4) +
         XmlElement(u"p:style").Close();
  xml += XmlLine(4) + XmlElement(u"p:txBody").Open() + XmlLine(5) +
         XmlElement(u"a:bodyPr").Attr(u"rtlCol", 0).Attr(u"anchor", u"ctr").Empty() + XmlLine(5) +
         XmlElement(u"a:lstStyle").Empty() + XmlLine(5) + XmlElement(u"a:p").Open() + XmlLine(6) +
         XmlElement(u"a:pPr").Attr(u"algn", u"ctr").Empty() + XmlLine(6) +
         XmlElement(u"a:endParaRPr").Attr(u"lang", u"en-US").Empty() + XmlLine(5) +
         XmlElement(u"a:p").Close() + XmlLine(4) + XmlElement(u"p:txBody").Close();
  return xml + XmlLine(3) + XmlElement(u"p:sp").Close();
}

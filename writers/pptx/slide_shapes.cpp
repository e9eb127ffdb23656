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

// The tolerance is absolute, not scaled to the coordinates. From 512 upwards neighbouring doubles
// already lie further apart than 1e-13, so there the test passes for equal values alone. A NaN on
// either side compares as different.
bool Same(double a, double b) { return std::fabs(a - b) < kSamePointTolerance; }

// A piece runs from point 0 to point 1 with control points 2 and 3. It counts as straight when
// both control points sit on its start. A piece whose control points lie elsewhere on the same
// line fails this test and is written as a curve, which draws the same line.
bool IsStraight(const DrawPoints& p) {
  return Same(p.x2, p.x0) && Same(p.y2, p.y0) && Same(p.x3, p.x0) && Same(p.y3, p.y0);
}

// The count is tested first, so front() and back() are reached only with pieces present. Only the
// start of the first piece and the end of the last are compared. Three pieces (0,0) to (10,0) to
// (10,10) to (0,0) close, while two pieces going out and back do not.
bool IsClosed(const DrawGroup& group) {
  if (group.items.size() < kMinClosedPieces) return false;
  const DrawPoints& first = group.items.front()->points;
  const DrawPoints& last = group.items.back()->points;
  return Same(first.x0, last.x1) && Same(first.y0, last.y1);
}

// Lower-case hex of colour channels 0..255, each truncated.
std::string ColorHex(double red, double green, double blue) {
  return RgbToHexLower<char>(static_cast<int>(red), static_cast<int>(green),
                             static_cast<int>(blue));
}

// The depth is that of the outer a:solidFill; the colour and its alpha go one and two levels
// deeper. Callers pass 5 for a shape's own fill and 6 for the fill inside its outline. The alpha
// element is written for every opacity, full opacity included.
std::string SolidFillXml(int depth, double red, double green, double blue, double opacity) {
  return XmlLine<char>(depth) + Utf8XmlElement("a:solidFill").Open() + XmlLine<char>(depth + 1) +
         Utf8XmlElement("a:srgbClr").Attr("val", ColorHex(red, green, blue)).Open() +
         XmlLine<char>(depth + 2) +
         Utf8XmlElement("a:alpha").Attr("val", pptx::OpacityText(opacity)).Empty() +
         XmlLine<char>(depth + 1) + Utf8XmlElement("a:srgbClr").Close() + XmlLine<char>(depth) +
         Utf8XmlElement("a:solidFill").Close();
}

// DrawingML's preset dash for an outline; empty for a solid one.
const char* OutlineDashName(DashClass dash) {
  switch (dash) {
    case kDashDash: return "lgDash";
    case kDashDot: return "dash";
    case kDashDashDot: return "lgDashDot";
    case kDashDashDotDot: return "dashDot";
    // Any other dash class gives null, and OutlineXml then writes no a:prstDash at all.
    default: return nullptr;
  }
}

// A path point relative to the box.
std::string PointXml(int depth, float x, float y, const RectF& box) {
  // The box origin is taken off while the values are still in points, and the difference is then
  // converted. With the box at x 100, a point at x 130 is written as 30 points into the path.
  return XmlLine<char>(depth) + Utf8XmlElement("a:pt")
                                    .Attr("x", PointsToEmuText(x - box.x))
                                    .Attr("y", PointsToEmuText(y - box.y))
                                    .Empty();
}

// The element stands at depth 8, so the points passed in must already be laid out at depth 9 and
// bring their own line starts.
std::string SegmentXml(const char* name, const std::string& points) {
  return XmlLine<char>(8) + Utf8XmlElement(name).Open() + points + XmlLine<char>(8) +
         Utf8XmlElement(name).Close();
}

std::string XfrmXml(int depth, const RectF& box) {
  return XmlLine<char>(depth) + Utf8XmlElement("a:xfrm").Open() + XmlLine<char>(depth + 1) +
         Utf8XmlElement("a:off")
             .Attr("x", PointsToEmuText(box.x))
             .Attr("y", PointsToEmuText(box.y))
             .Empty() +
         XmlLine<char>(depth + 1) +
         Utf8XmlElement("a:ext")
             .Attr("cx", PositiveEmuText(box.width))
             .Attr("cy", PositiveEmuText(box.height))
             .Empty() +
         XmlLine<char>(depth) + Utf8XmlElement("a:xfrm").Close();
}

// Connection sites: the path's start and the end of every piece, as guides of the box size.
std::string GuidesAndSitesXml(const DrawGroup& group, const RectF& box) {
  // A path of n pieces gives n + 1 sites. A closed path therefore lists its starting point twice,
  // first and last. The group must have at least one piece, which BuildFreeformXml makes sure of.
  std::vector<std::pair<float, float>> sites;
  sites.emplace_back(group.items.front()->points.x0, group.items.front()->points.y0);
  for (const auto& item : group.items) sites.emplace_back(item->points.x1, item->points.y1);
  std::string guides, connections;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const std::string n = pptx::Dec(static_cast<std::int64_t>(i));
    guides += XmlLine<char>(7) + Utf8XmlElement("a:gd")
                                     .Attr("name", "connsiteX" + n)
                                     .Attr("fmla", "*/ " + PointsToEmuText(sites[i].first - box.x) +
                                                       " w " + PositiveEmuText(box.width))
                                     .Empty();
    guides +=
        XmlLine<char>(7) + Utf8XmlElement("a:gd")
                               .Attr("name", "connsiteY" + n)
                               .Attr("fmla", "*/ " + PointsToEmuText(sites[i].second - box.y) +
                                                 " h " + PositiveEmuText(box.height))
                               .Empty();
    // The position names its guides instead of giving numbers, so these names must match the ones
    // written to the guide list just above.
    connections +=
        XmlLine<char>(7) + Utf8XmlElement("a:cxn").Attr("ang", 0).Open() + XmlLine<char>(8) +
        Utf8XmlElement("a:pos").Attr("x", "connsiteX" + n).Attr("y", "connsiteY" + n).Empty() +
        XmlLine<char>(7) + Utf8XmlElement("a:cxn").Close();
  }
  // DrawingML fixes the order of these lists inside a:custGeom, and the path list comes after
  // them, so PathXml's output has to follow this. The text rectangle l, t, r, b spans the whole
  // shape.
  return XmlLine<char>(6) + Utf8XmlElement("a:avLst").Empty() + XmlLine<char>(6) +
         Utf8XmlElement("a:gdLst").Open() + guides + XmlLine<char>(6) +
         Utf8XmlElement("a:gdLst").Close() + XmlLine<char>(6) + Utf8XmlElement("a:ahLst").Empty() +
         XmlLine<char>(6) + Utf8XmlElement("a:cxnLst").Open() + connections + XmlLine<char>(6) +
         Utf8XmlElement("a:cxnLst").Close() + XmlLine<char>(6) +
         Utf8XmlElement("a:rect")
             .Attr("l", "l")
             .Attr("t", "t")
             .Attr("r", "r")
             .Attr("b", "b")
             .Empty();
}

// Only the first piece's start is written, as the one a:moveTo. Each later segment begins where
// the one before it ended, so the order of the pieces is the order of drawing.
std::string PathXml(const DrawGroup& group, const RectF& box, bool closed) {
  const DrawPoints& start = group.items.front()->points;
  std::string segments = SegmentXml("a:moveTo", PointXml(9, start.x0, start.y0, box));
  for (const auto& item : group.items) {
    const DrawPoints& p = item->points;
    if (IsStraight(p)) {
      segments += SegmentXml("a:lnTo", PointXml(9, p.x1, p.y1, box));
    } else {
      // A cubic segment wants both control points first and the end point last, whereas DrawPoints
      // numbers the end point 1 and the control points 2 and 3.
      segments +=
          SegmentXml("a:cubicBezTo", PointXml(9, p.x2, p.y2, box) + PointXml(9, p.x3, p.y3, box) +
                                         PointXml(9, p.x1, p.y1, box));
    }
  }
  if (closed) segments += XmlLine<char>(8) + Utf8XmlElement("a:close").Empty();
  // The path's width and height go through the same conversion as the extent in XfrmXml. The two
  // must stay equal: a reader scales the path by their ratio, and the points would shift if they
  // differed.
  const Utf8XmlElement path = std::move(Utf8XmlElement("a:path")
                                            .Attr("w", PositiveEmuText(box.width))
                                            .Attr("h", PositiveEmuText(box.height)));
  return XmlLine<char>(6) + Utf8XmlElement("a:pathLst").Open() + XmlLine<char>(7) + path.Open() +
         segments + XmlLine<char>(7) + path.Close() + XmlLine<char>(6) +
         Utf8XmlElement("a:pathLst").Close();
}

std::string OutlineXml(const DrawItem& first) {
  // The limit itself still passes: 1584 is kept, and 2000 becomes 0.75.
  const float width = first.lineWidth > kMaxOutlinePoints ? kDefaultOutlinePoints : first.lineWidth;
  std::string inner = SolidFillXml(6, first.red, first.green, first.blue, first.alpha);
  if (const char* dash = OutlineDashName(first.dash)) {
    inner += XmlLine<char>(6) + Utf8XmlElement("a:prstDash").Attr("val", dash).Empty();
  }
  const Utf8XmlElement line =
      std::move(Utf8XmlElement("a:ln").Attr("w", pptx::LineWidthText(width)));
  // The empty effect list overrides the theme effect that the shape's style refers to, so the
  // shape is drawn without one. It has to come after a:ln.
  return XmlLine<char>(5) + line.Open() + inner + XmlLine<char>(5) + line.Close() +
         Utf8XmlElement("a:effectLst").Empty();
}

// The index is text because a:fontRef takes a word such as "minor" where the other references take
// a number.
std::string StyleReference(const char* name, const char* index, const char* color) {
  return XmlLine<char>(5) + Utf8XmlElement(name).Attr("idx", index).Open() + XmlLine<char>(6) +
         Utf8XmlElement("a:schemeClr").Attr("val", color).Empty() + XmlLine<char>(5) +
         Utf8XmlElement(name).Close();
}

}  // namespace

std::string PptxSlideMarkup::BuildPictureXml(const ImageItem& picture) {
  // A picture without bytes would be an unreadable media file: it is left out.
  if (picture.dataSize <= 0 || !picture.data) return std::string();
  // The id is taken after the check above, so a picture left out uses up no shape number.
  const int id = NextShapeId();
  const std::string link = ShapeLinkXml(picture.linkKind, picture.linkText, 6);
  const std::size_t size = static_cast<std::size_t>(picture.dataSize);
  // A picture the package holds already is not stored again: the slide names that file.
  const PictureBytes bytes(picture.data.get(), size);
  WString name = job_.pictures != nullptr ? job_.pictures->Find(bytes) : WString();
  if (name.empty()) {
    // The count is raised before it is used, so a count of 4 names the next file "5image".
    name = IntToWString(10, ++job_.pictureCount) + u"image";
    const WString path = job_.workFolder + u"/ppt/media/" + name + u".jpeg";
    // A failed write is noted on the job and the picture is not registered. A later picture with
    // the same bytes is then written again under a new name instead of pointing at a file that may
    // be missing.
    if (!WriteBufferFile(path, picture.data.get(), size)) {
      job_.NoteWriteFailure();
    } else if (job_.pictures != nullptr) {
      job_.pictures->Add(bytes, name, path);
    }
  }
  // Each placement gets a relationship of its own, even when the media file is shared with an
  // earlier picture.
  relationships_.push_back({PptxRelationshipKind::kPicture, WideToUtf8(name)});
  // Taken straight after the push, so the size counts this picture's entry. The first entry gets
  // number 2, and number 1 is not used for any entry of this list.
  const int embed = static_cast<int>(relationships_.size()) + 1;
  const Utf8XmlElement props = std::move(
      Utf8XmlElement("p:cNvPr").Attr("id", id).Attr("name", "Picture " + IntToUtf8(10, id)));
  return XmlLine<char>(3) + Utf8XmlElement("p:pic").Open() + XmlLine<char>(4) +
         Utf8XmlElement("p:nvPicPr").Open() + XmlLine<char>(5) +
         (link.empty() ? props.EmptySpaced()
                       : props.Open() + link + XmlLine<char>(5) + props.Close()) +
         XmlLine<char>(5) + Utf8XmlElement("p:cNvPicPr").Open() + XmlLine<char>(6) +
         Utf8XmlElement("a:picLocks").Attr("noChangeAspect", 1).EmptySpaced() + XmlLine<char>(5) +
         Utf8XmlElement("p:cNvPicPr").Close() + XmlLine<char>(5) +
         Utf8XmlElement("p:nvPr").EmptySpaced() + XmlLine<char>(4) +
         Utf8XmlElement("p:nvPicPr").Close() + XmlLine<char>(4) +
         Utf8XmlElement("p:blipFill").Open() + XmlLine<char>(5) +
         Utf8XmlElement("a:blip").Attr("r:embed", PptxRelationshipId(embed)).EmptySpaced() +
         XmlLine<char>(5) + Utf8XmlElement("a:stretch").Open() + XmlLine<char>(6) +
         Utf8XmlElement("a:fillRect").EmptySpaced() + XmlLine<char>(5) +
         Utf8XmlElement("a:stretch").Close() + XmlLine<char>(4) +
         Utf8XmlElement("p:blipFill").Close() + XmlLine<char>(4) + Utf8XmlElement("p:spPr").Open() +
         XfrmXml(5, picture.rect) + XmlLine<char>(5) +
         Utf8XmlElement("a:prstGeom").Attr("prst", "rect").Open() + XmlLine<char>(6) +
         Utf8XmlElement("a:avLst").EmptySpaced() + XmlLine<char>(5) +
         Utf8XmlElement("a:prstGeom").Close() + XmlLine<char>(4) +
         Utf8XmlElement("p:spPr").Close() + XmlLine<char>(3) + Utf8XmlElement("p:pic").Close();
}

std::string PptxSlideMarkup::BuildFreeformXml(const DrawGroup& group) {
  // The helpers below read the first piece without a check of their own, so an empty group has to
  // stop here.
  if (group.items.empty()) return std::string();
  const int id = NextShapeId();
  const RectF& box = group.bounds;
  const bool closed = IsClosed(group);
  const std::string link = ShapeLinkXml(group.linkKind, group.linkText, 5);
  const Utf8XmlElement props = std::move(
      Utf8XmlElement("p:cNvPr").Attr("id", id).Attr("name", "Freeform " + IntToUtf8(10, id)));
  std::string xml =
      XmlLine<char>(3) + Utf8XmlElement("p:sp").Open() + XmlLine<char>(4) +
      Utf8XmlElement("p:nvSpPr").Open() + XmlLine<char>(5) +
      (link.empty() ? props.Empty() : props.Open() + link + XmlLine<char>(5) + props.Close()) +
      XmlLine<char>(5) + Utf8XmlElement("p:cNvSpPr").Empty() + XmlLine<char>(5) +
      Utf8XmlElement("p:nvPr").Empty() + XmlLine<char>(4) + Utf8XmlElement("p:nvSpPr").Close();
  xml += XmlLine<char>(4) + Utf8XmlElement("p:spPr").Open() + XfrmXml(5, box) + XmlLine<char>(5) +
         Utf8XmlElement("a:custGeom").Open() + GuidesAndSitesXml(group, box) +
         PathXml(group, box, closed) + XmlLine<char>(5) + Utf8XmlElement("a:custGeom").Close();
  // The fill takes the group's colour and the outline the first piece's. An open path gets no fill
  // element, and the style's a:fillRef of index 0 then means no fill. The schema wants the order
  // geometry, fill, outline, effects.
  if (closed) xml += SolidFillXml(5, group.red, group.green, group.blue, group.alpha);
  xml += OutlineXml(*group.items.front()) + XmlLine<char>(4) + Utf8XmlElement("p:spPr").Close();
  xml += XmlLine<char>(4) + Utf8XmlElement("p:style").Open() +
         StyleReference("a:lnRef", "2", "accent1") + StyleReference("a:fillRef", "0", "accent1") +
         StyleReference("a:effectRef", "1", "accent1") +
         StyleReference("a:fontRef", "minor", "tx1") + XmlLine<char>(4) +
         Utf8XmlElement("p:style").Close();
  // A text body needs at least one paragraph, so an empty centred one is written, holding only its
  // end-of-paragraph properties.
  xml += XmlLine<char>(4) + Utf8XmlElement("p:txBody").Open() + XmlLine<char>(5) +
         Utf8XmlElement("a:bodyPr").Attr("rtlCol", 0).Attr("anchor", "ctr").Empty() +
         XmlLine<char>(5) + Utf8XmlElement("a:lstStyle").Empty() + XmlLine<char>(5) +
         Utf8XmlElement("a:p").Open() + XmlLine<char>(6) +
         Utf8XmlElement("a:pPr").Attr("algn", "ctr").Empty() + XmlLine<char>(6) +
         Utf8XmlElement("a:endParaRPr").Attr("lang", "en-US").Empty() + XmlLine<char>(5) +
         Utf8XmlElement("a:p").Close() + XmlLine<char>(4) + Utf8XmlElement("p:txBody").Close();
  return xml + XmlLine<char>(3) + Utf8XmlElement("p:sp").Close();
}

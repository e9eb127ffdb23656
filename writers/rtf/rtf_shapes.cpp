// Free-form shapes and text boxes. A drawn path becomes one closed shape when it is filled or
// its outline closes, else one shape per straight piece and one per run of curves; curves are
// sampled into points, since the vertex list takes straight segments only.
#include "writers/rtf/rtf_shapes.h"

#include <algorithm>
#include <cmath>

#include "writers/rtf/rtf_escape.h"

namespace {

// Samples per Bezier piece, at t = 0.05, 0.10, ... 0.95.
constexpr int kCurveSamples = 19;
constexpr float kCurveStep = 0.05f;
// Line widths are written in EMU: 12700 per point.
constexpr float kEmuPerPoint = 12700;
// Text boxes are this much wider and taller than their content (points), so that a reader
// whose fonts measure a little wider does not cut the last line.
constexpr float kTextBoxExtraWidth = 3;
constexpr float kTextBoxExtraHeight = 6;
// Text flow of a vertical box: top to bottom, bottom to top; and the angles of each.
constexpr int kFlowTopToBottom = 2;
constexpr int kFlowBottomToTop = 3;
constexpr int kLastTopToBottomAngle = 180;
constexpr int kLastAngle = 360;
// Vertex list entries: 8 bytes per point.
constexpr int kVertexEntrySize = 8;
// The least width and height of a shape's box (points): one twip, so that a straight line has a
// box to lie in.
constexpr float kLeastShapeSide = 0.05f;

struct PointF {
  float x;
  float y;
};

int ColorNumber(double red, double green, double blue) {
  auto channel = [](double value) {
    if (!std::isfinite(value) || value <= 0) return 0;
    return value >= 255 ? 255 : static_cast<int>(value);
  };
  return channel(red) + 256 * channel(green) + 65536 * channel(blue);
}

std::string Frame(float left, float top, float right, float bottom, int id, int z,
                  RtfTwipsRule rule) {
  return "\\shpleft" + RtfInt(RtfTwips(left, rule)) + "\\shptop" + RtfInt(RtfTwips(top, rule)) +
         "\\shpright" + RtfInt(RtfTwips(right, rule)) + "\\shpbottom" +
         RtfInt(RtfTwips(bottom, rule)) + "\n\\shpfhdr0\\shpwr3\\shpwrk0\\shpfblwtxt1\\shplid" +
         RtfInt(id) + "\\shpz" + RtfInt(z) + "\n\\shpbxpage\\shpbypage  ";
}

// The piece's curve sampled at kCurveSamples points, in page points.
void SampleBezierPiece(const DrawItem& piece, std::vector<PointF>& points) {
  const DrawPoints& p = piece.points;
  for (int k = 1; k <= kCurveSamples; ++k) {
    const float t = kCurveStep * static_cast<float>(k);
    const float u = 1 - t;
    const float a = u * u * u;
    const float b = 3 * t * u * u;
    const float c = 3 * t * t * u;
    const float d = t * t * t;
    points.push_back(
        {a * p.x0 + b * p.x1 + c * p.x2 + d * p.x3, a * p.y0 + b * p.y1 + c * p.y2 + d * p.y3});
  }
}

// The shape's box: around its points, at least kLeastShapeSide each way. Readers fit a shape's
// vertices into its box, so the box holds them exactly, wherever the group's own bounds lie.
RectF PointsBox(const std::vector<PointF>& points) {
  if (points.empty()) return {};
  float left = points.front().x, top = points.front().y;
  float right = left, bottom = top;
  for (const PointF& point : points) {
    left = std::min(left, point.x);
    top = std::min(top, point.y);
    right = std::max(right, point.x);
    bottom = std::max(bottom, point.y);
  }
  return {left, top, std::max(right - left, kLeastShapeSide),
          std::max(bottom - top, kLeastShapeSide)};
}

// The vertex list of the points, each from the box's top left corner.
std::string Vertices(const std::vector<PointF>& points, const RectF& box, RtfTwipsRule rule) {
  std::string value =
      RtfInt(kVertexEntrySize) + ";" + RtfInt(static_cast<int>(points.size())) + ";";
  for (const PointF& point : points) {
    value += "(" + RtfInt(RtfTwips(point.x - box.x, rule)) + "," +
             RtfInt(RtfTwips(point.y - box.y, rule)) + ");";
  }
  return RtfShapeProp("pVerticies", value);
}

// The look of one shape: fill (or none), and the line of the piece that gives it.
struct ShapeLook {
  bool filled = false;
  int fillColor = 0;
  const DrawItem* line = nullptr;
};

std::string Properties(const RectF& box, const ShapeLook& look, RtfTwipsRule rule) {
  const DrawItem* line = look.line;
  const bool stroked = line != nullptr && line->isStroked != 0;
  const float width = line != nullptr && std::isfinite(line->lineWidth) ? line->lineWidth : 0;
  std::string text =
      RtfShapeProp("geoRight", RtfTwips(box.width, rule)) +
      RtfShapeProp("geoBottom", RtfTwips(box.height, rule)) +
      RtfShapeProp("lineWidth", TruncateToInt(static_cast<double>(width * kEmuPerPoint))) +
      RtfShapeProp("lineDashing", line != nullptr ? static_cast<int>(line->dash) : 0) +
      RtfShapeProp("shapetype", 0) + RtfShapeProp("rotation", 0) + RtfShapeProp("shapePath", 4) +
      RtfShapeProp("fFillOK", 1) + RtfShapeProp("fFilled", look.filled ? 1 : 0);
  if (look.filled) text += RtfShapeProp("fillColor", look.fillColor);
  text += RtfShapeProp("fLine", stroked ? 1 : 0) + RtfShapeProp("lineType", 0) +
          RtfShapeProp("lineColor", stroked ? ColorNumber(line->red, line->green, line->blue) : 0) +
          RtfShapeProp("fArrowheadsOK", 1) + RtfShapeProp("fBehindDocument", 1);
  return text;
}

std::string Shape(const RectF& box, int z, const std::string& body, RtfTwipsRule rule,
                  RtfIdSource& ids) {
  return "\n{\\shp {\\*\\shpinst\n " +
         Frame(box.x, box.y, box.x + box.width, box.y + box.height, ids.NextId(), z, rule) + body +
         "}}";
}

std::string ClosedShape(const DrawGroup& group, int z, bool closed, RtfTwipsRule rule,
                        RtfIdSource& ids) {
  std::vector<PointF> points;
  for (const auto& piece : group.items) SampleBezierPiece(*piece, points);
  const RectF box = PointsBox(points);
  ShapeLook look;
  look.filled = group.filled != 0;
  look.fillColor = ColorNumber(group.red, group.green, group.blue);
  look.line = group.items.back().get();
  return Shape(box, z,
               Properties(box, look, rule) +
                   BuildRtfSegmentInfo(static_cast<int>(points.size()),
                                       closed ? OutlineEnd::kClosed : OutlineEnd::kOpen) +
                   Vertices(points, box, rule),
               rule, ids);
}

std::string PathShapes(const DrawGroup& group, int z, RtfTwipsRule rule, RtfIdSource& ids) {
  std::string text;
  std::vector<PointF> curvePoints;
  const std::size_t n = group.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    const DrawItem& piece = *group.items[i];
    if (piece.isCurve) SampleBezierPiece(piece, curvePoints);
    const bool nextStraight = i + 1 < n && !group.items[i + 1]->isCurve;
    if (!(i + 1 == n || !piece.isCurve || nextStraight)) continue;
    ShapeLook look;
    look.line = &piece;
    const DrawPoints& p = piece.points;
    const std::vector<PointF> points =
        piece.isCurve ? curvePoints : std::vector<PointF>{{p.x0, p.y0}, {p.x1, p.y1}};
    const RectF box = PointsBox(points);
    std::string body = Properties(box, look, rule);
    if (piece.isCurve) {
      body += BuildRtfSegmentInfo(static_cast<int>(points.size()), OutlineEnd::kOpen) +
              Vertices(points, box, rule);
    } else {
      body += Vertices(points, box, rule) + BuildRtfSegmentInfo(2, OutlineEnd::kOpen);
    }
    text += Shape(box, z, body, rule, ids);
    curvePoints.clear();  // the next run of curves is a shape of its own
  }
  return text;
}

std::string TextFlow(int angle) {
  if (angle < 1 || angle > kLastAngle) return std::string();
  return RtfShapeProp("txflTextFlow",
                      angle <= kLastTopToBottomAngle ? kFlowTopToBottom : kFlowBottomToTop);
}

}  // namespace

std::string RtfShapeProp(const std::string& name, const std::string& value) {
  return "\n{\\sp{\\sn " + name + "}{\\sv " + value + "}}";
}

std::string RtfShapeProp(const std::string& name, int value) {
  return RtfShapeProp(name, RtfInt(value));
}

bool IsClosedOutline(const std::vector<std::unique_ptr<DrawItem>>& pieces) {
  if (pieces.size() <= 2) return false;
  const DrawPoints& last = pieces.back()->points;
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    const DrawPoints& p = pieces[i]->points;
    if (p.x0 == last.x1 && p.y0 == last.y1) return true;
  }
  return false;
}

std::string BuildRtfSegmentInfo(int count, OutlineEnd end) {
  const bool closed = end == OutlineEnd::kClosed;
  std::string value = "2;" + RtfInt(2 * count + 1 + (closed ? 1 : 0)) + ";16384;";
  for (int i = 1; i < count; ++i) value += "45824;1;";
  value += closed ? "45824;24577;32768" : "45824;32768";
  return RtfShapeProp("pSegmentInfo", value);
}

std::string BuildRtfShapes(const std::vector<DrawGroup*>& groups, RtfTwipsRule rule,
                           RtfIdSource& ids) {
  std::string text;
  for (std::size_t k = 0; k < groups.size(); ++k) {
    const DrawGroup* group = groups[k];
    if (group == nullptr || group->items.empty()) continue;
    const int z = static_cast<int>(k);
    const bool closed = IsClosedOutline(group->items);
    text += !closed && !group->filled ? PathShapes(*group, z, rule, ids)
                                      : ClosedShape(*group, z, closed, rule, ids);
  }
  return text;
}

std::string BuildRtfTextBox(const std::string& content, float left, float top, float right,
                            float bottom, int z, int angle, RtfTwipsRule rule, RtfIdSource& ids) {
  std::string text;
  AppendRtfTextBox(text, content, left, top, right, bottom, z, angle, rule, ids);
  return text;
}

void AppendRtfTextBox(std::string& text, const std::string& content, float left, float top,
                      float right, float bottom, int z, int angle, RtfTwipsRule rule,
                      RtfIdSource& ids) {
  AppendRtfTextBoxOpening(text, left, top, right, bottom, z, angle, rule, ids);
  text += content;
  AppendRtfTextBoxClosing(text);
}

void AppendRtfTextBoxOpening(std::string& text, float left, float top, float right, float bottom,
                             int z, int angle, RtfTwipsRule rule, RtfIdSource& ids) {
  const int shapeId = ids.NextId();
  const std::string properties =
      RtfShapeProp("shapeType", 1) + RtfShapeProp("lTxid", ids.NextId()) +
      RtfShapeProp("fFilled", 0) + RtfShapeProp("fLine", 0) + RtfShapeProp("dxTextLeft", 0) +
      RtfShapeProp("dyTextTop", 0) + RtfShapeProp("dxTextRight", 0) +
      RtfShapeProp("dyTextBottom", 0) + RtfShapeProp("fBehindDocument", 1) + TextFlow(angle);
  text += "\n{\\shp{\\*\\shpinst";
  text +=
      Frame(left, top, right + kTextBoxExtraWidth, bottom + kTextBoxExtraHeight, shapeId, z, rule);
  text += properties;
  text += "\n{\\shptxt\\pard\\plain\\ql\\li0\\ri0\\widctlpar\\slmult0\\sl";
  text += RtfInt(RtfTwips(bottom - top, rule));
  text += "\\pvpara\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 ";
}

void AppendRtfTextBoxClosing(std::string& text) { text += "}}}\n"; }

std::string BuildRtfPicture(const ImageItem& picture, RtfTwipsRule rule) {
  std::string text;
  AppendRtfPicture(text, picture, rule);
  return text;
}

void AppendRtfPicture(std::string& text, const ImageItem& picture, RtfTwipsRule rule) {
  text += "{\\*\\shppict{\\pict{\\*\\picprop" + RtfShapeProp("shapeType", 75) +
          RtfShapeProp("fFlipH", 0) + RtfShapeProp("fFlipV", 0) + RtfShapeProp("pibFlags", 2) +
          RtfShapeProp("fLine", 0) +
          "}\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0"
          "\\picwgoal" +
          RtfInt(RtfTwips(picture.rect.width, rule)) + "\\pichgoal" +
          RtfInt(RtfTwips(picture.rect.height, rule)) + "\\jpegblip\n";
  const std::size_t count = picture.data != nullptr && picture.dataSize > 0
                                ? static_cast<std::size_t>(picture.dataSize)
                                : 0;
  AppendRtfHex(text, picture.data.get(), count);
  text += "}{\\par}\\pard \\ql \\li0\\ri0\\nowidctlpar\\faauto\\rin0\\lin0\\itap0 {\\par}}";
}

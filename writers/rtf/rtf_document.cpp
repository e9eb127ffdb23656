// The document record: font table, colour table and document control words kept in memory, the
// body gathered in a scratch file (see SpooledText), and both written into one file at the end of
// the job.
#include "writers/rtf/rtf_document.h"

#include <cmath>

#include "foundation/text.h"
#include "writers/common/face_class.h"
#include "writers/rtf/rtf_escape.h"
#include "writers/rtf/rtf_numbers.h"

namespace {

// Colour fractions 0..1 become channels 0..255.
constexpr double kChannelScale = 255;
// Named styles that readers list. Paragraphs state their own formatting and refer to none but
// the last (kContinuedParagraphStyle): its least size (1 pt) is the height readers give the empty
// line that a break leaves at the end of a cut paragraph. A semicolon ends each name, or some
// readers take the style's properties for nothing.
constexpr const char* kStylesheet =
    "{\\stylesheet{\\sqformat\\spriority1 Normal;}{\\s1\\sbasedon0\\sqformat\\spriority1 Body "
    "Text;}{\\s2\\sbasedon0\\sqformat\\spriority1 List Paragraph;}{\\s3\\sbasedon0\\sqformat"
    "\\spriority1 Table Paragraph;}{\\s4\\sbasedon0\\spriority1\\fs2 Continued Paragraph;}}";

int Channel(double value) {
  if (!std::isfinite(value) || value <= 0) return 0;
  if (value >= kChannelScale) return static_cast<int>(kChannelScale);
  return static_cast<int>(value);
}

}  // namespace

int CRtfDocument::FindOrAddFont(const WString& name, const FaceClass* faceClass) {
  for (std::size_t i = 0; i < fontNames_.size(); ++i) {
    if (fontNames_[i] == name) return static_cast<int>(i);
  }
  const int index = static_cast<int>(fontNames_.size());
  fontNames_.push_back(name);
  if (faceClass == nullptr) {
    fontEntries_ += "{\\f" + RtfInt(index) + "\\fnil\\fcharset0 " + EscapeRtfFontName(name) + ";}";
    return index;
  }
  const FaceClassFields& fields = FieldsOfClass(*faceClass);
  std::string entry = "{\\f" + RtfInt(index) + fields.rtfFamily + "\\fcharset0\\fprq" +
                      RtfInt(fields.rtfPitch) + "{\\*\\panose " + fields.panose + "}" +
                      EscapeRtfFontName(name);
  if (name != fields.similarFace)
    entry += "{\\*\\falt " + EscapeRtfFontName(fields.similarFace) + "}";
  fontEntries_ += entry + ";}";
  return index;
}

int CRtfDocument::FindOrAddColor(ColorRange range, double red, double green, double blue) {
  const double factor = range == ColorRange::kFractions ? kChannelScale : 1;
  // A component that is not a number would never equal itself and fill the table.
  auto finite = [factor](double value) { return std::isfinite(value) ? value * factor : 0.0; };
  const RgbColor color{finite(red), finite(green), finite(blue)};
  for (std::size_t i = 0; i < colors_.size(); ++i) {
    const RgbColor& known = colors_[i];
    if (known.red == color.red && known.green == color.green && known.blue == color.blue)
      return static_cast<int>(i);
  }
  colors_.push_back(color);
  colorEntries_ += "\\red" + RtfInt(Channel(color.red)) + "\\green" + RtfInt(Channel(color.green)) +
                   "\\blue" + RtfInt(Channel(color.blue)) + ";";
  return static_cast<int>(colors_.size()) - 1;
}

std::string CRtfDocument::Head(Stylesheet stylesheet) const {
  std::string text = "{\\rtf1\\ansi\\ansicpg936 {\\fonttbl " + fontEntries_ + "}";
  if (stylesheet == Stylesheet::kWith) text += kStylesheet;
  if (!colors_.empty()) text += "{\\colortbl ;" + colorEntries_ + "}";
  text += documentFormat_;
  return text;
}

bool CRtfDocument::Save(Stylesheet stylesheet) { return body_.Save(Head(stylesheet), "}"); }

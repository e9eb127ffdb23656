#pragma once
// Pictures, vector shapes and text boxes are VML shapes inside a w:pict, placed absolutely on
// the page by their style, so that they keep the PDF's positions whatever the text does.
#include "foundation/markup.h"
#include "foundation/wstring.h"
#include "writers/docx/docx_lines.h"
#include "writers/docx/docx_numbers.h"

namespace docx {

// z-index of shapes painted behind the text, and of those in front of it.
constexpr const char* kBehindText = "-10";
constexpr const char* kInFrontOfText = "0";

// The style of a shape at (left, top) of the given size, in points from the page's corner.
inline std::string PagePlacedStyle(float left, float top, float width, float height,
                                   const std::string& zIndex) {
  return "position:absolute;margin-left:" + Pt(left) + "pt;margin-top:" + Pt(top) +
         "pt;width:" + Pt(width) + "pt;height:" + Pt(height) +
         "pt;mso-position-horizontal-relative:page;mso-position-vertical-relative:page;z-index:" +
         zIndex;
}

// The w:pict that holds a drawing.
inline std::string PictXml(const std::string& content) {
  return Utf8XmlElement("w:pict").Wrap(content);
}

}  // namespace docx

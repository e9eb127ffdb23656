#pragma once
// Pictures, vector shapes and text boxes are VML shapes inside a w:pict, placed absolutely on
// the page by their style, so that they keep the PDF's positions whatever the text does.
#include "foundation/markup.h"
#include "foundation/wstring.h"
#include "writers/docx/docx_lines.h"
#include "writers/docx/docx_numbers.h"

namespace docx {

constexpr int kShapeDepth = kParagraphPartDepth;  // the shape (or group) inside the w:pict
constexpr int kShapePartDepth = kPropertyDepth;   // its image data, text box, inner shape

// z-index of shapes painted behind the text, and of those in front of it.
constexpr const char16_t* kBehindText = u"-10";
constexpr const char16_t* kInFrontOfText = u"0";

// The style of a shape at (left, top) of the given size, in points from the page's corner.
inline WString PagePlacedStyle(float left, float top, float width, float height,
                               const WString& zIndex) {
  return u"position:absolute;margin-left:" + Pt(left) + u"pt;margin-top:" + Pt(top) + u"pt;width:" +
         Pt(width) + u"pt;height:" + Pt(height) +
         u"pt;mso-position-horizontal-relative:page;mso-position-vertical-relative:page;z-index:" +
         zIndex;
}

// The w:pict that holds a drawing, on lines of its own at the body's depth.
inline WString PictXml(const WString& content) {
  return LinesAround(kBodyDepth, XmlElement(u"w:pict"), content);
}

}  // namespace docx

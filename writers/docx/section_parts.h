#pragma once
// Pieces of a section's properties shared by the page sections and the package's closing
// section.
#include <string_view>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "foundation/xml_append.h"
#include "writers/docx/docx_lines.h"
#include "writers/docx/docx_numbers.h"

namespace docx {

// w:sectPr around the given parts.
inline std::string SectionPropertiesXml(const std::string& parts) {
  return Utf8XmlElement("w:sectPr").Wrap(parts);
}

// The opening and end of w:sectPr, added to the end of `out`.
inline void AppendSectionPropertiesOpen(std::string& out) { out += "<w:sectPr>"; }
inline void AppendSectionPropertiesClose(std::string& out) { out += "</w:sectPr>"; }

inline void AppendPageSize(std::string& out, float width, float height) {
  AppendXmlTag(out, "w:pgSz")
      .Attr("w:w", PointsToTwips(width))
      .Attr("w:h", PointsToTwips(height))
      .Empty();
}

inline std::string PageSizeXml(float width, float height) {
  std::string xml;
  AppendPageSize(xml, width, height);
  return xml;
}

// No header, footer, gutter or margin but the left and right ones.
inline void AppendPageMargins(std::string& out, std::string_view left,
                              std::string_view right = "0") {
  AppendXmlTag(out, "w:pgMar")
      .Attr("w:header", "0")
      .Attr("w:footer", "0")
      .Attr("w:top", "0")
      .Attr("w:bottom", "0")
      .Attr("w:left", left)
      .Attr("w:right", right)
      .Attr("w:gutter", "0")
      .Empty();
}

inline std::string PageMarginsXml(const std::string& left, const std::string& right = "0") {
  std::string xml;
  AppendPageMargins(xml, left, right);
  return xml;
}

}  // namespace docx

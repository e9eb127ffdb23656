#pragma once
// Pieces of a section's properties shared by the page sections and the package's closing
// section. Section properties stand a level deeper than a paragraph's own properties, and the
// page's size and margins one level deeper again.
#include "foundation/markup.h"
#include "writers/docx/docx_lines.h"
#include "writers/docx/docx_numbers.h"

namespace docx {

constexpr int kSectionPartDepth = kSubPropertyDepth + 1;

// w:sectPr on a line of its own around the given parts.
inline std::string SectionPropertiesXml(const std::string& parts) {
  return LinesAround(kPropertyDepth, Utf8XmlElement("w:sectPr"), parts);
}

inline std::string PageSizeXml(float width, float height) {
  return XmlLine<char>(kSectionPartDepth) +
         Utf8XmlElement("w:pgSz").Attr("w:w", Twips(width)).Attr("w:h", Twips(height)).Empty();
}

// No header, footer, gutter or margin but the left and right ones.
inline std::string PageMarginsXml(const std::string& left, const std::string& right = "0") {
  return XmlLine<char>(kSectionPartDepth) + Utf8XmlElement("w:pgMar")
                                                .Attr("w:header", "0")
                                                .Attr("w:footer", "0")
                                                .Attr("w:top", "0")
                                                .Attr("w:bottom", "0")
                                                .Attr("w:left", left)
                                                .Attr("w:right", right)
                                                .Attr("w:gutter", "0")
                                                .Empty();
}

}  // namespace docx

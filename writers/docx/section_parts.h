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
inline WString SectionPropertiesXml(const WString& parts) {
  return LinesAround(kPropertyDepth, XmlElement(u"w:sectPr"), parts);
}

inline WString PageSizeXml(float width, float height) {
  return XmlLine(kSectionPartDepth) +
         XmlElement(u"w:pgSz").Attr(u"w:w", Twips(width)).Attr(u"w:h", Twips(height)).Empty();
}

// No header, footer, gutter or margin but the left and right ones.
inline WString PageMarginsXml(const WString& left, const WString& right = u"0") {
  return XmlLine(kSectionPartDepth) + XmlElement(u"w:pgMar")
                                          .Attr(u"w:header", u"0")
                                          .Attr(u"w:footer", u"0")
                                          .Attr(u"w:top", u"0")
                                          .Attr(u"w:bottom", u"0")
                                          .Attr(u"w:left", left)
                                          .Attr(u"w:right", right)
                                          .Attr(u"w:gutter", u"0")
                                          .Empty();
}

}  // namespace docx

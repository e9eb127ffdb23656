#pragma once
// The paragraph frame every block of word/document.xml shares. The document's markup carries no
// line breaks or indentation between its elements: they would only add bytes to write and zip,
// and readers take nothing from them.
#include "foundation/markup.h"
#include "foundation/wstring.h"
#include "foundation/xml_append.h"

namespace docx {

// A paragraph written straight into `out` in three steps: the opening up to where its
// properties go, the end of the properties, and the end of the paragraph after its content.
inline void AppendParagraphOpen(std::string& out) { out += "<w:p><w:pPr>"; }
inline void AppendParagraphPropertiesEnd(std::string& out) { out += "</w:pPr>"; }
inline void AppendParagraphClose(std::string& out) { out += "</w:p>"; }

// A paragraph: its properties, then the content.
inline std::string ParagraphXml(const std::string& properties, const std::string& content) {
  std::string xml;
  xml.reserve(properties.size() + content.size() + 32);
  AppendParagraphOpen(xml);
  xml += properties;
  AppendParagraphPropertiesEnd(xml);
  xml += content;
  AppendParagraphClose(xml);
  return xml;
}

// Line spacing of `lineTwips` exactly, added to the end of `out`. Nothing before or after is
// what the document's defaults (styles.xml) give already, so it is not repeated here.
inline void AppendExactSpacing(std::string& out, int lineTwips) {
  AppendXmlTag(out, "w:spacing").Attr("w:line", lineTwips).Attr("w:lineRule", "exact").Empty();
}

// Line spacing of `lineTwips` exactly, nothing before or after (the defaults' own).
inline std::string ExactSpacingXml(const std::string& lineTwips) {
  return Utf8XmlElement("w:spacing").Attr("w:line", lineTwips).Attr("w:lineRule", "exact").Empty();
}

// A paragraph with nothing in it and no line breaks: what a table cell or text box holds at
// least, since Word refuses one without a paragraph.
inline std::string EmptyParagraphXml() {
  return Utf8XmlElement("w:p").Wrap(Utf8XmlElement("w:pPr").Empty());
}

// A column break as a paragraph's first content: a run of its own holding the break.
inline std::string ColumnBreakXml() {
  return Utf8XmlElement("w:r").Wrap(Utf8XmlElement("w:br").Attr("w:type", "column").Empty());
}

// A line break as a run of its own: it ends a justified paragraph's last line, which readers
// then justify as they do the lines before it.
inline std::string LineBreakXml() {
  return Utf8XmlElement("w:r").Wrap(Utf8XmlElement("w:br").Empty());
}

}  // namespace docx

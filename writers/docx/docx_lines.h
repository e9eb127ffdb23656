#pragma once
// The line layout of word/document.xml. Each element of the body stands on a line of its own,
// indented with tabs by its depth; a paragraph's properties and runs one deeper, their own
// properties deeper still. The helpers here build the paragraph frame every block shares.
#include "foundation/markup.h"
#include "foundation/wstring.h"
#include "foundation/xml_append.h"

namespace docx {

constexpr int kBodyDepth = 1;           // paragraphs and pictures
constexpr int kParagraphPartDepth = 2;  // w:pPr, runs, links, bookmarks, breaks
constexpr int kPropertyDepth = 3;       // paragraph properties; a run's w:rPr and text
constexpr int kSubPropertyDepth = 4;    // run properties, tab stops, section parts

// `element` on a line of its own around `content`, which brings its own line breaks; the end
// tag on a line of its own too.
inline std::string LinesAround(int depth, const Utf8XmlElement& element,
                               const std::string& content) {
  return XmlLine<char>(depth) + element.Open() + content + XmlLine<char>(depth) + element.Close();
}

// A paragraph written straight into `out` in three steps: the opening up to where its
// properties go, the end of the properties, and the end of the paragraph after its content.
inline void AppendParagraphOpen(std::string& out) {
  AppendXmlLine(out, kBodyDepth);
  out += "<w:p>";
  AppendXmlLine(out, kParagraphPartDepth);
  out += "<w:pPr>";
}
inline void AppendParagraphPropertiesEnd(std::string& out) {
  AppendXmlLine(out, kParagraphPartDepth);
  out += "</w:pPr>";
}
inline void AppendParagraphClose(std::string& out) {
  AppendXmlLine(out, kBodyDepth);
  out += "</w:p>";
}

// A paragraph: its properties on lines of their own, then the content, which brings its own
// line breaks.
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
  AppendXmlLine(out, kPropertyDepth);
  AppendXmlTag(out, "w:spacing").Attr("w:line", lineTwips).Attr("w:lineRule", "exact").Empty();
}

// Line spacing of `lineTwips` exactly, nothing before or after (the defaults' own).
inline std::string ExactSpacingXml(const std::string& lineTwips) {
  return XmlLine<char>(kPropertyDepth) +
         Utf8XmlElement("w:spacing").Attr("w:line", lineTwips).Attr("w:lineRule", "exact").Empty();
}

// A paragraph with nothing in it and no line breaks: what a table cell or text box holds at
// least, since Word refuses one without a paragraph.
inline std::string EmptyParagraphXml() {
  return Utf8XmlElement("w:p").Wrap(Utf8XmlElement("w:pPr").Empty());
}

// A column break as a paragraph's first content: a run of its own holding the break.
inline std::string ColumnBreakXml() {
  return LinesAround(
      kParagraphPartDepth, Utf8XmlElement("w:r"),
      XmlLine<char>(kPropertyDepth) + Utf8XmlElement("w:br").Attr("w:type", "column").Empty());
}

// A line break as a run of its own: it ends a justified paragraph's last line, which readers
// then justify as they do the lines before it.
inline std::string LineBreakXml() {
  return LinesAround(kParagraphPartDepth, Utf8XmlElement("w:r"),
                     XmlLine<char>(kPropertyDepth) + Utf8XmlElement("w:br").Empty());
}

}  // namespace docx

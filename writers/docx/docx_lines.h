#pragma once
// The line layout of word/document.xml. Each element of the body stands on a line of its own,
// indented with tabs by its depth; a paragraph's properties and runs one deeper, their own
// properties deeper still. The helpers here build the paragraph frame every block shares.
#include "foundation/markup.h"
#include "foundation/wstring.h"

namespace docx {

constexpr int kBodyDepth = 1;           // paragraphs and pictures
constexpr int kParagraphPartDepth = 2;  // w:pPr, runs, links, bookmarks, breaks
constexpr int kPropertyDepth = 3;       // paragraph properties; a run's w:rPr and text
constexpr int kSubPropertyDepth = 4;    // run properties, tab stops, section parts

// `element` on a line of its own around `content`, which brings its own line breaks; the end
// tag on a line of its own too.
inline WString LinesAround(int depth, const XmlElement& element, const WString& content) {
  return XmlLine(depth) + element.Open() + content + XmlLine(depth) + element.Close();
}

// A paragraph: its properties on lines of their own, then the content, which brings its own
// line breaks.
inline WString ParagraphXml(const WString& properties, const WString& content) {
  return LinesAround(kBodyDepth, XmlElement(u"w:p"),
                     LinesAround(kParagraphPartDepth, XmlElement(u"w:pPr"), properties) + content);
}

// Line spacing of `lineTwips` exactly, nothing before or after.
inline WString ExactSpacingXml(const WString& lineTwips) {
  return XmlLine(kPropertyDepth) + XmlElement(u"w:spacing")
                                       .Attr(u"w:before", u"0")
                                       .Attr(u"w:after", u"0")
                                       .Attr(u"w:line", lineTwips)
                                       .Attr(u"w:lineRule", u"exact")
                                       .Empty();
}

// A paragraph with nothing in it and no line breaks: what a table cell or text box holds at
// least, since Word refuses one without a paragraph.
inline WString EmptyParagraphXml() { return XmlElement(u"w:p").Wrap(XmlElement(u"w:pPr").Empty()); }

// A column break as a paragraph's first content: a run of its own holding the break.
inline WString ColumnBreakXml() {
  return LinesAround(
      kParagraphPartDepth, XmlElement(u"w:r"),
      XmlLine(kPropertyDepth) + XmlElement(u"w:br").Attr(u"w:type", u"column").Empty());
}

}  // namespace docx

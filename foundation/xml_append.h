#pragma once
// Writes a tag straight onto the end of a buffer the caller keeps, piece by piece, instead of
// building the element apart and copying it in. The busiest markup (a run's properties, one set
// per run of a long document) is written this way into a reused string, with no allocation once
// the buffer has grown. As with Utf8XmlElement, nothing is escaped here.
//
//   AppendXmlTag(out, "w:sz").Attr("w:val", 21).EmptySpaced();   out += <w:sz w:val="21" />
//   AppendXmlTag(out, "w:r").Open(); ...; AppendXmlClose(out, "w:r");   <w:r>...</w:r>
#include <string>
#include <string_view>

class XmlTagAppender {
 public:
  // Writes `<name`; the attributes and one of the endings follow.
  XmlTagAppender(std::string& out, std::string_view name);

  // ` name="value"`.
  XmlTagAppender& Attr(std::string_view name, std::string_view value);
  // The value in plain decimal whatever the locale.
  XmlTagAppender& Attr(std::string_view name, int value);
  // One more blank before the next attribute (some parts carry two after the element name).
  XmlTagAppender& Blank();

  void Empty();        // />
  void EmptySpaced();  //  />
  void Open();         // >

 private:
  std::string& out_;
};

inline XmlTagAppender AppendXmlTag(std::string& out, std::string_view name) {
  return XmlTagAppender(out, name);
}

// `</name>`.
void AppendXmlClose(std::string& out, std::string_view name);
// A decimal number, as Attr writes it.
void AppendXmlInt(std::string& out, int value);

// Tags appended piece by piece; numbers go through to_chars, which knows no locale.
#include "foundation/xml_append.h"

#include <charconv>

// Each call adds its piece to the caller's string at once, so calls must follow markup order:
// name, attributes, then exactly one ending. Only a reference is held, so the string must outlive
// the appender.
XmlTagAppender::XmlTagAppender(std::string& out, std::string_view name) : out_(out) {
  out_ += '<';
  out_ += name;
}

// A quote, ampersand or less-than sign in the value must arrive already escaped.
XmlTagAppender& XmlTagAppender::Attr(std::string_view name, std::string_view value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  out_ += value;
  out_ += '"';
  return *this;
}

XmlTagAppender& XmlTagAppender::Attr(std::string_view name, int value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  AppendXmlInt(out_, value);
  out_ += '"';
  return *this;
}

XmlTagAppender& XmlTagAppender::Blank() {
  out_ += ' ';
  return *this;
}

void XmlTagAppender::Empty() { out_ += "/>"; }
void XmlTagAppender::EmptySpaced() { out_ += " />"; }
void XmlTagAppender::Open() { out_ += '>'; }

void AppendXmlClose(std::string& out, std::string_view name) {
  out += "</";
  out += name;
  out += '>';
}

void AppendXmlInt(std::string& out, int value) {
  // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion cannot run out
  // of room.
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  // to_chars writes no terminating NUL; result.ptr marks the end.
  out.append(digits, result.ptr);
}

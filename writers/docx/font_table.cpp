// Font table entries for the document's own faces. The template names the stand-in faces; a kept
// face (DejaVu Serif, Noto Sans, ...) gets its entry here, described by its design class.
#include "writers/docx/font_table.h"

#include <algorithm>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "writers/common/face_class.h"
#include "writers/common/page_words.h"

namespace {

// The template's entries sit one level into w:fonts and their children two.
constexpr int kEntryDepth = 1;
constexpr int kFieldDepth = 2;

WString EntryXml(const WString& escapedFamily, FaceClass faceClass) {
  const FaceClassFields& fields = FieldsOfClass(faceClass);
  WString children;
  if (escapedFamily != fields.similarFace) {
    children +=
        XmlLine(kFieldDepth) + XmlElement(u"w:altName").Attr(u"w:val", fields.similarFace).Empty();
  }
  children += XmlLine(kFieldDepth) + XmlElement(u"w:panose1").Attr(u"w:val", fields.panose).Empty();
  children += XmlLine(kFieldDepth) + XmlElement(u"w:charset").Attr(u"w:val", u"00").Empty();
  children +=
      XmlLine(kFieldDepth) + XmlElement(u"w:family").Attr(u"w:val", fields.wordFamily).Empty();
  children +=
      XmlLine(kFieldDepth) + XmlElement(u"w:pitch").Attr(u"w:val", fields.wordPitch).Empty();
  return XmlLine(kEntryDepth) + XmlElement(u"w:font").Attr(u"w:name", escapedFamily).Open() +
         children + XmlLine(kEntryDepth) + XmlElement(u"w:font").Close();
}

}  // namespace

void DocxFontTable::NotePage(const nsPDFData::CTextPage& page) {
  ForEachPageWord(page, [this](const nsPDFData::CTextWord& word) {
    if (word.format.faceOrigin == FaceOrigin::kDocument)
      NoteFace(word.format.fontFamily, word.format.faceClass);
  });
}

void DocxFontTable::NoteFace(const WString& family, FaceClass faceClass) {
  if (family.empty()) return;
  const bool known = std::any_of(faces_.begin(), faces_.end(),
                                 [&family](const Face& face) { return face.family == family; });
  if (!known) faces_.push_back({family, faceClass});
}

std::string DocxFontTable::AddToFontTablePart(const std::string& part) const {
  static const std::string kEnd = "</w:fonts>";
  const std::size_t end = part.rfind(kEnd);
  if (faces_.empty() || end == std::string::npos) return part;
  WString entries;
  for (const Face& face : faces_) {
    WString escaped;
    EscapeXmlAttribute(escaped, face.family);
    const std::string named = "w:name=\"" + WideToUtf8(escaped) + "\"";
    if (part.find(named) != std::string::npos) continue;
    entries += EntryXml(escaped, face.faceClass);
  }
  if (entries.empty()) return part;
  // The entries go after the last one, before the line break that precedes the end tag.
  std::size_t at = end;
  while (at > 0 && (part[at - 1] == '\n' || part[at - 1] == ' ' || part[at - 1] == '\r')) --at;
  return part.substr(0, at) + WideToUtf8(entries) + part.substr(at);
}

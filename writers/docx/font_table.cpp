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

std::string EntryXml(const std::string& escapedFamily, FaceClass faceClass) {
  const FaceClassFields& fields = FieldsOfClass(faceClass);
  std::string children;
  const std::string similarFace = WideToUtf8(fields.similarFace);
  if (escapedFamily != similarFace) {
    children +=
        XmlLine<char>(kFieldDepth) + Utf8XmlElement("w:altName").Attr("w:val", similarFace).Empty();
  }
  children +=
      XmlLine<char>(kFieldDepth) + Utf8XmlElement("w:panose1").Attr("w:val", fields.panose).Empty();
  children += XmlLine<char>(kFieldDepth) + Utf8XmlElement("w:charset").Attr("w:val", "00").Empty();
  children += XmlLine<char>(kFieldDepth) +
              Utf8XmlElement("w:family").Attr("w:val", fields.wordFamily).Empty();
  children += XmlLine<char>(kFieldDepth) +
              Utf8XmlElement("w:pitch").Attr("w:val", fields.wordPitch).Empty();
  return XmlLine<char>(kEntryDepth) +
         Utf8XmlElement("w:font").Attr("w:name", escapedFamily).Open() + children +
         XmlLine<char>(kEntryDepth) + Utf8XmlElement("w:font").Close();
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
  std::string entries;
  for (const Face& face : faces_) {
    const std::string escaped = EscapeXmlAttributeToUtf8(face.family);
    const std::string named = "w:name=\"" + escaped + "\"";
    if (part.find(named) != std::string::npos) continue;
    entries += EntryXml(escaped, face.faceClass);
  }
  if (entries.empty()) return part;
  // The entries go after the last one, before the line break that precedes the end tag.
  std::size_t at = end;
  while (at > 0 && (part[at - 1] == '\n' || part[at - 1] == ' ' || part[at - 1] == '\r')) --at;
  return part.substr(0, at) + entries + part.substr(at);
}

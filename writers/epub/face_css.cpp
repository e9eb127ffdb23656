// Font-family lists for the book's paragraphs. Only faces whose class is known get a list: the
// document's own faces (with a similar face after them) and the stand-ins; the name table's faces
// are left to the reading system as before.
#include "writers/epub/face_css.h"

#include "foundation/text.h"
#include "writers/common/face_class.h"

namespace {

// A family name quoted for CSS inside an XML attribute: quotes, backslashes and markup
// characters are dropped rather than escaped, since no family name needs them.
std::string Quoted(const WString& family) {
  WString kept;
  for (WChar c : family) {
    if (c == u'\'' || c == u'"' || c == u'\\' || c == u'<' || c == u'>' || c == u'&' || c < u' ')
      continue;
    kept += c;
  }
  return "'" + WideToUtf8(kept) + "'";
}

}  // namespace

std::string FontFamilyCss(const CharFormat& format) {
  if (format.faceOrigin == FaceOrigin::kNameTable || format.fontFamily.empty()) return {};
  const FaceClassFields& fields = FieldsOfClass(format.faceClass);
  std::string list = Quoted(format.fontFamily);
  if (format.faceOrigin == FaceOrigin::kDocument && format.fontFamily != fields.similarFace)
    list += ", " + Quoted(fields.similarFace);
  return list + ", " + WideToUtf8(fields.cssGeneric);
}

const CharFormat* DominantFace(const std::vector<const nsPDFData::CTextLine*>& lines) {
  std::vector<std::pair<const CharFormat*, std::size_t>> counts;
  for (const nsPDFData::CTextLine* line : lines) {
    for (const nsPDFData::CTextBase* item : line->words) {
      const nsPDFData::CTextWord* word = nsPDFData::AsWord(item);
      if (word == nullptr) continue;
      auto it = counts.begin();
      while (it != counts.end() && it->first->fontFamily != word->format.fontFamily) ++it;
      if (it == counts.end()) {
        counts.emplace_back(&word->format, word->text.size());
      } else {
        it->second += word->text.size();
      }
    }
  }
  const CharFormat* best = nullptr;
  std::size_t most = 0;
  for (const auto& [format, count] : counts) {
    if (best == nullptr || count > most) {
      best = format;
      most = count;
    }
  }
  return best;
}

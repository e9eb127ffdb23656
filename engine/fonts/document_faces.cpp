// Keeping the document's own face: PDF font names carry the family without blanks and with a
// style suffix ("BAAAAA+DejaVuSerif-Bold"), so the family part is compared with installed and
// well-known family names by their keys (blanks and letter case aside). The free families (see
// foundation/free_faces.h) ship with the usual Linux desktops and office suites; a reader without
// one still gets a like face from the class the writers describe it with.
#include "engine/fonts/document_faces.h"

#include <algorithm>
#include <iterator>

#include "foundation/free_faces.h"

namespace {

// Characters that end the family part of a PDF font name: the style suffix follows them.
constexpr char16_t kStyleSeparators[] = u"-,";

struct NamedFace {
  const char16_t* family;
  FaceClass faceClass;
};

// Free faces made to the widths of Windows families; the output names the Windows family, which
// every reader has or aliases to the twin, and the widths stay the document's.
struct MetricTwin {
  const char16_t* twin;
  NamedFace windowsFace;
};
constexpr MetricTwin kMetricTwins[] = {
    {u"Liberation Serif", {u"Times New Roman", FaceClass::kSerif}},
    {u"Liberation Sans", {u"Arial", FaceClass::kSansSerif}},
    {u"Liberation Mono", {u"Courier New", FaceClass::kMonospaced}},
    {u"Carlito", {u"Calibri", FaceClass::kSansSerif}},
    {u"Caladea", {u"Cambria", FaceClass::kSerif}},
};

FaceClass ClassOfDesign(FreeFaceDesign design) {
  switch (design) {
    case FreeFaceDesign::kSansSerif: return FaceClass::kSansSerif;
    case FreeFaceDesign::kMonospaced: return FaceClass::kMonospaced;
    case FreeFaceDesign::kSerif: break;
  }
  return FaceClass::kSerif;
}

}  // namespace

FaceClass ClassOfKind(StandInKind kind) {
  switch (kind) {
    case StandInKind::kSansSerif: return FaceClass::kSansSerif;
    case StandInKind::kMonospaced: return FaceClass::kMonospaced;
    case StandInKind::kSerif: break;
  }
  return FaceClass::kSerif;
}

WString FamilyPartOf(const WString& sourceFontName) {
  return sourceFontName.substr(0, sourceFontName.find_first_of(kStyleSeparators));
}

WString InstalledFamilyOf(const WString& sourceFontName, const std::vector<WString>& installed) {
  const WString key = FamilyKey(FamilyPartOf(sourceFontName));
  if (key.empty()) return WString();
  const auto match =
      std::find_if(installed.begin(), installed.end(),
                   [&key](const WString& family) { return FamilyKey(family) == key; });
  return match != installed.end() ? *match : WString();
}

std::optional<DocumentFace> CommonFreeFaceOf(const WString& sourceFontName) {
  const FreeFace* face = FindFreeFace(FamilyPartOf(sourceFontName));
  if (face == nullptr) return std::nullopt;
  return DocumentFace{face->family, ClassOfDesign(face->design)};
}

const DocumentFace* MetricTwinOf(const WString& sourceFontName) {
  static const std::vector<std::pair<WString, DocumentFace>> kTwins = [] {
    std::vector<std::pair<WString, DocumentFace>> twins;
    for (const MetricTwin& t : kMetricTwins) {
      twins.push_back({FamilyKey(t.twin), {t.windowsFace.family, t.windowsFace.faceClass}});
    }
    return twins;
  }();
  const WString key = FamilyKey(FamilyPartOf(sourceFontName));
  for (const auto& [twinKey, face] : kTwins) {
    if (twinKey == key) return &face;
  }
  return nullptr;
}

std::optional<DocumentFace> ChooseInstalledFace(const WString& sourceFontName,
                                                const std::vector<WString>& installed,
                                                const FontDescriptorFlags& flags) {
  const WString family = InstalledFamilyOf(sourceFontName, installed);
  if (family.empty()) return std::nullopt;
  const std::optional<DocumentFace> common = CommonFreeFaceOf(sourceFontName);
  const FaceClass faceClass =
      common ? common->faceClass : ClassOfKind(ChooseStandInKind(family, flags));
  return DocumentFace{family, faceClass};
}

std::optional<DocumentFace> ChooseDocumentFace(const WString& sourceFontName,
                                               const std::vector<WString>& installed,
                                               const FontDescriptorFlags& flags) {
  if (const DocumentFace* twin = MetricTwinOf(sourceFontName)) return *twin;
  if (std::optional<DocumentFace> face = ChooseInstalledFace(sourceFontName, installed, flags))
    return face;
  return CommonFreeFaceOf(sourceFontName);
}

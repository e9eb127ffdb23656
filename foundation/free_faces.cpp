// The table of free desktop families and their designs. Names are compared by key, so the spaced
// family names here match the unspaced ones of PDF fonts.
#include "foundation/free_faces.h"

#include <iterator>

namespace {

// Recognises free desktop font families by name and picks the Windows family that measures each
// design. FindFreeFace reduces the asked name and the table's families to keys with FamilyKey and
// returns the first row whose key agrees; that row's design can then go to MeasuringFamilyOf. The
// table is constant and static, so a returned row stays valid for the whole run.
constexpr FreeFace kFreeFaces[] = {
    {u"DejaVu Serif", FreeFaceDesign::kSerif},
    {u"DejaVu Serif Condensed", FreeFaceDesign::kSerif},
    {u"DejaVu Sans", FreeFaceDesign::kSansSerif},
    {u"DejaVu Sans Condensed", FreeFaceDesign::kSansSerif},
    {u"DejaVu Sans Light", FreeFaceDesign::kSansSerif},
    {u"DejaVu Sans Mono", FreeFaceDesign::kMonospaced},
    {u"Noto Serif", FreeFaceDesign::kSerif},
    {u"Noto Sans", FreeFaceDesign::kSansSerif},
    {u"Noto Sans Mono", FreeFaceDesign::kMonospaced},
    {u"Noto Mono", FreeFaceDesign::kMonospaced},
    {u"Source Serif Pro", FreeFaceDesign::kSerif},
    {u"Source Serif 4", FreeFaceDesign::kSerif},
    {u"Source Sans Pro", FreeFaceDesign::kSansSerif},
    {u"Source Sans 3", FreeFaceDesign::kSansSerif},
    {u"Source Code Pro", FreeFaceDesign::kMonospaced},
    {u"Cantarell", FreeFaceDesign::kSansSerif},
    {u"FreeSerif", FreeFaceDesign::kSerif},
    {u"FreeSans", FreeFaceDesign::kSansSerif},
    {u"FreeMono", FreeFaceDesign::kMonospaced},
    {u"Ubuntu", FreeFaceDesign::kSansSerif},
    {u"Ubuntu Mono", FreeFaceDesign::kMonospaced},
    {u"Fira Sans", FreeFaceDesign::kSansSerif},
    {u"Fira Mono", FreeFaceDesign::kMonospaced},
    {u"Droid Serif", FreeFaceDesign::kSerif},
    {u"Droid Sans", FreeFaceDesign::kSansSerif},
    {u"Droid Sans Mono", FreeFaceDesign::kMonospaced},
    {u"Linux Libertine O", FreeFaceDesign::kSerif},
    {u"Linux Biolinum O", FreeFaceDesign::kSansSerif},
    {u"Gentium", FreeFaceDesign::kSerif},
    {u"Open Sans", FreeFaceDesign::kSansSerif},
    {u"Roboto", FreeFaceDesign::kSansSerif},
    {u"Roboto Mono", FreeFaceDesign::kMonospaced},
};

}  // namespace

// Drops U+0020 only and lowers A to Z only, so tabs, hyphens and accented letters pass through
// unchanged: "DejaVu Sans" becomes "dejavusans".
WString FamilyKey(const WString& name) {
  WString key;
  key.reserve(name.size());
  for (WChar c : name) {
    if (c == u' ') continue;
    key += (c >= u'A' && c <= u'Z') ? static_cast<WChar>(c - u'A' + u'a') : c;
  }
  return key;
}

// The whole key must match: "dejavusans" finds "DejaVu Sans", but a name with a style added, such
// as "DejaVu Sans Bold", finds nothing. An empty name gives null.
const FreeFace* FindFreeFace(const WString& name) {
  const WString key = FamilyKey(name);
  for (const FreeFace& face : kFreeFaces) {
    if (FamilyKey(face.family) == key) return &face;
  }
  return nullptr;
}

const char16_t* MeasuringFamilyOf(FreeFaceDesign design) {
  switch (design) {
    case FreeFaceDesign::kSansSerif: return u"Arial";
    case FreeFaceDesign::kMonospaced: return u"Courier New";
    // Serif leaves the switch for the final return, which also covers a value outside the
    // enumerators.
    case FreeFaceDesign::kSerif: break;
  }
  return u"Times New Roman";
}

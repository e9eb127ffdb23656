// The stand-in face for a font the name table does not know. The family name decides first, as
// it says most plainly what the face is ("DejaVu Sans Mono", "Noto Sans", "Fira Mono", "Source
// Serif", "Times-Roman"); then the descriptor: a fixed pitch means monospaced, and a font that
// declares itself non-symbolic without the serif flag is sans-serif. Producers that mark every font
// symbolic say nothing of the serif, so such a font stays serif, as every unknown font was before.
// Producers from the PostScript days write the flag 32 alone for the standard serif faces too
// ("Times-Roman", "Palatino-Roman"), so their names are read before the flags.
#include "engine/fonts/font_stand_in.h"

#include <array>

namespace {

// The descriptor flag bits (1-based bit positions 1, 2, 3 and 6 of /Flags).
constexpr int kFixedPitchBit = 1 << 0;
constexpr int kSerifBit = 1 << 1;
constexpr int kSymbolicBit = 1 << 2;
constexpr int kNonsymbolicBit = 1 << 5;

// Words of family names that name a monospaced face; "Monotype" is a foundry, not a pitch.
constexpr std::array<const char16_t*, 2> kMonospacedWords = {u"Mono", u"Courier"};
constexpr const char16_t* kFoundryWord = u"Monotype";
// Words of family names that name a sans-serif face ("SansSerif" included).
constexpr std::array<const char16_t*, 5> kSansSerifWords = {u"Sans", u"Gothic", u"Grotesk",
                                                            u"Grotesque", u"Helvetica"};
// Words of family names that name a serif face: the word itself and the serif faces of the
// standard PostScript set (Times, Palatino, Bookman, New Century Schoolbook) under their usual
// PDF names, and the book faces named after them.
constexpr std::array<const char16_t*, 7> kSerifWords = {
    u"Serif", u"Times", u"Palatino", u"Bookman", u"Schlbk", u"Schoolbook", u"Garamond"};

bool Contains(const WString& text, const char16_t* word) {
  return text.find(word) != WString::npos;
}

bool NamesMonospaced(const WString& name) {
  for (const char16_t* word : kMonospacedWords) {
    if (word == kMonospacedWords[0]) {
      // "Mono" counts only where it is not the start of "Monotype".
      for (std::size_t at = name.find(word); at != WString::npos; at = name.find(word, at + 1)) {
        if (name.compare(at, WString(kFoundryWord).size(), kFoundryWord) != 0) return true;
      }
    } else if (Contains(name, word)) {
      return true;
    }
  }
  return false;
}

template <std::size_t N>
bool NamesAny(const WString& name, const std::array<const char16_t*, N>& words) {
  for (const char16_t* word : words) {
    if (Contains(name, word)) return true;
  }
  return false;
}

}  // namespace

FontDescriptorFlags DescriptorFlagsFromBits(int bits) {
  FontDescriptorFlags flags;
  flags.present = true;
  flags.fixedPitch = (bits & kFixedPitchBit) != 0;
  flags.serif = (bits & kSerifBit) != 0;
  flags.symbolic = (bits & kSymbolicBit) != 0;
  flags.nonsymbolic = (bits & kNonsymbolicBit) != 0;
  return flags;
}

StandInKind ChooseStandInKind(const WString& fontName, const FontDescriptorFlags& flags) {
  if (NamesMonospaced(fontName)) return StandInKind::kMonospaced;
  if (NamesAny(fontName, kSansSerifWords)) return StandInKind::kSansSerif;
  if (NamesAny(fontName, kSerifWords)) return StandInKind::kSerif;
  if (flags.fixedPitch) return StandInKind::kMonospaced;
  if (flags.nonsymbolic && !flags.symbolic && !flags.serif) return StandInKind::kSansSerif;
  return StandInKind::kSerif;
}

const WString& StandInFamily(StandInKind kind) {
  static const WString kSerifFamily = u"Times New Roman";
  static const WString kSansSerifFamily = u"Arial";
  static const WString kMonospacedFamily = u"Courier New";
  switch (kind) {
    case StandInKind::kSansSerif: return kSansSerifFamily;
    case StandInKind::kMonospaced: return kMonospacedFamily;
    case StandInKind::kSerif: break;
  }
  return kSerifFamily;
}

#pragma once
// The stand-in face for a document font that the name table does not know: chosen by what the
// font says of itself (the fixed-pitch and serif flags of its descriptor) and by the words of its
// family name, so a sans-serif or monospaced text is not set in a serif face.
#include "foundation/wstring.h"

// What the font descriptor says; `present` is false for a font without one (the standard fonts
// may go without), whose other fields are then false too.
struct FontDescriptorFlags {
  bool present = false;
  bool fixedPitch = false;
  bool serif = false;
  bool symbolic = false;
  bool nonsymbolic = false;
};

// The descriptor's /Flags value read bit by bit.
FontDescriptorFlags DescriptorFlagsFromBits(int bits);

enum class StandInKind { kSerif, kSansSerif, kMonospaced };

// The kind of face a font is, from its name (subset tag removed) and its descriptor flags.
StandInKind ChooseStandInKind(const WString& fontName, const FontDescriptorFlags& flags);

// The family the output names for a kind: "Times New Roman", "Arial" or "Courier New".
const WString& StandInFamily(StandInKind kind);

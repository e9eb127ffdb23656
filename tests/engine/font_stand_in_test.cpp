/*
 * Checks which common face replaces a font that cannot be matched. The first test asks for the
 * kind alone, from the font's name and descriptor flags, and for the family that belongs to each
 * kind. The second runs the whole mapping through a font manager, whose installed list has to be
 * set first, and looks at the reported origin of the face as well as its name.
 */
#include "engine/fonts/font_stand_in.h"

#include <gtest/gtest.h>

#include "engine/fonts/font_manager.h"
#include "foundation/text.h"

namespace {

// Descriptor /Flags values: 1 fixed pitch, 2 serif, 4 symbolic, 32 non-symbolic.
constexpr int kNoDescriptor = -1;

// A negative number gives default flags, as for a font with no descriptor. Zero would still be
// decoded as a descriptor's bits.
FontDescriptorFlags Flags(int bits) {
  return bits < 0 ? FontDescriptorFlags{} : DescriptorFlagsFromBits(bits);
}

// A telling name decides first, then the flags, and serif is what remains. SourceSansPro-Semibold
// has 34, which is 32 + 2 and claims serifs, yet its name makes it sans serif. Roboto-Regular says
// nothing by name, so 32 without the serif bit makes it sans serif, while the same 32 leaves
// Times-Roman serif because that name is known.
TEST(FontStandIn, KindFromNameAndDescriptorFlags) {
  const struct {
    const char16_t* name;
    int flags;
    StandInKind kind;
  } cases[] = {
      {u"DejaVuSans", 4, StandInKind::kSansSerif},
      {u"DejaVuSans-Bold", 4, StandInKind::kSansSerif},
      {u"DejaVuSansMono", 4, StandInKind::kMonospaced},
      {u"NotoSans-Regular", 32, StandInKind::kSansSerif},
      {u"SourceSansPro-Semibold", 34, StandInKind::kSansSerif},  // the name outweighs the flag
      {u"FiraMono-Regular", 32, StandInKind::kMonospaced},
      {u"Courier", kNoDescriptor, StandInKind::kMonospaced},
      {u"Helvetica", kNoDescriptor, StandInKind::kSansSerif},
      {u"FranklinGothic-Book", 32, StandInKind::kSansSerif},
      {u"HKGrotesk-Regular", 4, StandInKind::kSansSerif},
      {u"SansSerif", kNoDescriptor, StandInKind::kSansSerif},
      {u"DejaVuSerif", 32, StandInKind::kSerif},     // the name outweighs the flags
      {u"MonotypeCorsiva", 4, StandInKind::kSerif},  // a foundry, not a pitch
      {u"Inconsolata", 1 | 32, StandInKind::kMonospaced},
      {u"Roboto-Regular", 32, StandInKind::kSansSerif},
      {u"Garamond", 2 | 32, StandInKind::kSerif},
      // The standard serif faces as PostScript-era producers describe them: non-symbolic, no
      // serif flag.
      {u"Times-Roman", 32, StandInKind::kSerif},
      {u"Times-BoldItalic", 32, StandInKind::kSerif},
      {u"Palatino-Roman", 32, StandInKind::kSerif},
      {u"NewCenturySchlbk-Italic", 32, StandInKind::kSerif},
      {u"Bookman-Light", 32, StandInKind::kSerif},
      {u"Helvetica-Bold", 32, StandInKind::kSansSerif},
      {u"CMR10", 4, StandInKind::kSerif},  // symbolic: the flags say nothing of serifs
      {u"Unknown", kNoDescriptor, StandInKind::kSerif},
      {u"OpenSymbol", 4, StandInKind::kSerif},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseStandInKind(c.name, Flags(c.flags)), c.kind) << WideToUtf8(c.name);
  }
  EXPECT_EQ(StandInFamily(StandInKind::kSerif), u"Times New Roman");
  EXPECT_EQ(StandInFamily(StandInKind::kSansSerif), u"Arial");
  EXPECT_EQ(StandInFamily(StandInKind::kMonospaced), u"Courier New");
}

TEST(FontStandIn, OnlyFontsNeitherTheTableNorTheMachineKnowsGetAStandIn) {
  CFontManager m;
  m.SetInstalledFonts({u"Arial", u"Times New Roman", u"Courier New", u"Cambria"});
  const struct {
    const char16_t* pdfName;
    int flags;
    const char16_t* face;
    FaceOrigin origin;
  } cases[] = {
      {u"ABCDEF+HKGrotesk-Regular", 4, u"Arial", FaceOrigin::kStandIn},
      {u"ABCDEF+Inconsolata-Bold", 1 | 32, u"Courier New", FaceOrigin::kStandIn},
      {u"ABCDEF+Cambria", 32, u"Cambria", FaceOrigin::kNameTable},  // the table's own mapping
      {u"CourierNewPSMT", 32, u"Courier New", FaceOrigin::kNameTable},
      {u"ABCDEF+Unknown", 34, u"Times New Roman", FaceOrigin::kStandIn},
      // A common free family is kept although this machine lacks it.
      {u"ABCDEF+DejaVuSansMono-Bold", 5, u"DejaVu Sans Mono", FaceOrigin::kDocument},
  };
  for (const auto& c : cases) {
    // The mapping writes to these variables, so they are declared anew for each case and nothing
    // carries over from the one before.
    WString name = c.pdfName, family, source;
    bool bold = false, italic = false;
    uint8_t isCjk = 0;
    FaceChoice choice;
    m.MapFontName(name, family, nullptr, source, bold, italic, isCjk, u"text", FontCoverage::kCount,
                  Flags(c.flags), &choice);
    // Inconsolata-Bold has flags 1 + 32, so the fixed pitch bit leads to Courier New.
    // DejaVuSansMono-Bold also has that bit but keeps its own family, without tag and style and
    // with spaces put in.
    EXPECT_EQ(name, c.face) << WideToUtf8(c.pdfName);
    EXPECT_EQ(family, c.face) << WideToUtf8(c.pdfName);
    EXPECT_EQ(choice.origin, c.origin) << WideToUtf8(c.pdfName);
  }
}

}  // namespace

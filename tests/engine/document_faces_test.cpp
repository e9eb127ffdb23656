#include "engine/fonts/document_faces.h"

#include <gtest/gtest.h>

#include "engine/fonts/font_manager.h"
#include "foundation/text.h"

namespace {

// A machine with the stock aliases, DejaVu and the Noto CJK faces, as a Debian desktop has.
const std::vector<WString> kInstalled = {
    u"Arial",        u"Times New Roman", u"Courier New", u"Symbol",           u"Wingdings",
    u"DejaVu Serif", u"DejaVu Sans",     u"Cantarell",   u"Noto Sans CJK JP", u"Liberation Serif",
    u"Gentium Plus", u"My Office Face"};

TEST(DocumentFaces, FamilyPartDropsTheStyleSuffix) {
  // The cut is at the first hyphen or comma, so everything after it goes, including a second
  // suffix such as -VKana.
  EXPECT_EQ(FamilyPartOf(u"DejaVuSerif-BoldItalic"), u"DejaVuSerif");
  EXPECT_EQ(FamilyPartOf(u"Cantarell,Bold"), u"Cantarell");
  EXPECT_EQ(FamilyPartOf(u"NotoSansCJKjp-Regular-VKana"), u"NotoSansCJKjp");
  EXPECT_EQ(FamilyPartOf(u"Gentium"), u"Gentium");
}

TEST(DocumentFaces, OwnFamilyKeptWhenInstalledOrCommonElseStandIn) {
  const struct {
    const char16_t* pdfName;
    const char16_t* text;
    const char16_t* face;
    FaceOrigin origin;
    FaceClass faceClass;
  } cases[] = {
      // Installed: kept with the machine's spelling.
      {u"BAAAAA+DejaVuSerif", u"text", u"DejaVu Serif", FaceOrigin::kDocument, FaceClass::kSerif},
      {u"BAAAAA+DejaVuSans-Bold", u"text", u"DejaVu Sans", FaceOrigin::kDocument,
       FaceClass::kSansSerif},
      {u"Cantarell-Regular", u"text", u"Cantarell", FaceOrigin::kDocument, FaceClass::kSansSerif},
      {u"MyOfficeFace", u"text", u"My Office Face", FaceOrigin::kDocument, FaceClass::kSerif},
      // Common on Linux desktops though not installed here.
      {u"CAAAAA+NotoSerif-Italic", u"text", u"Noto Serif", FaceOrigin::kDocument,
       FaceClass::kSerif},
      {u"SourceSansPro-Semibold", u"text", u"Source Sans Pro", FaceOrigin::kDocument,
       FaceClass::kSansSerif},
      {u"SourceCodePro-Regular", u"text", u"Source Code Pro", FaceOrigin::kDocument,
       FaceClass::kMonospaced},
      // Metric twins keep naming the faces their widths were made for.
      {u"DAAAAA+LiberationSerif", u"text", u"Times New Roman", FaceOrigin::kDocument,
       FaceClass::kSerif},
      {u"LiberationSans-Bold", u"text", u"Arial", FaceOrigin::kDocument, FaceClass::kSansSerif},
      {u"LiberationMono", u"text", u"Courier New", FaceOrigin::kDocument, FaceClass::kMonospaced},
      {u"Carlito-Bold", u"text", u"Calibri", FaceOrigin::kDocument, FaceClass::kSansSerif},
      // Neither: today's stand-in.
      {u"HKGrotesk-Regular", u"text", u"Arial", FaceOrigin::kStandIn, FaceClass::kSansSerif},
      {u"Garamond", u"text", u"Times New Roman", FaceOrigin::kStandIn, FaceClass::kSerif},
      // CJK text keeps an installed CJK family only.
      {u"BAAAAA+NotoSansCJKjp-Regular-VKana", u"日本語", u"Noto Sans CJK JP", FaceOrigin::kDocument,
       FaceClass::kSansSerif},
  };
  // One manager serves all the cases, so the check of pending words after the loop covers every
  // one of them. Liberation Serif is on the installed list yet must come out as Times New Roman:
  // the rule for metric twins goes before the rule for installed families.
  CFontManager m;
  m.SetInstalledFonts(kInstalled);
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.pdfName));
    WString name = c.pdfName, family, source;
    bool bold = false, italic = false;
    uint8_t isCjk = 0;
    FaceChoice choice;
    m.MapFontName(name, family, nullptr, source, bold, italic, isCjk, c.text, FontCoverage::kCount,
                  {}, &choice);
    EXPECT_EQ(name, c.face);
    EXPECT_EQ(family, c.face);
    EXPECT_EQ(choice.origin, c.origin);
    EXPECT_EQ(choice.faceClass, c.faceClass);
    EXPECT_EQ(isCjk, 0);
  }
  EXPECT_TRUE(m.PendingWords().empty()) << "no word was left to the CJK fallback";
}

TEST(DocumentFaces, CjkTextInAFamilyNotInstalledIsLeftToTheFallback) {
  CFontManager m;
  m.SetInstalledFonts(kInstalled);
  WString name = u"BAAAAA+NotoSerifCJKsc-Regular", family, source;
  bool bold = false, italic = false;
  uint8_t isCjk = 0;
  FaceChoice choice;
  m.MapFontName(name, family, nullptr, source, bold, italic, isCjk, u"中文", FontCoverage::kCount,
                {}, &choice);
  // Noto Serif is kept for Latin text without being installed, but for CJK text only an installed
  // family counts, and the list has the sans face alone.
  EXPECT_EQ(isCjk, 1);
  EXPECT_EQ(name, u"BAAAAA+NotoSerifCJKsc-Regular");
  EXPECT_EQ(m.PendingWords().size(), 1u);
}

}  // namespace

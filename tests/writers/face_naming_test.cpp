// How the writers describe the document's own faces: the Word font table entry, the RTF font
// table entry and the e-book's font-family list, each with the face's class.
#include <gtest/gtest.h>

#include "writers/docx/font_table.h"
#include "writers/epub/face_css.h"
#include "writers/rtf/rtf_document.h"

namespace {

// A small font table part with one face and one closing tag, before which new entries have to go.
const std::string kTemplate =
    "<?xml version=\"1.0\"?>\n<w:fonts xmlns:w=\"x\">\n"
    "  <w:font w:name=\"Times New Roman\">\n  </w:font>\n</w:fonts>\n";

TEST(DocxFontTable, OwnFacesGetEntriesWithTheirClassFields) {
  DocxFontTable table;
  table.NoteFace(u"DejaVu Serif", FaceClass::kSerif);
  table.NoteFace(u"DejaVu Sans Mono", FaceClass::kMonospaced);
  table.NoteFace(u"DejaVu Serif", FaceClass::kSansSerif);  // the first class seen stays
  table.NoteFace(u"Times New Roman", FaceClass::kSerif);   // the template names it already
  const std::string part = table.AddToFontTablePart(kTemplate);

  const std::size_t serif = part.find("<w:font w:name=\"DejaVu Serif\">");
  ASSERT_NE(serif, std::string::npos) << part;
  // Cuts the entry off at its own end tag, so a field found in it cannot come from the face after
  // it.
  const std::string serifEntry = part.substr(serif, part.find("</w:font>", serif) - serif);
  for (const char* field :
       {"<w:altName w:val=\"Times New Roman\"/>", "<w:panose1 w:val=\"02020603050405020304\"/>",
        "<w:family w:val=\"roman\"/>", "<w:pitch w:val=\"variable\"/>"}) {
    EXPECT_NE(serifEntry.find(field), std::string::npos) << field << "\n" << serifEntry;
  }
  // The order of these elements is fixed by the format, so having them all is not enough.
  EXPECT_LT(serifEntry.find("w:altName"), serifEntry.find("w:panose1")) << "schema order";
  EXPECT_LT(serifEntry.find("w:family"), serifEntry.find("w:pitch"));

  const std::size_t mono = part.find("<w:font w:name=\"DejaVu Sans Mono\">");
  ASSERT_NE(mono, std::string::npos);
  EXPECT_NE(part.find("<w:family w:val=\"modern\"/>", mono), std::string::npos);
  EXPECT_NE(part.find("<w:pitch w:val=\"fixed\"/>", mono), std::string::npos);
  // Equal first and last positions mean the name is entered once. The serif face's alternative
  // name is not counted, as it stands in w:val.
  EXPECT_EQ(part.find("w:name=\"Times New Roman\""), part.rfind("w:name=\"Times New Roman\""));
  EXPECT_LT(mono, part.find("</w:fonts>"));
  EXPECT_EQ(part.find("</w:fonts>"), part.rfind("</w:fonts>"));
}

TEST(DocxFontTable, WithoutOwnFacesThePartStaysAsItIs) {
  DocxFontTable table;
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.AddToFontTablePart(kTemplate), kTemplate);
}

TEST(RtfFontTable, OwnFacesAreEnteredWithFamilyPitchPanoseAndASimilarFace) {
  // Only the text returned by Head is checked, so the path need not exist.
  CRtfDocument document(u"/nonexistent/out.rtf");
  const FaceClass sans = FaceClass::kSansSerif;
  // No class is passed, so the entry gets \fnil and neither pitch nor panose; a class gives the
  // face all of these and a similar face. Asking for a name again returns its first index.
  EXPECT_EQ(document.FindOrAddFont(u"Times New Roman"), 0);
  EXPECT_EQ(document.FindOrAddFont(u"DejaVu Sans", &sans), 1);
  EXPECT_EQ(document.FindOrAddFont(u"DejaVu Sans", &sans), 1);
  const std::string rtf = document.Head(CRtfDocument::Stylesheet::kWithout);
  EXPECT_NE(rtf.find("{\\f0\\fnil\\fcharset0 Times New Roman;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\f1\\fswiss\\fcharset0\\fprq2{\\*\\panose 020B0604020202020204}DejaVu "
                     "Sans{\\*\\falt Arial};}"),
            std::string::npos)
      << rtf;
}

TEST(EpubFaceCss, ListsEndInTheGenericFamily) {
  CharFormat own;
  own.fontFamily = u"DejaVu Serif";
  own.faceOrigin = FaceOrigin::kDocument;
  own.faceClass = FaceClass::kSerif;
  EXPECT_EQ(FontFamilyCss(own), "'DejaVu Serif', 'Times New Roman', serif");

  CharFormat standIn;
  standIn.fontFamily = u"Courier New";
  standIn.faceOrigin = FaceOrigin::kStandIn;
  standIn.faceClass = FaceClass::kMonospaced;
  EXPECT_EQ(FontFamilyCss(standIn), "'Courier New', monospace");

  CharFormat named;
  named.fontFamily = u"Impact";
  EXPECT_EQ(FontFamilyCss(named), "") << "a table face's class is unknown";

  CharFormat quoted = own;
  // Both kinds of quote are dropped, since a single one would end the quoted CSS name early.
  quoted.fontFamily = u"O'Brien \"Sans\"";
  EXPECT_EQ(FontFamilyCss(quoted), "'OBrien Sans', 'Times New Roman', serif");
}

}  // namespace

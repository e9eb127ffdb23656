/*
 * Checks that bullets drawn in a symbol font are rewritten as standard characters in the face of
 * nearby text. Each test builds a page from words with chosen faces and positions, runs
 * WriteBulletsInTextFace over the whole page and reads the same words again, since they are
 * changed in place.
 */
#include "layout/flow/bullet_faces.h"

#include <gtest/gtest.h>

#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextWord;

namespace {

TEST(BulletFaces, SymbolBulletsTakeTheStandardCharacterAndTheTextFace) {
  // The same code point means different things in different fonts, so each case pairs a character
  // with its face: Symbol's bullets become U+2022, while the two from Wingdings become a small
  // square and a circle.
  const struct {
    const char* bullet;
    const char* face;
    const char16_t* written;
  } cases[] = {
      {"\uF0B7", "Symbol", u"\u2022"},
      {"\uF095", "Symbol", u"\u2022"},  // LibreOffice's symbol-face bullet
      {"\u2022", "Symbol", u"\u2022"},
      {"\uF0A7", "Wingdings", u"\u25AA"},
      {"\uF06C", "Wingdings", u"\u25CF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    PageBuilder b;
    CTextWord* bullet = MakeWord(c.bullet, 72, 100, 0, {11, c.face});
    CTextWord* text = MakeWord("Grove", 90, 100, 1, {11, "DejaVu Serif"});
    // Family and origin are set by hand so that the checks below can tell that they were copied to
    // the bullet along with the font name.
    text->format.fontFamily = u"DejaVu Serif";
    text->format.faceOrigin = FaceOrigin::kDocument;
    b.page()->blocks.push_back(MakeContainer(nsPDFData::kTextBlock, {MakeLine({bullet, text})}));
    WriteBulletsInTextFace(*b.page());
    EXPECT_EQ(bullet->text, c.written);
    EXPECT_EQ(bullet->format.fontName, u"DejaVu Serif");
    EXPECT_EQ(bullet->format.fontFamily, u"DejaVu Serif");
    EXPECT_EQ(bullet->format.faceOrigin, FaceOrigin::kDocument);
  }
}

// Other symbols stay; a bullet alone on its line (a slide's bullet, drawn smaller beside its item)
// takes the face of the text nearest it, its item's beside it rather than the line above; with no
// text on the page it stays as it is.
TEST(BulletFaces, OtherSymbolsStayAndLoneBulletsTakeTheNearestTextFace) {
  PageBuilder b;
  CTextWord* arrow = MakeWord("\uF0AE", 72, 100, 0, {11, "Symbol"});  // an arrow, not a bullet
  CTextWord* text = MakeWord("then", 90, 100, 1, {11, "DejaVu Serif"});
  // Its item is in another block but only 2 points higher, while the line above, in its own block,
  // is 32 points away. The search for a face must therefore cross blocks.
  CTextWord* lone = MakeWord("\uF0B7", 72, 132, 2, {8, "Symbol"});
  CTextWord* item = MakeWord("Grove", 90, 130, 3, {11, "DejaVu Sans"});
  b.page()->blocks.push_back(
      MakeContainer(nsPDFData::kTextBlock, {MakeLine({arrow, text}), MakeLine({lone})}));
  b.page()->blocks.push_back(MakeContainer(nsPDFData::kTextBlock, {MakeLine({item})}));
  WriteBulletsInTextFace(*b.page());
  EXPECT_EQ(arrow->text, u"\uF0AE");
  EXPECT_EQ(arrow->format.fontName, u"Symbol");
  EXPECT_EQ(lone->text, u"\u2022");
  EXPECT_EQ(lone->format.fontName, u"DejaVu Sans");

  PageBuilder alone;
  CTextWord* only = MakeWord("\uF0B7", 72, 130, 0, {11, "Symbol"});
  alone.page()->blocks.push_back(MakeContainer(nsPDFData::kTextBlock, {MakeLine({only})}));
  WriteBulletsInTextFace(*alone.page());
  EXPECT_EQ(only->text, u"\uF0B7") << "no text face to take";
  EXPECT_EQ(only->format.fontName, u"Symbol");
}

TEST(BulletFaces, BulletsInsideTableCellsAreWrittenToo) {
  PageBuilder b;
  nsPDFData::CLogicTable* table = MakeTable(Rect(72, 100, 200, 40), 1, 1);
  CTextWord* bullet = MakeWord("\uF0B7", 80, 110, 0, {10, "Symbol"});
  SetCellLine(table, 1, 1, MakeLine({bullet, MakeWord("cell", 95, 110, 1)}));
  // The table is the block's only child, so the bullet is reached only by going down into the
  // cells.
  b.page()->blocks.push_back(MakeContainer(nsPDFData::kTextBlock, {table}));
  WriteBulletsInTextFace(*b.page());
  EXPECT_EQ(bullet->text, u"\u2022");
  // The face comes from the word beside it in the cell, which was made without a style of its own.
  EXPECT_EQ(bullet->format.fontName, u"Arial");
}

}  // namespace

#include "layout/flow/bullet_faces.h"

#include <gtest/gtest.h>

#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextWord;

namespace {

TEST(BulletFaces, SymbolBulletsTakeTheStandardCharacterAndTheTextFace) {
  const struct {
    const char* bullet;
    const char* face;
    const char16_t* written;
  } cases[] = {
      {"\uF0B7", "Symbol", u"\u2022"},
      {"\u2022", "Symbol", u"\u2022"},
      {"\uF0A7", "Wingdings", u"\u25AA"},
      {"\uF06C", "Wingdings", u"\u25CF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    PageBuilder b;
    CTextWord* bullet = MakeWord(c.bullet, 72, 100, 0, {11, c.face});
    CTextWord* text = MakeWord("Grove", 90, 100, 1, {11, "DejaVu Serif"});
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

TEST(BulletFaces, OtherSymbolsAndLoneBulletsStayAsTheyAre) {
  PageBuilder b;
  CTextWord* arrow = MakeWord("\uF0AE", 72, 100, 0, {11, "Symbol"});  // an arrow, not a bullet
  CTextWord* text = MakeWord("then", 90, 100, 1);
  CTextWord* lone = MakeWord("\uF0B7", 72, 130, 2, {11, "Symbol"});
  b.page()->blocks.push_back(
      MakeContainer(nsPDFData::kTextBlock, {MakeLine({arrow, text}), MakeLine({lone})}));
  WriteBulletsInTextFace(*b.page());
  EXPECT_EQ(arrow->text, u"\uF0AE");
  EXPECT_EQ(arrow->format.fontName, u"Symbol");
  EXPECT_EQ(lone->text, u"\uF0B7") << "no text face to take";
  EXPECT_EQ(lone->format.fontName, u"Symbol");
}

TEST(BulletFaces, BulletsInsideTableCellsAreWrittenToo) {
  PageBuilder b;
  nsPDFData::CLogicTable* table = MakeTable(Rect(72, 100, 200, 40), 1, 1);
  CTextWord* bullet = MakeWord("\uF0B7", 80, 110, 0, {10, "Symbol"});
  SetCellLine(table, 1, 1, MakeLine({bullet, MakeWord("cell", 95, 110, 1)}));
  b.page()->blocks.push_back(MakeContainer(nsPDFData::kTextBlock, {table}));
  WriteBulletsInTextFace(*b.page());
  EXPECT_EQ(bullet->text, u"\u2022");
  EXPECT_EQ(bullet->format.fontName, u"Arial");
}

}  // namespace

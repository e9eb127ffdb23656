// Vector shapes, pictures and text boxes, and their place in the page markup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/text.h"
#include "support/package_check.h"
#include "support/temp_dir.h"
#include "writers/docx/page_markup.h"
#include "writers/docx_job.h"
#include "writers/page_builder.h"

namespace {

using fixture::AddPolyline;
using fixture::CountOf;
using fixture::MakePage;
using fixture::Rect;

bool EndsWith(const std::string& text, const std::string& tail) {
  // The size test comes first because the sizes are unsigned: with a tail longer than the text the
  // subtraction would wrap around to a huge position, and compare would throw.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ShapeMarkup, StraightLineIsSampledIntoTwips) {
  auto page = MakePage();
  DrawGroup& line = AddPolyline(*page, {10, 20, 110, 20}, 1);
  fixture::StrokeGroup(line, 255, 0, 0, 1.5f, 0);
  // Path coordinates are twentieths of a point, so the start 10,20 becomes 200,400 and the end
  // 110,20 becomes 2200,400. The start stands twice, as the move and as the first sampled point.
  const std::string xml = BuildShapeXml(line);
  EXPECT_NE(xml.find(" path=\"m200,400l200,400,"), std::string::npos) << xml.substr(0, 600);
  EXPECT_NE(xml.find(",2200,400e\" filled=\"f\" stroked=\"t\" strokeweight=\"1.500pt\" "
                     "strokecolor=\"#ff0000\">"),
            std::string::npos);
  // 120 pairs have a comma inside each and 119 between them, 239 in all, written here as 1 + 2 *
  // 119. With the move's comma and four in the attributes that makes 244, so a changed number of
  // samples fails here.
  EXPECT_EQ(CountOf(xml, ","),
            1 + 1 + 2 * 119 + 4);  // move, 120 pairs, coordorigin and coordsize twice
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test. A level line has no height, and the 0 must come through as it is in both points
  // and twips.
  EXPECT_EQ(xml.rfind("<w:pict><v:group style=\"position:absolute;margin-left:10.000pt;"
                      "margin-top:20.000pt;width:100.000pt;height:0.000pt;mso-position-horizontal-"
                      "relative:page;"
                      "mso-position-vertical-relative:page;z-index:-10\" coordorigin=\"200,400\" "
                      "coordsize=\"2000,0\">"
                      "<v:shape style=\"position:absolute;left:200;top:400;width:2000;height:0\"",
                      0),
            0u)
      << xml.substr(0, 600);
  EXPECT_TRUE(EndsWith(xml, "<v:path arrowok=\"t\"/></v:shape></v:group></w:pict>"));
}

TEST(ShapeMarkup, ClosedFilledAndDashedGroups) {
  auto page = MakePage();
  // The last point repeats the first, which closes the outline: the path then ends in "x" and the
  // fill colour is written.
  DrawGroup& triangle = AddPolyline(*page, {0, 0, 10, 0, 5, 8, 0, 0}, 1);
  fixture::FillGroup(triangle, 0, 128, 255);
  const std::string closed = BuildShapeXml(triangle);
  // An unstroked fill says so with the shape's own stroke switch: a reader takes a shape without
  // it as outlined, and a fill came out with a black border.
  EXPECT_NE(closed.find("e x\" fillcolor=\"#0080ff\" stroked=\"f\">"), std::string::npos);

  // The end misses the start by 0.001 pt, a fiftieth of a twip. Even so the outline counts as
  // open, and the requested fill is dropped.
  DrawGroup& open = AddPolyline(*page, {0, 0, 10, 0, 5, 8, 0.001f, 0}, 2);
  fixture::FillGroup(open, 0, 128, 255);
  EXPECT_NE(BuildShapeXml(open).find("e\" filled=\"f\" stroked=\"f\">"), std::string::npos);

  // This path runs out to x = 10 and straight back. It ends where it began but encloses no area,
  // so it gets no fill either.
  DrawGroup& two = AddPolyline(*page, {0, 0, 10, 0, 0, 0}, 3);
  fixture::FillGroup(two, 1, 2, 3);
  EXPECT_NE(BuildShapeXml(two).find("filled=\"f\""), std::string::npos);

  struct Dash {
    int dash;
    const char* name;
  };
  for (const Dash& d :
       {Dash{1, "longDash"}, Dash{2, "dash"}, Dash{3, "longDashDot"}, Dash{4, "longDashDotDot"}}) {
    DrawGroup& dashed = AddPolyline(*page, {0, 0, 10, 0, 20, 0}, 4);
    fixture::StrokeGroup(dashed, 0, 0, 0, 1, 0);
    dashed.items.front()->dash =
        static_cast<DashClass>(d.dash);  // only the first piece styles the shape
    EXPECT_NE(BuildShapeXml(dashed).find(std::string("<v:stroke dashstyle=\"") + d.name + "\"/>"),
              std::string::npos);
    // The dash moves from the first piece to the last. Without the reset to solid the first piece
    // would still style the shape, and the check below could not show that the last one has no
    // say.
    dashed.items.front()->dash = kDashSolid;
    dashed.items.back()->dash = static_cast<DashClass>(d.dash);
    EXPECT_EQ(BuildShapeXml(dashed).find("dashstyle"), std::string::npos);
  }
  // A group without items gives no markup at all, not an empty picture element.
  DrawGroup empty;
  EXPECT_EQ(BuildShapeXml(empty), "");
}

TEST(ShapeMarkup, NegativeCoordinatesKeepTheirSign) {
  auto page = MakePage();
  // Points left of or above the page's corner are kept, not clamped to 0: -3 pt becomes -60 twips
  // and -1.5 pt becomes -30.
  DrawGroup& line = AddPolyline(*page, {-3, -1.5f, 10, 5}, 1);
  const std::string xml = BuildShapeXml(line);
  EXPECT_NE(xml.find("margin-left:-3.000pt;margin-top:-1.500pt"), std::string::npos);
  EXPECT_NE(xml.find("path=\"m-60,-30l-60,-30,"), std::string::npos);
}

TEST(PictureMarkup, FileRelationshipAndPlace) {
  TempDir dir;
  std::filesystem::create_directories(dir / "word" / "media" / "image");
  auto page = MakePage();
  ImageItem& picture =
      fixture::AddPicture(*page, Rect(72.5f, 100, 50, 40), fixture::MakeJpeg(4, 3, 255, 0, 0), 3);
  // The list starts with one entry to show how numbers arise: a picture's id is the count of
  // entries before it plus 7, here 1 + 7 = 8. The file name uses the same number, so id and file
  // belong together.
  DocxRelationshipList rels = {{DocxRelationshipKind::kWebLink, u"https://example.org"}};
  bool written = false;
  const std::string xml = DocxPageMarkup(fixture::JobContext(0, Utf8ToWide(dir.str())), rels)
                              .BuildPictureXml(picture, false, written);
  EXPECT_TRUE(written);
  EXPECT_EQ(xml,
            "<w:pict><v:shape "
            "style=\"position:absolute;margin-left:72.500pt;margin-top:100.000pt;"
            "width:50.000pt;height:40.000pt;mso-position-horizontal-relative:page;"
            "mso-position-vertical-relative:page;z-index:0\" type=\"#_x0000_t75\" stroked=\"f\">"
            "<v:imagedata r:id=\"rId8\" o:title=\"\"/></v:shape></w:pict>");
  ASSERT_EQ(rels.size(), 2u);
  EXPECT_EQ(rels[1].kind, DocxRelationshipKind::kPicture);
  EXPECT_EQ(std::filesystem::file_size(dir / "word" / "media" / "image" / "8.jpeg"),
            static_cast<std::uintmax_t>(picture.dataSize));

  // An item without data still takes the next number, 9, and leaves a file of zero bytes that
  // counts as written. The second argument puts the picture behind the text, as z-index -10 in
  // place of 0.
  ImageItem empty;
  EXPECT_NE(DocxPageMarkup(fixture::JobContext(0, Utf8ToWide(dir.str())), rels)
                .BuildPictureXml(empty, true, written)
                .find("z-index:-10"),
            std::string::npos);
  EXPECT_TRUE(written);
  EXPECT_EQ(std::filesystem::file_size(dir / "word" / "media" / "image" / "9.jpeg"), 0u);
  // The flag is still true from the call before, so this also shows that a failed write sets it
  // back to false.
  DocxPageMarkup(fixture::JobContext(0, u"/nonexistent/folder"), rels)
      .BuildPictureXml(empty, true, written);
  EXPECT_FALSE(written);
  // One link and three pictures make four: the picture whose file could not be written keeps its
  // entry too. Dropping it would give the next picture a number already used in the markup.
  EXPECT_EQ(rels.size(), 4u);  // markup and relationship stay in step with the numbering
}

TEST(PageMarkup, DrawingsGoInPaintingOrderIntoOneCarrierParagraph) {
  TempDir dir;
  std::filesystem::create_directories(dir / "word" / "media" / "image");
  auto page = MakePage();
  fixture::AddTextBlock(*page, Rect(72, 72, 300, 14), "text over a picture");
  // The order numbers 12, 3 and 7 are deliberately not in the order of adding. The picture with 3
  // must come first and so take rId7, then the shape with 7, then the picture with 12 as rId8. The
  // text box follows them.
  fixture::AddPicture(*page, Rect(500, 500, 20, 20), fixture::MakeJpeg(2, 2, 0, 0, 255), 12);
  fixture::AddPicture(*page, Rect(72, 72, 20, 20), fixture::MakeJpeg(2, 2, 0, 255, 0), 3);
  AddPolyline(*page, {0, 0, 5, 5}, 7);
  fixture::AddTextBox(*page, Rect(300, 600, 100, 20), "boxed");
  DocxRelationshipList rels;
  const std::string xml =
      BuildDocxPageXml(fixture::JobContext(0, Utf8ToWide(dir.str())), rels, *page, true, 1);
  const std::size_t first = xml.find("rId7");
  const std::size_t shape = xml.find("<v:group");
  const std::size_t second = xml.find("rId8");
  const std::size_t box = xml.find("<w:txbxContent>");
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(first, shape);
  EXPECT_LT(shape, second);
  EXPECT_LT(second, box);
  // The picture under the text lies behind it; the other one in front.
  EXPECT_NE(xml.find("z-index:-10\" type=\"#_x0000_t75\" stroked=\"f\"><v:imagedata r:id=\"rId7\""),
            std::string::npos);
  EXPECT_NE(xml.find("z-index:0\" type=\"#_x0000_t75\" stroked=\"f\"><v:imagedata r:id=\"rId8\""),
            std::string::npos);
  // The carrier paragraph is one twentieth of a point high, so it takes hardly any room on the
  // page. It also holds the page's bookmark, named after the page number passed in.
  EXPECT_EQ(xml.rfind("<w:p><w:pPr><w:spacing w:line=\"1\" "
                      "w:lineRule=\"exact\"/></w:pPr><w:bookmarkStart w:id=\"0\" "
                      "w:name=\"PageMark1\"/>",
                      0),
            0u)
      << xml.substr(0, 400);
  // Two pictures, one shape and one text box, each in a run of its own.
  EXPECT_EQ(CountOf(xml, "<w:r><w:pict>"), 4);
  EXPECT_EQ(xml.find("</w:p><w:pict>"), std::string::npos);  // never directly in the body
}

TEST(TextBoxMarkup, SizesAndDirections) {
  auto page = MakePage();
  CFloatItem& flat = fixture::AddTextBox(*page, Rect(100, 200, 50, 20), "box");
  DocxRelationshipList rels;
  const std::string xml = DocxPageMarkup(fixture::JobContext(), rels).BuildVerticalTextBoxXml(flat);
  EXPECT_EQ(
      xml.rfind(
          "<w:pict><v:shapetype id=\"_x0000_t202\" "
          "o:spt=\"202\" "
          "coordsize=\"21600,21600\" path=\"m,l,21600r21600,l21600,xe\"><v:stroke "
          "joinstyle=\"miter\"/>"
          "<v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>"
          "<v:shape "
          "style=\"position:absolute;margin-left:100.000pt;margin-top:200.000pt;width:55.000pt;"
          "height:22.000pt;mso-position-horizontal-relative:page;mso-position-vertical-relative:"
          "page;"
          "z-index:0\" type=\"#_x0000_t202\" filled=\"f\" stroked=\"f\">"
          "<w10:wrap type=\"none\"/>"
          "<v:textbox inset=\"0,0,0,0\"><w:txbxContent><w:p>",
          0),
      0u)
      << xml.substr(0, 800);
  EXPECT_TRUE(EndsWith(xml, "</w:p></w:txbxContent></v:textbox></v:shape></w:pict>"));

  // A second height shows that the box grows by a tenth and not by a fixed 2 pt: 20 becomes 22,
  // while 12.5 becomes 13.75.
  CFloatItem& low = fixture::AddTextBox(*page, Rect(0, 0, 50, 12.5f), "low");
  EXPECT_NE(DocxPageMarkup(fixture::JobContext(), rels)
                .BuildVerticalTextBoxXml(low)
                .find("height:13.750pt"),
            std::string::npos);

  struct Case {
    int angle;
    const char* style;
    const char* place;
  };
  // One degree off 90 or 270 still counts as vertical text, two degrees do not, and 180 is set
  // like level text. Vertical boxes keep their width of 50. At 89 the added 2 pt go on top, 198 +
  // 22 = 220, so the lower edge stays; at 271 the top stays at 200.
  const Case cases[] = {
      {89, "style=\"layout-flow:vertical;mso-layout-flow-alt:bottom-to-top\">",
       "margin-top:198.000pt;width:50.000pt;height:22.000pt"},
      {271, "style=\"layout-flow:vertical\">",
       "margin-top:200.000pt;width:50.000pt;height:22.000pt"},
      {272, "<v:textbox inset=\"0,0,0,0\">", "margin-top:200.000pt;width:55.000pt;height:22.000pt"},
      {88, "<v:textbox inset=\"0,0,0,0\">", "margin-top:200.000pt;width:55.000pt;height:22.000pt"},
      {180, "<v:textbox inset=\"0,0,0,0\">", "margin-top:200.000pt;width:55.000pt;height:22.000pt"},
  };
  for (const Case& c : cases) {
    // The same item serves all cases, so building a box must leave its rectangle alone; otherwise
    // the width would grow from 50 to 55 and on to 60.5.
    flat.rotation = c.angle;
    const std::string box =
        DocxPageMarkup(fixture::JobContext(), rels).BuildVerticalTextBoxXml(flat);
    EXPECT_NE(box.find(c.style), std::string::npos) << c.angle;
    EXPECT_NE(box.find(c.place), std::string::npos) << c.angle << box.substr(0, 700);
    EXPECT_NE(box.find(">box</w:t>"), std::string::npos) << c.angle;
  }
}

TEST(TextBoxMarkup, TableObjectKeepsItsWidth) {
  nsPDFData::CTextLine object(nsPDFData::kTextParagraph);
  object.rect = Rect(10, 10, 100, 200);
  nsPDFData::CLogicTable& table = fixture::AddTable(object, {10, 210}, {10, 110});
  fixture::FillGrid(table);
  DocxRelationshipList rels;
  const std::string xml =
      DocxPageMarkup(fixture::JobContext(), rels).BuildTextBoxXml(object.rect, object);
  // A table standing alone keeps its exact width, and its height grows from 200 to 202 only. The
  // box already starts at the table's left edge, so no indent is written.
  EXPECT_NE(xml.find("width:100.000pt;height:202.000pt"), std::string::npos);
  EXPECT_EQ(xml.find("w:tblInd"), std::string::npos);
  // An empty paragraph follows the table, so the box's content does not end with the table itself.
  EXPECT_NE(xml.find("</w:tbl><w:p><w:pPr/></w:p></w:txbxContent>"), std::string::npos);
  // With a paragraph beside the table the object is no longer a table alone, and the usual tenth
  // is added both ways: 100 to 110 and 200 to 220.
  fixture::AddParagraph(object, Rect(10, 220, 100, 12));
  EXPECT_NE(DocxPageMarkup(fixture::JobContext(), rels)
                .BuildTextBoxXml(object.rect, object)
                .find("width:110.000pt;height:220.000pt"),
            std::string::npos);
}

// A box holds one table: a table too wide for Word goes in as one box per band of its columns,
// side by side where the bands' columns stand (one box would cut off all but the first band).
TEST(TextBoxMarkup, ATableWiderThanWordTakesGetsABoxForEachBand) {
  nsPDFData::CTextLine object(nsPDFData::kTextParagraph);
  object.rect = Rect(10, 10, 350, 20);
  // Seventy columns of 5 pt run from x = 10 to 360. They split into two bands of 35, each 175 pt
  // wide, so the second box starts at 10 + 175 = 185.
  const std::vector<float> columnBounds = fixture::EvenColumnBounds(10.0f, 5.0f, 70);
  fixture::FillGrid(fixture::AddTable(object, {10, 30}, columnBounds));
  DocxRelationshipList rels;
  const std::string xml =
      DocxPageMarkup(fixture::JobContext(), rels).BuildTextBoxXml(object.rect, object);
  EXPECT_EQ(fixture::CountOf(xml, "<w:pict>"), 2);
  EXPECT_EQ(fixture::CountOf(xml, "<w:tbl>"), 2);
  EXPECT_NE(xml.find("margin-left:10.000pt;margin-top:10.000pt;width:175.000pt"), std::string::npos)
      << xml.substr(0, 600);
  EXPECT_NE(xml.find("margin-left:185.000pt;margin-top:10.000pt;width:175.000pt"),
            std::string::npos);
  // The last column's cell appears exactly once, so the second band neither loses it nor repeats
  // it.
  EXPECT_EQ(fixture::CountOf(xml, ">r1c70<"), 1);
}

}  // namespace

// The package parts that list the slides: content types for every part of the package, the
// presentation (master, slides in job order, slide size, default text style) and its
// relationships. Slide i has the relationship "rId" + (7 + i); the fixed parts take rId1 and
// rId4 to rId7.
#include "writers/pptx/pptx_package.h"

#include "foundation/markup.h"
#include "foundation/text.h"
#include "writers/pptx/pptx_units.h"

namespace {

// The relationship number of slide 1 is this plus one.
constexpr int kSlideRelationshipBase = 7;
// Slide ids start above this.
constexpr int kSlideIdBase = 255;
// The template's slide layouts, slideLayout1.xml to slideLayout11.xml.
constexpr int kSlideLayoutCount = 11;

// Ends in a slash because the short type name is appended to it, so "slide" completes the URI of a
// slide relationship.
const char kRelationshipTypes[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// Ends in a dot, and each use adds the rest, such as "slide+xml" or "presentation.main+xml".
const char kPresentationTypes[] = "application/vnd.openxmlformats-officedocument.presentationml.";

std::string Number(int value) { return IntToUtf8(10, value); }

// Names the content type of a single part. The part name is absolute within the package, so it has
// to start with a slash.
std::string Override(const std::string& part, const std::string& type) {
  return XmlLine<char>(1) +
         Utf8XmlElement("Override").Attr("PartName", part).Attr("ContentType", type).Empty();
}

// Gives the content type of every part with this extension that has no Override of its own; an
// Override takes precedence.
std::string Default(const char* extension, const std::string& type) {
  return XmlLine<char>(1) +
         Utf8XmlElement("Default").Attr("Extension", extension).Attr("ContentType", type).Empty();
}

// The presentation's fixed tail after the slide size: notes size and default text style.
std::string DefaultTextStyleXml() {
  std::string levels;
  // The format has exactly nine list levels, a:lvl1pPr to a:lvl9pPr. Each is indented half an inch
  // (457200 EMU) more than the one before: level 1 gets 0, level 3 gets 914400 and level 9 gets
  // 3657600.
  for (int level = 1; level <= 9; ++level) {
    const Utf8XmlElement scheme = std::move(Utf8XmlElement("a:schemeClr").Attr("val", "tx1"));
    // The size is in hundredths of a point, so 1800 is 18 pt. The +mn typefaces refer to the
    // theme's body fonts, so the text follows the theme. The fill has to precede latin, ea and cs,
    // since the schema fixes the order of these children.
    levels += Utf8XmlElement("a:lvl" + Number(level) + "pPr")
                  .Attr("marL", (level - 1) * 457200)
                  .Attr("algn", "l")
                  .Attr("defTabSz", 914400)
                  .Attr("rtl", 0)
                  .Attr("eaLnBrk", 1)
                  .Attr("latinLnBrk", 0)
                  .Attr("hangingPunct", 1)
                  .Wrap(Utf8XmlElement("a:defRPr")
                            .Attr("sz", 1800)
                            .Attr("kern", 1200)
                            .Wrap(Utf8XmlElement("a:solidFill").Wrap(scheme.Empty()) +
                                  Utf8XmlElement("a:latin").Attr("typeface", "+mn-lt").Empty() +
                                  Utf8XmlElement("a:ea").Attr("typeface", "+mn-ea").Empty() +
                                  Utf8XmlElement("a:cs").Attr("typeface", "+mn-cs").Empty()));
  }
  // Returns two sibling elements with no common parent, to be inserted directly inside
  // p:presentation. Within the style, a:defPPr has to come before the levels.
  return Utf8XmlElement("p:notesSz").Attr("cx", 6858000).Attr("cy", 9144000).Empty() +
         Utf8XmlElement("p:defaultTextStyle")
             .Wrap(Utf8XmlElement("a:defPPr")
                       .Wrap(Utf8XmlElement("a:defRPr").Attr("lang", "en-US").Empty()) +
                   levels);
}

}  // namespace

// Works from the slide count alone, so the package must hold slides numbered 1 to slideCount
// without gaps. With a count of 0 no slide is listed.
std::string BuildContentTypesXml(int slideCount) {
  const std::string layout = std::string(kPresentationTypes) + "slideLayout+xml";
  std::string xml =
      XmlDeclaration<char>() +
      Utf8XmlElement("Types")
          .Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types")
          .Open();
  // These defaults cover the relationship parts and the pictures. The plain "xml" type says
  // nothing of a part's role, which is why the presentation, layouts and slides below each need an
  // Override. Pictures must carry the extension "jpeg", as no other picture extension is declared.
  xml += Default("rels", "application/vnd.openxmlformats-package.relationships+xml");
  xml += Default("xml", "application/xml");
  xml += Default("jpeg", "image/jpeg");
  xml +=
      Override("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
  xml += Override("/docProps/app.xml",
                  "application/vnd.openxmlformats-officedocument.extended-properties+xml");
  xml +=
      Override("/ppt/presentation.xml", std::string(kPresentationTypes) + "presentation.main+xml");
  xml += Override("/ppt/slideMasters/slideMaster1.xml",
                  std::string(kPresentationTypes) + "slideMaster+xml");
  for (int i = 1; i <= kSlideLayoutCount; ++i) {
    xml += Override("/ppt/slideLayouts/slideLayout" + Number(i) + ".xml", layout);
  }
  xml += Override("/ppt/presProps.xml", std::string(kPresentationTypes) + "presProps+xml");
  xml += Override("/ppt/viewProps.xml", std::string(kPresentationTypes) + "viewProps+xml");
  xml += Override("/ppt/tableStyles.xml", std::string(kPresentationTypes) + "tableStyles+xml");
  xml +=
      Override("/ppt/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml");
  for (int i = 1; i <= slideCount; ++i) {
    xml += Override("/ppt/slides/slide" + Number(i) + ".xml",
                    std::string(kPresentationTypes) + "slide+xml");
  }
  return xml + XmlLine<char>(0) + Utf8XmlElement("Types").Close();
}

// Ids only have to be unique, so the order of the entries is free. The ids of the master and the
// slides must match the r:id values that BuildPresentationXml writes.
std::string BuildPresentationRelationshipsXml(int slideCount) {
  const Utf8XmlElement list =
      std::move(Utf8XmlElement("Relationships")
                    .Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships"));
  std::string xml = XmlDeclaration<char>() + XmlLine<char>(0) + list.Open();
  // Targets are relative to the folder of presentation.xml: "slides/slide3.xml" here is the part
  // that the content types call "/ppt/slides/slide3.xml".
  auto add = [&xml](int number, const char* type, const std::string& target) {
    xml += XmlLine<char>(1) + Utf8XmlElement("Relationship")
                                  .Attr("Id", "rId" + Number(number))
                                  .Attr("Type", kRelationshipTypes + std::string(type))
                                  .Attr("Target", target)
                                  .Empty();
  };
  add(4, "presProps", "presProps.xml");
  add(5, "viewProps", "viewProps.xml");
  add(6, "theme", "theme/theme1.xml");
  add(7, "tableStyles", "tableStyles.xml");
  add(1, "slideMaster", "slideMasters/slideMaster1.xml");
  for (int i = 1; i <= slideCount; ++i) {
    // Slide 1 gets rId8, the first id after the table styles' rId7, and slide 3 gets rId10.
    add(kSlideRelationshipBase + i, "slide", "slides/slide" + Number(i) + ".xml");
  }
  return xml + XmlLine<char>(0) + list.Close();
}

// The schema fixes the order of the children: master list, slide list, slide size, notes size,
// default text style. A reader may reject the file if they are rearranged.
std::string BuildPresentationXml(int slideCount, float slideWidth, float slideHeight) {
  const Utf8XmlElement root = std::move(
      Utf8XmlElement("p:presentation")
          .Attr("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main")
          .Attr("xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships")
          .Attr("xmlns:p", "http://schemas.openxmlformats.org/presentationml/2006/main")
          .Attr("saveSubsetFonts", 1)
          .Attr("autoCompressPictures", 0));
  std::string slides;
  for (int i = 1; i <= slideCount; ++i) {
    // The order of this list is the order in which the slides are shown. Slide 1 gets id 256, the
    // lowest the format allows, and points to rId8.
    slides += XmlLine<char>(2) + Utf8XmlElement("p:sldId")
                                     .Attr("id", kSlideIdBase + i)
                                     .Attr("r:id", "rId" + Number(kSlideRelationshipBase + i))
                                     .Empty();
  }
  // Master ids start at 2147483648, one more than a 32-bit int can hold, so the value is passed as
  // text.
  std::string xml =
      XmlDeclaration<char>() + XmlLine<char>(0) + root.Open() + XmlLine<char>(1) +
      Utf8XmlElement("p:sldMasterIdLst").Open() + XmlLine<char>(2) +
      Utf8XmlElement("p:sldMasterId").Attr("id", "2147483648").Attr("r:id", "rId1").Empty() +
      XmlLine<char>(1) + Utf8XmlElement("p:sldMasterIdLst").Close();
  xml += XmlLine<char>(1) + Utf8XmlElement("p:sldIdLst").Open() + slides + XmlLine<char>(1) +
         Utf8XmlElement("p:sldIdLst").Close();
  xml += XmlLine<char>(1) + Utf8XmlElement("p:sldSz")
                                .Attr("cx", pptx::SlideSideText(slideWidth))
                                .Attr("cy", pptx::SlideSideText(slideHeight))
                                .Empty();
  return xml + DefaultTextStyleXml() + XmlLine<char>(0) + root.Close();
}

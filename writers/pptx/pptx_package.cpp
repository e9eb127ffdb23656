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

const char16_t kRelationshipTypes[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const char16_t kPresentationTypes[] =
    u"application/vnd.openxmlformats-officedocument.presentationml.";

WString Number(int value) { return IntToWString(10, value); }

WString Override(const WString& part, const WString& type) {
  return XmlLine(1) +
         XmlElement(u"Override").Attr(u"PartName", part).Attr(u"ContentType", type).Empty();
}

WString Default(const char16_t* extension, const WString& type) {
  return XmlLine(1) +
         XmlElement(u"Default").Attr(u"Extension", extension).Attr(u"ContentType", type).Empty();
}

// The presentation's fixed tail after the slide size: notes size and default text style.
WString DefaultTextStyleXml() {
  WString levels;
  for (int level = 1; level <= 9; ++level) {
    const XmlElement scheme = std::move(XmlElement(u"a:schemeClr").Attr(u"val", u"tx1"));
    levels += XmlElement(u"a:lvl" + Number(level) + u"pPr")
                  .Attr(u"marL", (level - 1) * 457200)
                  .Attr(u"algn", u"l")
                  .Attr(u"defTabSz", 914400)
                  .Attr(u"rtl", 0)
                  .Attr(u"eaLnBrk", 1)
                  .Attr(u"latinLnBrk", 0)
                  .Attr(u"hangingPunct", 1)
                  .Wrap(XmlElement(u"a:defRPr")
                            .Attr(u"sz", 1800)
                            .Attr(u"kern", 1200)
                            .Wrap(XmlElement(u"a:solidFill").Wrap(scheme.Empty()) +
                                  XmlElement(u"a:latin").Attr(u"typeface", u"+mn-lt").Empty() +
                                  XmlElement(u"a:ea").Attr(u"typeface", u"+mn-ea").Empty() +
                                  XmlElement(u"a:cs").Attr(u"typeface", u"+mn-cs").Empty()));
  }
  return XmlElement(u"p:notesSz").Attr(u"cx", 6858000).Attr(u"cy", 9144000).Empty() +
         XmlElement(u"p:defaultTextStyle")
             .Wrap(XmlElement(u"a:defPPr")
                       .Wrap(XmlElement(u"a:defRPr").Attr(u"lang", u"en-US").Empty()) +
                   levels);
}

}  // namespace

WString BuildContentTypesXml(int slideCount) {
  const WString layout = WString(kPresentationTypes) + u"slideLayout+xml";
  WString xml = XmlDeclaration() +
                XmlElement(u"Types")
                    .Attr(u"xmlns", u"http://schemas.openxmlformats.org/package/2006/content-types")
                    .Open();
  xml += Default(u"rels", u"application/vnd.openxmlformats-package.relationships+xml");
  xml += Default(u"xml", u"application/xml");
  xml += Default(u"jpeg", u"image/jpeg");
  xml += Override(u"/docProps/core.xml",
                  u"application/vnd.openxmlformats-package.core-properties+xml");
  xml += Override(u"/docProps/app.xml",
                  u"application/vnd.openxmlformats-officedocument.extended-properties+xml");
  xml += Override(u"/ppt/presentation.xml", WString(kPresentationTypes) + u"presentation.main+xml");
  xml += Override(u"/ppt/slideMasters/slideMaster1.xml",
                  WString(kPresentationTypes) + u"slideMaster+xml");
  for (int i = 1; i <= kSlideLayoutCount; ++i) {
    xml += Override(u"/ppt/slideLayouts/slideLayout" + Number(i) + u".xml", layout);
  }
  xml += Override(u"/ppt/presProps.xml", WString(kPresentationTypes) + u"presProps+xml");
  xml += Override(u"/ppt/viewProps.xml", WString(kPresentationTypes) + u"viewProps+xml");
  xml += Override(u"/ppt/tableStyles.xml", WString(kPresentationTypes) + u"tableStyles+xml");
  xml += Override(u"/ppt/theme/theme1.xml",
                  u"application/vnd.openxmlformats-officedocument.theme+xml");
  for (int i = 1; i <= slideCount; ++i) {
    xml += Override(u"/ppt/slides/slide" + Number(i) + u".xml",
                    WString(kPresentationTypes) + u"slide+xml");
  }
  return xml + XmlLine(0) + XmlElement(u"Types").Close();
}

WString BuildPresentationRelationshipsXml(int slideCount) {
  const XmlElement list = std::move(
      XmlElement(u"Relationships")
          .Attr(u"xmlns", u"http://schemas.openxmlformats.org/package/2006/relationships"));
  WString xml = XmlDeclaration() + XmlLine(0) + list.Open();
  auto add = [&xml](int number, const char16_t* type, const WString& target) {
    xml += XmlLine(1) + XmlElement(u"Relationship")
                            .Attr(u"Id", u"rId" + Number(number))
                            .Attr(u"Type", kRelationshipTypes + WString(type))
                            .Attr(u"Target", target)
                            .Empty();
  };
  add(4, u"presProps", u"presProps.xml");
  add(5, u"viewProps", u"viewProps.xml");
  add(6, u"theme", u"theme/theme1.xml");
  add(7, u"tableStyles", u"tableStyles.xml");
  add(1, u"slideMaster", u"slideMasters/slideMaster1.xml");
  for (int i = 1; i <= slideCount; ++i) {
    add(kSlideRelationshipBase + i, u"slide", u"slides/slide" + Number(i) + u".xml");
  }
  return xml + XmlLine(0) + list.Close();
}

WString BuildPresentationXml(int slideCount, float slideWidth, float slideHeight) {
  const XmlElement root = std::move(
      XmlElement(u"p:presentation")
          .Attr(u"xmlns:a", u"http://schemas.openxmlformats.org/drawingml/2006/main")
          .Attr(u"xmlns:r", u"http://schemas.openxmlformats.org/officeDocument/2006/relationships")
          .Attr(u"xmlns:p", u"http://schemas.openxmlformats.org/presentationml/2006/main")
          .Attr(u"saveSubsetFonts", 1)
          .Attr(u"autoCompressPictures", 0));
  WString slides;
  for (int i = 1; i <= slideCount; ++i) {
    slides += XmlLine(2) + XmlElement(u"p:sldId")
                               .Attr(u"id", kSlideIdBase + i)
                               .Attr(u"r:id", u"rId" + Number(kSlideRelationshipBase + i))
                               .Empty();
  }
  WString xml =
      XmlDeclaration() + XmlLine(0) + root.Open() + XmlLine(1) +
      XmlElement(u"p:sldMasterIdLst").Open() + XmlLine(2) +
      XmlElement(u"p:sldMasterId").Attr(u"id", u"2147483648").Attr(u"r:id", u"rId1").Empty() +
      XmlLine(1) + XmlElement(u"p:sldMasterIdLst").Close();
  xml += XmlLine(1) + XmlElement(u"p:sldIdLst").Open() + slides + XmlLine(1) +
         XmlElement(u"p:sldIdLst").Close();
  xml += XmlLine(1) + XmlElement(u"p:sldSz")
                          .Attr(u"cx", pptx::SlideSideText(slideWidth))
                          .Attr(u"cy", pptx::SlideSideText(slideHeight))
                          .Empty();
  return xml + DefaultTextStyleXml() + XmlLine(0) + root.Close();
}

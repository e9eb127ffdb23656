// The slide part: which objects of the page become shapes and in which order they are stacked
// (pictures and drawn shapes by the order they were painted, text above them, floating items on
// top), and the slide's relationship part that names its layout, pictures and links.
#include "writers/pptx/slide_markup.h"

#include <algorithm>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "writers/common/writer_job.h"
#include "writers/pptx/pptx_units.h"

namespace {

// The longest page number a link text may hold.
constexpr std::size_t kMaxLinkPageDigits = 9;

const char16_t kRelationshipTypes[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// One painted object of the page, picture or drawn shape, keyed by its paint order.
struct PaintedItem {
  int key = 0;
  const DrawGroup* group = nullptr;
  const ImageItem* picture = nullptr;
};

std::vector<PaintedItem> PaintOrder(const nsPDFData::CTextPage& page) {
  std::vector<PaintedItem> items;
  for (const DrawGroup* group : page.drawGroups) {
    if (group) items.push_back({group->itemNumber(), group, nullptr});
  }
  for (const ImageItem* picture : page.images) {
    if (picture) items.push_back({picture->itemNumber(), nullptr, picture});
  }
  // Stable: objects painted by one item keep the page's order.
  std::stable_sort(items.begin(), items.end(),
                   [](const PaintedItem& a, const PaintedItem& b) { return a.key < b.key; });
  return items;
}

WString ShapeTreeStart() {
  return XmlLine(3) + XmlElement(u"p:nvGrpSpPr").Open() + XmlLine(4) +
         XmlElement(u"p:cNvPr").Attr(u"id", 1).Attr(u"name", u"").Empty() + XmlLine(4) +
         XmlElement(u"p:cNvGrpSpPr").Empty() + XmlLine(4) + XmlElement(u"p:nvPr").Empty() +
         XmlLine(3) + XmlElement(u"p:nvGrpSpPr").Close() + XmlLine(3) +
         XmlElement(u"p:grpSpPr").Open() + XmlLine(4) + XmlElement(u"a:xfrm").Open() + XmlLine(5) +
         XmlElement(u"a:off").Attr(u"x", 0).Attr(u"y", 0).Empty() + XmlLine(5) +
         XmlElement(u"a:ext").Attr(u"cx", 0).Attr(u"cy", 0).Empty() + XmlLine(5) +
         XmlElement(u"a:chOff").Attr(u"x", 0).Attr(u"y", 0).Empty() + XmlLine(5) +
         XmlElement(u"a:chExt").Attr(u"cx", 0).Attr(u"cy", 0).Empty() + XmlLine(4) +
         XmlElement(u"a:xfrm").Close() + XmlLine(3) + XmlElement(u"p:grpSpPr").Close();
}

bool StartsWith(const WString& text, std::u16string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The Target of a link relationship: escaped, with the scheme a bare address lacks.
WString LinkTarget(const PptxRelationship& relationship) {
  WString target = EscapeXmlAttribute(relationship.target);
  if (relationship.kind == PptxRelationshipKind::kMailLink) {
    if (!StartsWith(target, u"mailto:")) target = u"mailto:" + target;
  } else if (!StartsWith(target, u"http://") && !StartsWith(target, u"https://")) {
    target = u"http://" + target;
  }
  return target;
}

}  // namespace

WString PptxRelationshipId(int number) { return u"rId" + IntToWString(10, number); }

int PptxJobContext::SlideOfPage(int pdfPage) const {
  return JobPositionOfPage(pdfPages, pageCount, pdfPage);
}

int PptxJobContext::SlideOfPage(const WString& pageText) const {
  if (pageText.empty() || pageText.size() > kMaxLinkPageDigits) return 0;
  int value = 0;
  for (char16_t c : pageText) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
  }
  return SlideOfPage(value);
}

int PptxSlideMarkup::LinkRelationship(PptxRelationshipKind kind, const WString& target) {
  for (std::size_t k = 0; k < relationships_.size(); ++k) {
    if (relationships_[k].kind == kind && relationships_[k].target == target) {
      return static_cast<int>(k) + 2;
    }
  }
  relationships_.push_back({kind, target});
  return static_cast<int>(relationships_.size()) + 1;
}

WString PptxSlideMarkup::ShapeLinkXml(LinkKind kind, const WString& text, int depth) {
  XmlElement link(u"a:hlinkClick");
  switch (kind) {
    case kLinkWeb:
      link.Attr(u"r:id",
                PptxRelationshipId(LinkRelationship(PptxRelationshipKind::kWebLink, text)));
      break;
    case kLinkMail:
      link.Attr(u"r:id",
                PptxRelationshipId(LinkRelationship(PptxRelationshipKind::kMailLink, text)));
      break;
    case kLinkPage: {
      const int slide = job_.SlideOfPage(text);
      if (slide == 0) return WString();
      link.Attr(u"r:id", PptxRelationshipId(LinkRelationship(PptxRelationshipKind::kSlide,
                                                             IntToWString(10, slide))))
          .Attr(u"action", u"ppaction://hlinksldjump");
      break;
    }
    default: return WString();
  }
  return XmlLine(depth) + link.Empty();
}

WString PptxSlideMarkup::BuildSlideXml(const nsPDFData::CTextPage& page) {
  WString shapes;
  for (const PaintedItem& item : PaintOrder(page)) {
    shapes += item.group ? BuildFreeformXml(*item.group) : BuildPictureXml(*item.picture);
  }
  for (const nsPDFData::CTextBase* entry : page.blocks) {
    const auto* block = nsPDFData::AsLine(entry);
    if (!block) continue;
    for (const nsPDFData::CTextBase* child : block->children) {
      const auto* container = nsPDFData::AsLine(child);
      if (container) shapes += BuildTextBoxXml(*container, false, 0, container->boxRect());
    }
  }
  for (const CFloatItem* item : page.floatItems) {
    if (item) shapes += BuildFloatItemXml(*item);
  }
  const XmlElement slide = std::move(
      XmlElement(u"p:sld")
          .Attr(u"xmlns:a", u"http://schemas.openxmlformats.org/drawingml/2006/main")
          .Attr(u"xmlns:r", u"http://schemas.openxmlformats.org/officeDocument/2006/relationships")
          .Attr(u"xmlns:p", u"http://schemas.openxmlformats.org/presentationml/2006/main"));
  return XmlDeclaration() + XmlLine(0) + slide.Open() + XmlLine(1) + XmlElement(u"p:cSld").Open() +
         XmlLine(2) + XmlElement(u"p:spTree").Open() + ShapeTreeStart() + shapes + XmlLine(2) +
         XmlElement(u"p:spTree").Close() + XmlLine(1) + XmlElement(u"p:cSld").Close() + XmlLine(1) +
         XmlElement(u"p:clrMapOvr").Open() + XmlLine(2) +
         XmlElement(u"a:masterClrMapping").Empty() + XmlLine(1) +
         XmlElement(u"p:clrMapOvr").Close() + XmlLine(0) + slide.Close();
}

WString PptxSlideMarkup::BuildRelationshipsXml() const {
  const XmlElement list = std::move(
      XmlElement(u"Relationships")
          .Attr(u"xmlns", u"http://schemas.openxmlformats.org/package/2006/relationships"));
  WString xml = XmlDeclaration() + XmlLine(0) + list.Open();
  auto add = [&xml](int number, const WString& type, const WString& target, bool external) {
    XmlElement relationship(u"Relationship");
    relationship.Attr(u"Id", PptxRelationshipId(number))
        .Attr(u"Type", kRelationshipTypes + type)
        .Attr(u"Target", target);
    if (external) relationship.Attr(u"TargetMode", u"External");
    xml += XmlLine(1) + relationship.Empty();
  };
  add(1, u"slideLayout", u"../slideLayouts/slideLayout1.xml", false);
  int number = 2;
  for (const PptxRelationship& relationship : relationships_) {
    switch (relationship.kind) {
      case PptxRelationshipKind::kPicture:
        add(number, u"image", u"../media/" + relationship.target + u".jpeg", false);
        break;
      case PptxRelationshipKind::kSlide:
        add(number, u"slide", u"slide" + relationship.target + u".xml", false);
        break;
      case PptxRelationshipKind::kWebLink:
      case PptxRelationshipKind::kMailLink:
        add(number, u"hyperlink", LinkTarget(relationship), true);
        break;
    }
    ++number;
  }
  return xml + XmlLine(0) + list.Close();
}

// The slide part: which objects of the page become shapes and in which order they are stacked
// (pictures and drawn shapes by the order they were painted, text above them, floating items on
// top), and the slide's relationship part that names its layout, pictures and links.
#include "writers/pptx/slide_markup.h"

#include <algorithm>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "model/link_address.h"
#include "writers/common/writer_job.h"
#include "writers/pptx/pptx_units.h"

namespace {

// Whether a relationship's target is a part of the package or an address outside it.
enum class RelationshipTarget { kInPackage, kExternal };

// The longest page number a link text may hold.
constexpr std::size_t kMaxLinkPageDigits = 9;

const char kRelationshipTypes[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// One painted object of the page, picture or drawn shape, keyed by its paint order.
struct PaintedItem {
  int key = 0;
  // Exactly one of the two pointers is set. AppendSlideXml tests `group` and otherwise
  // dereferences `picture` unchecked, so an item with neither must not enter the list. The page
  // keeps the objects; these pointers only borrow them.
  const DrawGroup* group = nullptr;
  const ImageItem* picture = nullptr;
};

// Merges the page's two lists into one stacking order, lowest paint number first. Null entries are
// dropped here, so callers need no check.
std::vector<PaintedItem> PaintOrder(const nsPDFData::CTextPage& page) {
  std::vector<PaintedItem> items;
  for (const DrawGroup* group : page.drawGroups) {
    if (group) items.push_back({group->itemNumber(), group, nullptr});
  }
  // Pictures are added after the groups, so on an equal key the stable sort leaves the picture
  // above the drawn shape.
  for (const ImageItem* picture : page.images) {
    if (picture) items.push_back({picture->itemNumber(), nullptr, picture});
  }
  // Stable: objects painted by one item keep the page's order.
  std::stable_sort(items.begin(), items.end(),
                   [](const PaintedItem& a, const PaintedItem& b) { return a.key < b.key; });
  return items;
}

// The shape tree's own group properties, which must come before its first shape. They take shape
// id 1, which is why nextShapeId_ starts at 2. The all-zero transform gives the group no offset or
// scale of its own. The p:spTree element stays open for the caller to close.
std::string ShapeTreeStart() {
  return XmlLine<char>(3) + Utf8XmlElement("p:nvGrpSpPr").Open() + XmlLine<char>(4) +
         Utf8XmlElement("p:cNvPr").Attr("id", 1).Attr("name", "").Empty() + XmlLine<char>(4) +
         Utf8XmlElement("p:cNvGrpSpPr").Empty() + XmlLine<char>(4) +
         Utf8XmlElement("p:nvPr").Empty() + XmlLine<char>(3) +
         Utf8XmlElement("p:nvGrpSpPr").Close() + XmlLine<char>(3) +
         Utf8XmlElement("p:grpSpPr").Open() + XmlLine<char>(4) + Utf8XmlElement("a:xfrm").Open() +
         XmlLine<char>(5) + Utf8XmlElement("a:off").Attr("x", 0).Attr("y", 0).Empty() +
         XmlLine<char>(5) + Utf8XmlElement("a:ext").Attr("cx", 0).Attr("cy", 0).Empty() +
         XmlLine<char>(5) + Utf8XmlElement("a:chOff").Attr("x", 0).Attr("y", 0).Empty() +
         XmlLine<char>(5) + Utf8XmlElement("a:chExt").Attr("cx", 0).Attr("cy", 0).Empty() +
         XmlLine<char>(4) + Utf8XmlElement("a:xfrm").Close() + XmlLine<char>(3) +
         Utf8XmlElement("p:grpSpPr").Close();
}

// A text shorter than the prefix compares unequal, so it needs no length check.
bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The Target of a link relationship (escaped already), with the scheme a bare address lacks.
std::string LinkTarget(const PptxRelationship& relationship) {
  // Works on a copy: the stored target keeps the page's form, which LinkRelationship compares to
  // find repeats. The schemes added hold no character that needs escaping, so they can go in front
  // of escaped text.
  std::string target = relationship.target;
  if (relationship.kind == PptxRelationshipKind::kMailLink) {
    if (!StartsWith(target, "mailto:")) target = "mailto:" + target;
  } else if (!HasOpenableScheme(target)) {
    target = "http://" + target;
  }
  return target;
}

}  // namespace

// Slide markup and relationship part both take their ids from here, so a reference and its entry
// cannot be spelled differently.
std::string PptxRelationshipId(int number) { return "rId" + IntToUtf8(10, number); }

int PptxJobContext::SlideOfPage(int pdfPage) const {
  return JobPositionOfPage(pdfPages, pageCount, pdfPage);
}

int PptxJobContext::SlideOfPage(const WString& pageText) const {
  // The length limit also keeps the sum below from overflowing: nine digits reach at most
  // 999999999, which fits an int, while ten might not.
  if (pageText.empty() || pageText.size() > kMaxLinkPageDigits) return 0;
  int value = 0;
  for (char16_t c : pageText) {
    // One character that is no digit, such as a sign or a blank, rejects the whole text; no
    // leading number is salvaged.
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
  }
  return SlideOfPage(value);
}

// Entry k of relationships_ has number k + 2, since number 1 is the slide layout.
// BuildRelationshipsXml counts the same way, so entries may only be appended: removing or
// reordering them would redirect ids already written into the markup.
int PptxSlideMarkup::LinkRelationship(PptxRelationshipKind kind, const std::string& target) {
  for (std::size_t k = 0; k < relationships_.size(); ++k) {
    // The kind is compared too, because equal target texts of different kinds lead to different
    // places.
    if (relationships_[k].kind == kind && relationships_[k].target == target) {
      return static_cast<int>(k) + 2;
    }
  }
  relationships_.push_back({kind, target});
  // The size already includes the new entry: the first one makes it 1 and gets number 2.
  return static_cast<int>(relationships_.size()) + 1;
}

// Registers the link's relationship as a side effect, so calling it for markup that is then thrown
// away still leaves an entry in the relationship part.
std::string PptxSlideMarkup::ShapeLinkXml(LinkKind kind, const WString& text, int depth) {
  Utf8XmlElement link("a:hlinkClick");
  switch (kind) {
    case kLinkWeb:
      link.Attr("r:id", PptxRelationshipId(LinkRelationship(PptxRelationshipKind::kWebLink,
                                                            EscapeXmlAttributeToUtf8(text))));
      break;
    case kLinkMail:
      link.Attr("r:id", PptxRelationshipId(LinkRelationship(PptxRelationshipKind::kMailLink,
                                                            EscapeXmlAttributeToUtf8(text))));
      break;
    case kLinkPage: {
      const int slide = job_.SlideOfPage(text);
      // Leaves before LinkRelationship is called, so a page outside the job adds no relationship
      // to a slide that does not exist.
      if (slide == 0) return std::string();
      // The target is the bare slide number, which BuildRelationshipsXml turns into a file name:
      // "4" becomes slide4.xml. The action marks the click as a jump to a slide.
      link.Attr("r:id", PptxRelationshipId(
                            LinkRelationship(PptxRelationshipKind::kSlide, IntToUtf8(10, slide))))
          .Attr("action", "ppaction://hlinksldjump");
      break;
    }
    default: return std::string();
  }
  return XmlLine<char>(depth) + link.Empty();
}

std::string PptxSlideMarkup::BuildSlideXml(const nsPDFData::CTextPage& page) {
  std::string xml;
  AppendSlideXml(page, xml);
  return xml;
}

// Appends without clearing `xml`, so a caller that reuses its buffer empties it first. The
// builders called here collect relationships as they write, so BuildRelationshipsXml must run
// afterwards. Shape ids and relationships carry on from earlier calls, so each slide needs a fresh
// object.
void PptxSlideMarkup::AppendSlideXml(const nsPDFData::CTextPage& page, std::string& xml) {
  // Kept as an object because it writes both the opening tag here and the closing tag at the end.
  const Utf8XmlElement slide = std::move(
      Utf8XmlElement("p:sld")
          .Attr("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main")
          .Attr("xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships")
          .Attr("xmlns:p", "http://schemas.openxmlformats.org/presentationml/2006/main"));
  xml += XmlDeclaration<char>() + XmlLine<char>(0) + slide.Open() + XmlLine<char>(1) +
         Utf8XmlElement("p:cSld").Open() + XmlLine<char>(2) + Utf8XmlElement("p:spTree").Open() +
         ShapeTreeStart();
  // The shapes go straight into the slide's markup: a slide of many runs is a large string,
  // which is not copied again for every level it passes.
  for (const PaintedItem& item : PaintOrder(page)) {
    // A later element of the shape tree covers an earlier one, so the order of these three loops
    // is the stacking order.
    xml += item.group ? BuildFreeformXml(*item.group) : BuildPictureXml(*item.picture);
  }
  // Text boxes are made from the children of each block, not from the block itself; entries that
  // are not lines are passed over.
  for (const nsPDFData::CTextBase* entry : page.blocks) {
    const auto* block = nsPDFData::AsLine(entry);
    if (!block) continue;
    for (const nsPDFData::CTextBase* child : block->children) {
      const auto* container = nsPDFData::AsLine(child);
      if (container)
        AppendTextBoxXml(xml, *container, SlideTextBox::kPageContainer, 0, container->boxRect());
    }
  }
  for (const CFloatItem* item : page.floatItems) {
    if (item) AppendFloatItemXml(xml, *item);
  }
  xml += XmlLine<char>(2) + Utf8XmlElement("p:spTree").Close() + XmlLine<char>(1) +
         Utf8XmlElement("p:cSld").Close() + XmlLine<char>(1) +
         Utf8XmlElement("p:clrMapOvr").Open() + XmlLine<char>(2) +
         Utf8XmlElement("a:masterClrMapping").Empty() + XmlLine<char>(1) +
         Utf8XmlElement("p:clrMapOvr").Close() + XmlLine<char>(0) + slide.Close();
}

// Reads only what the markup builders have collected; before AppendSlideXml has run it would list
// the layout alone.
std::string PptxSlideMarkup::BuildRelationshipsXml() const {
  const Utf8XmlElement list =
      std::move(Utf8XmlElement("Relationships")
                    .Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships"));
  std::string xml = XmlDeclaration<char>() + XmlLine<char>(0) + list.Open();
  auto add = [&xml](int number, const std::string& type, const std::string& target,
                    RelationshipTarget mode) {
    Utf8XmlElement relationship("Relationship");
    relationship.Attr("Id", PptxRelationshipId(number))
        .Attr("Type", kRelationshipTypes + type)
        .Attr("Target", target);
    // Without this mode a reader would look for the address as a part inside the package.
    if (mode == RelationshipTarget::kExternal) relationship.Attr("TargetMode", "External");
    xml += XmlLine<char>(1) + relationship.Empty();
  };
  add(1, "slideLayout", "../slideLayouts/slideLayout1.xml", RelationshipTarget::kInPackage);
  // Follows the numbering of LinkRelationship: entry 0 is rId2.
  int number = 2;
  for (const PptxRelationship& relationship : relationships_) {
    switch (relationship.kind) {
      case PptxRelationshipKind::kPicture:
        // Targets are relative to the slide's folder, so media lies one level up, while another
        // slide is named without a folder.
        add(number, "image", "../media/" + relationship.target + ".jpeg",
            RelationshipTarget::kInPackage);
        break;
      case PptxRelationshipKind::kSlide:
        add(number, "slide", "slide" + relationship.target + ".xml",
            RelationshipTarget::kInPackage);
        break;
      case PptxRelationshipKind::kWebLink:
      case PptxRelationshipKind::kMailLink:
        add(number, "hyperlink", LinkTarget(relationship), RelationshipTarget::kExternal);
        break;
    }
    // Counts every entry whatever its kind; skipping one would shift all later ids away from those
    // in the slide.
    ++number;
  }
  return xml + XmlLine<char>(0) + list.Close();
}

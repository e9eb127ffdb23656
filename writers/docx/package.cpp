// The fixed parts of the package: the templates it is made from, the frame of its document,
// and the relationships that tie the document to its styles, pictures and links.
#include "writers/docx/package.h"

#include <iterator>

#include "foundation/markup.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/run_markup.h"
#include "writers/docx/section_parts.h"

using docx::Dec;

namespace {

const char16_t kRelationshipTypes[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// One relationship; its type is named below kRelationshipTypes.
XmlElement RelationshipElement(int id, const WString& type, const WString& target) {
  return std::move(XmlElement(u"Relationship")
                       .Attr(u"Id", RelationshipId(id))
                       .Attr(u"Type", kRelationshipTypes + type)
                       .Attr(u"Target", target));
}

}  // namespace

const std::vector<PackageTemplatePart>& DocxTemplateParts() {
  static const std::vector<PackageTemplatePart> kParts = {
      {u"/_rels/temp.rels", u"/_rels/.rels"},
      {u"/docProps/app.xml", u"/docProps/app.xml"},
      {u"/docProps/core.xml", u"/docProps/core.xml"},
      {u"/docProps/thumbnail.jpeg", u"/docProps/thumbnail.jpeg"},
      {u"/word/theme/theme1.xml", u"/word/theme/theme1.xml"},
      {u"/word/fontTable.xml", u"/word/fontTable.xml"},
      {u"/word/settings.xml", u"/word/settings.xml"},
      {u"/word/styles.xml", u"/word/styles.xml"},
      {u"/word/webSettings.xml", u"/word/webSettings.xml"},
      {u"/[Content_Types].xml", u"/[Content_Types].xml"},
      // The document's relationships name footnotes and endnotes; readers refuse a package
      // whose relationships point at missing parts.
      {u"/word/footnotes.xml", u"/word/footnotes.xml"},
      {u"/word/endnotes.xml", u"/word/endnotes.xml"},
  };
  return kParts;
}

const WString& DocxDocumentStart() {
  static const WString kStart =
      XmlDeclaration() + XmlLine(0) +
      XmlElement(u"w:document")
          .Attr(u"xmlns:ve", u"http://schemas.openxmlformats.org/markup-compatibility/2006")
          .Attr(u"xmlns:o", u"urn:schemas-microsoft-com:office:office")
          .Attr(u"xmlns:r", u"http://schemas.openxmlformats.org/officeDocument/2006/relationships")
          .Attr(u"xmlns:m", u"http://schemas.openxmlformats.org/officeDocument/2006/math")
          .Attr(u"xmlns:v", u"urn:schemas-microsoft-com:vml")
          .Attr(u"xmlns:wp",
                u"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")
          .Attr(u"xmlns:w10", u"urn:schemas-microsoft-com:office:word")
          .Attr(u"xmlns:w", u"http://schemas.openxmlformats.org/wordprocessingml/2006/main")
          .Attr(u"xmlns:wne", u"http://schemas.microsoft.com/office/word/2006/wordml")
          .Open() +
      XmlLine(0) + XmlElement(u"w:body").Open();
  return kStart;
}

const WString& DocxDocumentEnd() {
  static const WString kEnd =
      XmlLine(0) + XmlElement(u"w:body").Close() + XmlLine(0) + XmlElement(u"w:document").Close();
  return kEnd;
}

WString BuildDocumentRelationshipsXml(const DocxRelationshipList& relationships, bool ocr) {
  // This part's declaration has always had a blank before its end and after it.
  WString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?> ";
  const XmlElement list = std::move(
      XmlElement(u"Relationships")
          .Attr(u"xmlns", u"http://schemas.openxmlformats.org/package/2006/relationships"));
  xml += XmlLine(0) + list.Open();
  struct Fixed {
    const char16_t* type;
    const char16_t* target;
    const char16_t* tail;
  };
  static const Fixed kFixed[] = {
      {u"styles", u"styles.xml", u" "},          {u"settings", u"settings.xml", u""},
      {u"webSettings", u"webSettings.xml", u""}, {u"footnotes", u"footnotes.xml", u" "},
      {u"endnotes", u"endnotes.xml", u" "},      {u"theme", u"theme/theme1.xml", u" "},
  };
  static_assert(std::size(kFixed) == kFixedRelationshipCount);
  int number = 1;
  for (const Fixed& f : kFixed) {
    xml += XmlLine(1) + RelationshipElement(number++, f.type, f.target).EmptySpaced() + f.tail;
  }
  for (const DocxRelationship& relationship : relationships) {
    const int id = number++;
    if (relationship.kind == DocxRelationshipKind::kPicture) {
      const int file = relationship.mediaNumber > 0 ? relationship.mediaNumber : id;
      xml +=
          XmlLine(1) +
          RelationshipElement(id, u"image", u"media/image/" + Dec(file) + u".jpeg").EmptySpaced();
    } else {
      xml += XmlLine(1) +
             RelationshipElement(id, u"hyperlink", BuildRelationshipTarget(relationship, ocr))
                 .Attr(u"TargetMode", u"External")
                 .EmptySpaced();
    }
  }
  return xml + XmlLine(0) + list.Close();
}

WString BuildClosingSectionXml(float pageWidth, float pageHeight) {
  return docx::SectionPropertiesXml(XmlLine(docx::kSubPropertyDepth) +
                                    XmlElement(u"w:type").Attr(u"w:val", u"continuous").Empty() +
                                    docx::PageSizeXml(pageWidth, pageHeight) +
                                    docx::PageMarginsXml(u"0"));
}

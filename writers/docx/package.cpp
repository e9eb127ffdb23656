#include "writers/docx/package.h"

#include "writers/docx/docx_numbers.h"
#include "writers/docx/run_markup.h"
#include "writers/docx/section_parts.h"

using docx::Dec;

namespace {

const char16_t kRelationshipTypes[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

}  // namespace

const std::vector<DocxTemplatePart>& DocxTemplateParts() {
  static const std::vector<DocxTemplatePart> kParts = {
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
      u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      u"\n<w:document"
      u" xmlns:ve=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
      u" xmlns:o=\"urn:schemas-microsoft-com:office:office\""
      u" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
      u" xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\""
      u" xmlns:v=\"urn:schemas-microsoft-com:vml\""
      u" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
      u" xmlns:w10=\"urn:schemas-microsoft-com:office:word\""
      u" xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
      u" xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\""
      u" xml:space=\"preserve\">"
      u"\n<w:body>";
  return kStart;
}

const WString& DocxDocumentEnd() {
  static const WString kEnd = u"\n</w:body>\n</w:document>";
  return kEnd;
}

WString BuildDocumentRelationshipsXml(const DocxRelationshipList& relationships, bool ocr) {
  WString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?> ";
  xml += u"\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  struct Fixed {
    const char16_t* type;
    const char16_t* target;
    const char16_t* tail;
  };
  static const Fixed kFixed[] = {
      {u"styles", u"styles.xml", u" "},           {u"settings", u"settings.xml", u""},
      {u"webSettings", u"webSettings.xml", u""},  {u"footnotes", u"footnotes.xml", u" "},
      {u"endnotes", u"endnotes.xml", u" "},       {u"theme", u"theme/theme1.xml", u" "},
  };
  int number = 1;
  for (const Fixed& f : kFixed) {
    xml += u"\n\t<Relationship Id=\"rId" + Dec(number++) + u"\" Type=\"" +
           WString(kRelationshipTypes) + f.type + u"\" Target=\"" + f.target + u"\" />" + f.tail;
  }
  for (const DocxRelationship& relationship : relationships) {
    const WString id = Dec(number++);
    if (relationship.kind == DocxRelationshipKind::kPicture) {
      xml += u"\n\t<Relationship Id=\"rId" + id + u"\" Type=\"" + WString(kRelationshipTypes) +
             u"image\" Target=\"media/image/" + id + u".jpeg\" />";
    } else {
      xml += u"\n\t<Relationship Id=\"rId" + id + u"\" Type=\"" + WString(kRelationshipTypes) +
             u"hyperlink\" Target=\"" + BuildRelationshipTarget(relationship, ocr) +
             u"\" TargetMode=\"External\" />";
    }
  }
  xml += u"\n</Relationships>";
  return xml;
}

WString BuildClosingSectionXml(float W, float H) {
  return docx::SectionPropertiesXml(
      XmlLine(docx::kSubPropertyDepth) + XmlElement(u"w:type").Attr(u"w:val", u"continuous").Empty() +
      docx::PageSizeXml(W, H) + docx::PageMarginsXml(u"0"));
}

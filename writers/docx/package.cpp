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

// The trailing slash matters: a bare type name such as "styles" is appended directly to form the
// full type URI.
const char kRelationshipTypes[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// One relationship; its type is named below kRelationshipTypes.
Utf8XmlElement RelationshipElement(int id, const std::string& type, const std::string& target) {
  // The chained element is a temporary that ends with this statement, so it is moved into the
  // returned value.
  return std::move(Utf8XmlElement("Relationship")
                       .Attr("Id", RelationshipId(id))
                       .Attr("Type", kRelationshipTypes + type)
                       .Attr("Target", target));
}

}  // namespace

const std::vector<PackageTemplatePart>& DocxTemplateParts() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Only the first entry has two different names.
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

const std::string& DocxDocumentStart() {
  // Both w:document and w:body stay open here, so the page markup must follow directly and
  // DocxDocumentEnd must come last. Any prefix used in that markup has to be declared here, or XML
  // readers reject the document.
  static const std::string kStart =
      XmlDeclaration<char>() + XmlLine<char>(0) +
      Utf8XmlElement("w:document")
          .Attr("xmlns:ve", "http://schemas.openxmlformats.org/markup-compatibility/2006")
          .Attr("xmlns:o", "urn:schemas-microsoft-com:office:office")
          .Attr("xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships")
          .Attr("xmlns:m", "http://schemas.openxmlformats.org/officeDocument/2006/math")
          .Attr("xmlns:v", "urn:schemas-microsoft-com:vml")
          .Attr("xmlns:wp",
                "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")
          .Attr("xmlns:w10", "urn:schemas-microsoft-com:office:word")
          .Attr("xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main")
          .Attr("xmlns:wne", "http://schemas.microsoft.com/office/word/2006/wordml")
          .Open() +
      Utf8XmlElement("w:body").Open();
  return kStart;
}

const std::string& DocxDocumentEnd() {
  // Closes in the reverse order of DocxDocumentStart, the body before the document.
  static const std::string kEnd =
      Utf8XmlElement("w:body").Close() + Utf8XmlElement("w:document").Close();
  return kEnd;
}

// Ids run in one sequence: the fixed entries take 1 to 6, then the list entry at index i takes 7 +
// i, whether picture or link. Removing or reordering entries therefore changes the ids of those
// after them, and markup that names the old ids would point at the wrong target.
std::string BuildDocumentRelationshipsXml(const DocxRelationshipList& relationships, bool ocr) {
  // This part's declaration has always had a blank before its end and after it.
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?> ";
  const Utf8XmlElement list =
      std::move(Utf8XmlElement("Relationships")
                    .Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships"));
  xml += XmlLine<char>(0) + list.Open();
  struct Fixed {
    const char* type;
    const char* target;
    const char* tail;
  };
  // The order sets the ids, styles being 1 and theme 6. Targets are relative to the word folder,
  // so each one needs its part in DocxTemplateParts.
  static const Fixed kFixed[] = {
      {"styles", "styles.xml", " "},          {"settings", "settings.xml", ""},
      {"webSettings", "webSettings.xml", ""}, {"footnotes", "footnotes.xml", " "},
      {"endnotes", "endnotes.xml", " "},      {"theme", "theme/theme1.xml", " "},
  };
  // Adding or removing a fixed entry without changing the shared count stops the build, since the
  // ids of the list entries start after it.
  static_assert(std::size(kFixed) == kFixedRelationshipCount);
  int number = 1;
  for (const Fixed& f : kFixed) {
    xml +=
        XmlLine<char>(1) + RelationshipElement(number++, f.type, f.target).EmptySpaced() + f.tail;
  }
  for (const DocxRelationship& relationship : relationships) {
    const int id = number++;
    if (relationship.kind == DocxRelationshipKind::kPicture) {
      // A positive mediaNumber names the file, so several relationships can share one picture.
      // With 0, the first list entry, id 7, points at 7.jpeg; a later entry with id 9 and
      // mediaNumber 7 points there too.
      const int file = relationship.mediaNumber > 0 ? relationship.mediaNumber : id;
      xml += XmlLine<char>(1) +
             RelationshipElement(id, "image", "media/image/" + Dec(file) + ".jpeg").EmptySpaced();
    } else {
      // Without the External mode, readers would look for the link's target as a part inside the
      // package.
      xml += XmlLine<char>(1) +
             RelationshipElement(id, "hyperlink", BuildRelationshipTarget(relationship, ocr))
                 .Attr("TargetMode", "External")
                 .EmptySpaced();
    }
  }
  return xml + XmlLine<char>(0) + list.Close();
}

std::string BuildClosingSectionXml(float pageWidth, float pageHeight) {
  // The schema fixes this order: type, page size, then margins. The continuous type keeps this
  // section from starting a page of its own.
  return docx::SectionPropertiesXml(Utf8XmlElement("w:type").Attr("w:val", "continuous").Empty() +
                                    docx::PageSizeXml(pageWidth, pageHeight) +
                                    docx::PageMarginsXml("0"));
}

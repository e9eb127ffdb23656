// The fixed parts of an e-book: EPUB 2 container, NCX navigation map and OPF 2.0 package
// document, and the XHTML 1.1 frame of every chapter. Chapter bodies are wrapped in one div,
// since XHTML 1.1 allows no text or inline elements directly in the body.
#include "writers/epub/book_parts.h"

#include <algorithm>

#include "foundation/text.h"

namespace {

// Divides a book's pages into chapter files and builds, as strings, the XML parts around them. The
// parts depend on one another: the package document lists Text/1.html up to the chapter count, the
// navigation map points at the first of these, and both must be given the same book id. Nothing is
// stored here; the e-book writer saves the results and puts page markup between the chapter head
// and tail.
constexpr const char* kOpfNamespace = "http://www.idpf.org/2007/opf";

std::string Decimal(int value) { return std::to_string(value); }

// A title as element text: markup characters escaped, characters XML forbids dropped.
std::string TitleText(const WString& title) { return EscapeXmlAttributeToUtf8(title); }

}  // namespace

// With 120 pages the remainder of 20 is not above the limit, so there are 2 chapters; 121 pages
// give 3. The lower bound of 1 covers books of few or no pages.
int ChapterCount(int pageCount) {
  const int full = pageCount / kPagesPerChapter;
  const int count = full + (pageCount % kPagesPerChapter > kChapterTailJoin ? 1 : 0);
  return std::max(count, 1);
}

// Positions below 1 count as page 1. Pages 50 and 51 fall into chapters 1 and 2; page 110 of 120
// computes to 3 and is capped at 2, the chapter that takes in the short remainder.
int ChapterOf(int position, int pageCount) {
  const int chapter = (std::max(position, 1) - 1) / kPagesPerChapter + 1;
  return std::min(chapter, ChapterCount(pageCount));
}

std::string ContainerXml() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
         "\t<rootfiles>\n"
         "\t\t<rootfile full-path=\"OEBPS/content.opf\" "
         "media-type=\"application/oebps-package+xml\"/>\n"
         "\t</rootfiles>\n"
         "</container>";
}

std::string NavigationMap(const WString& title, const std::string& bookId) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!DOCTYPE ncx PUBLIC \"-//NISO//DTD ncx 2005-1//EN\"\n"
      "\t\"http://www.daisy.org/z3986/2005/ncx-2005-1.dtd\">\n"
      "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">\n"
      "\t<head>\n";
  // Must be the same urn:uuid value as the dc:identifier in the package document, since the two
  // tie the map to its book.
  out += "\t\t<meta name=\"dtb:uid\" content=\"urn:uuid:" + bookId + "\" />\n";
  out += "\t\t<meta name=\"dtb:depth\" content=\"0\" />\n";
  out += "\t\t<meta name=\"dtb:totalPageCount\" content=\"0\" />\n";
  out += "\t\t<meta name=\"dtb:maxPageNumber\" content=\"0\" />\n";
  out += "\t</head>\n<docTitle>\n\t<text>" + TitleText(title) + "</text>\n</docTitle>\n";
  out +=
      "<navMap>\n"
      "<navPoint id=\"navPoint-1\" playOrder=\"1\">\n"
      "\t<navLabel>\n\t\t<text>begin</text>\n\t</navLabel>\n"
      "\t<content src=\"Text/1.html\" />\n"
      "</navPoint>\n"
      "</navMap>\n"
      "</ncx>";
  return out;
}

std::string PackageDocument(const PackageContents& contents) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  out += "<package version=\"2.0\" unique-identifier=\"BookId\" xmlns=\"" +
         std::string(kOpfNamespace) + "\">\n";
  out += "\t<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:opf=\"" +
         std::string(kOpfNamespace) + "\">\n";
  // The id BookId is what the package's unique-identifier attribute refers to, so both must change
  // together.
  out += "\t\t<dc:identifier opf:scheme=\"UUID\" id=\"BookId\">urn:uuid:" + contents.bookId +
         "</dc:identifier>\n";
  out += "\t\t<dc:language>en</dc:language>\n";
  out += "\t\t<dc:title>" + TitleText(contents.title) + "</dc:title>\n";
  out += "\t\t";
  // The content names a manifest id, not a path; the matching item is added below under the same
  // flag.
  if (contents.hasCover) out += "<meta name=\"cover\" content=\"cover.jpg\" />";
  out += "<meta name=\"Tolvane Quellan version\" content=\"5.2.0\" />\n";
  out += "\t\t<dc:date opf:event=\"modification\" xmlns:opf=\"" + std::string(kOpfNamespace) +
         "\">2016-12-09</dc:date>\n";
  out += "\t</metadata>\n\t<manifest>\n";
  out += "\t\t<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\n";
  for (int k = 1; k <= contents.chapterCount; ++k) {
    // The x is needed because an XML id may not start with a digit. The extension keeps chapter 1
    // (x1.html) apart from picture 1 (x1.jpg).
    out += "\t\t<item id=\"x" + Decimal(k) + ".html\" href=\"Text/" + Decimal(k) +
           ".html\" media-type=\"application/xhtml+xml\"/>\n";
  }
  for (int i : contents.pictureNumbers) {
    out += "\t\t<item id=\"x" + Decimal(i) + ".jpg\" href=\"Images/" + Decimal(i) +
           ".jpg\" media-type=\"image/jpeg\"/>\n";
  }
  if (contents.hasCover) {
    out += "\t\t<item id=\"cover.jpg\" href=\"Images/cover.jpg\" media-type=\"image/jpeg\"/>";
  }
  out += "\n\t</manifest>\n\t<spine toc=\"ncx\">\n";
  // The spine sets the reading order, and each idref must repeat a manifest id exactly.
  for (int k = 1; k <= contents.chapterCount; ++k) {
    out += "\t\t<itemref idref=\"x" + Decimal(k) + ".html\"/>\n";
  }
  out += "\t</spine>\n</package>";
  return out;
}

// Leaves the div, body and html elements open for the page markup; ChapterTail closes them in
// reverse order, so the two must be changed together.
std::string ChapterHead() {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\"\n"
         "\t\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
         "\t<head>\n"
         "\t\t<title></title>\n"
         "\t</head>\n"
         "\t<body>\n<div>\n";
}

std::string ChapterTail() { return "</div>\n\t</body>\n</html>"; }

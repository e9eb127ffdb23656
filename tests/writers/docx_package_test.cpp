// Whole Word jobs: the package parts, relationships, spill files, sections and bookmarks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "foundation/paths.h"
#include "foundation/text.h"
#include "support/child_process.h"
#include "support/package_check.h"
#include "support/temp_dir.h"
#include "writers/docx/docx_writer.h"
#include "writers/docx/package.h"
#include "writers/docx_job.h"
#include "writers/page_builder.h"

namespace {

using fixture::AddTextBlock;
using fixture::CountOf;
using fixture::MakePage;
using fixture::Rect;

// The measurements below all hang on two offsets, so one changed character in the namespace
// declarations is enough to fail the test.
TEST(DocxPackage, DocumentStartTagIsTheWord2007One) {
  const std::string& start = DocxDocumentStart();
  // The search includes the line break before the tag, so the offset also marks the end of the XML
  // declaration, which is compared on its own further down.
  const std::size_t tag = start.find("\n<w:document");
  const std::size_t body = start.find("<w:body>");
  ASSERT_NE(tag, std::string::npos);
  // The count runs from that line break up to, but not including, the body tag. A missing body tag
  // needs no assertion of its own: npos minus the offset is a huge number and fails here too.
  EXPECT_EQ(body - tag, 589u);
  // Blanks are kept where a text element asks, never for the whole document.
  EXPECT_EQ(start.find("xml:space"), std::string::npos);
  EXPECT_EQ(start.substr(0, tag), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
  EXPECT_EQ(DocxDocumentEnd(), "</w:body></w:document>");
}

TEST(DocxPackage, RelationshipsGoldenText) {
  // The order of the list decides the ids. Six fixed parts take rId1 to rId6, so the first entry
  // becomes rId7 and the fifth rId11. The entries cover a picture, a web address with characters
  // to escape, a mail address without and with its scheme, and a web address without one.
  DocxRelationshipList list = {{DocxRelationshipKind::kPicture, u"image"},
                               {DocxRelationshipKind::kWebLink, u"https://a.example/?x=1&y=\"2\""},
                               {DocxRelationshipKind::kMailLink, u"someone@example.org"},
                               {DocxRelationshipKind::kMailLink, u"mailto:x@example.org"},
                               {DocxRelationshipKind::kWebLink, u"www.example.org"}};
  // With false, the address without a scheme goes out just as it came in; the calls with true
  // further down expect the other form.
  const std::string text = BuildDocumentRelationshipsXml(list, false);
  const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  // The comparison is byte for byte, so the uneven blanks belong to the expected text: the styles
  // entry has one after its end, the settings entry has none. A picture's file number equals its
  // relationship number, hence 7.jpeg under rId7. A bare mail address gains mailto:, and one that
  // has it is not given a second.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?> "
      "\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "\n\t<Relationship Id=\"rId1\" Type=\"" +
      type +
      "styles\" Target=\"styles.xml\" /> "
      "\n\t<Relationship Id=\"rId2\" Type=\"" +
      type +
      "settings\" Target=\"settings.xml\" />"
      "\n\t<Relationship Id=\"rId3\" Type=\"" +
      type +
      "webSettings\" Target=\"webSettings.xml\" />"
      "\n\t<Relationship Id=\"rId4\" Type=\"" +
      type +
      "footnotes\" Target=\"footnotes.xml\" /> "
      "\n\t<Relationship Id=\"rId5\" Type=\"" +
      type +
      "endnotes\" Target=\"endnotes.xml\" /> "
      "\n\t<Relationship Id=\"rId6\" Type=\"" +
      type +
      "theme\" Target=\"theme/theme1.xml\" /> "
      "\n\t<Relationship Id=\"rId7\" Type=\"" +
      type +
      "image\" Target=\"media/image/7.jpeg\" />"
      "\n\t<Relationship Id=\"rId8\" Type=\"" +
      type +
      "hyperlink\" Target=\"https://a.example/?x=1&amp;y=&quot;2&quot;\" TargetMode=\"External\" />"
      "\n\t<Relationship Id=\"rId9\" Type=\"" +
      type +
      "hyperlink\" Target=\"mailto:someone@example.org\" TargetMode=\"External\" />"
      "\n\t<Relationship Id=\"rId10\" Type=\"" +
      type +
      "hyperlink\" Target=\"mailto:x@example.org\" TargetMode=\"External\" />"
      "\n\t<Relationship Id=\"rId11\" Type=\"" +
      type +
      "hyperlink\" Target=\"www.example.org\" TargetMode=\"External\" />"
      "\n</Relationships>";
  EXPECT_EQ(text, expected);
  // The OCR form gives scheme-less web addresses a scheme.
  EXPECT_NE(BuildDocumentRelationshipsXml(list, true).find("Target=\"http://www.example.org\""),
            std::string::npos);
  // ...and leaves those with one as they are, whatever the case of their scheme.
  const DocxRelationshipList schemed = {{DocxRelationshipKind::kWebLink, u"FTP://x.example/f"},
                                        {DocxRelationshipKind::kWebLink, u"HTTPS://y.example"}};
  const std::string ocrText = BuildDocumentRelationshipsXml(schemed, true);
  EXPECT_NE(ocrText.find("Target=\"FTP://x.example/f\""), std::string::npos) << ocrText;
  EXPECT_NE(ocrText.find("Target=\"HTTPS://y.example\""), std::string::npos) << ocrText;
}

TEST(DocxPackage, ARepeatedPictureIsStoredOnce) {
  TempDir dir;
  const std::string out = (dir / "repeated.docx").string();
  std::vector<std::unique_ptr<nsPDFData::CTextPage>> pages;
  // Every page gets the same first picture and a second one whose last colour value is 100, 101 or
  // 102, so three pages hold six placements but four different images.
  for (int p = 0; p < 3; ++p) {
    pages.push_back(fixture::MakePage());
    fixture::AddPicture(*pages.back(), Rect(72, 72, 40, 40), fixture::MakeJpeg(8, 8, 200, 10, 10),
                        1);
    fixture::AddPicture(*pages.back(), Rect(72, 200, 40, 40),
                        fixture::MakeJpeg(8, 8, 10, 10, static_cast<std::uint8_t>(100 + p)), 2);
  }
  ASSERT_TRUE(fixture::WriteWordJob(pages, out, dir.str() + "/tmp"));
  const auto entries = fixture::ReadZip(out);
  EXPECT_TRUE(fixture::PackageProblems(entries).empty());
  int media = 0;
  // Searching backwards from position 0 can match at the very start alone, which makes this a
  // prefix test; its true or false is added as 1 or 0.
  for (const auto& [name, bytes] : entries) media += name.rfind("word/media/image/", 0) == 0;
  EXPECT_EQ(media, 4);  // the repeated picture once, the three others each
  const std::string& rels = entries.at("word/_rels/document.xml.rels");
  // Sharing the file does not merge the relationships: each of the three placements has its own,
  // and all three point to the file named after the first.
  EXPECT_EQ(CountOf(rels, "Target=\"media/image/7.jpeg\""), 3) << rels;
  // Two pictures on each of three pages give six image relationships, against the four stored
  // files counted above.
  EXPECT_EQ(CountOf(rels,
                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/image\""),
            6);
}

TEST(DocxPackage, EmptyJobGivesAnEmptyBodyAndTheSixFixedRelationships) {
  TempDir dir;
  const std::string out = (dir / "empty.docx").string();
  ASSERT_TRUE(fixture::WriteWordJob({}, out, dir.str() + "/tmp"));
  const auto entries = fixture::ReadZip(out);
  EXPECT_TRUE(fixture::PackageProblems(entries).empty());
  const std::string document = entries.at("word/document.xml");
  // With no pages there is neither a section nor a bookmark, so the part is exactly the opening
  // text followed by the closing text.
  EXPECT_EQ(document, DocxDocumentStart() + DocxDocumentEnd());
  // The blank at the end of the search text keeps the enclosing Relationships element out of the
  // count.
  EXPECT_EQ(CountOf(entries.at("word/_rels/document.xml.rels"), "<Relationship "), 6);
}

TEST(DocxPackage, EveryPartIsTypedWellFormedAndReachable) {
  TempDir dir;
  std::vector<std::unique_ptr<nsPDFData::CTextPage>> pages;
  pages.push_back(MakePage());
  AddTextBlock(*pages.back(), Rect(72, 72, 300, 14), "Hello page one");
  pages.push_back(MakePage());  // a page without blocks
  const std::string out = (dir / "two.docx").string();
  ASSERT_TRUE(fixture::WriteWordJob(pages, out, dir.str() + "/tmp"));
  const auto entries = fixture::ReadZip(out);
  const std::vector<std::string> problems = fixture::PackageProblems(entries);
  // Each problem becomes a failure of its own, so one run shows the whole list instead of a bare
  // "not empty".
  for (const std::string& p : problems) ADD_FAILURE() << p;
  for (const char* part : {"word/document.xml", "word/styles.xml", "word/footnotes.xml",
                           "word/endnotes.xml", "docProps/thumbnail.jpeg", "_rels/.rels"}) {
    EXPECT_EQ(entries.count(part), 1u) << part;
  }
  // The working folder is gone once the package is written.
  EXPECT_TRUE(fixture::FoldersIn((dir / "tmp").string()).empty());
}

// Every element of the body follows the one before it without line breaks or indentation, and
// every tag separates its attributes by one blank and closes without one; only text that asks
// to keep its blanks holds any between tags.
TEST(DocxPackage, DocumentMarkupHasNoBlanksBetweenOrInsideTags) {
  TempDir dir;
  std::vector<std::unique_ptr<nsPDFData::CTextPage>> pages;
  pages.push_back(MakePage());
  // The calls from here on fill one page with many kinds of markup, because the blank checks at
  // the end can judge nothing but what the page makes the writer produce.
  fixture::AddRunningColumnsAndTableBelow(*pages.back());
  fixture::AddSpacerBlock(*pages.back(), 20);
  fixture::AddTextBox(*pages.back(), Rect(400, 600, 100, 14), "boxed words");
  fixture::AddTextBox(*pages.back(), Rect(20, 600, 14, 100), "up", 90);
  fixture::StrokeGroup(fixture::AddPolyline(*pages.back(), {10, 20, 110, 20, 60, 5}, 1), 0, 0, 0, 1,
                       kDashDash);
  fixture::AddPicture(*pages.back(), Rect(72, 700, 20, 20), fixture::MakeJpeg(2, 2, 0, 0, 255), 2);
  nsPDFData::CTextLine& linked = AddTextBlock(*pages.back(), Rect(72, 740, 300, 14), "see page");
  // The block's first child is a line, and its last word is turned into a bold link to page 2, the
  // empty page added below.
  nsPDFData::CTextWord& word =
      *nsPDFData::AsWord(nsPDFData::AsLine(linked.children.front())->words.back());
  word.linkKind = kLinkPage;
  word.linkText = u"2";
  word.format.bold = 1;
  pages.push_back(MakePage());  // a page without blocks
  const std::string out = (dir / "blanks.docx").string();
  ASSERT_TRUE(fixture::WriteWordJob(pages, out, dir.str() + "/tmp"));
  // The part is copied into a string of its own, so it does not depend on how long the result of
  // ReadZip lives.
  const std::string document = fixture::ReadZip(out).at("word/document.xml");
  // Guards against an empty success: if a fixture stopped producing one of these elements, the
  // searches for blanks below would still pass without having seen it.
  for (const char* kind : {"<w:tbl>", "<w:cols ", "<w:txbxContent>", "<v:group ", "<v:imagedata ",
                           "<w:hyperlink ", "<w:b/>", "<w:bookmarkStart "}) {
    EXPECT_NE(document.find(kind), std::string::npos) << kind;
  }
  // Starting at the document tag leaves out the XML declaration, whose line break before that tag
  // would count as a blank between tags.
  const std::string body = document.substr(document.find("<w:document "));
  // Text that keeps its blanks is all that may stand between two tags.
  const std::regex kept("<w:t xml:space=\"preserve\">[^<]*</w:t>");
  // Text that keeps its blanks shrinks to an empty element first. Otherwise a run holding a single
  // blank would look like a blank between its start and end tags.
  const std::string bare = std::regex_replace(body, kept, "<w:t/>");
  EXPECT_FALSE(std::regex_search(bare, std::regex(">\\s+<"))) << bare;
  // Matches a tag with two blanks in a row, or with one right before its closing > or />, such as
  // <w:b />.
  EXPECT_FALSE(std::regex_search(bare, std::regex("<[^>]*(  | /?>)"))) << bare;
}

// Builds pages whose text is their own number, counted from 1. Every seventh page stays without
// blocks, so a longer job mixes both sorts: 120 pages contain 17 empty ones, the last of them page
// 119.
std::vector<std::unique_ptr<nsPDFData::CTextPage>> NumberedPages(int count) {
  std::vector<std::unique_ptr<nsPDFData::CTextPage>> pages;
  for (int i = 1; i <= count; ++i) {
    pages.push_back(MakePage());
    if (i % 7 != 0) AddTextBlock(*pages.back(), Rect(72, 72, 300, 14), "Page " + std::to_string(i));
  }
  return pages;
}

TEST(DocxPackage, LongJobKeepsItsPagesInOrderWithOneNewPageSectionEach) {
  TempDir dir;
  const std::string out = (dir / "long.docx").string();
  ASSERT_TRUE(fixture::WriteWordJob(NumberedPages(120), out, dir.str() + "/tmp"));
  const auto entries = fixture::ReadZip(out);
  EXPECT_TRUE(fixture::PackageProblems(entries).empty());
  for (const auto& [name, bytes] : entries) EXPECT_EQ(name.find("PagesFile"), std::string::npos);
  const std::string document = entries.at("word/document.xml");
  // The expression needs a name because the iterators below refer to it, and to the document
  // string, for as long as the loop runs.
  std::regex bookmark("w:name=\"PageMark([0-9]+)\"");
  int expected = 1;
  // Matches come in document order, so comparing each number with a running count finds swapped,
  // missing and repeated pages at once.
  for (auto it = std::sregex_iterator(document.begin(), document.end(), bookmark);
       it != std::sregex_iterator(); ++it) {
    EXPECT_EQ(std::stoi((*it)[1]), expected++);
  }
  // The count stands one past the last bookmark. This catches pages lost at the end, which the
  // loop alone would not notice.
  EXPECT_EQ(expected, 121);
  // No page here has more than one block, so sections and pages must agree in number; the empty
  // pages need a section as well.
  EXPECT_EQ(CountOf(document, "<w:sectPr>"), 120);
  EXPECT_EQ(CountOf(document, "w:val=\"continuous\""), 0);
  // The body ends with the last section's own properties, not with a section break.
  EXPECT_NE(document.find("</w:sectPr></w:body>"), std::string::npos);
}

TEST(DocxPackage, JobOfExactlyFiftyPagesKeepsEveryPage) {
  TempDir dir;
  const std::string out = (dir / "fifty.docx").string();
  ASSERT_TRUE(fixture::WriteWordJob(NumberedPages(50), out, dir.str() + "/tmp"));
  const std::string document = fixture::ReadZip(out).at("word/document.xml");
  // The name appears once per page, in the start of the bookmark; its end carries just the id.
  EXPECT_EQ(CountOf(document, "PageMark"), 50);
  EXPECT_NE(document.find("PageMark50"), std::string::npos);
}

TEST(DocxPackage, ExistingOutputIsReplaced) {
  TempDir dir;
  const std::string out = (dir / "again.docx").string();
  // The temporary stream closes at the end of the statement, so the old content is on disk before
  // the job starts.
  std::ofstream(out) << "old";
  ASSERT_TRUE(fixture::WriteWordJob(NumberedPages(1), out, dir.str() + "/tmp"));
  // The old text is no zip package, so a package without problems shows that it was replaced and
  // not added to.
  EXPECT_TRUE(fixture::PackageProblems(fixture::ReadZip(out)).empty());
}

TEST(DocxPackage, UnwritableOutputFolderIsReportedAndLeavesNothing) {
  TempDir dir;
  std::filesystem::create_directory(dir / "locked");
  const std::string out = (dir / "locked" / "x.docx").string();
  // As an ordinary user: permissions do not bind root.
  const int status = child_process::RunUnprivileged(dir.path(), [&] {
    // Mode 0500 lets the owner list and enter the folder but not create a file in it.
    chmod((dir / "locked").c_str(), 0500);
    return fixture::WriteWordJob(NumberedPages(2), out, dir.str() + "/tmp") ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(DocxPackage, MissingOutputFolderIsReported) {
  TempDir dir;
  const std::string out = (dir / "no" / "such" / "x.docx").string();
  // Neither of the two parent folders exists, and the job has to fail instead of creating them.
  EXPECT_FALSE(fixture::WriteWordJob(NumberedPages(2), out, dir.str() + "/tmp"));
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(DocxPackage, MissingTemplatesAreReportedAndDoNotReplaceTheOutput) {
  TempDir dir;
  const std::string out = (dir / "x.docx").string();
  std::ofstream(out) << "keep me";
  // The job is put together by hand because its program folder must point to a place that does not
  // exist.
  WriterJob job;
  job.outputPath = Utf8ToWide(out);
  job.programFolder = Utf8ToWide((dir / "nowhere").string());
  job.tempFolder = Utf8ToWide(dir.str());
  CDocxWriter writer;
  // The result of Begin is left unchecked on purpose of the test's scope: what counts is that End
  // can still be called afterwards and returns false.
  writer.Begin(job);
  EXPECT_FALSE(writer.End());
  std::ifstream in(out);
  // The extra parentheses around the first iterator keep the line from being read as the
  // declaration of a function.
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "keep me");
}

TEST(DocxPackage, OutputPathThatIsAFolderIsReportedAndKept) {
  TempDir dir;
  std::filesystem::create_directory(dir / "taken.docx");
  // The file inside gives the folder content, so that removing or replacing the folder would show
  // in the last check.
  std::ofstream(dir / "taken.docx" / "inside") << "x";
  EXPECT_FALSE(
      fixture::WriteWordJob(NumberedPages(1), (dir / "taken.docx").string(), dir.str() + "/tmp"));
  EXPECT_TRUE(std::filesystem::exists(dir / "taken.docx" / "inside"));
}

TEST(DocxPackage, JobEndingBeforeItsLastPositionStillClosesTheBody) {
  TempDir dir;
  const std::string out = (dir / "short.docx").string();
  // The job is announced with three positions but receives two pages, so neither of them is the
  // last one and neither closes the body.
  ASSERT_TRUE(fixture::WriteWordJob(NumberedPages(2), out, dir.str() + "/tmp", {}, 3));
  const std::string document = fixture::ReadZip(out).at("word/document.xml");
  // The closing section stands bare before the end of the body and is continuous, so it does not
  // ask for another page. Its size is 612 by 792 points at 20 twips each, 12240 by 15840.
  EXPECT_NE(document.find("<w:type w:val=\"continuous\"/><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
                          "<w:pgMar w:header=\"0\" w:footer=\"0\" w:top=\"0\" w:bottom=\"0\" "
                          "w:left=\"0\" w:right=\"0\" w:gutter=\"0\"/></w:sectPr></w:body>"),
            std::string::npos);
  // Two sections from the pages and the closing one.
  EXPECT_EQ(CountOf(document, "<w:sectPr>"), 3);
}

TEST(DocxPackage, HostileTextFromThePdfLeavesEveryPartWellFormed) {
  TempDir dir;
  std::vector<std::unique_ptr<nsPDFData::CTextPage>> pages;
  pages.push_back(MakePage());
  nsPDFData::CTextLine& paragraph = AddTextBlock(*pages.back(), Rect(72, 72, 300, 14), "x");
  auto* line = nsPDFData::AsLine(paragraph.children.front());
  // Mixes characters that need escaping with ones XML 1.0 does not allow even when escaped: the
  // control characters 0x01 and 0x1F, half of a surrogate pair (0xD800) and 0xFFFE. The sequence
  // ]]> is there because it may not stand in element text as it is.
  const WString nasty = {u'a', 0x01,   u'"', u'<',   u']', u']',
                         u'>', 0xD800, u'&', 0xFFFE, 0x1F, u'b'};
  // The same string is used as text, font name and link target, so it reaches both element content
  // and attribute values, once for each kind of link.
  for (LinkKind kind : {kLinkWeb, kLinkMail, kLinkPage}) {
    nsPDFData::CTextWord& word = fixture::AddWord(*line, "w", Rect(72, 72, 10, 12));
    word.text = nasty;
    word.format.fontFamily = nasty;
    word.linkKind = kind;
    word.linkText = nasty;
  }
  const std::string out = (dir / "hostile.docx").string();
  ASSERT_TRUE(fixture::WriteWordJob(pages, out, dir.str() + "/tmp"));
  const auto entries = fixture::ReadZip(out);
  for (const std::string& problem : fixture::PackageProblems(entries)) ADD_FAILURE() << problem;
  EXPECT_EQ(entries.at("word/document.xml").find('\x01'), std::string::npos);
  EXPECT_EQ(entries.at("word/_rels/document.xml.rels").find('\x01'), std::string::npos);
  // The outside parser is an extra check: on a machine without xmllint the test still rests on
  // PackageProblems and the two searches above.
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    for (const char* part : {"word/document.xml", "word/_rels/document.xml.rels"}) {
      const std::filesystem::path copy = dir / "part.xml";
      // Both parts go through the same file in turn. Opening it empties it, and the stream closes
      // at the end of the statement, before xmllint reads it.
      std::ofstream(copy, std::ios::binary) << entries.at(part);
      EXPECT_EQ(std::system(("xmllint --noout '" + copy.string() + "'").c_str()), 0) << part;
    }
  }
}

TEST(DocxPackage, WorkingFolderThatCannotBeMadeIsReported) {
  TempDir dir;
  std::ofstream(dir / "plain-file") << "x";
  const std::string out = (dir / "x.docx").string();
  // The path given for temporary files is an ordinary file, so no folder can be made beneath it.
  EXPECT_FALSE(fixture::WriteWordJob(NumberedPages(1), out, (dir / "plain-file").string()));
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(DocxPackage, PictureThatCannotBeStoredFailsTheJobWithoutAnOutput) {
  TempDir dir;
  const std::string out = (dir / "pictures.docx").string();
  WriterJob job;
  job.outputPath = Utf8ToWide(out);
  job.pageCount = 1;
  job.programFolder = ProgramFolderW();
  job.tempFolder = Utf8ToWide(dir.str());
  CDocxWriter writer;
  ASSERT_TRUE(writer.Begin(job));
  // Begin has already made its working folder here. It is the sole folder in the temporary
  // directory, and the assertion on the size must hold before its path is used.
  const std::vector<std::string> working = fixture::FoldersIn(dir.str());
  ASSERT_EQ(working.size(), 1u);
  // This has to happen between Begin and AddPage: the job starts normally, and then the picture
  // finds no folder to be stored in.
  std::filesystem::remove_all(std::filesystem::path(working.front()) / "word" / "media");
  auto page = MakePage();
  fixture::AddPicture(*page, Rect(10, 10, 20, 20), fixture::MakeJpeg(2, 2, 1, 2, 3), 1);
  writer.AddPage(*page, 1);
  // The failure arises while the page is added but is expected here, so it has to be remembered
  // until End, which must then leave no output behind.
  EXPECT_FALSE(writer.End());
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace

// Documents of the writer read back by other programs: python-docx, unzip, xmllint and
// LibreOffice (turned into PDF, then measured with the poppler tools). Skipped where a tool is
// not installed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "foundation/text.h"
#include "support/package_check.h"
#include "support/temp_dir.h"
#include "writers/docx_job.h"
#include "writers/page_builder.h"

namespace {

namespace fs = std::filesystem;
using fixture::AddColumn;
using fixture::AddLine;
using fixture::AddParagraph;
using fixture::AddWord;
using fixture::CountOf;
using fixture::MakePage;
using fixture::Rect;
using nsPDFData::CTextLine;
using Pages = std::vector<std::unique_ptr<nsPDFData::CTextPage>>;

bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; its standard output, and its exit status in `status`.
std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer;
  std::size_t read;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), read);
  const int result = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return out;
}

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

// python-docx opens it, unzip finds no damage, xmllint accepts every XML part.
void ExpectReadable(const fs::path& docx, const TempDir& dir) {
  int status = 0;
  if (HaveTool("/usr/bin/python3") &&
      RunCommand("/usr/bin/python3 -c 'import docx' 2>/dev/null", &status) == "" && status == 0) {
    const std::string text = RunCommand(
        "/usr/bin/python3 -c \"import docx,sys; d=docx.Document(sys.argv[1]); "
        "print(len(d.element.body.findall('.//{*}t')))\" " +
            Quote(docx) + " 2>&1",
        &status);
    EXPECT_EQ(status, 0) << text;
  }
  if (HaveTool("unzip")) {
    const std::string test = RunCommand("unzip -t " + Quote(docx) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << test;
  }
  if (HaveTool("xmllint")) {
    const fs::path unpacked = dir / (docx.stem().string() + "-parts");
    fs::create_directories(unpacked);
    for (const auto& [name, bytes] : fixture::ReadZip(docx.string())) {
      if (name.empty() || name.back() == '/') continue;
      const fs::path part = unpacked / name;
      fs::create_directories(part.parent_path());
      std::ofstream(part, std::ios::binary) << bytes;
      if (name.size() > 4 &&
          (name.substr(name.size() - 4) == ".xml" || name.substr(name.size() - 5) == ".rels")) {
        const std::string lint = RunCommand("xmllint --noout " + Quote(part) + " 2>&1", &status);
        EXPECT_EQ(status, 0) << name << ": " << lint;
      }
    }
  }
  EXPECT_TRUE(fixture::PackageProblems(fixture::ReadZip(docx.string())).empty());
}

fs::path PdfOf(const fs::path& docx, const TempDir& dir) {
  return dir / "pdf" / (docx.stem().string() + ".pdf");
}

// Converts a document to OpenDocument text and gives its content.xml; empty when LibreOffice
// is not installed.
std::string ContentAsOpenDocument(const fs::path& docx, const TempDir& dir) {
  if (!HaveTool("soffice")) return std::string();
  RunCommand("cd " + Quote(dir.path()) + " && HOME=" + Quote(dir.path()) +
             " timeout 300 soffice -env:UserInstallation=file://" + (dir / "lo-profile").string() +
             " --headless --convert-to odt --outdir " + Quote(dir / "odt") + " " + Quote(docx) +
             " >/dev/null 2>&1");
  const auto entries = fixture::ReadZip((dir / "odt" / (docx.stem().string() + ".odt")).string());
  const auto content = entries.find("content.xml");
  return content == entries.end() ? std::string() : content->second;
}

// Converts the documents to PDF in one LibreOffice run with a private profile; false when
// LibreOffice is not installed.
bool ConvertToPdf(const std::vector<fs::path>& documents, const TempDir& dir) {
  if (!HaveTool("soffice")) return false;
  std::string command = "cd " + Quote(dir.path()) + " && HOME=" + Quote(dir.path()) +
                        " timeout 300 soffice -env:UserInstallation=file://" +
                        (dir / "lo-profile").string() + " --headless --convert-to pdf --outdir " +
                        Quote(dir / "pdf");
  for (const fs::path& d : documents) command += " " + Quote(d);
  const std::string log = RunCommand(command + " 2>&1");
  for (const fs::path& d : documents) {
    if (!fs::exists(PdfOf(d, dir)))
      ADD_FAILURE() << "LibreOffice did not convert " << d << ": " << log;
  }
  return true;
}

// "Page    N size: W x H pts" lines of pdfinfo, as (W, H) per page.
std::vector<std::pair<double, double>> PageSizes(const fs::path& pdf) {
  std::vector<std::pair<double, double>> sizes;
  std::smatch pages;
  const std::string summary = RunCommand("pdfinfo " + Quote(pdf) + " 2>/dev/null");
  if (!std::regex_search(summary, pages, std::regex("Pages: +([0-9]+)"))) return sizes;
  const std::string info =
      RunCommand("pdfinfo -f 1 -l " + pages[1].str() + " " + Quote(pdf) + " 2>/dev/null");
  std::regex line("Page +[0-9]+ size: +([0-9.]+) x ([0-9.]+) pts");
  for (auto it = std::sregex_iterator(info.begin(), info.end(), line); it != std::sregex_iterator();
       ++it) {
    sizes.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  }
  return sizes;
}

struct WordBox {
  double xMin, yMin;
};
// Words of the PDF with the top-left corners of their boxes.
std::map<std::string, WordBox> WordBoxes(const fs::path& pdf) {
  std::map<std::string, WordBox> words;
  const std::string html = RunCommand("pdftotext -bbox " + Quote(pdf) + " - 2>/dev/null");
  std::regex word(
      "<word xMin=\"(-?[0-9.]+)\" yMin=\"(-?[0-9.]+)\" xMax=\"-?[0-9.]+\" "
      "yMax=\"-?[0-9.]+\">([^<]*)</word>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it) {
    words.emplace((*it)[3], WordBox{std::stod((*it)[1]), std::stod((*it)[2])});
  }
  return words;
}

// A page with a two-column block, a tabbed paragraph, web, mail and page links and a merged,
// bordered, filled table.
Pages StructurePages() {
  Pages pages;
  pages.push_back(MakePage());
  nsPDFData::CTextPage& page = *pages.back();
  CTextLine& block = fixture::AddBlock(page, Rect(72, 72, 468, 100));
  const char* texts[2] = {"left column text", "right column text"};
  for (int c = 0; c < 2; ++c) {
    const float x = 72 + 252.0f * c;
    CTextLine& column = AddColumn(block, Rect(x, 72, 216, 100));
    CTextLine& p = AddParagraph(column, Rect(x, 72, 216, 14));
    CTextLine& line = AddLine(p, Rect(x, 72, 216, 14));
    AddWord(line, texts[c], Rect(x, 72, 100, 12)).spacesAfter = 0;
  }
  CTextLine& body = fixture::AddBlock(page, Rect(72, 200, 468, 300));
  CTextLine& column = AddColumn(body, Rect(72, 200, 468, 300));
  CTextLine& tabbed = AddParagraph(column, Rect(72, 200, 468, 14));
  tabbed.leftIndent = 72;
  CTextLine& line = AddLine(tabbed, Rect(72, 200, 468, 14));
  nsPDFData::CTextWord& name = AddWord(line, "Name", Rect(72, 200, 30, 12));
  name.spacesAfter = -1;
  name.tabPosition = 216;
  nsPDFData::CTextWord& web = AddWord(line, "site", Rect(216, 200, 30, 12));
  web.linkKind = kLinkWeb;
  web.linkText = u"https://example.org/?a=1&b=2";
  nsPDFData::CTextWord& mail = AddWord(line, "mail", Rect(260, 200, 30, 12));
  mail.linkKind = kLinkMail;
  mail.linkText = u"someone@example.org";
  nsPDFData::CTextWord& internal = AddWord(line, "next", Rect(300, 200, 30, 12));
  internal.linkKind = kLinkPage;
  internal.linkText = u"2";
  internal.spacesAfter = 0;
  nsPDFData::CLogicTable& table =
      fixture::AddTable(column, {230, 250, 270, 290}, {72, 172, 272, 372});
  fixture::AddCell(table, 1, 1, 1, 2, "merged across");
  fixture::AddCell(table, 1, 3, 1, 3, "c13");
  fixture::AddCell(table, 2, 1, 3, 1, "merged down");
  for (int r = 2; r <= 3; ++r) {
    for (int c = 2; c <= 3; ++c)
      fixture::AddCell(table, r, c, r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
  }
  for (const auto& cell : table.cells) {
    for (int side = 0; side < 4; ++side) fixture::SetBorder(*cell, side, 0, 0, 0, 0, 1);
    cell->fillRed = 255;
    cell->fillGreen = 255;
    cell->fillBlue = 200;
    cell->fillAlpha = 255;
  }
  pages.push_back(MakePage());
  fixture::AddTextBlock(*pages.back(), Rect(72, 72, 300, 14), "second page");
  return pages;
}

// A page with a picture, a red stroked rectangle, a dashed curve and a floating text box.
Pages DrawingPages() {
  Pages pages;
  pages.push_back(MakePage());
  nsPDFData::CTextPage& page = *pages.back();
  fixture::AddTextBlock(page, Rect(72, 72, 300, 14), "Body text");
  fixture::AddPicture(page, Rect(100, 150, 144, 108), fixture::MakeJpeg(40, 30, 0, 128, 255), 1);
  DrawGroup& rectangle =
      fixture::AddPolyline(page, {300, 150, 450, 150, 450, 250, 300, 250, 300, 150}, 2);
  fixture::StrokeGroup(rectangle, 255, 0, 0, 2, 0);
  DrawGroup& curve = fixture::AddCurve(page, 100, 400, 300, 400, 150, 300, 250, 500, 3);
  fixture::StrokeGroup(curve, 0, 0, 255, 1, 1);
  fixture::AddTextBox(page, Rect(320, 600, 200, 14), "Floating box words");
  return pages;
}

// Ten one-line blocks 50 pt apart, with spacer blocks for the gaps: each block and spacer is a
// section of its own.
Pages StackedPages() {
  Pages pages;
  pages.push_back(MakePage());
  fixture::AddSpacerBlock(*pages.back(), 72);
  for (int i = 0; i < 10; ++i) {
    fixture::AddTextBlock(*pages.back(), Rect(72, 72 + 50.0f * i, 300, 12),
                          "Line" + std::to_string(i));
    fixture::AddSpacerBlock(*pages.back(), 50 - 13.8f);  // 13.8: a line of 12 pt Arial
  }
  return pages;
}

// 120 pages in order, alternating Letter and A4, each naming its number.
Pages LongPages() {
  Pages pages;
  for (int i = 1; i <= 120; ++i) {
    pages.push_back(i % 2 ? MakePage(612, 792) : MakePage(595, 842));
    if (i % 10 != 0)
      fixture::AddTextBlock(*pages.back(), Rect(72, 72, 300, 14), "Page P" + std::to_string(i));
  }
  return pages;
}

// A page of the run and paragraph kinds the pages above leave out: words bold, italic, struck,
// underlined, highlighted, scaled and spaced, with gaps that carry those properties on; East
// Asian words with a tab stop; and vertical text read both ways.
Pages StyledPages() {
  Pages pages;
  pages.push_back(MakePage());
  nsPDFData::CTextPage& page = *pages.back();
  CTextLine& block = fixture::AddBlock(page, Rect(72, 72, 468, 100));
  CTextLine& column = AddColumn(block, Rect(72, 72, 468, 100));
  CTextLine& styled = AddParagraph(column, Rect(72, 72, 468, 14), nsPDFData::kLineRuleExact, 14);
  CTextLine& line = AddLine(styled, Rect(72, 72, 468, 14));
  for (int i = 0; i < 3; ++i) {
    nsPDFData::CTextWord& word =
        AddWord(line, "styled" + std::to_string(i), Rect(72 + 80.0f * i, 72, 60, 12));
    CharFormat& f = word.format;
    f.bold = f.italic = f.strike = f.underline = 1;
    f.underlineKind = i == 0 ? kUnderlineDouble : kUnderlineSingle;
    word.highlighted = 1;
    word.highlightRed = 255;
    word.highlightGreen = 255;
    word.scalePercent = word.scalePercentAlt = 90;
    word.charSpacing = word.spaceAdjust = 0.5f;
    word.spacesAfter = 2;
  }
  CTextLine& eastAsian = AddParagraph(column, Rect(72, 100, 468, 14));
  CTextLine& tabbed = AddLine(eastAsian, Rect(72, 100, 468, 14));
  nsPDFData::CTextWord& first = AddWord(tabbed, "\u6F22\u5B57", Rect(72, 100, 24, 12));
  first.spacesAfter = -1;
  first.tabPosition = 144;
  AddWord(tabbed, "\u4EEE\u540D", Rect(144, 100, 24, 12)).spacesAfter = 0;
  fixture::AddTextBox(page, Rect(500, 200, 14, 200), "upwards text", 90);
  fixture::AddTextBox(page, Rect(40, 200, 14, 200), "downwards text", 270);
  return pages;
}

// The schema each XML part of a Word package answers to, within the schema folder; empty for a
// part the folder has none for (the core properties).
std::string SchemaOf(const std::string& part) {
  const auto endsWith = [&](const std::string& end) {
    return part.size() >= end.size() &&
           part.compare(part.size() - end.size(), end.size(), end) == 0;
  };
  if (part == "[Content_Types].xml") return "opc-xsd/opc-contentTypes.xsd";
  if (endsWith(".rels")) return "opc-xsd/opc-relationships.xsd";
  if (part == "docProps/app.xml") return "shared-documentPropertiesExtended.xsd";
  if (part.rfind("word/theme/", 0) == 0 && endsWith(".xml")) return "dml-main.xsd";
  if (part.rfind("word/", 0) == 0 && endsWith(".xml")) return "all-wml.xsd";
  return std::string();
}

// Every part of every kind of markup the writer makes follows the format's schemas, so readers
// that hold files to them open the documents without a repair.
TEST(DocxReaders, EveryPartValidatesAgainstTheSchemas) {
  const fs::path schemas = OoxmlSchemasDir();
  if (schemas.empty() || !HaveTool("xmllint"))
    GTEST_SKIP() << "no OOXML schema folder (BREVIK_OOXML_SCHEMAS) or no xmllint";
  TempDir dir;
  const std::pair<const char*, Pages (*)()> jobs[] = {{"structure", StructurePages},
                                                      {"drawing", DrawingPages},
                                                      {"stacked", StackedPages},
                                                      {"styled", StyledPages}};
  for (const auto& [name, makePages] : jobs) {
    const fs::path docx = dir / (std::string(name) + ".docx");
    ASSERT_TRUE(fixture::WriteWordJob(makePages(), docx.string(), dir.str() + "/tmp"));
    const auto entries = fixture::ReadZip(docx.string());
    if (std::string(name) == "structure") {
      // The second column starts with a column break.
      EXPECT_NE(entries.at("word/document.xml").find("w:type=\"column\""), std::string::npos);
    }
    for (const auto& [part, bytes] : entries) {
      const std::string schema = SchemaOf(part);
      if (schema.empty()) continue;
      const fs::path file = dir / "part.xml";
      std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
      int status = 0;
      const std::string errors =
          RunCommand("xmllint --noout --nonet --schema " + Quote(schemas / schema) + " " +
                         Quote(file) + " 2>&1",
                     &status);
      EXPECT_EQ(status, 0) << name << ": " << part << ": " << errors;
    }
  }
}

TEST(DocxReaders, StructureFixtureHasColumnsMergesAndLinks) {
  TempDir dir;
  const fs::path docx = dir / "structure.docx";
  ASSERT_TRUE(fixture::WriteWordJob(StructurePages(), docx.string(), dir.str() + "/tmp"));
  const auto entries = fixture::ReadZip(docx.string());
  const std::string document = entries.at("word/document.xml");
  const std::string rels = entries.at("word/_rels/document.xml.rels");
  EXPECT_NE(document.find("<w:cols w:num=\"2\""), std::string::npos);
  EXPECT_NE(document.find("<w:gridSpan w:val=\"2\"/>"), std::string::npos);
  EXPECT_NE(document.find("<w:vMerge w:val=\"restart\"/>"), std::string::npos);
  EXPECT_NE(document.find("<w:tab w:val=\"left\" w:pos=\"4320\"/>"), std::string::npos);
  EXPECT_NE(document.find("w:anchor=\"PageMark2\""), std::string::npos);
  EXPECT_NE(rels.find("Target=\"https://example.org/?a=1&amp;b=2\" TargetMode=\"External\""),
            std::string::npos);
  EXPECT_NE(rels.find("Target=\"mailto:someone@example.org\" TargetMode=\"External\""),
            std::string::npos);
  ExpectReadable(docx, dir);

  // LibreOffice reads the three links and the page bookmarks they lead to.
  const std::string content = ContentAsOpenDocument(docx, dir);
  if (content.empty()) GTEST_SKIP() << "LibreOffice not installed";
  EXPECT_NE(content.find("xlink:href=\"https://example.org/?a=1&amp;b=2\""), std::string::npos);
  EXPECT_NE(content.find("xlink:href=\"mailto:someone@example.org\""), std::string::npos);
  EXPECT_NE(content.find("xlink:href=\"#PageMark2\""), std::string::npos);
  EXPECT_NE(content.find("<text:bookmark text:name=\"PageMark2\"/>"), std::string::npos);
}

TEST(DocxReaders, LibreOfficeKeepsPagesSizesPicturesAndTextBoxes) {
  TempDir dir;
  const fs::path structure = dir / "structure.docx";
  const fs::path drawing = dir / "drawing.docx";
  const fs::path longJob = dir / "long.docx";
  const fs::path shortJob = dir / "short.docx";  // the job's third page never came
  const fs::path stacked = dir / "stacked.docx";
  ASSERT_TRUE(fixture::WriteWordJob(StackedPages(), stacked.string(), dir.str() + "/tmp"));
  Pages twoPages;
  twoPages.push_back(MakePage(612, 792));
  fixture::AddTextBlock(*twoPages.back(), Rect(72, 72, 300, 14), "one");
  twoPages.push_back(MakePage(595, 842));
  ASSERT_TRUE(fixture::WriteWordJob(twoPages, shortJob.string(), dir.str() + "/tmp", {}, 3));
  ASSERT_TRUE(fixture::WriteWordJob(StructurePages(), structure.string(), dir.str() + "/tmp"));
  ASSERT_TRUE(fixture::WriteWordJob(DrawingPages(), drawing.string(), dir.str() + "/tmp"));
  ASSERT_TRUE(fixture::WriteWordJob(LongPages(), longJob.string(), dir.str() + "/tmp"));
  for (const fs::path& d : {structure, drawing, longJob, shortJob, stacked}) ExpectReadable(d, dir);
  if (!HaveTool("pdfinfo") ||
      !ConvertToPdf({structure, drawing, longJob, shortJob, stacked}, dir)) {
    GTEST_SKIP() << "LibreOffice or poppler tools not installed";
  }

  // For a look by eye: BREVIK_KEEP_OUTPUT=<folder> keeps the documents and their PDFs.
  if (const char* keep = std::getenv("BREVIK_KEEP_OUTPUT")) {
    std::error_code ignored;
    fs::copy(dir.path(), keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             ignored);
  }
  const auto structureSizes = PageSizes(PdfOf(structure, dir));
  EXPECT_EQ(structureSizes.size(), 2u);
  const auto drawingSizes = PageSizes(PdfOf(drawing, dir));
  ASSERT_EQ(drawingSizes.size(), 1u);
  EXPECT_NEAR(drawingSizes[0].first, 612, 0.5);
  EXPECT_NEAR(drawingSizes[0].second, 792, 0.5);

  EXPECT_EQ(PageSizes(PdfOf(shortJob, dir)).size(), 2u);

  // Section breaks add no height: the tenth block is still where the page had it.
  const auto stackedWords = WordBoxes(PdfOf(stacked, dir));
  for (int i = 0; i < 10; ++i) {
    const std::string name = "Line" + std::to_string(i);
    ASSERT_EQ(stackedWords.count(name), 1u) << name;
    EXPECT_NEAR(stackedWords.at(name).yMin, 72 + 50 * i, 3) << name;
  }

  const auto longSizes = PageSizes(PdfOf(longJob, dir));
  ASSERT_EQ(longSizes.size(), 120u);
  for (std::size_t i = 0; i < longSizes.size(); ++i) {
    EXPECT_NEAR(longSizes[i].first, i % 2 ? 595 : 612, 0.5) << "page " << i + 1;
    EXPECT_NEAR(longSizes[i].second, i % 2 ? 842 : 792, 0.5) << "page " << i + 1;
  }
  // Each page's text lands on its own page.
  for (int page : {1, 2, 49, 51, 101, 119}) {
    const std::string text =
        RunCommand("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                   Quote(PdfOf(longJob, dir)) + " - 2>/dev/null");
    EXPECT_NE(text.find("P" + std::to_string(page) + "\n"), std::string::npos)
        << "page " << page << ": " << text;
  }

  // The picture is there at its pixel size.
  const std::string images =
      RunCommand("pdfimages -list " + Quote(PdfOf(drawing, dir)) + " 2>/dev/null");
  EXPECT_TRUE(std::regex_search(images, std::regex("\\n +1 +[0-9]+ +image +40 +30 "))) << images;
  // The text box's words stand where the box was placed.
  const auto words = WordBoxes(PdfOf(drawing, dir));
  ASSERT_EQ(words.count("Floating"), 1u);
  EXPECT_NEAR(words.at("Floating").xMin, 320, 3);
  EXPECT_NEAR(words.at("Floating").yMin, 600, 3);
  EXPECT_EQ(words.count("words"), 1u);
  EXPECT_EQ(words.count("Body"), 1u);
}

}  // namespace

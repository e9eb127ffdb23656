/*
 * Builds small pages by hand, turns them into e-book markup and whole books, and compares the
 * resulting text and archive parts with what is expected. The markup tests pass one page and a
 * context from Book to BuildPageXhtml, so they need no archive. The tests on EpubWriterTest drive
 * a CEpubWriter through Begin, then AddPage with positions counted from 1, then End or Abort, and
 * read a finished book back with ReadZip. A picture file has to lie in the pictures folder before
 * its page is handed over, because a picture without a file is not placed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "foundation/text.h"
#include "support/package_check.h"
#include "support/temp_dir.h"
#include "writers/epub/book_parts.h"
#include "writers/epub/epub_writer.h"
#include "writers/epub/page_xhtml.h"
#include "writers/page_builder.h"

using namespace fixture;
namespace fs = std::filesystem;

namespace {

// A paragraph of one line per text at y, in a block of its own.
CTextLine& AddParagraphLines(CTextPage& page, float y, const std::vector<std::string>& lines) {
  // Lines are 12 points high and start 14 apart, so two lines at y 100 stand at 100 and 114 in a
  // block 28 high.
  CTextLine& block = AddBlock(page, Rect(72, y, 400, 14.0f * lines.size()));
  CTextLine& column = AddColumn(block, block.rect);
  CTextLine& paragraph = AddParagraph(column, block.rect);
  float lineY = y;
  for (const std::string& text : lines) {
    CTextLine& line = AddLine(paragraph, Rect(72, lineY, 400, 12));
    float x = 72;
    std::size_t start = 0;
    // The comparison includes the end of the text: after the last word start is size + 1, which
    // stops the loop, while an empty text still gives one empty word. Words are 6 points per byte
    // with 3 between them, so in "web bold" the first is 18 wide at 72 and the second starts at
    // 93. A Hebrew letter takes two bytes and so counts 12 points.
    while (start <= text.size()) {
      std::size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      const float width = 6.0f * (end - start);
      AddWord(line, text.substr(start, end - start), Rect(x, lineY, width, 12));
      x += width + 3;
      start = end + 1;
    }
    lineY += 14;
  }
  return paragraph;
}

// The paragraph must have a line and that line a word, since front() on an empty list is
// undefined. The reference points into the page, so a change to it shows in the markup built
// later.
CTextWord& FirstWordOf(CTextLine& paragraph) {
  return *nsPDFData::AsWord(nsPDFData::AsLine(paragraph.children.front())->words.front());
}

// True when an <a> element opens while another is still open.
bool HasNestedAnchors(const std::string& markup) {
  // Depth rises at "<a " and falls at "</a>"; the blank keeps other elements starting with "a" out
  // of the count. The && matters: ++depth runs only when a tag really opens here.
  int depth = 0;
  for (std::size_t i = 0; i < markup.size(); ++i) {
    if (markup.compare(i, 3, "<a ") == 0 && ++depth > 1) return true;
    if (markup.compare(i, 4, "</a>") == 0) --depth;
  }
  return false;
}

// Binary mode keeps the archive's bytes unchanged on every platform. A file that cannot be opened
// reads as an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The blank line after paragraphs is off, so the expected strings can have one paragraph directly
// after another. The images folder must still exist when the markup is built, since pictures are
// looked up there.
EpubBookContext Book(int pageCount, const TempDir& images) {
  EpubBookContext book;
  book.pageCount = pageCount;
  book.blankLineAfterParagraph = false;
  book.imagesFolder = Utf8ToWide(images.str());
  return book;
}

}  // namespace

// A chapter takes 50 pages, and a rest of up to 20 joins the chapter before it: 70 pages make one
// chapter, 71 make two, 120 two and 121 three. Position 60 is therefore in chapter 1 of a 70-page
// job, although plain division by 50 would put it in the second. A job of no pages still counts
// one chapter.
TEST(EpubChapters, FiftyPagesEachWithShortTailsJoiningTheLastChapter) {
  struct Case {
    int pages, chapters;
    // Pairs of a page position and the chapter expected for it; the job of no pages has no
    // position to ask about.
    std::vector<std::pair<int, int>> positionChapter;
  } cases[] = {
      {1, 1, {{1, 1}}},
      {20, 1, {{20, 1}}},
      {50, 1, {{50, 1}}},
      {70, 1, {{60, 1}, {70, 1}}},
      {71, 2, {{50, 1}, {51, 2}, {71, 2}}},
      {120, 2, {{100, 2}, {120, 2}}},
      {121, 3, {{101, 3}, {121, 3}}},
      {0, 1, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChapterCount(c.pages), c.chapters) << c.pages;
    for (auto [position, chapter] : c.positionChapter)
      EXPECT_EQ(ChapterOf(position, c.pages), chapter) << c.pages << " " << position;
  }
}

TEST(EpubPageMarkup, TextIsEscapedAndForbiddenCharactersDropped) {
  TempDir images;
  auto page = MakePage();
  CTextLine& paragraph = AddParagraphLines(*page, 100, {"x"});
  // A surrogate pair is one character; a lone half is dropped.
  FirstWordOf(paragraph).text = u"a<b & \"c\">\u0001\u00e9\U0001D11E\xDC00";
  const std::string text = BuildPageXhtml(*page, 1, Book(1, images)).text;
  // The text comes out as UTF-8: two bytes for the accented letter and four for the surrogate
  // pair. The break right after them shows that the lone half left nothing behind, not even a
  // replacement character.
  EXPECT_NE(text.find("a&lt;b &amp; &quot;c&quot;&gt;\xC3\xA9\xF0\x9D\x84\x9E<br/>"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find('\x01'), std::string::npos);
}

// Runs smaller than their line's text and standing above or below its baseline are superscripts
// and subscripts, each around its own text.
TEST(EpubPageMarkup, RaisedAndLoweredRunsAreSuperscriptsAndSubscripts) {
  TempDir images;
  auto page = MakePage();
  CTextLine& paragraph = AddParagraphLines(*page, 100, {"10 6 and H 2 O"});
  // Size, baseline, and the blank before each run.
  const struct {
    // Baselines grow downwards: 105 stands above the line's 110 and makes a superscript, 111
    // stands below it and makes a subscript. There must be one entry for each of the six words, as
    // the loop below indexes them in step.
    float size, baseline, blankBefore;
  } runs[] = {{12, 110, 0}, {7, 105, 0}, {12, 110, 3}, {12, 110, 3}, {7, 111, 0}, {12, 110, 0}};
  std::size_t i = 0;
  float x = 72;
  for (nsPDFData::CTextBase* item : nsPDFData::AsLine(paragraph.children.front())->words) {
    CTextWord* word = nsPDFData::AsWord(item);
    word->format.size = runs[i].size;
    word->baseline = runs[i].baseline;
    // Moves the words so that the gaps decide where blanks go: "10" ends at 84 and "6" starts
    // there, so no blank is written, while "and" starts at 93, 3 points after "6" ends.
    word->rect.x = x + runs[i].blankBefore;
    x = RightOf(word->rect);
    ++i;
  }
  const std::string text = BuildPageXhtml(*page, 1, Book(1, images)).text;
  // The blank before "and" falls outside the sup element, so each element holds only its own run.
  EXPECT_NE(text.find("10<sup>6</sup> and H<sub>2</sub>O<br/>"), std::string::npos) << text;
}

TEST(EpubPageMarkup, AnchorsNeverNestLinksAndStylesCloseInOrder) {
  TempDir images;
  auto page = MakePage();
  CTextLine& paragraph = AddParagraphLines(*page, 100, {"web bold plain"});
  auto* line = nsPDFData::AsLine(paragraph.children.front());
  // The words stand in the line in the order of the text, so the iterator gives "web" first and
  // "bold" after it; "plain" keeps its defaults.
  auto word = line->words.begin();
  auto* web = nsPDFData::AsWord(*word++);
  web->linkKind = kLinkWeb;
  web->linkText = u"https://example.org/a b";
  auto* bold = nsPDFData::AsWord(*word);
  bold->format.bold = 1;
  bold->linkKind = kLinkWeb;
  // The same kind and address on neighbouring words make them one link, which has to stay open
  // across the change to bold.
  bold->linkText = web->linkText;
  // A link of another page points here, at the top of the paragraph.
  LinkItem record;
  // The paragraph starts at 100, so a destination at 90 lies just above it and the anchor goes in
  // front of its first word.
  record.destY = 90;
  record.anchor = 7;
  record.targetPage = 1;
  // The list holds a pointer to the local record, which must live until the markup has been built.
  page->incomingLinks.push_back(&record);
  const std::string text = BuildPageXhtml(*page, 1, Book(1, images)).text;
  // The empty anchor closes before the link opens, so the two never nest. Inside the link the bold
  // run closes first, and the blank after "bold" stays within both. The blank in the address
  // becomes %20.
  EXPECT_NE(text.find("<a id=\"C7\"></a><a href=\"https://example.org/a%20b\">web <b>bold </b></a>"
                      "plain<br/>"),
            std::string::npos)
      << text;
  EXPECT_FALSE(HasNestedAnchors(text)) << text;
  // A record that got its anchor is taken off the page's list.
  EXPECT_TRUE(page->incomingLinks.empty());
}

TEST(EpubPageMarkup, AnchorsBelowTheLastParagraphGoOnToTheNextPage) {
  TempDir images;
  auto page = MakePage();
  AddParagraphLines(*page, 100, {"only text"});
  LinkItem below;
  // The only paragraph ends at 114, so nothing on this page stands at or below 500 to carry the
  // anchor.
  below.destY = 500;
  below.anchor = 3;
  below.targetPage = 4;
  page->incomingLinks.push_back(&below);
  const std::string text = BuildPageXhtml(*page, 4, Book(9, images)).text;
  EXPECT_EQ(text.find("C3"), std::string::npos);
  // The record moves from page 4 to page 5 of 9, and its negative height puts it above whatever
  // that page holds, so the first paragraph there can take the anchor.
  EXPECT_EQ(below.targetPage, 5);
  EXPECT_LT(below.destY, 0);
}

TEST(EpubPageMarkup, PicturesArePlacedBeforeTheTextTheyStandAboveOrBeside) {
  TempDir images;
  // Files 1 to 3 exist and 4 does not, which is what keeps the fourth picture out of the markup.
  for (int n : {1, 2, 3}) std::ofstream(images / (std::to_string(n) + ".jpg")) << "jpeg";
  auto page = MakePage(600, 800);
  AddParagraphLines(*page, 300, {"text"});
  // Above the text; beside it and further left; touching the page's bottom edge; one whose
  // file the engine never wrote.
  const std::vector<std::uint8_t> none;
  ImageItem& above = AddPicture(*page, Rect(100, 50, 200, 100), none, 1);
  ImageItem& beside = AddPicture(*page, Rect(10, 290, 50, 50), none, 2);
  ImageItem& bottom = AddPicture(*page, Rect(100, 700, 200, 100), none, 3);
  ImageItem& missing = AddPicture(*page, Rect(100, 720, 20, 20), none, 4);
  // The file number, not the order of adding, names the picture in the markup.
  above.fileNo = 2;
  beside.fileNo = 1;
  bottom.fileNo = 3;
  missing.fileNo = 4;
  for (ImageItem* item : page->images) item->pixelWidth = item->pixelHeight = 40;
  const EpubPageMarkup markup = BuildPageXhtml(*page, 1, Book(1, images));
  // Picture 1 beside the text comes out before picture 2 above it, although 2 stands higher on the
  // page. Picture 3, whose lower edge at 800 is the page's own, follows the text and ends the
  // markup.
  const std::regex order(
      "src=\"../Images/1.jpg\"[^\n]*\n<img src=\"../Images/2.jpg\"[^\n]*\n\t\ttext<br/>\n<img "
      "src=\"../Images/3.jpg\" width=\"40\" height=\"40\" alt=\"\"/><br/>\n$");
  EXPECT_TRUE(std::regex_search(markup.text, order)) << markup.text;
  // Lists the file numbers in the order they were written, without the one that has no file.
  EXPECT_EQ(markup.picturesPlaced, (std::vector<int>{1, 2, 3}));
}

TEST(EpubPageMarkup, FloatingTextIsWrittenAtItsPlaceInReadingOrder) {
  TempDir images;
  auto page = MakePage();
  AddParagraphLines(*page, 100, {"first"});
  AddParagraphLines(*page, 300, {"third"});
  // Added last but standing at 200, between the paragraphs at 100 and 300, so its height decides
  // its place and not the order of adding.
  AddTextBox(*page, Rect(72, 200, 100, 20), "second", 90);
  const std::string text = BuildPageXhtml(*page, 1, Book(1, images)).text;
  EXPECT_TRUE(std::regex_search(text, std::regex("first<br/>\n\t\tsecond<br/>\n\t\tthird")))
      << text;
}

TEST(EpubPageMarkup, ARightToLeftParagraphIsABlockReadingRightToLeft) {
  TempDir images;
  auto page = MakePage();
  CTextLine& hebrew = AddParagraphLines(*page, 100, {"שלום עולם"});
  hebrew.rightToLeft = 1;
  AddParagraphLines(*page, 200, {"hello world"});
  const std::string text = BuildPageXhtml(*page, 1, Book(1, images)).text;
  // The words keep their reading order, and the direction is left to the dir attribute. The
  // paragraph after it stands outside the div.
  EXPECT_NE(text.find("<div dir=\"rtl\">שלום עולם<br/>\n</div>"), std::string::npos) << text;
  EXPECT_NE(text.find("\t\thello world<br/>"), std::string::npos) << text;
}

// Gives each test its own folder, which holds the finished book and, beside it, the temp folder
// for the writer's working files.
class EpubWriterTest : public ::testing::Test {
 protected:
  // Writes `bytes` as picture file `p`, as the engine would, and hands the writer page `p`
  // showing it.
  static void AddPicturePage(CEpubWriter& writer, const std::vector<std::uint8_t>& bytes, int p) {
    // Begin must have run, since the writer's pictures folder belongs to the running job.
    const fs::path images = WideToUtf8(writer.PicturesFolder());
    std::ofstream(images / (std::to_string(p) + ".jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto page = MakePage(600, 800);
    ImageItem& picture = AddPicture(*page, Rect(50, 50, 500, 600), bytes, 1);
    // Ties the picture to the file just written, which was closed at the end of its statement and
    // is complete before AddPage sees the page.
    picture.fileNo = p;
    writer.AddPage(*page, p);
  }
  WriterJob Job(int pageCount) {
    WriterJob job;
    job.outputPath = Utf8ToWide((dir_ / "book.epub").string());
    job.pageCount = pageCount;
    // The ampersand shows whether the title is escaped where the book repeats it.
    job.title = u"Tom & Jerry";
    job.tempFolder = Utf8ToWide((dir_ / "temp").string());
    fs::create_directories(dir_ / "temp");
    return job;
  }
  TempDir dir_;
};

// The job announces three pages but gets none: End reports failure, yet still clears the working
// folder that Begin made.
TEST_F(EpubWriterTest, EndWithoutPagesWritesNoBookAndFails) {
  CEpubWriter writer;
  ASSERT_TRUE(writer.Begin(Job(3)));
  EXPECT_FALSE(writer.PicturesFolder().empty());
  EXPECT_FALSE(writer.End());
  EXPECT_FALSE(fs::exists(dir_ / "book.epub"));
  EXPECT_TRUE(fixture::FoldersIn((dir_ / "temp").string()).empty());
}

TEST_F(EpubWriterTest, LinksResolveAcrossChaptersAndOutsideTheJobAreText) {
  CEpubWriter writer;
  // 72 pages leave 22 after the first 50, too many to join the first chapter, so pages 51 to 72
  // form a second one.
  WriterJob job = Job(72);
  ASSERT_TRUE(writer.Begin(job));
  const fs::path images = WideToUtf8(writer.PicturesFolder());
  std::ofstream(images / "cover.jpg") << "jpeg";
  std::ofstream(images / "1.jpg") << "jpeg";
  LinkItem forward;  // from page 1 to page 60, in the second chapter
  forward.anchor = 5;
  forward.targetPage = 60;
  for (int p = 1; p <= 72; ++p) {
    auto page = MakePage();
    CTextLine& paragraph = AddParagraphLines(*page, 100, {"page text here"});
    CTextWord& word = FirstWordOf(paragraph);
    if (p == 1) {
      // Page 60 and its record are still to come when this page is added, yet the link must end at
      // that record's anchor in the other chapter.
      word.linkKind = kLinkPage;
      word.linkText = u"60";
      word.linkAnchor = 5;
    } else if (p == 65) {  // back to page 2, whose anchor record was never offered
      word.linkKind = kLinkPage;
      word.linkText = u"2";
      word.linkAnchor = 9;
    } else if (p == 3) {  // a page the job does not hold
      word.linkKind = kLinkPage;
      word.linkText = u"80";
      word.linkAnchor = 11;
    }
    if (p == 60) page->incomingLinks.push_back(&forward);
    writer.AddPage(*page, p);
  }
  ASSERT_TRUE(writer.End());
  EXPECT_TRUE(fixture::FoldersIn((dir_ / "temp").string()).empty());

  const std::string bytes = ReadText(dir_ / "book.epub");
  // "mimetype" comes first and is stored: the local header's method is 0 and the name follows.
  ASSERT_GT(bytes.size(), 58u);
  // A ZIP local header has 30 fixed bytes, with the two-byte method at offset 8. The name takes 8
  // bytes and its content 20, which gives the 28 compared below; the content directly after the
  // name means there is no extra field.
  EXPECT_EQ(bytes.substr(8, 2), std::string(2, '\0'));
  EXPECT_EQ(bytes.substr(30, 28), "mimetypeapplication/epub+zip");

  auto parts = ReadZip((dir_ / "book.epub").string());
  const std::string& one = parts["OEBPS/Text/1.html"];
  const std::string& two = parts["OEBPS/Text/2.html"];
  // Only the first word carries the link, so it closes before "text".
  EXPECT_NE(one.find("<a href=\"2.html#C5\">page </a>text"), std::string::npos);
  EXPECT_NE(two.find("<a id=\"C5\"></a>"), std::string::npos);
  // Without a record for anchor 9 the link falls back to the anchor of the page itself.
  EXPECT_NE(two.find("<a href=\"1.html#P2\">page </a>text"), std::string::npos);
  EXPECT_NE(one.find("<a id=\"P2\"></a>"), std::string::npos);
  // Page 80 is past the job's 72 pages, so neither kind of address may appear for it.
  EXPECT_EQ(one.find("#C11"), std::string::npos);
  EXPECT_EQ(one.find("#P80"), std::string::npos);
  EXPECT_FALSE(HasNestedAnchors(one + two));
  EXPECT_EQ(parts.count("OEBPS/Text/3.html"), 0u);

  const std::string& opf = parts["OEBPS/content.opf"];
  EXPECT_NE(opf.find("<dc:title>Tom &amp; Jerry</dc:title>"), std::string::npos);
  EXPECT_NE(parts["OEBPS/toc.ncx"].find("<text>Tom &amp; Jerry</text>"), std::string::npos);
  EXPECT_NE(opf.find("href=\"Images/1.jpg\""), std::string::npos);
  EXPECT_NE(opf.find("<meta name=\"cover\" content=\"cover.jpg\" />"), std::string::npos);
  EXPECT_NE(opf.find("<itemref idref=\"x2.html\"/>"), std::string::npos);
  EXPECT_EQ(opf.find("x3.html"), std::string::npos);
  EXPECT_EQ(opf.find("<guide"), std::string::npos);
  // The form of a random UUID: the third group starts with 4 and the fourth with 8, 9, A or B. The
  // closing "<" rules out further digits.
  const std::regex uuid(
      "urn:uuid:[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}<");
  EXPECT_TRUE(std::regex_search(opf, uuid)) << opf;
}

TEST_F(EpubWriterTest, NoCoverIsListedWhenThereIsNone) {
  CEpubWriter writer;
  ASSERT_TRUE(writer.Begin(Job(1)));
  auto page = MakePage();
  AddParagraphLines(*page, 100, {"text"});
  writer.AddPage(*page, 1);
  ASSERT_TRUE(writer.End());
  // Taken as a copy, because the map returned by ReadZip is gone at the end of this statement.
  const std::string opf = ReadZip((dir_ / "book.epub").string())["OEBPS/content.opf"];
  EXPECT_EQ(opf.find("cover"), std::string::npos) << opf;
}

TEST_F(EpubWriterTest, APictureRepeatedOnSeveralPagesIsStoredOnce) {
  CEpubWriter writer;
  ASSERT_TRUE(writer.Begin(Job(3)));
  const fs::path images = WideToUtf8(writer.PicturesFolder());
  // Pages 1 and 3 show the same scan, page 2 another one; the engine wrote each to its own file.
  const std::vector<std::uint8_t> scan = {0xFF, 0xD8, 's', 'c', 'a', 'n', 0xFF, 0xD9};
  const std::vector<std::uint8_t> other = {0xFF, 0xD8, 'o', 't', 'h', 'e', 'r', 0xFF, 0xD9};
  // Page p shows entry p - 1, so the first and third files have equal bytes under different names.
  const std::vector<std::uint8_t>* shown[] = {&scan, &other, &scan};
  for (int p = 1; p <= 3; ++p) {
    const std::vector<std::uint8_t>& bytes = *shown[p - 1];
    std::ofstream(images / (std::to_string(p) + ".jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto page = MakePage(600, 800);
    AddParagraphLines(*page, 700, {"page text"});
    ImageItem& picture = AddPicture(*page, Rect(50, 50, 500, 600), bytes, 1);
    picture.fileNo = p;
    picture.pixelWidth = picture.pixelHeight = 40;
    writer.AddPage(*page, p);
  }
  ASSERT_TRUE(writer.End());

  auto parts = ReadZip((dir_ / "book.epub").string());
  EXPECT_EQ(parts["OEBPS/Images/1.jpg"], std::string(scan.begin(), scan.end()));
  EXPECT_EQ(parts["OEBPS/Images/2.jpg"], std::string(other.begin(), other.end()));
  // The third file repeats the first, so it is left out and page 3 refers to 1.jpg instead, which
  // makes two references in the chapter but one manifest entry.
  EXPECT_EQ(parts.count("OEBPS/Images/3.jpg"), 0u);
  const std::string& chapter = parts["OEBPS/Text/1.html"];
  EXPECT_EQ(CountOf(chapter, "src=\"../Images/1.jpg\""), 2) << chapter;
  EXPECT_EQ(CountOf(chapter, "src=\"../Images/2.jpg\""), 1) << chapter;
  const std::string& opf = parts["OEBPS/content.opf"];
  EXPECT_EQ(CountOf(opf, "href=\"Images/1.jpg\""), 1) << opf;
  EXPECT_EQ(CountOf(opf, "href=\"Images/2.jpg\""), 1) << opf;
  EXPECT_EQ(opf.find("Images/3.jpg"), std::string::npos) << opf;
}

TEST_F(EpubWriterTest, DifferentPicturesOfOneSizeAreBothKept) {
  // Pictures that differ in one byte only are two pictures.
  CEpubWriter writer;
  ASSERT_TRUE(writer.Begin(Job(2)));
  // Both are five bytes long, so equal length alone must not make them one picture.
  const std::vector<std::uint8_t> first = {0xFF, 0xD8, 'a', 0xFF, 0xD9};
  const std::vector<std::uint8_t> second = {0xFF, 0xD8, 'b', 0xFF, 0xD9};
  AddPicturePage(writer, first, 1);
  AddPicturePage(writer, second, 2);
  ASSERT_TRUE(writer.End());
  auto parts = ReadZip((dir_ / "book.epub").string());
  EXPECT_EQ(parts["OEBPS/Images/1.jpg"], std::string(first.begin(), first.end()));
  EXPECT_EQ(parts["OEBPS/Images/2.jpg"], std::string(second.begin(), second.end()));
}

TEST_F(EpubWriterTest, AbortAfterPicturesWerePackedLeavesTheEarlierBookAlone) {
  // The pictures go into the archive while the pages come; a job given up half-way must still
  // leave no partial book and the earlier book as it was.
  { std::ofstream(dir_ / "book.epub") << "earlier book"; }
  CEpubWriter writer;
  ASSERT_TRUE(writer.Begin(Job(4)));
  // Two of the four pages arrive, each with 64 KiB filled with its own number, so that neither
  // picture counts as a repeat of the other.
  for (int p = 1; p <= 2; ++p)
    AddPicturePage(writer, std::vector<std::uint8_t>(64 * 1024, static_cast<std::uint8_t>(p)), p);
  writer.Abort();
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    left.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"book.epub", "temp"}));
  EXPECT_EQ(ReadText(dir_ / "book.epub"), "earlier book");
  // The temp folder itself stays, but the job's working folder inside it must be gone.
  EXPECT_TRUE(fixture::FoldersIn((dir_ / "temp").string()).empty());
}

// Plain-text and page-picture jobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/paths.h"
#include "foundation/text.h"
#include "support/temp_dir.h"
#include "writers/page_builder.h"
#include "writers/pictures/page_pictures_writer.h"
#include "writers/text/text_writer.h"

namespace {

using fixture::AddLine;
using fixture::AddParagraph;
using fixture::AddWord;
using fixture::MakePage;
using fixture::Rect;
using nsPDFData::CTextLine;

// For pictures the output path is a folder that takes one file per page; TextJob below gives the
// path of a single file instead.
WriterJob PicturesJob(const std::string& folder, int pageCount) {
  WriterJob job;
  job.outputPath = Utf8ToWide(folder);
  job.pageCount = pageCount;
  return job;
}

// An OCR-shaped page: one block of two paragraphs, each of two one-word lines.
std::unique_ptr<nsPDFData::CTextPage> OcrPage() {
  auto page = MakePage();
  CTextLine& block = fixture::AddBlock(*page, Rect(0, 0, 100, 100));
  const char* words[2][2] = {{"alpha", "beta"}, {"gamma", "delta"}};
  // The words share one box, so the blank expected between "alpha" and "beta" comes from the
  // change of line and not from a gap measured between boxes.
  for (auto& paragraphWords : words) {
    CTextLine& paragraph = AddParagraph(block, Rect(0, 0, 100, 30));
    for (const char* text : paragraphWords)
      AddWord(AddLine(paragraph, Rect(0, 0, 100, 12)), text, Rect(0, 0, 30, 12));
  }
  return page;
}

// Runs a whole text job, Begin, AddPage for each page and End, then reads the file back and
// returns its text without the byte order mark. Pages are borrowed from the caller and numbered
// from 1 by their place in the list, so the first separator says Page 1.
std::string TextJob(const std::vector<nsPDFData::CTextPage*>& pages, bool separators,
                    const TempDir& dir) {
  WriterJob job;
  job.outputPath = Utf8ToWide((dir / "out.txt").string());
  job.pageCount = static_cast<int>(pages.size());
  job.showPageNumbers = separators;
  CTextWriter writer;
  // EXPECT and not ASSERT, since a gtest ASSERT returns without a value and so does not compile in
  // a function that returns a string.
  EXPECT_TRUE(writer.Begin(job));
  for (std::size_t i = 0; i < pages.size(); ++i) writer.AddPage(*pages[i], static_cast<int>(i) + 1);
  EXPECT_TRUE(writer.End());
  // Binary mode keeps the \r\n pairs as written; a text-mode read on Windows would turn them into
  // \n and the expected strings would no longer match.
  std::ifstream in(dir / "out.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string bom = "\xEF\xBB\xBF";
  // Searching backwards from position 0 can match at the very start and nowhere else, so this is a
  // test for a prefix.
  EXPECT_EQ(text.rfind(bom, 0), 0u);
  return text.substr(bom.size());
}

TEST(TextOutput, EachParagraphOnALineOfItsOwnWithAnEmptyLineAfterIt) {
  TempDir dir;
  auto page = OcrPage();
  EXPECT_EQ(TextJob({page.get()}, false, dir), "alpha beta\r\n\r\ngamma delta\r\n\r\n");
}

// A NUL in a word's text (a font may map a glyph to it) ends that paragraph's text only: the
// paragraphs after it are still written.
TEST(TextOutput, ANulInAWordKeepsTheParagraphsAfterIt) {
  TempDir dir;
  auto page = MakePage();
  CTextLine& block = fixture::AddBlock(*page, Rect(0, 0, 100, 100));
  CTextLine& first = AddParagraph(block, Rect(0, 0, 100, 30));
  // The length is given because a string built from the bare literal would stop at the NUL. The 6
  // units are "al", the NUL and "pha"; the expected output keeps the "al" before it.
  AddWord(AddLine(first, Rect(0, 0, 100, 12)), "x", Rect(0, 0, 30, 12)).text =
      WString(u"al\0pha", 6);
  CTextLine& second = AddParagraph(block, Rect(0, 40, 100, 30));
  AddWord(AddLine(second, Rect(0, 40, 100, 12)), "gamma", Rect(0, 40, 30, 12));
  EXPECT_EQ(TextJob({page.get()}, false, dir), "al\r\n\r\ngamma\r\n\r\n");
}

TEST(TextOutput, PiecesOfAWordJoinAndBrokenWordsBecomeWhole) {
  TempDir dir;
  auto page = MakePage();
  CTextLine& block = fixture::AddBlock(*page, Rect(0, 0, 300, 100));
  CTextLine& paragraph = AddParagraph(block, Rect(0, 0, 300, 42));
  // "Fi" and "le" drawn apart by a kerning pair; a small-capital run after its initial; a word
  // broken by the line end; words the justification set wide apart; an address broken at its
  // own hyphen.
  CTextLine& first = AddLine(paragraph, Rect(0, 0, 300, 12));
  // The gap to the next word decides whether a blank goes in: "Open" ends at 24 and "Fi" starts at
  // 40, so these two stay apart.
  AddWord(first, "Open", Rect(0, 0, 24, 12));
  // Ends at 49.5 while "le" starts at 49.7; a gap of 0.2 is too small for a blank, which gives
  // "File".
  AddWord(first, "Fi", Rect(40, 0, 9.5f, 12));
  AddWord(first, "le", Rect(49.7f, 0, 8, 12));
  // Ends at 87, exactly where the next piece starts, so the two join as "THRESHOLD".
  AddWord(first, "T", Rect(80, 0, 7, 12));
  AddWord(first, "HRESHOLD", Rect(87, 0, 50, 12));
  // Last on its line, with "ated" first on the next: the pieces join and this hyphen is dropped.
  AddWord(first, "hyphen-", Rect(160, 0, 38, 12));
  CTextLine& second = AddLine(paragraph, Rect(0, 14, 300, 12));
  AddWord(second, "ated", Rect(0, 14, 22, 12));
  AddWord(second, "see", Rect(60, 14, 20, 12));
  // Also ends its line in a hyphen, but as part of an address it keeps it, and "survey.html"
  // follows with no blank.
  AddWord(second, "https://example.org/lantern-", Rect(90, 14, 150, 12));
  CTextLine& third = AddLine(paragraph, Rect(0, 28, 300, 12));
  AddWord(third, "survey.html", Rect(0, 28, 60, 12));
  // An address broken after one of its own hyphens keeps it.
  EXPECT_EQ(TextJob({page.get()}, false, dir),
            "Open File THRESHOLD hyphenated see https://example.org/lantern-survey.html\r\n\r\n");
}

TEST(TextOutput, SeparatorsNumberPositionsAndFloatingItemsFollow) {
  TempDir dir;
  // A page without text still gets its separator, so in the expected output the line for Page 2
  // comes straight after the one for Page 1.
  auto blank = MakePage();
  auto boxed = MakePage();
  // A text box's words sit in the paragraphs of its object: they are text of the page too.
  fixture::AddTextBox(*boxed, Rect(0, 0, 10, 10), "boxed");
  auto own = MakePage();
  // This line hangs from the page's float items alone and not from a block, so its text is found
  // only if the writer goes through that list as well. "drop" ends at 10 and "cap" starts at 14,
  // wide enough for a blank.
  auto* line = fixture::BuilderArena().Make<CTextLine>(nsPDFData::kTextLine);
  AddWord(*line, "drop", Rect(0, 0, 10, 10));
  AddWord(*line, "cap", Rect(14, 0, 10, 10));
  auto* floating = fixture::BuilderArena().Make<CFloatItem>();
  floating->object = line;
  own->floatItems.push_back(floating);
  const std::string stars(28, '*');
  EXPECT_EQ(TextJob({blank.get(), boxed.get(), own.get()}, true, dir),
            stars + " Page 1" + stars + "\r\n" + stars + " Page 2" + stars + "\r\nboxed\r\n\r\n" +
                stars + " Page 3" + stars + "\r\ndrop cap\r\n\r\n");
}

TEST(TextOutput, AnUprightLineKeepsTheBlanksBetweenItsWords) {
  // A line of a page turned a quarter: its words stand one below the other, their boxes level
  // across. Before, no blank went between them ("Oystercindergrove").
  TempDir dir;
  auto page = MakePage();
  // Down the page the words are 3.5 apart: "Oyster" ends at 127.1 and "cinder" starts at 130.6.
  // Across it their boxes cover the same range, so the blanks can be found only by measuring along
  // the line's own direction.
  fixture::AddUprightLine(*page,
                          {{"Oyster", Rect(664.5f, 90.1f, 12.8f, 37)},
                           {"cinder", Rect(664.5f, 130.6f, 12.8f, 35.5f)},
                           {"grove", Rect(664.5f, 169.6f, 12.8f, 31.6f)}},
                          270);
  EXPECT_EQ(TextJob({page.get()}, false, dir), "Oyster cinder grove\r\n\r\n");
}

TEST(TextOutput, TableTextsDoNotAppear) {
  TempDir dir;
  auto page = MakePage();
  CTextLine& block = fixture::AddBlock(*page, Rect(0, 0, 100, 100));
  CTextLine& paragraph = AddParagraph(block, Rect(0, 0, 100, 30));
  nsPDFData::CLogicTable* table = fixture::BuilderArena().Make<nsPDFData::CLogicTable>();
  table->rowBounds = {0, 10};
  table->colBounds = {0, 10};
  // The table is the paragraph's only child, so the paragraph has no text left and not even its
  // line ends are written.
  paragraph.children.push_back(table);
  fixture::AddCell(*table, 1, 1, 1, 1, "cell");
  EXPECT_EQ(TextJob({page.get()}, false, dir), "");
}

TEST(PictureOutput, PagesAreNamedByPositionAndSourcesRemovedOnceCopied) {
  TempDir dir;
  std::filesystem::create_directory(dir / "pictures");
  CPagePicturesWriter writer;
  writer.Begin(PicturesJob((dir / "pictures").string(), 3));
  std::vector<std::string> sources;
  for (int i = 0; i < 3; ++i) {
    // The sources are numbered 5 to 7 and the results 1 to 3, which shows that the output name
    // comes from the position given to AddPage and not from the source's name.
    const std::string source = (dir / ("render" + std::to_string(i + 5) + ".jpg")).string();
    const std::vector<std::uint8_t> jpeg = fixture::MakeJpeg(8 + i, 8, 10, 20, 30);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the writer reads it.
    std::ofstream(source, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    sources.push_back(source);
    auto page = MakePage();
    page->picturePath = Utf8ToWide(source);
    writer.AddPage(*page, i + 1);
    // The path is cleared before the page is destroyed, so the checks on the source file below
    // depend on the writer and not on the page.
    page->picturePath.clear();
  }
  EXPECT_TRUE(writer.End());
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::filesystem::exists(dir / "pictures" / (std::to_string(i + 1) + ".jpeg")));
    EXPECT_FALSE(std::filesystem::exists(sources[i]));
  }
}

TEST(PictureOutput, FailedCopyKeepsTheRenderedPictureAndIsReported) {
  TempDir dir;
  CPagePicturesWriter writer;
  // The folder is not created, so the copy has nowhere to go. The test reads the failure from End,
  // after all pages are in.
  writer.Begin(PicturesJob((dir / "missing-folder").string(), 1));
  const std::string source = (dir / "render.jpg").string();
  std::ofstream(source) << "jpeg";
  auto page = MakePage();
  page->picturePath = Utf8ToWide(source);
  writer.AddPage(*page, 1);
  page->picturePath.clear();
  EXPECT_FALSE(writer.End());
  EXPECT_TRUE(std::filesystem::exists(source));
}

TEST(PictureOutput, LinkAtTheDestinationIsReplacedNotWrittenThrough) {
  TempDir dir;
  std::filesystem::create_directory(dir / "pictures");
  std::ofstream(dir / "precious.txt") << "keep";
  // The link takes the very name page 1 will get. A copy that opened it for writing would follow
  // it and overwrite precious.txt.
  std::filesystem::create_symlink(dir / "precious.txt", dir / "pictures" / "1.jpeg");
  const std::string source = (dir / "render.jpg").string();
  std::ofstream(source) << "jpeg";
  auto page = MakePage();
  page->picturePath = Utf8ToWide(source);
  // The copy step is static and can be called without a Begin and End around it; it takes the
  // folder, the position and the page.
  EXPECT_TRUE(
      CPagePicturesWriter::CopyPageImage(Utf8ToWide((dir / "pictures").string()), 1, *page));
  page->picturePath.clear();
  std::ifstream precious(dir / "precious.txt");
  std::string kept((std::istreambuf_iterator<char>(precious)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "keep");
  // is_symlink looks at the entry itself, while file_size below follows links. Both "keep" and
  // "jpeg" are 4 bytes long, so the size says something about the copy only once the link is known
  // to be gone.
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "pictures" / "1.jpeg"));
  EXPECT_EQ(std::filesystem::file_size(dir / "pictures" / "1.jpeg"), 4u);
}

}  // namespace

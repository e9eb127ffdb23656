// A paragraph's alignment in every writer that sets paragraphs: Word's w:jc, the slides' algn,
// RTF's \q words and the e-book's text-align; left-aligned paragraphs write the format's default.
#include <gtest/gtest.h>

#include <string>

#include "foundation/text.h"
#include "support/package_check.h"
#include "support/temp_dir.h"
#include "writers/docx/page_markup.h"
#include "writers/docx_job.h"
#include "writers/epub/epub_writer.h"
#include "writers/epub/page_xhtml.h"
#include "writers/page_builder.h"
#include "writers/pptx/slide_markup.h"
#include "writers/rtf/rtf_paragraphs.h"

namespace {

using fixture::CountOf;
using fixture::Rect;
using nsPDFData::CTextLine;
using nsPDFData::ParagraphAlignment;

struct Case {
  ParagraphAlignment alignment;
  const char* word;   // empty: nothing written
  const char* slide;  // a:pPr's algn
  const char* rtf;
  const char* css;
};

const Case kCases[] = {
    {nsPDFData::kAlignLeft, "", "", "", ""},
    {nsPDFData::kAlignCenter, "<w:jc w:val=\"center\"/>", "algn=\"ctr\"", "\\qc", "center"},
    {nsPDFData::kAlignRight, "<w:jc w:val=\"right\"/>", "algn=\"r\"", "\\qr", "right"},
    {nsPDFData::kAlignJustify, "<w:jc w:val=\"both\"/>", "algn=\"just\"", "\\qj", "justify"},
};

// A page of one block, one column and one paragraph of two lines, aligned as given.
std::unique_ptr<nsPDFData::CTextPage> AlignedPage(ParagraphAlignment alignment) {
  auto page = fixture::MakePage();
  CTextLine& block = fixture::AddBlock(*page, Rect(72, 72, 300, 24));
  CTextLine& column = fixture::AddColumn(block, block.rect);
  CTextLine& paragraph = fixture::AddParagraph(column, block.rect, 1, 12);
  paragraph.alignment = alignment;
  for (float y : {72.0f, 84.0f}) {
    CTextLine& line = fixture::AddLine(paragraph, Rect(72, y, 300, 12));
    fixture::AddWord(line, "justified", Rect(72, y, 60, 12)).spacesAfter = 1;
    fixture::AddWord(line, "words", Rect(140, y, 40, 12)).spacesAfter = 0;
  }
  return page;
}

TEST(ParagraphAlignmentMarkup, WordWritesJcAfterTheIndents) {
  for (const Case& c : kCases) {
    auto page = AlignedPage(c.alignment);
    const CTextLine& paragraph = *nsPDFData::AsLine(
        nsPDFData::AsLine(nsPDFData::AsLine(page->blocks.front())->children.front())
            ->children.front());
    DocxRelationshipList rels;
    const std::string xml =
        DocxPageMarkup(fixture::JobContext(), rels)
            .BuildParagraphXml(paragraph, ColumnStart::kSameColumn, TextHolder::kPageFlow);
    if (*c.word) {
      // w:jc follows w:ind among the paragraph's properties, as the schema orders them.
      const std::size_t jc = xml.find(c.word);
      ASSERT_NE(jc, std::string::npos) << xml;
      EXPECT_LT(xml.find("<w:ind "), jc) << xml;
      EXPECT_LT(jc, xml.find("</w:pPr>")) << xml;
    } else {
      EXPECT_EQ(xml.find("<w:jc "), std::string::npos) << xml;
    }
  }
}

TEST(ParagraphAlignmentMarkup, SlidesRtfAndBooksCarryTheAlignment) {
  for (const Case& c : kCases) {
    auto page = AlignedPage(c.alignment);
    PptxJobContext job;
    PptxSlideMarkup slide(job);
    const std::string slideXml = slide.BuildSlideXml(*page);
    EXPECT_EQ(CountOf(slideXml, "algn=\"just\"") + CountOf(slideXml, "algn=\"ctr\"") +
                  CountOf(slideXml, "algn=\"r\""),
              *c.slide ? 1 : 0)
        << slideXml;
    if (*c.slide) {
      EXPECT_EQ(CountOf(slideXml, c.slide), 1) << slideXml;
    }

    const CTextLine& paragraph = *nsPDFData::AsLine(
        nsPDFData::AsLine(nsPDFData::AsLine(page->blocks.front())->children.front())
            ->children.front());
    const std::string header = BuildParagraphHeader(paragraph, false);
    for (const char* word : {"\\qc", "\\qr", "\\qj"}) {
      EXPECT_EQ(header.find(word) != std::string::npos, std::string(c.rtf) == word) << header;
    }

    TempDir images;
    EpubBookContext book;
    book.pageCount = 1;
    book.imagesFolder = Utf8ToWide(images.str());
    const std::string text = BuildPageXhtml(*page, 1, book).text;
    const std::string style = std::string("<div style=\"text-align: ") + c.css + "\">";
    EXPECT_EQ(CountOf(text, "<div style="), *c.css ? 1 : 0) << text;
    if (*c.css) {
      EXPECT_NE(text.find(style), std::string::npos) << text;
    }
  }
}

// A right-to-left paragraph flush right, where its lines start: Word writes its start
// alignment (no w:jc) in a bidi paragraph, RTF a right-to-left paragraph whose first indent is
// the one on the right, the slides mark it right to left, the e-book makes it a right-to-left
// block.
TEST(ParagraphAlignmentMarkup, RightToLeftParagraphsAreMarkedSo) {
  auto page = AlignedPage(nsPDFData::kAlignRight);
  auto& paragraph = *nsPDFData::AsLine(
      nsPDFData::AsLine(nsPDFData::AsLine(page->blocks.front())->children.front())
          ->children.front());
  paragraph.rightToLeft = 1;
  paragraph.leftIndent = 10;
  paragraph.rightIndent = 30;
  const std::string header = BuildParagraphHeader(paragraph, false);
  EXPECT_NE(header.find("\\rtlpar\\qr\\li600\\ri200"), std::string::npos) << header;
  DocxRelationshipList rels;
  const std::string word =
      DocxPageMarkup(fixture::JobContext(), rels)
          .BuildParagraphXml(paragraph, ColumnStart::kSameColumn, TextHolder::kPageFlow);
  EXPECT_NE(word.find("<w:bidi/>"), std::string::npos) << word;
  EXPECT_EQ(word.find("<w:jc "), std::string::npos) << word;

  PptxJobContext job;
  PptxSlideMarkup slide(job);
  const std::string slideXml = slide.BuildSlideXml(*page);
  EXPECT_EQ(CountOf(slideXml, "algn=\"r\" rtl=\"1\""), 1) << slideXml;

  TempDir images;
  EpubBookContext book;
  book.pageCount = 1;
  book.imagesFolder = Utf8ToWide(images.str());
  const std::string text = BuildPageXhtml(*page, 1, book).text;
  EXPECT_EQ(CountOf(text, "<div dir=\"rtl\" style=\"text-align: right\">"), 1) << text;
}

}  // namespace

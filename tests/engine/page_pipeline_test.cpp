// The frame of a page conversion: branches, page ownership, second renders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/render.h"
#include "foundation/text.h"
#include "mupdf_test_util.h"
#include "pipeline/conversion_session.h"
#include "processor_test_util.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"
#include "test_profiles.h"
#include "text_test_util.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own three-page PDF, which the tests open with a CDocProcessor and convert
// page by page through a ConversionSession. They then check who holds the resulting pages, which
// pictures and link lists a page leaves or uses, and what a page that cannot be converted yields.
// The usual order is settings, Open, session, ProcessPage, and a few tests change a setting
// between these steps on purpose. Processor and session are local to each test, so no settings or
// session state pass from one test to the next.
class PagePipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PdfFixture pdf;
    for (int i = 0; i < 3; ++i) {
      // Each page has one line of text and one filled rectangle, so both the text and the drawing
      // paths have something to find. The preview test reads the rectangle's left edge, 72, back.
      const int page =
          pdf.AddPage("BT /F1 12 Tf 72 700 Td (Page) Tj ET 0 0 1 rg 72 72 100 50 re f");
      // The name must match the /F1 that the content stream selects with Tf.
      pdf.AddFont(page, "F1");
    }
    path_ = dir_ / "three.pdf";
    pdf.Save(path_);
  }
  // Returns what the processor's Open returns, which the tests compare with 3, the number of pages
  // SetUp adds.
  int Open(CDocProcessor& processor) { return processor.Open(Utf8ToWide(path_.string()), "", ""); }

  TempDir dir_;
  fs::path path_;
};

TEST_F(PagePipelineTest, ContentPageBelongsToTheSession) {
  CDocProcessor processor;
  ChangeSettings(processor, [](ProcessorSettings& s) { s.output = DocumentProfile(); });
  ASSERT_EQ(Open(processor), 3);
  ConversionSession session(processor);
  // The pointer is borrowed: the session holds the page as its current one, so the test must not
  // delete it.
  nsPDFData::CTextPage* page = session.ProcessPage(2, TableSearch{.detect = true});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page, session.CurrentPage());
  EXPECT_FLOAT_EQ(page->rect.width, 612);
  EXPECT_FLOAT_EQ(page->rect.height, 792);
  EXPECT_TRUE(session.KeptPages().empty());
}

TEST_F(PagePipelineTest, MissingPageGivesNoPageAndLaterPagesStillWork) {
  CDocProcessor processor;
  ChangeSettings(processor, [](ProcessorSettings& s) { s.output = DocumentProfile(); });
  ASSERT_EQ(Open(processor), 3);
  ConversionSession session(processor);
  // Page numbers start at 1, so 4 is one past the end. The failure must leave no current page
  // behind and must not spoil the session for page 3.
  EXPECT_EQ(session.ProcessPage(4, TableSearch{.detect = true}), nullptr);
  EXPECT_EQ(session.CurrentPage(), nullptr);
  EXPECT_NE(session.ProcessPage(3, TableSearch{.detect = true}), nullptr);
}

TEST_F(PagePipelineTest, KeptPagesStartWithNull) {
  CDocProcessor processor;
  ChangeSettings(processor,
                 [](ProcessorSettings& s) { s.output = SheetProfile(/*workbook=*/false); });
  ASSERT_EQ(Open(processor), 3);
  // With dropping turned off, each page that stops being the current one stays in the session's
  // list. This is set before any page is converted.
  ChangeSettings(processor, [](ProcessorSettings& s) { s.dropPreviousPage = false; });
  ConversionSession session(processor);
  nsPDFData::CTextPage* first = session.ProcessPage(1, TableSearch{});
  nsPDFData::CTextPage* second = session.ProcessPage(2, TableSearch{});
  nsPDFData::CTextPage* third = session.ProcessPage(3, TableSearch{});
  ASSERT_TRUE(first && second && third);
  // Three conversions leave three entries: null, page 1, page 2. Nothing came before page 1, hence
  // the null, and page 3 is still current rather than kept. Code that walks the list has to expect
  // the empty first entry.
  ASSERT_EQ(session.KeptPages().size(), 3u);
  auto it = session.KeptPages().begin();
  EXPECT_EQ((it++)->get(), nullptr);
  EXPECT_EQ((it++)->get(), first);
  EXPECT_EQ((it++)->get(), second);
  EXPECT_EQ(session.CurrentPage(), third);
}

TEST_F(PagePipelineTest, ImageOutputPicturesLiveUntilTheSessionEnds) {
  CDocProcessor processor;
  ChangeSettings(processor, [](ProcessorSettings& s) {
    s.output = PagePicturesProfile();
    // At 144 dots per inch a point is two pixels, so the 612 by 792 page must decode to 1224 by
    // 1584.
    s.imageDpi = 144;
  });
  ASSERT_EQ(Open(processor), 3);
  fs::path picture;
  {
    // The inner scope ends the session while the processor is still open, so the final check ties
    // the picture's removal to the session. The path is copied to a variable outside the scope
    // because the page cannot be relied on after it.
    ConversionSession session(processor);
    nsPDFData::CTextPage* page = session.ProcessPage(1, TableSearch{});
    ASSERT_NE(page, nullptr);
    picture = WideToUtf8(page->picturePath);
    ASSERT_TRUE(fs::exists(picture));
    ASSERT_EQ(session.JobState().tempFiles.size(), 1u);
    DecodedPicture decoded;
    ASSERT_TRUE(DecodeJpeg(ReadFileBytes(picture), decoded));
    EXPECT_EQ(decoded.width, 1224);
    EXPECT_EQ(decoded.height, 1584);
  }
  EXPECT_FALSE(fs::exists(picture));
}

TEST_F(PagePipelineTest, OcrPageTakesItsSizeFromThePicture) {
  CDocProcessor processor;
  ChangeSettings(processor, [](ProcessorSettings& s) { s.ocrEnabled = true; });
  ASSERT_EQ(Open(processor), 3);
  ConversionSession session(processor);
  // The picture record must already be there with OCR on, before any page is converted.
  ASSERT_NE(session.JobState().imageRecord, nullptr);
  // The rotation is set after the session is built, so the swapped size below shows that
  // ProcessPage picks it up. At four pixels a point the quarter-turned picture is 3168 by 2448,
  // which gives 792 by 612 points.
  ChangeSettings(processor, [](ProcessorSettings& s) { s.rotationCorrection = 90; });
  nsPDFData::CTextPage* page = session.ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  EXPECT_FLOAT_EQ(page->rect.width, 792);  // 3168 / 4
  EXPECT_FLOAT_EQ(page->rect.height, 612);
  // The picture is removed after recognition, and the page no longer names it: the writers
  // keep their own thumbnails.
  EXPECT_TRUE(page->picturePath.empty());
  EXPECT_TRUE(session.JobState().tempFiles.empty());
}

TEST_F(PagePipelineTest, AnOcrBookTakesTheFirstPagePictureAsItsCover) {
  CDocProcessor processor;
  TempDir work;
  // The cover is written to this folder, so the test can look for it under a known path.
  processor.SetWorkFolder(Utf8ToWide(work.str()));
  processor.SetTessdataFolder("/nonexistent/tessdata/");  // the page stays empty: no matter
  ChangeSettings(processor, [](ProcessorSettings& s) {
    s.output = BookProfile();
    s.ocrEnabled = true;
  });
  ASSERT_EQ(Open(processor), 3);
  ConversionSession session(processor);
  // Whatever is printed during the two conversions is captured and thrown away, which keeps it out
  // of the test log.
  testing::internal::CaptureStdout();
  // Page 2 goes first to show that the cover depends on the page number, not on which page is
  // converted first.
  ASSERT_NE(session.ProcessPage(2, TableSearch{}), nullptr);
  EXPECT_FALSE(fs::exists(work / "cover.jpg"));  // only the first page makes one
  ASSERT_NE(session.ProcessPage(1, TableSearch{}), nullptr);
  testing::internal::GetCapturedStdout();
  DecodedPicture decoded;
  ASSERT_TRUE(DecodeJpeg(ReadFileBytes(work / "cover.jpg"), decoded));
  EXPECT_GT(decoded.width, 600);
  // Only the proportions are checked, 792 / 612 or about 1.294, so the cover's exact pixel size
  // may change without breaking the test.
  EXPECT_NEAR(static_cast<double>(decoded.height) / decoded.width, 792.0 / 612, 0.01);
  processor.Close();
  EXPECT_TRUE(fs::exists(work / "cover.jpg"));  // the book's, not a temporary file
}

TEST_F(PagePipelineTest, IncomingLinksComeFromTheLinkLists) {
  CDocProcessor processor;
  ChangeSettings(processor, [](ProcessorSettings& s) { s.output = DocumentProfile(); });
  ASSERT_EQ(Open(processor), 3);
  auto linkTo = [](int targetPage) {
    auto link = std::make_unique<LinkItem>();
    link->targetPage = targetPage;
    return link;
  };
  ConversionSession session(processor);
  // The lists are indexed from 0, so lists[0] belongs to page 1. Of the three links filed below,
  // two target page 2 and must arrive in list order, the one from lists[0] first. The link to page
  // 1 must be left out.
  auto& lists = session.JobState().pageLinkLists;
  lists[0].push_back(linkTo(2));  // filed under page 1, raised to page 2
  lists[0].push_back(linkTo(1));
  lists[1].push_back(linkTo(2));
  // The addresses are taken before the conversion so that the checks can show the page refers to
  // these same link objects, not to copies.
  const LinkItem* handedOn = lists[0].front().get();
  const LinkItem* direct = lists[1].front().get();
  nsPDFData::CTextPage* page = session.ProcessPage(2, TableSearch{.detect = true});
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->incomingLinks.size(), 2u);
  EXPECT_EQ(page->incomingLinks.front(), handedOn);
  EXPECT_EQ(page->incomingLinks.back(), direct);
}

// The job's loop: each page is handed over once the next one is converted, and a page that
// cannot be converted has an empty page of the last size seen in its place.
TEST_F(PagePipelineTest, SessionHandsEachPageOverOnceTheNextIsConverted) {
  CDocProcessor processor;
  ChangeSettings(processor, [](ProcessorSettings& s) {
    s.output = DocumentProfile();
    s.picturesOverlapNextPage = true;
  });
  ASSERT_EQ(Open(processor), 3);
  ConversionSession session(processor);
  EXPECT_EQ(session.TakeFinishedPage().page, nullptr);  // nothing converted yet
  // The first argument is the page number and the second its index in the output. Both come back
  // unchanged in the FinishedPage.
  ASSERT_EQ(session.ConvertPage(1, 0, TableSearch{}), PageResult::kConverted);
  EXPECT_EQ(session.LastStandInCause(), StandInCause::kNone);
  EXPECT_EQ(session.TakeFinishedPage().page, nullptr);  // page 1 is held
  // The document has no page 9, so an empty page takes its place. It still counts as the next
  // page, which is what releases page 1.
  ASSERT_EQ(session.ConvertPage(9, 1, TableSearch{}), PageResult::kStandsIn);
  EXPECT_EQ(session.LastStandInCause(), StandInCause::kNotConverted);
  const FinishedPage first = session.TakeFinishedPage();
  ASSERT_NE(first.page, nullptr);
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.index, 0);
  EXPECT_FALSE(first.picturesLost);
  EXPECT_FALSE(first.page->blocks.empty());
  const FinishedPage standIn = session.FinishLastPage();
  ASSERT_NE(standIn.page, nullptr);
  EXPECT_EQ(standIn.number, 9);
  EXPECT_EQ(standIn.index, 1);
  EXPECT_TRUE(standIn.page->blocks.empty());
  EXPECT_FLOAT_EQ(standIn.page->rect.width, 612);
  EXPECT_FLOAT_EQ(standIn.page->rect.height, 792);
  EXPECT_EQ(session.FinishLastPage().page, nullptr);  // handed over once
}

// One row of the table below: a profile and a page number, with the two results expected from
// converting that page alone.
struct SecondRenderCase {
  OutputProfile profile;
  int pageNumber;
  bool coverWritten;  // the page was rendered again for the EPUB cover
  bool imageRecordMade;
};

// Adds the table row to the three-page fixture. GoogleTest builds a new fixture object for every
// row, so SetUp writes the PDF afresh each time.
class SecondRenderTest : public PagePipelineTest,
                         public ::testing::WithParamInterface<SecondRenderCase> {};

TEST_P(SecondRenderTest, ProfilesDecideTheSecondRenderAndThePictureRecord) {
  const SecondRenderCase& c = GetParam();
  CDocProcessor processor;
  // The work folder is the one that holds the PDF, so a cover would appear next to it.
  processor.SetWorkFolder(Utf8ToWide(dir_.path().string()));
  ChangeSettings(processor, [&](ProcessorSettings& s) { s.output = c.profile; });
  ASSERT_EQ(Open(processor), 3);
  ConversionSession session(processor);
  ASSERT_NE(session.ProcessPage(c.pageNumber, TableSearch{}), nullptr);
  EXPECT_EQ(fs::exists(dir_ / "cover.jpg"), c.coverWritten);
  EXPECT_EQ(session.JobState().imageRecord != nullptr, c.imageRecordMade);
}

// The two results vary separately: page 1 of a document makes a picture record but no cover, while
// page 1 of a book makes both. Page 2 makes neither in either profile, and sheets and plain text
// make neither even on page 1.
INSTANTIATE_TEST_SUITE_P(
    Profiles, SecondRenderTest,
    ::testing::Values(SecondRenderCase{BookProfile(), 1, true, true},  // book cover
                      SecondRenderCase{BookProfile(), 2, false, false},
                      SecondRenderCase{DocumentProfile(), 1, false, true},  // Word, first page
                      SecondRenderCase{DocumentProfile(), 2, false, false},
                      SecondRenderCase{SheetProfile(false), 1, false, false},
                      SecondRenderCase{PlainTextProfile(), 1, false, false}));

}  // namespace

namespace {

TEST_F(PagePipelineTest, PreviewPagesBelongToTheCaller) {
  CDocProcessor processor(WithoutFontManager{});
  ASSERT_EQ(Open(processor), 3);
  // The preview functions return a raw pointer that the caller must free, so it goes straight into
  // a unique_ptr. No session is involved.
  std::unique_ptr<nsPDFData::CTextPage> page(PreparePreviewPage(processor, 2));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->pageNumber, 2);
  EXPECT_FLOAT_EQ(page->rect.width, 612);
  // The capture found the filled rectangle (72 72 100 50), in points.
  ASSERT_EQ(page->drawGroups.size(), 1u);
  // The left edge is compared because it reads the same whether y is counted from the top or the
  // bottom of the page.
  EXPECT_NEAR(page->drawGroups[0]->items[0]->points.x0, 72, 1e-3);
  std::unique_ptr<nsPDFData::CTextPage> detected(DetectTablesPreview(processor, 3));
  EXPECT_NE(detected, nullptr);
  EXPECT_EQ(DetectTablesPreview(processor, 9), nullptr);
}

}  // namespace

namespace {

// The words of a converted page, one after the other.
std::string WordsOf(const nsPDFData::CTextPage& page) {
  // Every word is followed by a space, the last one too, so expected strings end in one, as in
  // "First page ". A page without words gives an empty string.
  std::string text;
  for (const nsPDFData::CTextWord* word : PageWords(page)) text += WideToUtf8(word->text) + " ";
  return text;
}

// Whether the library holds the parsed content stream object of page `pageNumber` (1-based).
bool HoldsPageContents(CDocProcessor& processor, int pageNumber) {
  // Reads the object number from the page's Contents reference, then looks only at the
  // cross-reference entry. Neither step loads the stream, so the check does not bring back what it
  // tests for. Contents must be an indirect reference, and the library counts pages from 0, hence
  // the subtraction.
  const ProcessorState& state = processor.State();
  pdf_document* pdf = pdf_document_from_fz_document(state.context, state.document);
  pdf_obj* page = pdf_lookup_page_obj(state.context, pdf, pageNumber - 1);
  const int contents =
      pdf_to_num(state.context, pdf_dict_get(state.context, page, PDF_NAME(Contents)));
  return pdf_get_xref_entry(state.context, pdf, contents)->obj != nullptr;
}

}  // namespace

TEST(PageObjectsForgotten, PagesReadAgainAreTheSame) {
  TempDir dir;
  PdfFixture pdf;
  const char* const texts[] = {"First page", "Second page", "Third page"};
  for (const char* text : texts) {
    const int page = pdf.AddPage(std::string("BT /F1 12 Tf 72 700 Td (") + text + ") Tj ET");
    pdf.AddFont(page, "F1");
  }
  const fs::path path = dir / "three.pdf";
  pdf.Save(path);
  CDocProcessor processor;
  ChangeSettings(processor, [](ProcessorSettings& s) { s.output = DocumentProfile(); });
  ASSERT_EQ(processor.Open(Utf8ToWide(path.string()), "", ""), 3);

  // Kept outside the first session's scope, since the second session's words are compared with
  // these after the first has ended.
  std::vector<std::string> firstRead;
  {
    ConversionSession session(processor);
    for (int pageNumber = 1; pageNumber <= 3; ++pageNumber) {
      nsPDFData::CTextPage* page = session.ProcessPage(pageNumber, TableSearch{.detect = true});
      ASSERT_NE(page, nullptr);
      firstRead.push_back(WordsOf(*page));
      // What the page read is let go once the page is converted.
      EXPECT_FALSE(HoldsPageContents(processor, pageNumber)) << pageNumber;
    }
  }
  // Fixed texts are checked as well, because two readings that both came out empty would also be
  // equal.
  EXPECT_EQ(firstRead[0], "First page ");
  EXPECT_EQ(firstRead[2], "Third page ");
  // Read from the file again, out of order, the pages give the same words.
  ConversionSession session(processor);
  for (int pageNumber : {3, 1, 2}) {
    nsPDFData::CTextPage* page = session.ProcessPage(pageNumber, TableSearch{.detect = true});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(WordsOf(*page), firstRead[static_cast<std::size_t>(pageNumber) - 1]) << pageNumber;
  }
}

namespace {

// Whether the library holds parsed object `number` of the open document.
bool HoldsObject(CDocProcessor& processor, int number) {
  // Looks at the cross-reference entry without resolving the object, so asking does not cause it
  // to be parsed.
  const ProcessorState& state = processor.State();
  pdf_document* pdf = pdf_document_from_fz_document(state.context, state.document);
  return pdf_get_xref_entry(state.context, pdf, number)->obj != nullptr;
}

// A page object showing `text` in font object `font`, its contents being object `contents`.
std::string PageShowing(int font, int contents) {
  // The parent is fixed as object 2, so the list of objects must have the page tree in second
  // place. Every font goes by the name F1, which ContentsShowing selects.
  return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 " +
         std::to_string(font) + " 0 R >> >> /Contents " + std::to_string(contents) + " 0 R >>";
}

// Length counts the body only, not the line break before endstream: for "One" it is 34. The text
// goes into a PDF string as it stands, so it must not hold unbalanced parentheses or backslashes.
std::string ContentsShowing(const std::string& text) {
  const std::string body = "BT /F1 12 Tf 72 700 Td (" + text + ") Tj ET";
  return "<< /Length " + std::to_string(body.size()) + " >>\nstream\n" + body + "\nendstream";
}

}  // namespace

// Objects are numbered by their place in the list, starting at 1: pages are 3 to 5, fonts 6 and 7,
// contents 8 to 10. Moving an entry breaks the references and the numbers checked below. The two
// fonts have the same text but separate numbers, so the checks can tell which one is held.
TEST(PageObjectsForgotten, TheLastPagesFontsStayParsedForTheNextPage) {
  TempDir dir;
  const std::string font =
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
  // Pages 1 and 2 (objects 3 and 4) share font object 6; page 3 has font object 7 of its own.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
      PageShowing(6, 8),
      PageShowing(6, 9),
      PageShowing(7, 10),
      font,
      font,
      ContentsShowing("One"),
      ContentsShowing("Two"),
      ContentsShowing("Three"),
  };
  const fs::path path = dir / "shared-font.pdf";
  // Binary mode keeps line breaks as written, so byte positions in the file stay the same on every
  // platform. The temporary stream closes at the end of the statement, before the processor opens
  // the file.
  std::ofstream(path, std::ios::binary) << RawPdfText(objects);
  CDocProcessor processor;
  ChangeSettings(processor, [](ProcessorSettings& s) { s.output = DocumentProfile(); });
  ASSERT_EQ(processor.Open(Utf8ToWide(path.string()), "", ""), 3);
  // One session converts all the pages in order, since what stays parsed depends on the page read
  // before.
  ConversionSession session(processor);
  const struct {
    int page;
    const char* words;
    bool holdsFirstFont, holdsSecondFont;
  } steps[] = {{1, "One ", true, false}, {2, "Two ", true, false}, {3, "Three ", false, true}};
  // Font 6 is parsed for page 1 and still held after page 2, which shares it. Page 3 uses only
  // font 7, so after it 6 must be gone and 7 held. The contents of page n are object 7 + n, for
  // example 8 for page 1.
  for (const auto& step : steps) {
    nsPDFData::CTextPage* page = session.ProcessPage(step.page, TableSearch{.detect = true});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(WordsOf(*page), step.words);
    // The page's contents are let go; its font stays parsed until a page without it is read.
    EXPECT_FALSE(HoldsObject(processor, 7 + step.page)) << step.page;
    EXPECT_EQ(HoldsObject(processor, 6), step.holdsFirstFont) << step.page;
    EXPECT_EQ(HoldsObject(processor, 7), step.holdsSecondFont) << step.page;
  }
}

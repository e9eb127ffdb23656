// The frame of a page conversion: branches, page ownership, second renders.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/doc_processor.h"
#include "engine/render.h"
#include "foundation/text.h"
#include "mupdf_test_util.h"
#include "pipeline/page_pipeline.h"
#include "processor_test_util.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"
#include "test_profiles.h"

namespace {

namespace fs = std::filesystem;

class PagePipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PdfFixture pdf;
    for (int i = 0; i < 3; ++i) {
      const int page =
          pdf.AddPage("BT /F1 12 Tf 72 700 Td (Page) Tj ET 0 0 1 rg 72 72 100 50 re f");
      pdf.AddFont(page, "F1");
    }
    path_ = dir_ / "three.pdf";
    pdf.Save(path_);
  }
  int Open(CDocProcessor& processor) { return processor.Open(Utf8ToWide(path_.string()), "", ""); }

  TempDir dir_;
  fs::path path_;
};

TEST_F(PagePipelineTest, ContentPageBelongsToTheProcessor) {
  CDocProcessor processor;
  ChangeSettings(processor, [](ProcessorSettings& s) { s.output = DocumentProfile(); });
  ASSERT_EQ(Open(processor), 3);
  nsPDFData::CTextPage* page = ProcessPage(processor, 2, TableSearch{.detect = true});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page, processor.State().currentPage.get());
  EXPECT_FLOAT_EQ(page->rect.width, 612);
  EXPECT_FLOAT_EQ(page->rect.height, 792);
  EXPECT_TRUE(processor.State().keptPages.empty());
}

TEST_F(PagePipelineTest, MissingPageGivesNoPageAndLaterPagesStillWork) {
  CDocProcessor processor;
  ChangeSettings(processor, [](ProcessorSettings& s) { s.output = DocumentProfile(); });
  ASSERT_EQ(Open(processor), 3);
  EXPECT_EQ(ProcessPage(processor, 4, TableSearch{.detect = true}), nullptr);
  EXPECT_EQ(processor.State().currentPage.get(), nullptr);
  EXPECT_NE(ProcessPage(processor, 3, TableSearch{.detect = true}), nullptr);
}

TEST_F(PagePipelineTest, KeptPagesStartWithNull) {
  CDocProcessor processor;
  ChangeSettings(processor,
                 [](ProcessorSettings& s) { s.output = SheetProfile(/*workbook=*/false); });
  ASSERT_EQ(Open(processor), 3);
  ChangeSettings(processor, [](ProcessorSettings& s) { s.dropPreviousPage = false; });
  nsPDFData::CTextPage* first = ProcessPage(processor, 1, TableSearch{});
  nsPDFData::CTextPage* second = ProcessPage(processor, 2, TableSearch{});
  nsPDFData::CTextPage* third = ProcessPage(processor, 3, TableSearch{});
  ASSERT_TRUE(first && second && third);
  ASSERT_EQ(processor.State().keptPages.size(), 3u);
  auto it = processor.State().keptPages.begin();
  EXPECT_EQ((it++)->get(), nullptr);
  EXPECT_EQ((it++)->get(), first);
  EXPECT_EQ((it++)->get(), second);
  EXPECT_EQ(processor.State().currentPage.get(), third);
  processor.Close();
  EXPECT_TRUE(processor.State().keptPages.empty());
}

TEST_F(PagePipelineTest, ImageOutputPicturesLiveUntilClose) {
  CDocProcessor processor;
  ChangeSettings(processor, [](ProcessorSettings& s) {
    s.output = PagePicturesProfile();
    s.imageDpi = 144;
  });
  ASSERT_EQ(Open(processor), 3);
  nsPDFData::CTextPage* page = ProcessPage(processor, 1, TableSearch{});
  ASSERT_NE(page, nullptr);
  const fs::path picture(WideToUtf8(page->picturePath));
  ASSERT_TRUE(fs::exists(picture));
  ASSERT_EQ(processor.State().tempFiles.size(), 1u);
  DecodedPicture decoded;
  ASSERT_TRUE(DecodeJpeg(ReadFileBytes(picture), decoded));
  EXPECT_EQ(decoded.width, 1224);
  EXPECT_EQ(decoded.height, 1584);
  processor.Close();
  EXPECT_FALSE(fs::exists(picture));
}

TEST_F(PagePipelineTest, OcrPageTakesItsSizeFromThePicture) {
  CDocProcessor processor;
  ChangeSettings(processor, [](ProcessorSettings& s) { s.ocrEnabled = true; });
  ASSERT_EQ(Open(processor), 3);
  ASSERT_NE(processor.State().imageRecord, nullptr);
  ChangeSettings(processor, [](ProcessorSettings& s) { s.rotationCorrection = 90; });
  nsPDFData::CTextPage* page = ProcessPage(processor, 1, TableSearch{});
  ASSERT_NE(page, nullptr);
  EXPECT_FLOAT_EQ(page->rect.width, 792);  // 3168 / 4
  EXPECT_FLOAT_EQ(page->rect.height, 612);
  // The picture is removed after recognition, and the page no longer names it: the writers
  // keep their own thumbnails.
  EXPECT_TRUE(page->picturePath.empty());
  EXPECT_TRUE(processor.State().tempFiles.empty());
}

TEST_F(PagePipelineTest, AnOcrBookTakesTheFirstPagePictureAsItsCover) {
  CDocProcessor processor;
  TempDir work;
  processor.SetWorkFolder(Utf8ToWide(work.str()));
  processor.SetTessdataFolder("/nonexistent/tessdata/");  // the page stays empty: no matter
  ChangeSettings(processor, [](ProcessorSettings& s) {
    s.output = BookProfile();
    s.ocrEnabled = true;
  });
  ASSERT_EQ(Open(processor), 3);
  testing::internal::CaptureStdout();
  ASSERT_NE(ProcessPage(processor, 2, TableSearch{}), nullptr);
  EXPECT_FALSE(fs::exists(work / "cover.jpg"));  // only the first page makes one
  ASSERT_NE(ProcessPage(processor, 1, TableSearch{}), nullptr);
  testing::internal::GetCapturedStdout();
  DecodedPicture decoded;
  ASSERT_TRUE(DecodeJpeg(ReadFileBytes(work / "cover.jpg"), decoded));
  EXPECT_GT(decoded.width, 600);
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
  auto& lists = processor.State().pageLinkLists;
  lists[0].push_back(linkTo(2));  // filed under page 1, raised to page 2
  lists[0].push_back(linkTo(1));
  lists[1].push_back(linkTo(2));
  const LinkItem* handedOn = lists[0].front().get();
  const LinkItem* direct = lists[1].front().get();
  nsPDFData::CTextPage* page = ProcessPage(processor, 2, TableSearch{.detect = true});
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->incomingLinks.size(), 2u);
  EXPECT_EQ(page->incomingLinks.front(), handedOn);
  EXPECT_EQ(page->incomingLinks.back(), direct);
}

struct SecondRenderCase {
  OutputProfile profile;
  int pageNumber;
  bool coverWritten;  // the page was rendered again for the EPUB cover
  bool imageRecordMade;
};

class SecondRenderTest : public PagePipelineTest,
                         public ::testing::WithParamInterface<SecondRenderCase> {};

TEST_P(SecondRenderTest, ProfilesDecideTheSecondRenderAndThePictureRecord) {
  const SecondRenderCase& c = GetParam();
  CDocProcessor processor;
  processor.SetWorkFolder(Utf8ToWide(dir_.path().string()));
  ChangeSettings(processor, [&](ProcessorSettings& s) { s.output = c.profile; });
  ASSERT_EQ(Open(processor), 3);
  ASSERT_NE(ProcessPage(processor, c.pageNumber, TableSearch{}), nullptr);
  EXPECT_EQ(fs::exists(dir_ / "cover.jpg"), c.coverWritten);
  EXPECT_EQ(processor.State().imageRecord != nullptr, c.imageRecordMade);
}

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
  std::unique_ptr<nsPDFData::CTextPage> page(PreparePreviewPage(processor, 2));
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page.get(), processor.State().currentPage.get());
  EXPECT_EQ(page->pageNumber, 2);
  EXPECT_FLOAT_EQ(page->rect.width, 612);
  // The capture found the filled rectangle (72 72 100 50), in points.
  ASSERT_EQ(page->drawGroups.size(), 1u);
  EXPECT_NEAR(page->drawGroups[0]->items[0]->points.x0, 72, 1e-3);
  std::unique_ptr<nsPDFData::CTextPage> detected(DetectTablesPreview(processor, 3));
  EXPECT_NE(detected, nullptr);
  EXPECT_EQ(DetectTablesPreview(processor, 9), nullptr);
}

}  // namespace

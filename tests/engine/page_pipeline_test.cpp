// The frame of a page conversion: branches, page ownership, capture state left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/capture/capture_state.h"
#include "engine/doc_processor.h"
#include "engine/render.h"
#include "foundation/text.h"
#include "mupdf_test_util.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class PagePipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Capture() = CaptureState();
    PdfFixture pdf;
    for (int i = 0; i < 3; ++i) {
      const int page = pdf.AddPage("BT /F1 12 Tf 72 700 Td (Page) Tj ET 0 0 1 rg 72 72 100 50 re f");
      pdf.AddFont(page, "F1");
    }
    path_ = dir_ / "three.pdf";
    pdf.Save(path_);
  }
  void TearDown() override { Capture() = CaptureState(); }

  int Open(CDocProcessor& processor) { return processor.Open(Utf8ToWide(path_.string()), "", ""); }

  TempDir dir_;
  fs::path path_;
};

TEST_F(PagePipelineTest, ContentPageBelongsToTheProcessor) {
  CDocProcessor processor;
  processor.OutputMode = 1;
  ASSERT_EQ(Open(processor), 3);
  nsPDFData::CTextPage* page = processor.ProcessPage(2, true, false, false);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page, processor.CurrentPage);
  EXPECT_FLOAT_EQ(page->rect.width, 612);
  EXPECT_FLOAT_EQ(page->rect.height, 792);
  EXPECT_EQ(Capture().RenderFlag, 0);
  EXPECT_EQ(Capture().NoSkip, 1);
  EXPECT_FLOAT_EQ(Capture().RenderDpi, 120);
  EXPECT_TRUE(Capture().FakeBoldItems.empty());
  EXPECT_TRUE(processor.KeptPages.empty());
}

TEST_F(PagePipelineTest, MissingPageGivesNoPageAndLaterPagesStillWork) {
  CDocProcessor processor;
  processor.OutputMode = 1;
  ASSERT_EQ(Open(processor), 3);
  EXPECT_EQ(processor.ProcessPage(4, true, false, false), nullptr);
  EXPECT_EQ(processor.CurrentPage, nullptr);
  EXPECT_NE(processor.ProcessPage(3, true, false, false), nullptr);
}

TEST_F(PagePipelineTest, KeptPagesStartWithNull) {
  CDocProcessor processor;
  processor.OutputMode = 4;
  ASSERT_EQ(Open(processor), 3);
  processor.DropPreviousPage = false;
  nsPDFData::CTextPage* first = processor.ProcessPage(1, false, false, false);
  nsPDFData::CTextPage* second = processor.ProcessPage(2, false, false, false);
  nsPDFData::CTextPage* third = processor.ProcessPage(3, false, false, false);
  ASSERT_TRUE(first && second && third);
  ASSERT_EQ(processor.KeptPages.size(), 3u);
  auto it = processor.KeptPages.begin();
  EXPECT_EQ(*it++, nullptr);
  EXPECT_EQ(*it++, first);
  EXPECT_EQ(*it++, second);
  EXPECT_EQ(processor.CurrentPage, third);
  processor.Close();
  EXPECT_TRUE(processor.KeptPages.empty());
}

TEST_F(PagePipelineTest, ImageOutputPicturesLiveUntilClose) {
  CDocProcessor processor;
  processor.OutputMode = 8;
  processor.ImageDpi = 144;
  ASSERT_EQ(Open(processor), 3);
  nsPDFData::CTextPage* page = processor.ProcessPage(1, false, false, false);
  ASSERT_NE(page, nullptr);
  const fs::path picture(WideToUtf8(page->picturePath));
  ASSERT_TRUE(fs::exists(picture));
  EXPECT_EQ(Capture().RenderFlag, 1);
  ASSERT_EQ(processor.TempFiles.size(), 1u);
  DecodedPicture decoded;
  ASSERT_TRUE(DecodeJpeg(ReadFileBytes(picture), decoded));
  EXPECT_EQ(decoded.width, 1224);
  EXPECT_EQ(decoded.height, 1584);
  processor.Close();
  EXPECT_FALSE(fs::exists(picture));
}

TEST_F(PagePipelineTest, OcrPageTakesItsSizeFromThePicture) {
  CDocProcessor processor;
  processor.OcrEnabled = true;
  ASSERT_EQ(Open(processor), 3);
  ASSERT_NE(processor.ImageRecord, nullptr);
  processor.RotationCorrection = 90;
  nsPDFData::CTextPage* page = processor.ProcessPage(1, false, false, false);
  ASSERT_NE(page, nullptr);
  EXPECT_FLOAT_EQ(page->rect.width, 792);  // 3168 / 4
  EXPECT_FLOAT_EQ(page->rect.height, 612);
  EXPECT_FALSE(page->picturePath.empty());
  EXPECT_FALSE(fs::exists(fs::path(WideToUtf8(page->picturePath))));  // removed after recognition
}

TEST_F(PagePipelineTest, IncomingLinksComeFromTheLinkLists) {
  CDocProcessor processor;
  processor.OutputMode = 1;
  ASSERT_EQ(Open(processor), 3);
  auto* handedOn = new LinkItem;  // filed under page 1, raised to page 2
  handedOn->targetPage = 2;
  auto* stays = new LinkItem;
  stays->targetPage = 1;
  auto* direct = new LinkItem;
  direct->targetPage = 2;
  processor.PageLinkLists[0] = {handedOn, stays};
  processor.PageLinkLists[1] = {direct};
  nsPDFData::CTextPage* page = processor.ProcessPage(2, true, false, false);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->incomingLinks.size(), 2u);
  EXPECT_EQ(page->incomingLinks.front(), handedOn);
  EXPECT_EQ(page->incomingLinks.back(), direct);
}

struct SecondRenderCase {
  int mode;
  int pageNumber;
  int renderFlagAfter;
  bool imageRecordMade;
};

class SecondRenderTest : public PagePipelineTest, public ::testing::WithParamInterface<SecondRenderCase> {};

TEST_P(SecondRenderTest, FormatsDecideTheSecondRenderAndThePictureRecord) {
  const SecondRenderCase& c = GetParam();
  CDocProcessor processor;
  processor.OutputMode = c.mode;
  ASSERT_EQ(Open(processor), 3);
  ASSERT_NE(processor.ProcessPage(c.pageNumber, false, false, false), nullptr);
  EXPECT_EQ(Capture().RenderFlag, c.renderFlagAfter);
  EXPECT_EQ(processor.ImageRecord != nullptr, c.imageRecordMade);
}

INSTANTIATE_TEST_SUITE_P(Formats, SecondRenderTest,
                         ::testing::Values(SecondRenderCase{6, 1, 1, true},    // EPUB cover
                                           SecondRenderCase{6, 2, 0, false},
                                           SecondRenderCase{1, 1, 0, true},    // Word, first page
                                           SecondRenderCase{1, 2, 0, false},
                                           SecondRenderCase{4, 1, 0, false},   // CSV
                                           SecondRenderCase{5, 1, 0, false}));  // text

}  // namespace

namespace {

TEST_F(PagePipelineTest, PreviewPagesBelongToTheCaller) {
  CDocProcessor processor(WithoutFontManager{});
  ASSERT_EQ(Open(processor), 3);
  Capture().CaptureRectList.push_back({1, 1, 2, 2});
  std::unique_ptr<nsPDFData::CTextPage> page(processor.PreparePreviewPage(2));
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page.get(), processor.CurrentPage);
  EXPECT_EQ(page->pageNumber, 2);
  EXPECT_FLOAT_EQ(page->rect.width, 612);
  EXPECT_FLOAT_EQ(Capture().RenderDpi, 72);
  // The preview keeps the capture boxes it found (the capture adds its own after them).
  ASSERT_FALSE(Capture().CaptureRectList.empty());
  EXPECT_EQ(Capture().CaptureRectList.front().x1, 2);
  std::unique_ptr<nsPDFData::CTextPage> detected(processor.DetectTablesPreview(3));
  EXPECT_NE(detected, nullptr);
  EXPECT_EQ(processor.DetectTablesPreview(9), nullptr);
}

}  // namespace

/*
 * Starts a fresh recogniser on the English data before a test runs, skipping the test where that
 * data is not installed, and renders a PDF's first page, with recognition enabled in the
 * processor, to a picture file in the test's own folder.
 */
#include "english_recogniser.h"

#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/page_capture.h"
#include "foundation/text.h"
#include "processor_test_util.h"

namespace fs = std::filesystem;

void EnglishRecogniserTest::SetUp() {
  if (!fs::exists(fs::path(kSystemTessdata) / "eng.traineddata"))
    GTEST_SKIP() << "no English language data in " << kSystemTessdata;
  std::string error;
  recogniser_ = NewOcrRecogniser(error);
  ASSERT_NE(recogniser_, nullptr) << error;
  ASSERT_TRUE(recogniser_->Start(kSystemTessdata, "eng"));
}

std::string EnglishRecogniserTest::RenderFirstPage(const fs::path& pdf, const std::string& name) {
  CDocProcessor processor;
  ChangeSettings(processor, [](ProcessorSettings& s) { s.ocrEnabled = true; });
  EXPECT_EQ(processor.Open(Utf8ToWide(pdf.string()), "", ""), 1);
  JobPageState job;
  job.imageRecord = std::make_unique<PageImageRecord>();
  PictureSize size;
  const WString rendered =
      RenderPagePicture(processor, job, 1, kPictureDpi, PagePictureUse::kRecognised, size, nullptr);
  EXPECT_FALSE(rendered.empty());
  // The expectation above records the failure but does not leave the function, so this return
  // keeps an empty path from reaching copy_file, which would throw.
  if (rendered.empty()) return {};
  const std::string picture = (dir_.path() / name).string();
  fs::copy_file(WideToUtf8(rendered), picture);
  return picture;
}

// Recognition within bounds: the job's cancel ends a page between words, its own time limit gives
// it up, and a page whose recognition finished is kept however long it took against the page's
// limit. The recogniser's own tests need the system's English data and skip without it; the page
// tests use a stand-in recogniser.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/ocr/ocr_engine.h"
#include "engine/ocr/recogniser_module.h"
#include "engine/page_capture.h"
#include "engine/page_stop.h"
#include "english_recogniser.h"
#include "foundation/text.h"
#include "pipeline/conversion_session.h"
#include "pipeline/page_pipeline.h"
#include "processor_test_util.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"
#include "test_profiles.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A page of a dozen printed lines, saved as `name` in `dir`.
fs::path WriteTextPage(const fs::path& dir, const std::string& name) {
  PdfFixture pdf;
  std::string content = "BT /F1 12 Tf 36 360 Td 16 TL ";
  for (int i = 0; i < 12; ++i)
    content +=
        "(The quick brown fox jumps over the lazy dog, line " + std::to_string(i + 1) + ".) '";
  content += " ET";
  const int page = pdf.AddPage(content, 420, 400);
  pdf.AddFont(page, "F1");
  const fs::path path = dir / name;
  pdf.Save(path);
  return path;
}

// A stop signal raised from its `raiseAt`-th question on, counting the questions.
class CountingSignal final : public OcrStopSignal {
 public:
  explicit CountingSignal(int raiseAt) : raiseAt_(raiseAt) {}
  bool Raised() const override { return ++asked_ >= raiseAt_; }
  int Asked() const { return asked_; }

 private:
  int raiseAt_;
  mutable int asked_ = 0;
};

class RecogniserBoundsTest : public EnglishRecogniserTest {
 protected:
  void SetUp() override {
    EnglishRecogniserTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    picture_ = RenderFirstPage(WriteTextPage(dir_.path(), "text.pdf"), "page.jpg");
    ASSERT_FALSE(picture_.empty());
  }

  OcrRecognition Recognise(const OcrBounds& bounds) {
    return recogniser_->Recognise(picture_, kPictureDpi, OcrThreading::kOneThread, bounds);
  }

  std::string picture_;
};

TEST_F(RecogniserBoundsTest, BoundsThatAreNotReachedChangeNothing) {
  const OcrRecognition free = Recognise({});
  ASSERT_EQ(free.status, OcrPageStatus::kRecognised);
  ASSERT_GT(free.words.size(), 50u);
  const CountingSignal never(1 << 30);
  const OcrRecognition bounded = Recognise({&never, 10min});
  ASSERT_EQ(bounded.status, OcrPageStatus::kRecognised);
  ASSERT_EQ(bounded.words.size(), free.words.size());
  for (std::size_t i = 0; i < free.words.size(); ++i)
    EXPECT_EQ(bounded.words[i].text, free.words[i].text);
  EXPECT_GT(never.Asked(), 0);  // the recogniser does ask
}

TEST_F(RecogniserBoundsTest, ARaisedSignalEndsTheRecognitionAtTheNextWord) {
  const CountingSignal soon(3);
  const OcrRecognition stopped = Recognise({&soon, 0ms});
  EXPECT_EQ(stopped.status, OcrPageStatus::kStopped);
  EXPECT_TRUE(stopped.words.empty());
  EXPECT_LE(soon.Asked(), 4);  // the question that said stop, and at most one to tell why
}

TEST_F(RecogniserBoundsTest, ATimeLimitPassedGivesTheRecognitionUp) {
  // The layout analysis before the first word alone takes longer than this.
  const OcrRecognition late = Recognise({nullptr, 1ms});
  EXPECT_EQ(late.status, OcrPageStatus::kTimedOut);
  EXPECT_TRUE(late.words.empty());
}

// A stand-in recogniser: reads "slow page" after waiting `wait`, or, when told to hold, waits
// until its stop signal is raised (and says when it started holding).
class StandInRecogniser final : public OcrRecogniser {
 public:
  enum class Kind { kSlow, kHoldsUntilStopped, kOutlivesItsLimit };
  StandInRecogniser(Kind kind, std::chrono::milliseconds wait, std::atomic<bool>& holding)
      : kind_(kind), wait_(wait), holding_(holding) {}
  bool Start(const std::string&, const std::string&) override { return true; }
  OcrRecognition Recognise(const std::string&, int, OcrThreading,
                           const OcrBounds& bounds) override {
    OcrRecognition result;
    switch (kind_) {
      case Kind::kSlow:
        std::this_thread::sleep_for(wait_);
        result.status = OcrPageStatus::kRecognised;
        result.words.push_back(Word("slow", true, false));
        result.words.push_back(Word("page", false, true));
        return result;
      case Kind::kHoldsUntilStopped: {
        holding_ = true;
        const auto giveUp = std::chrono::steady_clock::now() + wait_;
        while (!bounds.stop->Raised() && std::chrono::steady_clock::now() < giveUp)
          std::this_thread::sleep_for(1ms);
        result.status =
            bounds.stop->Raised() ? OcrPageStatus::kStopped : OcrPageStatus::kRecognised;
        return result;
      }
      case Kind::kOutlivesItsLimit: result.status = OcrPageStatus::kTimedOut; return result;
    }
    return result;
  }

 private:
  static OcrWordRecord Word(const std::string& text, bool first, bool last) {
    OcrWordRecord word;
    word.text = text;
    word.blockStart = word.paragraphStart = word.lineStart = first;
    word.blockEnd = word.paragraphEnd = word.lineEnd = last;
    word.left = first ? 100 : 400;
    word.right = word.left + 250;
    word.top = 100;
    word.bottom = 150;
    word.pointSize = 12;
    word.confidence = 95;
    return word;
  }

  Kind kind_;
  std::chrono::milliseconds wait_;
  std::atomic<bool>& holding_;
};

class OcrPageBoundsTest : public ::testing::Test {
 protected:
  // A processor converting the text page with OCR into a document through the stand-in, under a
  // page limit of `pageLimit`.
  void Prepare(StandInRecogniser::Kind kind, std::chrono::milliseconds wait,
               std::chrono::milliseconds pageLimit) {
    std::ofstream(dir_ / "eng.traineddata") << "stand-in";
    processor_.SetTessdataFolder(dir_.str() + "/");
    processor_.SetOcrEngine(std::make_unique<OcrEngine>(
        std::make_unique<StandInRecogniser>(kind, wait, holding_), OcrThreading::kOneThread));
    ChangeSettings(processor_, [pageLimit](ProcessorSettings& s) {
      s.output = DocumentProfile();
      s.ocrEnabled = true;
      s.ocrLanguage = "eng";
      s.pageTimeLimit = pageLimit;
    });
    ASSERT_EQ(processor_.Open(Utf8ToWide(WriteTextPage(dir_.path(), "text.pdf").string()), "", ""),
              1);
  }

  TempDir dir_;
  std::atomic<bool> holding_{false};
  CDocProcessor processor_;
};

TEST_F(OcrPageBoundsTest, ARecognitionLongerThanThePageLimitKeepsItsText) {
  // Recognition takes longer than the page's limit, which covers only the page's picture. The
  // limit leaves a loaded machine's sanitized build (the thread checker draws a page in over a
  // second) time enough to draw the page.
  Prepare(StandInRecogniser::Kind::kSlow, 6s, 5s);
  ConversionSession session(processor_);
  const nsPDFData::CTextPage* page = session.ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(processor_.LastOcrReading().status, OcrPageStatus::kRecognised);
  EXPECT_EQ(processor_.LastOcrReading().words, 2);
  EXPECT_FALSE(page->blocks.empty());
  EXPECT_EQ(processor_.CurrentPageStop().Reason(), PageStopReason::kNone);
}

TEST_F(OcrPageBoundsTest, ACancelDuringRecognitionEndsThePage) {
  Prepare(StandInRecogniser::Kind::kHoldsUntilStopped, 60s, kPageTimeLimit);
  std::thread canceller([this] {
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (!holding_ && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);
    processor_.CurrentPageStop().Cancel();
  });
  ConversionSession session(processor_);
  const nsPDFData::CTextPage* page = session.ProcessPage(1, TableSearch{});
  canceller.join();
  EXPECT_EQ(page, nullptr);
  EXPECT_EQ(processor_.LastOcrReading().status, OcrPageStatus::kStopped);
  EXPECT_EQ(processor_.CurrentPageStop().Reason(), PageStopReason::kCancelled);
}

TEST_F(OcrPageBoundsTest, ARecognitionGivenUpLeavesNoPageAndSaysWhy) {
  Prepare(StandInRecogniser::Kind::kOutlivesItsLimit, 0ms, kPageTimeLimit);
  ConversionSession session(processor_);
  EXPECT_EQ(session.ProcessPage(1, TableSearch{}), nullptr);
  EXPECT_EQ(processor_.LastOcrReading().status, OcrPageStatus::kTimedOut);
  // Not the page's own limit: the driver names the recognition's.
  EXPECT_EQ(processor_.CurrentPageStop().Reason(), PageStopReason::kNone);
}

}  // namespace

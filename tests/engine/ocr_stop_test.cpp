// A recognition that cannot be stopped is left behind: the caller is answered once its stop or
// time limit comes, the recognition ends in the background and its recogniser goes with it, and
// the next page gets a new recogniser. A picture of speckle noise is given up before the
// recogniser's layout analysis, and a page of dense small print is not. The stand-in tests block
// until the test itself lets the recognition go, so they prove the answer came first without
// timing anything.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/ocr/recogniser_module.h"
#include "engine/ocr/stoppable_recogniser.h"
#include "engine/page_capture.h"
#include "english_recogniser.h"
#include "foundation/text.h"
#include "processor_test_util.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Long enough never to be reached by a working test; it only keeps a broken one from hanging.
constexpr auto kLongestHold = 5min;

// What the test and its stand-in recognisers share: whether a recognition runs, the gate that
// lets it end, and how many stand-ins live.
struct Gate {
  std::mutex lock;
  std::condition_variable changed;
  bool open = false;
  int running = 0;
  int alive = 0;

  void Open() {
    std::lock_guard<std::mutex> hold(lock);
    open = true;
    changed.notify_all();
  }
  // Waits (bounded) until `done` holds under the lock.
  template <typename Done>
  bool WaitFor(Done done) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, kLongestHold, done);
  }
};

// A recogniser that ignores its stop signal and its time limit (as the real one does in its layout
// analysis) when told to block: it ends only when the gate opens. Otherwise it reads one word.
class BlockingRecogniser final : public OcrRecogniser {
 public:
  BlockingRecogniser(Gate& gate, bool blocks) : gate_(gate), blocks_(blocks) {
    std::lock_guard<std::mutex> hold(gate_.lock);
    ++gate_.alive;
  }
  ~BlockingRecogniser() override {
    std::lock_guard<std::mutex> hold(gate_.lock);
    --gate_.alive;
    gate_.changed.notify_all();
  }
  bool Start(const std::string&, const std::string&) override { return true; }
  OcrRecognition Recognise(const std::string&, int, OcrThreading, const OcrBounds&) override {
    OcrRecognition result;
    result.status = OcrPageStatus::kRecognised;
    OcrWordRecord word;
    word.text = "read";
    result.words.push_back(word);
    if (!blocks_) return result;
    std::unique_lock<std::mutex> hold(gate_.lock);
    ++gate_.running;
    gate_.changed.notify_all();
    gate_.changed.wait_for(hold, kLongestHold, [this] { return gate_.open; });
    --gate_.running;
    return result;
  }

 private:
  Gate& gate_;
  bool blocks_;
};

class RaisedSignal final : public OcrStopSignal {
 public:
  bool Raised() const override { return raised.load(); }
  std::atomic<bool> raised{false};
};

class StoppableRecogniserTest : public ::testing::Test {
 protected:
  // A recogniser whose first recogniser blocks; those made after it read at once.
  std::unique_ptr<StoppableRecogniser> Make() {
    auto recogniser = std::make_unique<StoppableRecogniser>(
        std::make_unique<BlockingRecogniser>(gate_, true), [this] {
          ++made_;
          return std::make_unique<BlockingRecogniser>(gate_, false);
        });
    EXPECT_TRUE(recogniser->Start("data", "eng"));
    return recogniser;
  }

  // Lets the abandoned recognition end and waits until it has gone with its recogniser.
  void ReleaseAbandoned(int aliveAfter) {
    gate_.Open();
    EXPECT_TRUE(gate_.WaitFor([&] { return gate_.running == 0 && gate_.alive == aliveAfter; }));
    const auto giveUp = std::chrono::steady_clock::now() + kLongestHold;
    while (AbandonedRecognitions() > 0 && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(10ms);
    EXPECT_EQ(AbandonedRecognitions(), 0);
  }

  Gate gate_;
  int made_ = 0;
};

TEST_F(StoppableRecogniserTest, AStopAnswersBeforeTheRecognitionEndsAndTheNextPageIsRead) {
  std::unique_ptr<StoppableRecogniser> recogniser = Make();
  RaisedSignal stop;
  std::thread canceller([&] {
    gate_.WaitFor([&] { return gate_.running == 1; });
    stop.raised = true;
  });
  const OcrRecognition stopped =
      recogniser->Recognise("page.png", 300, OcrThreading::kOneThread, {&stop, 0ms});
  canceller.join();
  {
    std::lock_guard<std::mutex> hold(gate_.lock);
    EXPECT_FALSE(gate_.open);  // answered while the recognition still ran
    EXPECT_EQ(gate_.running, 1);
  }
  EXPECT_EQ(stopped.status, OcrPageStatus::kStopped);
  EXPECT_TRUE(stopped.words.empty());
  EXPECT_EQ(AbandonedRecognitions(), 1);

  // The next page is read by a new recogniser while the old one still runs.
  const OcrRecognition next = recogniser->Recognise("next.png", 300, OcrThreading::kOneThread, {});
  EXPECT_EQ(made_, 1);
  ASSERT_EQ(next.status, OcrPageStatus::kRecognised);
  ASSERT_EQ(next.words.size(), 1u);
  EXPECT_EQ(next.words[0].text, "read");
  // The abandoned one's result is dropped and its recogniser freed: the new one alone lives.
  ReleaseAbandoned(1);
}

TEST_F(StoppableRecogniserTest, ATimeLimitPassedAnswersBeforeTheRecognitionEnds) {
  std::unique_ptr<StoppableRecogniser> recogniser = Make();
  const OcrRecognition late =
      recogniser->Recognise("page.png", 300, OcrThreading::kOneThread, {nullptr, 10ms});
  {
    std::lock_guard<std::mutex> hold(gate_.lock);
    EXPECT_FALSE(gate_.open);
  }
  EXPECT_EQ(late.status, OcrPageStatus::kTimedOut);
  EXPECT_TRUE(late.words.empty());
  recogniser.reset();  // the abandoned recognition outlives its owner
  ReleaseAbandoned(0);
}

TEST_F(StoppableRecogniserTest, ARecognitionThatEndsKeepsItsResultAndItsRecogniser) {
  gate_.Open();
  std::unique_ptr<StoppableRecogniser> recogniser = Make();
  const RaisedSignal never;
  for (int page = 0; page < 2; ++page) {
    const OcrRecognition read =
        recogniser->Recognise("page.png", 300, OcrThreading::kOneThread, {&never, 10min});
    ASSERT_EQ(read.status, OcrPageStatus::kRecognised);
    ASSERT_EQ(read.words.size(), 1u);
  }
  EXPECT_EQ(made_, 0);
  EXPECT_EQ(AbandonedRecognitions(), 0);
}

// The real recogniser on a noise picture and on a page of dense small print. Skipped without the
// system's English data.

// A stop raised from its `raiseAt`-th question on: a recognition stopped by it got past the
// layout analysis to its words.
class CountingSignal final : public OcrStopSignal {
 public:
  explicit CountingSignal(int raiseAt) : raiseAt_(raiseAt) {}
  bool Raised() const override { return ++asked_ >= raiseAt_; }

 private:
  int raiseAt_;
  mutable std::atomic<int> asked_{0};
};

class NoisePictureTest : public EnglishRecogniserTest {
 protected:
  // A grey picture `side` pixels square in which each pixel is black with `blackShare` chance.
  std::string WriteSpeckle(const std::string& name, int side, double blackShare) {
    const fs::path path = dir_.path() / name;
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << side << ' ' << side << "\n255\n";
    std::mt19937 random(7);
    std::bernoulli_distribution black(blackShare);
    for (int i = 0; i < side * side; ++i) out.put(black(random) ? '\0' : '\xff');
    return path.string();
  }

  // A white picture `side` pixels square with a halftone screen over all but an eighth at each
  // side: dots of two pixels every four, as a printed photograph scans, far denser than any
  // print, and over more than half the picture.
  std::string WriteHalftonePatch(const std::string& name, int side) {
    const fs::path path = dir_.path() / name;
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << side << ' ' << side << "\n255\n";
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const bool inPatch = x >= side / 8 && x < side * 7 / 8 && y >= side / 8 && y < side * 7 / 8;
        out.put(inPatch && x % 4 < 2 && y % 4 < 2 ? '\0' : '\xff');
      }
    }
    return path.string();
  }

  // A 3-inch square page filled with 5-point print, drawn at the recogniser's resolution.
  std::string WriteDensePrint() {
    PdfFixture pdf;
    std::string content = "BT /F1 5 Tf 6 208 Td 5.6 TL ";
    for (int line = 0; line < 36; ++line)
      content += "(which have been more other words than these were after some line " +
                 std::to_string(line) + " of print set close) '";
    content += " ET";
    const int page = pdf.AddPage(content, 216, 216);
    pdf.AddFont(page, "F1");
    const fs::path source = dir_.path() / "dense.pdf";
    pdf.Save(source);
    return RenderFirstPage(source, "dense.jpg");
  }
};

TEST_F(NoisePictureTest, SpeckleIsGivenUpAsNoise) {
  for (const double blackShare : {0.5, 0.1}) {
    const std::string picture = WriteSpeckle("speckle.pgm", 900, blackShare);
    const OcrRecognition read =
        recogniser_->Recognise(picture, kPictureDpi, OcrThreading::kOneThread, {});
    EXPECT_EQ(read.status, OcrPageStatus::kNoise) << blackShare;
    EXPECT_TRUE(read.words.empty());
  }
}

TEST_F(NoisePictureTest, APagePartlyCoveredByAHalftonePictureIsReadNotGivenUp) {
  const std::string picture = WriteHalftonePatch("halftone.pgm", 4 * kPictureDpi);
  const OcrRecognition read =
      recogniser_->Recognise(picture, kPictureDpi, OcrThreading::kOneThread, {});
  EXPECT_EQ(read.status, OcrPageStatus::kRecognised);
}

TEST_F(NoisePictureTest, DenseSmallPrintIsReadNotGivenUp) {
  const std::string picture = WriteDensePrint();
  // Stopped at its words: it went past the noise check and the layout analysis.
  const CountingSignal soon(3);
  const OcrRecognition read =
      recogniser_->Recognise(picture, kPictureDpi, OcrThreading::kOneThread, {&soon, 0ms});
  EXPECT_EQ(read.status, OcrPageStatus::kStopped);
}

}  // namespace

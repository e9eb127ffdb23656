// The per-file driver over the real document processor, with a stand-in writer that records the
// calls, and with the built Word-family writers end to end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <numeric>
#include <regex>
#include <thread>

#include "app/core/convert_driver.h"
#include "app/core/converter.h"
#include "app/core/output_format.h"
#include "app/core/writer_table.h"
#include "foundation/measure.h"
#include "foundation/text.h"
#include "support/damaged_content_pdf.h"
#include "support/inflating_pdf.h"
#include "support/package_check.h"
#include "support/pdf_fixture.h"
#include "support/slow_build.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct WriterLog {
  int begun = 0;
  int pageCount = -1;
  std::vector<int> positions;
  std::vector<float> pageWidths;
  int ended = 0;
  int aborted = 0;
  WString writePath;
  TextMeasureCallback jobMeasure = nullptr;
  std::vector<TextMeasureCallback> pageMeasures;
};

struct WriterPlan {
  bool beginOk = true;
  bool endOk = true;
  bool writeOutput = true;       // End writes a file (or a picture into the folder)
  std::function<void()> onPage;  // runs inside every page call
};

class FakeWriter : public OutputWriter {
 public:
  FakeWriter(WriterLog& log, const WriterPlan& plan) : log_(log), plan_(plan) {}
  bool Begin(const WriterJob& job) override {
    ++log_.begun;
    log_.pageCount = job.pageCount;
    log_.writePath = job.outputPath;
    log_.jobMeasure = job.measure;
    return plan_.beginOk;
  }
  void AddPage(nsPDFData::CTextPage& page, int position) override {
    log_.positions.push_back(position);
    log_.pageWidths.push_back(page.rect.width);
    log_.pageMeasures.push_back(page.measureCallback);
    if (plan_.onPage) plan_.onPage();
  }
  bool End() override {
    ++log_.ended;
    if (plan_.writeOutput) {
      const std::string path = WideToUtf8(log_.writePath);
      if (fs::is_directory(path)) {
        std::ofstream(path + "/1.jpeg") << "picture";
      } else {
        std::ofstream(path) << "output";
      }
    }
    return plan_.endOk;
  }
  void Abort() override { ++log_.aborted; }

 private:
  WriterLog& log_;
  WriterPlan plan_;
};

class Control : public JobControl {
 public:
  void ReportProgress(int, float fraction) override {
    fractions.push_back(fraction);
    if (cancelAtReport > 0 && static_cast<int>(fractions.size()) >= cancelAtReport) cancel = true;
  }
  bool CheckCancel() override {
    ++checks;
    if (cancelAtCheck > 0 && checks >= cancelAtCheck) cancel = true;
    return cancel;
  }
  void AddNoTextFile(const WString& path) override { noText.push_back(path); }

  std::vector<float> fractions;
  std::vector<WString> noText;
  bool cancel = false;
  int checks = 0;
  int cancelAtReport = 0;
  int cancelAtCheck = 0;
};

class DriverTest : public ::testing::Test {
 protected:
  fs::path MakePdf(const std::string& name, int pages, const PdfEncryption& encryption = {}) {
    PdfFixture pdf;
    for (int i = 0; i < pages; ++i) {
      const std::string text = "BT /F1 12 Tf 72 720 Td (Page " + std::to_string(i + 1) + ") Tj ET";
      const int page = pdf.AddPage(text, 400.0f + 10.0f * static_cast<float>(i), 600);
      pdf.AddFont(page, "F1");
    }
    const fs::path path = in_ / name;
    pdf.Save(path, encryption);
    return path;
  }

  CConversionJob Job(const fs::path& pdf, OutputFormat format, std::vector<int> pages) {
    CFileEntry entry;
    entry.SetSourcePath(Utf8ToWide(pdf.string()));
    entry.SetNumber(1);
    entry.Options().format = format;
    CConversionJob job;
    EXPECT_TRUE(BuildConversionJob(entry, Utf8ToWide(out_.str()), u"All Pages", job));
    job.pages = std::move(pages);
    job.pageSettings.assign(job.pages.size(), PageSettings());
    return job;
  }

  JobOutcome RunFake(const CConversionJob& job, const WriterPlan& plan = {}) {
    DocumentDriver driver(
        [&](const CConversionJob&) { return std::make_unique<FakeWriter>(log_, plan); });
    return driver.ConvertJob(job, control_);
  }

  // A driver with the stand-in writer and its own page time limit.
  std::unique_ptr<DocumentDriver> FakeDriver(std::chrono::milliseconds pageTimeLimit) {
    return std::make_unique<DocumentDriver>(
        [&](const CConversionJob&) { return std::make_unique<FakeWriter>(log_, WriterPlan()); },
        pageTimeLimit);
  }

  // Pages of two pictures each over a line of text, every page's pictures its own.
  fs::path MakePicturePdf(const std::string& name, int pages) {
    PdfFixture pdf;
    for (int i = 0; i < pages; ++i) {
      const int page = pdf.AddPage(
          "q 150 0 0 90 72 600 cm /A Do Q q 60 0 0 60 300 420 cm /B Do Q "
          "BT /F1 12 Tf 72 720 Td (Page " +
          std::to_string(i + 1) + ") Tj ET");
      pdf.AddFont(page, "F1");
      pdf.AddImage(page, "A", 24, 16, GradientRgb(24, 16));
      pdf.AddImage(page, "B", 8, 8, SolidRgb(8, 8, static_cast<std::uint8_t>(30 * i), 90, 200));
    }
    const fs::path path = in_ / name;
    pdf.Save(path);
    return path;
  }

  std::vector<std::string> OutputNames() {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(out_.path()))
      names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir in_;
  TempDir out_;
  WriterLog log_;
  Control control_;
};

TEST_F(DriverTest, PagesGoToTheWriterByPositionWithProgress) {
  const CConversionJob job = Job(MakePdf("f.pdf", 3), kFormatDocx, {3, 1});
  const JobOutcome outcome = RunFake(job);
  EXPECT_EQ(outcome.result, kConvertDone);
  EXPECT_EQ(log_.pageCount, 2);
  EXPECT_EQ(log_.positions, (std::vector<int>{1, 2}));
  EXPECT_EQ(log_.pageWidths, (std::vector<float>{420.0f, 400.0f}));
  EXPECT_EQ(control_.fractions, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(WideToUtf8(outcome.outputPath), (out_ / "f.docx").string());
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"f.docx"}));
  // The writer wrote beside the output under another name.
  EXPECT_NE(log_.writePath, outcome.outputPath);
  EXPECT_EQ(fs::path(WideToUtf8(log_.writePath)).parent_path(), out_.path());
}

TEST_F(DriverTest, EmptyPageListEndsTheWriterAndListsTheFileWithoutText) {
  const CConversionJob job = Job(MakePdf("f.pdf", 1), kFormatDocx, {});
  EXPECT_EQ(RunFake(job).result, kConvertDone);
  EXPECT_TRUE(log_.positions.empty());
  EXPECT_TRUE(control_.fractions.empty());
  EXPECT_EQ(log_.ended, 1);
  EXPECT_EQ(control_.noText.size(), 1u);
}

TEST_F(DriverTest, WriterFailuresFailTheJobAndLeaveNoOutput) {
  struct Case {
    const char* name;
    WriterPlan plan;
    int ended;
  };
  const Case cases[] = {
      {"begin fails", {false, true, true, {}}, 0},
      {"end fails", {true, false, true, {}}, 1},
      {"end writes nothing", {true, true, false, {}}, 1},
  };
  const fs::path pdf = MakePdf("f.pdf", 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_ = WriterLog();
    const JobOutcome outcome = RunFake(Job(pdf, kFormatDocx, {1, 2}), c.plan);
    EXPECT_EQ(outcome.result, kConvertFailed);
    EXPECT_TRUE(outcome.outputPath.empty());
    EXPECT_EQ(log_.ended, c.ended);
    EXPECT_EQ(log_.aborted, 1);
    EXPECT_TRUE(OutputNames().empty());
  }
}

// The converter's final report of a job, waited for on the test's thread.
class OutcomeWaiter : public ConvertListener {
 public:
  void OnConvertProgress(const ConvertProgress& progress) override {
    if (progress.kind == kConvertProgress) return;
    std::lock_guard<std::mutex> hold(lock_);
    outcome_ = progress.kind;
    changed_.notify_all();
  }
  // The job's result, or -1 when none came within a minute.
  int Wait() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait_for(hold, std::chrono::minutes(1), [&] { return outcome_ >= 0; });
    return outcome_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  int outcome_ = -1;
};

TEST_F(DriverTest, PageOutlivingTheTimeLimitBecomesAnEmptyPageAndTheJobGoesOn) {
  WriteInflatingPagePdf(in_ / "inflating.pdf", 1);
  const JobOutcome outcome =
      FakeDriver(std::chrono::milliseconds(1000))
          ->ConvertJob(Job(in_ / "inflating.pdf", kFormatDocx, {1, 2}), control_);
  EXPECT_EQ(outcome.result, kConvertDone);
  EXPECT_EQ(log_.positions, (std::vector<int>{1, 2}));
  EXPECT_EQ(log_.pageWidths, (std::vector<float>{612.0f, 612.0f}));
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"inflating.docx"}));
  // The result counts the page that stands in empty and says which and why.
  EXPECT_EQ(outcome.emptyPages, 1);
  ASSERT_EQ(outcome.lostPages.size(), 1u);
  EXPECT_EQ(outcome.lostPages[0].cause, PageLossCause::kTimedOut);
  EXPECT_EQ(outcome.lostPages[0].pages, (std::vector<int>{1}));
  EXPECT_EQ(outcome.reason,
            u"page 1 could not be read: the time limit of a page (1 second) ran out");
}

// A page of a line of text under one stroked path of many segments criss-crossing the page:
// recorded and read in a moment, but painting its picture takes the PDF library's rasteriser
// many seconds (its edge list grows with the square of the crossings).
fs::path MakeSlowDrawingPdf(const fs::path& path, int pages) {
  // Far more than a page's second to paint, a fraction of it to read.
  constexpr int kSegments = 30000;
  std::string content = "BT /F1 12 Tf 72 740 Td (Overdrawn) Tj ET 0.2 w 300 400 m";
  unsigned state = 1;  // a fixed sequence, so every run draws the same page
  const auto next = [&state](int span) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<unsigned>(span));
  };
  for (int i = 0; i < kSegments; ++i)
    content += " " + std::to_string(20 + next(570)) + " " + std::to_string(20 + next(700)) + " l";
  content += " S";
  PdfFixture pdf;
  for (int i = 0; i < pages; ++i) pdf.AddFont(pdf.AddPage(content), "F1");
  pdf.Save(path);
  return path;
}

// A page whose text was read but whose drawing outlives the page's time while it is painted
// keeps its text: only the picture is left out, and the job says so. The job is still bounded
// as pages given up are: such pages' time counts toward the time a job may give up.
TEST_F(DriverTest, APageWhosePicturesOutliveTheTimeLimitKeepsItsText) {
  // A page's limit of a second and its reading, with room for a busy machine of two cores; the
  // library alone would paint the drawing for 6 to 14 s.
  constexpr auto kOnePageBound = std::chrono::seconds(10 * kSlowBuildFactor);
  // Three page limits spent on drawings and the pages read meanwhile, with the same room; eight
  // pages painted whole would take a minute or more.
  constexpr auto kEightPagesBound = std::chrono::seconds(20 * kSlowBuildFactor);
  const fs::path pdf = MakeSlowDrawingPdf(in_ / "drawing.pdf", 1);
  DocumentDriver driver(MakeOutputWriter, std::chrono::milliseconds(1000));
  const auto started = std::chrono::steady_clock::now();
  const JobOutcome outcome = driver.ConvertJob(Job(pdf, kFormatDocx, {1}), control_);
  EXPECT_LT(std::chrono::steady_clock::now() - started, kOnePageBound);
  ASSERT_EQ(outcome.result, kConvertDone);
  EXPECT_EQ(outcome.emptyPages, 0);
  EXPECT_TRUE(outcome.lostPages.empty());
  EXPECT_EQ(outcome.picturesNotDrawn, std::vector<int>{1});
  EXPECT_EQ(outcome.reason,
            u"the pictures of page 1 could not be drawn and were left out: the "
            u"time limit of a page (1 second) ran out");
  const auto entries = fixture::ReadZip(WideToUtf8(outcome.outputPath));
  ASSERT_EQ(entries.count("word/document.xml"), 1u);
  // The word may be split among runs: the text without its markup holds it.
  const std::string text =
      std::regex_replace(entries.at("word/document.xml"), std::regex("<[^>]*>"), "");
  EXPECT_NE(text.find("Overdrawn"), std::string::npos);
  for (const auto& [name, bytes] : entries)
    EXPECT_FALSE(name.starts_with("word/media/image/") && name.ends_with(".jpeg")) << name;

  // Pages whose time keeps running out on their drawings spend what a job may give up (two and
  // a half page limits): the job stops within a few page limits and names the pages.
  const fs::path many = MakeSlowDrawingPdf(in_ / "drawings.pdf", 8);
  const auto manyStarted = std::chrono::steady_clock::now();
  const JobOutcome stopped =
      driver.ConvertJob(Job(many, kFormatDocx, {1, 2, 3, 4, 5, 6, 7, 8}), control_);
  EXPECT_LT(std::chrono::steady_clock::now() - manyStarted, kEightPagesBound);
  EXPECT_EQ(stopped.result, kConvertFailed);
  EXPECT_EQ(stopped.reason.rfind(u"The pictures of pages 1–", 0), 0u) << WideToUtf8(stopped.reason);
  EXPECT_NE(stopped.reason.find(u"so the conversion was stopped"), WString::npos);
}

// A page whose content the library could read only in part (a compressed stream broken off part
// way, content named but missing, a form broken off) keeps what was read, and the job says which
// pages came out short instead of passing them for whole; pages the library only warns about are
// not named. Page pictures say the same.
TEST_F(DriverTest, PagesReadOnlyInPartKeepWhatWasReadAndAreNamed) {
  const fs::path pdf = in_ / "damaged.pdf";
  WriteDamagedContentPdf(pdf);
  std::vector<int> all(kDamagedContentPages);
  std::iota(all.begin(), all.end(), 1);
  const std::vector<int> readInPart = {kContentBreaksOffPage, kContentMissingPage,
                                       kContentPartMissingPage, kFormBreaksOffPage};
  const std::u16string reason = u"pages 2–5 could be read only in part: their content is damaged";
  DocumentDriver driver;
  const JobOutcome text = driver.ConvertJob(Job(pdf, kFormatTxt, all), control_);
  ASSERT_EQ(text.result, kConvertDone);
  EXPECT_EQ(text.emptyPages, 0);
  EXPECT_TRUE(text.lostPages.empty());
  EXPECT_EQ(text.readInPart, readInPart);
  EXPECT_EQ(text.reason, reason);
  std::ifstream in(fs::path(WideToUtf8(text.outputPath)));
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* kept : {"Sound page", "Line 0 reads on", "Line 40 reads on", "First part",
                           "Before the form", "Checksum missing"})
    EXPECT_NE(written.find(kept), std::string::npos) << kept;

  CConversionJob pictures = Job(pdf, kFormatJpeg, all);
  pictures.imageDpi = 36;
  const JobOutcome drawn = driver.ConvertJob(pictures, control_);
  ASSERT_EQ(drawn.result, kConvertDone);
  EXPECT_EQ(drawn.readInPart, readInPart);
  EXPECT_EQ(drawn.reason, reason);
}

// Pages the PDF library would paint for minutes or hours in loops nothing stops: a tiling pattern
// whose tiles step by a sliver of a pixel (billions of repeats), and a mesh shading of a few
// thousand triangles each larger than the page. The picture is refused at once, the page keeps
// its text, and a page picture output gets a blank picture in its place.
TEST_F(DriverTest, PaintingTooCostlyForAPageIsLeftOutAtOnce) {
  // Three conversions of two short pages, with room for a busy machine; the shading alone would be
  // painted for half a minute, the pattern for hours.
  constexpr auto kBound = std::chrono::seconds(10 * kSlowBuildFactor);
  PdfFixture pdf;
  const int patterned = pdf.AddPage(
      "BT /F1 12 Tf 72 740 Td (Patterned) Tj ET /Pattern cs /P1 scn 20 20 570 700 re f");
  pdf.AddFont(patterned, "F1");
  pdf.AddStreamResource(patterned, "Pattern", "P1",
                        "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] "
                        "/XStep 0.01 /YStep 0.01 /Resources << >> >>",
                        "0 0 0.5 0.5 re f");
  const int shaded =
      pdf.AddPage("BT /F1 12 Tf 72 740 Td (Shaded) Tj ET q 20 20 570 700 re W n /Sh1 sh Q");
  pdf.AddFont(shaded, "F1");
  // Each triangle: a flag byte, two 16-bit coordinates and an RGB colour per corner, spanning
  // twice the page each way.
  const std::string triangle(
      "\0\0\0\0\0\xff\0\0"
      "\0\xff\xff\0\0\0\xff\0"
      "\0\0\0\xff\xff\0\0\xff",
      24);
  std::string mesh;
  for (int i = 0; i < 5000; ++i) mesh += triangle;
  pdf.AddStreamResource(shaded, "Shading", "Sh1",
                        "<< /ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 "
                        "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1200 0 1600 0 1 0 1 0 1] >>",
                        mesh);
  pdf.Save(in_ / "costly.pdf");
  DocumentDriver driver;
  const auto started = std::chrono::steady_clock::now();
  const JobOutcome outcome =
      driver.ConvertJob(Job(in_ / "costly.pdf", kFormatDocx, {1, 2}), control_);
  ASSERT_EQ(outcome.result, kConvertDone);
  EXPECT_EQ(outcome.reason, u"the pictures of pages 1–2 could not be drawn and were left out");
  const std::string text =
      std::regex_replace(fixture::ReadZip(WideToUtf8(outcome.outputPath))["word/document.xml"],
                         std::regex("<[^>]*>"), "");
  EXPECT_NE(text.find("Patterned"), std::string::npos);
  EXPECT_NE(text.find("Shaded"), std::string::npos);

  // A book's first page is also drawn whole as its cover: the book goes without one.
  const JobOutcome book = driver.ConvertJob(Job(in_ / "costly.pdf", kFormatEpub, {1, 2}), control_);
  ASSERT_EQ(book.result, kConvertDone);
  EXPECT_EQ(book.reason, u"the pictures of pages 1–2 could not be drawn and were left out");
  std::map<std::string, std::string> entries = fixture::ReadZip(WideToUtf8(book.outputPath));
  EXPECT_NE(entries["OEBPS/Text/1.html"].find("Patterned"), std::string::npos);
  EXPECT_EQ(entries.count("OEBPS/Images/cover.jpg"), 0u);

  const JobOutcome pictures =
      driver.ConvertJob(Job(in_ / "costly.pdf", kFormatJpeg, {1, 2}), control_);
  EXPECT_EQ(pictures.result, kConvertDone);
  EXPECT_EQ(pictures.emptyPages, 2);
  EXPECT_LT(std::chrono::steady_clock::now() - started, kBound);
}

TEST_F(DriverTest, CancelWhileThePdfLibraryReadsAPageEndsTheJobWithinASecond) {
  // Far above the second a cancel may take, so a slow machine does not fail the check.
  constexpr auto kStopBound = std::chrono::seconds(3);
  WriteInflatingPagePdf(in_ / "inflating.pdf", 1);
  OutcomeWaiter waiter;
  CConverter converter(FakeDriver(kPageTimeLimit), waiter);
  converter.Start();
  converter.EnqueueJobs({Job(in_ / "inflating.pdf", kFormatDocx, {1, 2})});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto cancelled = std::chrono::steady_clock::now();
  converter.Cancel();
  EXPECT_EQ(waiter.Wait(), kConvertCancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled, kStopBound);
  EXPECT_TRUE(log_.positions.empty());
  EXPECT_TRUE(OutputNames().empty());
}

TEST_F(DriverTest, CancelInsideTheLoopOrAfterTheEndLeavesNoOutput) {
  const fs::path pdf = MakePdf("f.pdf", 3);
  // Check 1 follows page 1's first report: no page reaches the writer.
  control_.cancelAtCheck = 1;
  EXPECT_EQ(RunFake(Job(pdf, kFormatDocx, {1, 2, 3})).result, kConvertCancelled);
  EXPECT_TRUE(log_.positions.empty());
  EXPECT_EQ(log_.ended, 0);
  EXPECT_TRUE(OutputNames().empty());

  // The last check comes after the end call: the written output goes again.
  log_ = WriterLog();
  control_ = Control();
  control_.cancelAtCheck = 7;
  EXPECT_EQ(RunFake(Job(pdf, kFormatDocx, {1, 2, 3})).result, kConvertCancelled);
  EXPECT_EQ(log_.ended, 1);
  EXPECT_TRUE(OutputNames().empty());

  // A folder output goes with everything in it.
  log_ = WriterLog();
  control_ = Control();
  control_.cancelAtCheck = 2;
  EXPECT_EQ(RunFake(Job(pdf, kFormatJpeg, {1, 2, 3})).result, kConvertCancelled);
  EXPECT_TRUE(OutputNames().empty());
}

// Each page's pictures are painted while the next page is converted: a cancel at any point of
// the run ends the job with no output, and nothing the workers still paint outlives its page.
TEST_F(DriverTest, CancelWhilePicturesArePaintedLeavesNoOutput) {
  const fs::path pdf = MakePicturePdf("pictures.pdf", 4);
  DocumentDriver driver;
  driver.Prepare();
  // Checks 1 to 8 come between the pages; the last one follows the end call.
  for (int check = 1; check <= 9; ++check) {
    SCOPED_TRACE(check);
    control_ = Control();
    control_.cancelAtCheck = check;
    EXPECT_EQ(driver.ConvertJob(Job(pdf, kFormatEpub, {1, 2, 3, 4}), control_).result,
              kConvertCancelled);
    EXPECT_TRUE(OutputNames().empty());
  }
  // The driver goes on to convert the same document whole.
  control_ = Control();
  EXPECT_EQ(driver.ConvertJob(Job(pdf, kFormatEpub, {1, 2, 3, 4}), control_).result, kConvertDone);
}

// The pictures are painted on worker threads, and pages are written while the next page's
// pictures are painted: two runs still give the same book, but for its own identifier.
TEST_F(DriverTest, BooksWithPicturesComeOutTheSameFromRunToRun) {
  const fs::path pdf = MakePicturePdf("pictures.pdf", 5);
  DocumentDriver driver;
  driver.Prepare();
  std::vector<std::map<std::string, std::string>> books;
  for (int run = 0; run < 2; ++run) {
    const JobOutcome outcome = driver.ConvertJob(Job(pdf, kFormatEpub, {1, 2, 3, 4, 5}), control_);
    ASSERT_EQ(outcome.result, kConvertDone);
    std::map<std::string, std::string> entries = fixture::ReadZip(WideToUtf8(outcome.outputPath));
    fs::remove(WideToUtf8(outcome.outputPath));
    // The book's identifier is new in every run.
    for (auto& [name, text] : entries) {
      const std::size_t at = text.find("urn:uuid:");
      if (at != std::string::npos) text.erase(at, 45);
    }
    books.push_back(std::move(entries));
  }
  std::size_t pictures = 0;
  for (const auto& entry : books[0]) pictures += entry.first.ends_with(".jpg") ? 1 : 0;
  EXPECT_EQ(pictures, 7u);  // each page's own, the one all pages share, and the cover
  EXPECT_EQ(books[1], books[0]);
}

TEST_F(DriverTest, UnreadableDocumentsFailWithoutBeginningTheWriter) {
  const fs::path good = MakePdf("good.pdf", 2);
  const fs::path locked = MakePdf("locked.pdf", 2, {PdfCipher::Aes256, "user-pw", "owner-pw"});
  std::ofstream(in_ / "garbage.pdf") << "this is not a PDF at all";
  WriteTruncatedCopy(good, in_ / "empty.pdf", 0);
  for (const fs::path& pdf :
       {in_ / "missing.pdf", in_ / "garbage.pdf", in_ / "empty.pdf", locked}) {
    SCOPED_TRACE(pdf.filename().string());
    log_ = WriterLog();
    EXPECT_EQ(RunFake(Job(pdf, kFormatDocx, {1})).result, kConvertFailed);
    EXPECT_EQ(log_.begun, 0);
  }
  // The working folder of a failed folder output does not stay behind either.
  EXPECT_EQ(RunFake(Job(in_ / "missing.pdf", kFormatJpeg, {1})).result, kConvertFailed);
  EXPECT_TRUE(OutputNames().empty());
}

TEST_F(DriverTest, AFolderThatWasThereBeforeIsNeverRemoved) {
  // A job aimed at an existing folder (not claimed by the naming rule) fails or is cancelled
  // without touching what the folder holds.
  fs::create_directory(out_ / "mine");
  std::ofstream(out_ / "mine" / "keep.txt") << "keep";
  CConversionJob job = Job(in_ / "missing.pdf", kFormatJpeg, {1});
  fs::remove_all(WideToUtf8(job.outputPath));
  job.outputPath = Utf8ToWide((out_ / "mine").string());
  EXPECT_EQ(RunFake(job).result, kConvertFailed);
  EXPECT_TRUE(fs::exists(out_ / "mine" / "keep.txt"));
}

TEST_F(DriverTest, EncryptedDocumentOpensWithEitherPassword) {
  const fs::path locked = MakePdf("locked.pdf", 2, {PdfCipher::Aes256, "user-pw", "owner-pw"});
  for (const char* password : {"user-pw", "owner-pw"}) {
    SCOPED_TRACE(password);
    CConversionJob job = Job(locked, kFormatDocx, {1, 2});
    job.userPassword = Utf8ToWide(password);
    job.ownerPassword = job.userPassword;
    EXPECT_EQ(RunFake(job).result, kConvertDone);
  }
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"locked(1).docx", "locked.docx"}));
}

TEST_F(DriverTest, ANameTakenWhileConvertingMovesToTheNextNumber) {
  const fs::path pdf = MakePdf("f.pdf", 1);
  const CConversionJob job = Job(pdf, kFormatTxt, {1});
  WriterPlan plan;
  plan.onPage = [&] { std::ofstream(out_ / "f.txt") << "the user's own file"; };
  const JobOutcome outcome = RunFake(job, plan);
  EXPECT_EQ(outcome.result, kConvertDone);
  EXPECT_EQ(fs::path(WideToUtf8(outcome.outputPath)).filename(), "f(1).txt");
  std::ifstream mine(out_ / "f.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "the user's own file");
}

TEST_F(DriverTest, FormatsWithoutAWriterAreRefused) {
  const fs::path pdf = MakePdf("f.pdf", 1);
  // 7 is a stored number that no format has.
  const auto unknown = static_cast<OutputFormat>(7);
  for (OutputFormat format : {kFormatXlsx, kFormatCsv, unknown}) {
    SCOPED_TRACE(format);
    // Excel and CSV are refused only for a detection method that does not exist.
    CConversionJob job = Job(pdf, format, {1});
    if (format == kFormatXlsx || format == kFormatCsv)
      job.sheetMethod = static_cast<TableMethod>(0);
    EXPECT_FALSE(IsWriterBuilt(format, false, job.sheetMethod));
    DocumentDriver driver;
    EXPECT_EQ(driver.ConvertJob(job, control_).result, kConvertFailed);
  }
  EXPECT_TRUE(OutputNames().empty());
  // Excel and CSV are built for both methods: tables by their borders and by data structures.
  for (OutputFormat format : {kFormatXlsx, kFormatCsv}) {
    EXPECT_TRUE(IsWriterBuilt(format, false, kTablesByDataStructure));
    EXPECT_TRUE(IsWriterBuilt(format, false, kTablesByBorders));
  }
  // OCR is refused for the formats that take pages as they are; books take recognised text.
  for (OutputFormat format : {unknown, kFormatJpeg}) EXPECT_FALSE(IsWriterBuilt(format, true));
  for (OutputFormat format : {kFormatDocx, kFormatTxt, kFormatPptx, kFormatEpub})
    EXPECT_TRUE(IsWriterBuilt(format, true));
}

// A document that claims two pages but holds one: the library cannot load page 2.
fs::path WriteMissingPagePdf(const fs::path& path) {
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 2 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>",
  };
  std::string data = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(data.size());
    data += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = data.size();
  data += "xref\n0 4\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    data += line;
  }
  data += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  std::ofstream(path, std::ios::binary) << data;
  return path;
}

TEST_F(DriverTest, APageThatCannotBeConvertedKeepsItsPosition) {
  const fs::path pdf = WriteMissingPagePdf(in_ / "short.pdf");
  const JobOutcome text = RunFake(Job(pdf, kFormatDocx, {1, 2}));
  EXPECT_EQ(text.result, kConvertDone);
  EXPECT_EQ(text.emptyPages, 1);
  EXPECT_EQ(log_.positions, (std::vector<int>{1, 2}));
  EXPECT_EQ(log_.pageWidths, (std::vector<float>{300.0f, 300.0f}));

  // Page pictures: a blank picture stands in.
  DocumentDriver driver;
  CConversionJob job = Job(pdf, kFormatJpeg, {1, 2});
  job.imageDpi = 36;
  const JobOutcome outcome = driver.ConvertJob(job, control_);
  ASSERT_EQ(outcome.result, kConvertDone);
  EXPECT_EQ(outcome.emptyPages, 1);
  const fs::path folder = WideToUtf8(outcome.outputPath);
  EXPECT_TRUE(fs::is_regular_file(folder / "1.jpeg"));
  EXPECT_TRUE(fs::is_regular_file(folder / "2.jpeg"));
}

// The built writers end to end.
TEST_F(DriverTest, BuiltWritersProduceTheirOutputs) {
  const fs::path pdf = MakePdf("f.pdf", 2);
  DocumentDriver driver;
  driver.Prepare();

  const JobOutcome docx = driver.ConvertJob(Job(pdf, kFormatDocx, {1, 2}), control_);
  ASSERT_EQ(docx.result, kConvertDone);
  std::ifstream package(WideToUtf8(docx.outputPath), std::ios::binary);
  std::string magic(2, '\0');
  package.read(magic.data(), 2);
  EXPECT_EQ(magic, "PK");

  const JobOutcome text = driver.ConvertJob(Job(pdf, kFormatTxt, {1, 2}), control_);
  ASSERT_EQ(text.result, kConvertDone);
  std::ifstream textFile(WideToUtf8(text.outputPath), std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(textFile), {});
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");

  CConversionJob pictureJob = Job(pdf, kFormatJpeg, {2});
  pictureJob.imageDpi = 36;
  const JobOutcome pictures = driver.ConvertJob(pictureJob, control_);
  ASSERT_EQ(pictures.result, kConvertDone);
  EXPECT_TRUE(fs::is_regular_file(fs::path(WideToUtf8(pictures.outputPath)) / "1.jpeg"));

  // Nothing but the three outputs: no partial files, no working folders.
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"f", "f.docx", "f.txt"}));
}

TEST_F(DriverTest, OutputFolderRemovedDuringTheJobFailsCleanly) {
  const fs::path pdf = MakePdf("f.pdf", 1);
  DocumentDriver driver;
  for (OutputFormat format : {kFormatDocx, kFormatTxt}) {
    SCOPED_TRACE(format);
    CConversionJob job = Job(pdf, format, {1});
    fs::remove_all(out_.path());
    EXPECT_EQ(driver.ConvertJob(job, control_).result, kConvertFailed);
    fs::create_directory(out_.path());
  }
}

TEST_F(DriverTest, RtfAndDocJobsWriteTheSameRtfText) {
  const fs::path pdf = MakePdf("f.pdf", 2);
  DocumentDriver driver;
  driver.Prepare();
  std::string texts[2];
  int i = 0;
  for (OutputFormat format : {kFormatRtf, kFormatDoc}) {
    const JobOutcome outcome = driver.ConvertJob(Job(pdf, format, {1, 2}), control_);
    ASSERT_EQ(outcome.result, kConvertDone);
    std::ifstream file(WideToUtf8(outcome.outputPath), std::ios::binary);
    texts[i++] = std::string(std::istreambuf_iterator<char>(file), {});
  }
  EXPECT_EQ(texts[0].rfind("{\\rtf1", 0), 0u);
  // Shape ids differ from job to job; these pages have no shapes, so the texts are equal.
  EXPECT_EQ(texts[0], texts[1]);
  EXPECT_EQ(OutputNames(), (std::vector<std::string>{"f.doc", "f.rtf"}));
}

// A PowerPoint job's pages and writer measure with fixed line heights; a later job of another
// format on the same driver measures with the faces' own line heights again.
TEST_F(DriverTest, PowerPointJobsMeasureWithFixedLineHeights) {
  const fs::path pdf = MakePdf("f.pdf", 2);
  DocumentDriver driver(
      [&](const CConversionJob&) { return std::make_unique<FakeWriter>(log_, WriterPlan()); });
  const TextMeasureCallback fixed = &MeasureTextWithFixedLineHeights;
  const TextMeasureCallback own = &MeasureText;
  EXPECT_EQ(driver.ConvertJob(Job(pdf, kFormatPptx, {1, 2}), control_).result, kConvertDone);
  EXPECT_EQ(log_.jobMeasure, fixed);
  EXPECT_EQ(log_.pageMeasures, (std::vector<TextMeasureCallback>{fixed, fixed}));
  log_.pageMeasures.clear();
  EXPECT_EQ(driver.ConvertJob(Job(pdf, kFormatDocx, {1}), control_).result, kConvertDone);
  EXPECT_EQ(log_.jobMeasure, own);
  EXPECT_EQ(log_.pageMeasures, std::vector<TextMeasureCallback>{own});
}

}  // namespace

namespace {

// A damaged file of `megabytes` with no cross-reference table: opening it makes the library
// read and repair all of it, which takes seconds.
fs::path MakeLargeDamagedPdf(const fs::path& path, int megabytes) {
  std::string chunk;
  for (int i = 1; chunk.size() < (1u << 20); ++i)
    chunk += std::to_string(i) + " 0 obj\n<< /A [1 2 3] /B (text) >>\nendobj\n";
  std::ofstream out(path, std::ios::binary);
  out << "%PDF-1.4\n";
  for (int i = 0; i < megabytes; ++i) out << chunk;
  return path;
}

// Runs the job on a thread of its own and returns how long it ran after `act` was called
// `delay` into it.
std::chrono::milliseconds RunAndActAfter(DocumentDriver& driver, const CConversionJob& job,
                                         JobControl& control, std::chrono::milliseconds delay,
                                         const std::function<void()>& act, JobOutcome& outcome) {
  std::thread worker([&] { outcome = driver.ConvertJob(job, control); });
  std::this_thread::sleep_for(delay);
  const auto acted = std::chrono::steady_clock::now();
  act();
  worker.join();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               acted);
}

// Stopping an opening waits for the library's parsing and its walk over what it repaired, which
// a thread-sanitizer build slows many times over.
constexpr std::chrono::milliseconds kCancelDuringOpenBound(1500 * kSlowBuildFactor);
constexpr std::chrono::milliseconds kOpenBudgetStopBound(2000 * kSlowBuildFactor);

TEST_F(DriverTest, CancelWhileALargeDamagedFileOpensEndsTheJobAtOnce) {
  const CConversionJob job = Job(MakeLargeDamagedPdf(in_ / "big.pdf", 96), kFormatTxt, {1});
  std::unique_ptr<DocumentDriver> driver = FakeDriver(kPageTimeLimit);
  JobOutcome outcome;
  const auto after = RunAndActAfter(
      *driver, job, control_, std::chrono::milliseconds(300),
      [&] {
        control_.cancel = true;
        driver->InterruptPages();
      },
      outcome);
  EXPECT_EQ(outcome.result, kConvertCancelled);
  EXPECT_LT(after, kCancelDuringOpenBound);
  EXPECT_EQ(log_.begun, 0);
  EXPECT_TRUE(OutputNames().empty());
}

TEST_F(DriverTest, OpeningLongerThanItsBudgetFailsWithItsReason) {
  const CConversionJob job = Job(MakeLargeDamagedPdf(in_ / "big.pdf", 96), kFormatTxt, {1});
  DocumentDriver driver(
      [&](const CConversionJob&) { return std::make_unique<FakeWriter>(log_, WriterPlan()); },
      kPageTimeLimit, std::chrono::milliseconds(300));
  const auto started = std::chrono::steady_clock::now();
  const JobOutcome outcome = driver.ConvertJob(job, control_);
  EXPECT_LT(std::chrono::steady_clock::now() - started, kOpenBudgetStopBound);
  EXPECT_EQ(outcome.result, kConvertFailed);
  EXPECT_NE(outcome.reason.find(u"took longer than 1 second"), WString::npos)
      << WideToUtf8(outcome.reason);
  EXPECT_EQ(log_.begun, 0);
}

// The source is read through the handle opened at the start: a file renamed over its name
// changes nothing, while a file cut short under the handle fails the job, which says so.
TEST_F(DriverTest, ASourceReplacedDuringTheJobDoesNotMatterOneCutShortFailsIt) {
  const fs::path source = MakePdf("f.pdf", 4);
  {
    const fs::path other = MakePdf("other.pdf", 1);
    WriterPlan plan;
    bool replaced = false;
    plan.onPage = [&] {
      if (!replaced) fs::rename(other, source);
      replaced = true;
    };
    const JobOutcome outcome = RunFake(Job(source, kFormatDocx, {1, 2, 3, 4}), plan);
    EXPECT_EQ(outcome.result, kConvertDone);
    EXPECT_EQ(outcome.emptyPages, 0);
    EXPECT_TRUE(outcome.reason.empty()) << WideToUtf8(outcome.reason);
    EXPECT_EQ(log_.pageWidths, (std::vector<float>{400, 410, 420, 430}));
  }
  log_ = WriterLog();
  fs::remove_all(out_.path() / "f.docx");
  const fs::path cut = MakePdf("cut.pdf", 4);
  WriterPlan plan;
  plan.onPage = [&] { fs::resize_file(cut, fs::file_size(cut) / 2); };
  const JobOutcome outcome = RunFake(Job(cut, kFormatDocx, {1, 2, 3, 4}), plan);
  EXPECT_EQ(outcome.result, kConvertFailed);
  EXPECT_NE(outcome.reason.find(u"was cut short"), WString::npos) << WideToUtf8(outcome.reason);
  EXPECT_EQ(log_.aborted, 1);
  EXPECT_TRUE(OutputNames().empty());
}

// A source rewritten in place at its own size (the same inode, new content) fails the job: its
// pages would mix two versions of the file.
TEST_F(DriverTest, ASourceRewrittenInPlaceAtTheSameSizeFailsTheJob) {
  const fs::path source = MakePdf("same.pdf", 4);
  // Made a while ago, as a real source is: the rewrite is then sure to give it a new time.
  fs::last_write_time(source, fs::last_write_time(source) - std::chrono::hours(1));
  const auto size = fs::file_size(source);
  WriterPlan plan;
  bool rewritten = false;
  plan.onPage = [&] {
    if (rewritten) return;
    rewritten = true;
    std::fstream file(source, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(size) - 1);
    file.put('\n');
  };
  const JobOutcome outcome = RunFake(Job(source, kFormatDocx, {1, 2, 3, 4}), plan);
  EXPECT_EQ(fs::file_size(source), size);
  EXPECT_EQ(outcome.result, kConvertFailed);
  EXPECT_NE(outcome.reason.find(u"was changed by another program"), WString::npos)
      << WideToUtf8(outcome.reason);
  EXPECT_EQ(log_.aborted, 1);
  EXPECT_TRUE(OutputNames().empty());
}

// A folder output is filled under a hidden name and moved into place when complete: a job
// killed on the way leaves nothing under the final name, and the next job into the folder
// removes what the killed one left.
TEST_F(DriverTest, AFolderOutputKilledOnTheWayLeavesNothingUnderItsName) {
  const fs::path pdf = MakePdf("long.pdf", 1);
  const CConversionJob job = Job(pdf, kFormatCsv, std::vector<int>(40, 1));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A writer that puts one file per page into its folder, slowly enough to be caught.
    WriterPlan plan;
    int page = 0;
    plan.writeOutput = false;
    plan.onPage = [&] {
      std::ofstream(WideToUtf8(log_.writePath) + "/" + std::to_string(++page) + ".csv") << "a,b";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    RunFake(job, plan);
    _exit(0);
  }
  // Killed once a few pages are in.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  fs::path working;
  while (working.empty() && std::chrono::steady_clock::now() < limit) {
    for (const auto& item : fs::directory_iterator(out_.path())) {
      const std::string name = item.path().filename().string();
      if (name.rfind(".long.", 0) == 0 && fs::exists(item.path() / "3.csv")) working = item.path();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(working.empty());
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(OutputNames(), std::vector<std::string>{working.filename().string()});
  EXPECT_EQ(working.extension(), ".part");

  // The next job into the folder: its own output, and nothing of the killed one.
  const JobOutcome next = RunFake(Job(MakePdf("next.pdf", 1), kFormatCsv, {1}));
  EXPECT_EQ(next.result, kConvertDone);
  EXPECT_EQ(OutputNames(), std::vector<std::string>{"next"});
  EXPECT_TRUE(fs::exists(out_ / "next" / "1.jpeg"));
}

// A writer that could not write one of its files makes the job fail and say which file; a
// writer that fails without saying is explained by the folder it wrote into.
TEST_F(DriverTest, AWriteFailureNamesItsFile) {
  WriterPlan plan;
  plan.endOk = false;
  const JobOutcome unexplained = RunFake(Job(MakePdf("f.pdf", 1), kFormatDocx, {1}), plan);
  EXPECT_EQ(unexplained.result, kConvertFailed);
  EXPECT_NE(unexplained.reason.find(u"Could not write"), WString::npos);
  EXPECT_NE(unexplained.reason.find(u"f.docx"), WString::npos) << WideToUtf8(unexplained.reason);
}

}  // namespace

// Two package jobs converting at the same time in one process, each on its own driver and thread
// and both with the process's one temporary folder: every package writer works in a folder of
// its own, so each output holds exactly what the same job writes when it runs alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/core/convert_driver.h"
#include "foundation/text.h"
#include "support/package_check.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Enough pages that two jobs started together are still writing their packages side by side.
constexpr int kPagesPerJob = 8;
// Rounds of the two jobs at once: each is a fresh chance for the jobs to overlap.
constexpr int kConcurrentRounds = 3;

class QuietControl : public JobControl {
 public:
  void ReportProgress(int, float) override {}
  bool CheckCancel() override { return false; }
  void AddNoTextFile(const WString&) override {}
};

// The names of the entries that one package lacks or holds with other bytes than the other.
std::string DifferingEntries(const std::map<std::string, std::string>& a,
                             const std::map<std::string, std::string>& b) {
  std::string names;
  for (const auto& [name, bytes] : a) {
    const auto other = b.find(name);
    if (other == b.end() || other->second != bytes) names += " " + name;
  }
  for (const auto& [name, bytes] : b) {
    if (a.count(name) == 0) names += " " + name;
  }
  return names;
}

// Whether any entry of the package holds `text`.
bool Holds(const std::map<std::string, std::string>& entries, const std::string& text) {
  for (const auto& [name, bytes] : entries) {
    if (bytes.find(text) != std::string::npos) return true;
  }
  return false;
}

// A PDF whose every page names the document and its page, so that a part of one job's package
// turning up in the other's shows.
fs::path MakePdf(const fs::path& folder, const std::string& word) {
  PdfFixture pdf;
  for (int i = 1; i <= kPagesPerJob; ++i) {
    std::string content;
    for (int line = 0; line < 20; ++line) {
      content += "BT /F1 12 Tf 72 " + std::to_string(720 - 24 * line) + " Td (" + word + " page " +
                 std::to_string(i) + " line " + std::to_string(line) + ") Tj ET\n";
    }
    pdf.AddFont(pdf.AddPage(content), "F1");
  }
  const fs::path path = folder / (word + ".pdf");
  pdf.Save(path);
  return path;
}

struct PackageJobCase {
  const char* name;
  OutputFormat format;
  TableMethod sheetMethod;
};

class ConcurrentJobs : public ::testing::TestWithParam<PackageJobCase> {
 protected:
  // Builds the job of `pdf` with its output in a fresh folder of its own.
  CConversionJob Job(const fs::path& pdf) {
    outputs_.push_back(std::make_unique<TempDir>());
    CFileEntry entry;
    entry.SetSourcePath(Utf8ToWide(pdf.string()));
    entry.SetNumber(1);
    entry.Options().format = GetParam().format;
    CConversionJob job;
    EXPECT_TRUE(BuildConversionJob(entry, Utf8ToWide(outputs_.back()->str()), u"All Pages", job));
    job.sheetMethod = GetParam().sheetMethod;
    job.pages.clear();
    for (int page = 1; page <= kPagesPerJob; ++page) job.pages.push_back(page);
    job.pageSettings.assign(job.pages.size(), PageSettings());
    return job;
  }

  // Converts the job on `driver` and reads its package back; empty when the job failed.
  static std::map<std::string, std::string> Convert(DocumentDriver& driver,
                                                    const CConversionJob& job) {
    QuietControl control;
    const JobOutcome outcome = driver.ConvertJob(job, control);
    if (outcome.result != kConvertDone) return {};
    return fixture::ReadZip(WideToUtf8(outcome.outputPath));
  }

  TempDir in_;
  std::vector<std::unique_ptr<TempDir>> outputs_;
};

TEST_P(ConcurrentJobs, TwoJobsAtOnceWriteWhatEachWritesAlone) {
  DocumentDriver drivers[2];
  for (DocumentDriver& driver : drivers) driver.Prepare();

  const char* const words[2] = {"Alpha", "Beta"};
  const fs::path pdfs[2] = {MakePdf(in_.path(), words[0]), MakePdf(in_.path(), words[1])};
  std::map<std::string, std::string> alone[2];
  for (int i = 0; i < 2; ++i) {
    alone[i] = Convert(drivers[i], Job(pdfs[i]));
    ASSERT_TRUE(Holds(alone[i], words[i])) << "job " << i << " alone";
    ASSERT_FALSE(Holds(alone[i], words[1 - i])) << "job " << i << " alone";
  }

  for (int round = 0; round < kConcurrentRounds; ++round) {
    SCOPED_TRACE(round);
    const CConversionJob jobs[2] = {Job(pdfs[0]), Job(pdfs[1])};
    std::map<std::string, std::string> together[2];
    std::latch start(2);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        together[i] = Convert(drivers[i], jobs[i]);
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(DifferingEntries(together[i], alone[i]), "") << "job " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    PackageWriters, ConcurrentJobs,
    ::testing::Values(PackageJobCase{"Word", kFormatDocx, kTablesByDataStructure},
                      PackageJobCase{"ExcelByBorders", kFormatXlsx, kTablesByBorders},
                      PackageJobCase{"ExcelByTextPositions", kFormatXlsx, kTablesByDataStructure}),
    [](const ::testing::TestParamInfo<PackageJobCase>& jobCase) { return jobCase.param.name; });

}  // namespace

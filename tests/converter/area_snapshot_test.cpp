// A conversion reads the marked areas from the job's copy: the user may change or remove the
// entry's areas while the worker converts, and the pages still get the tables marked when the job
// was made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/core/convert_driver.h"
#include "foundation/text.h"
#include "layout/tables/area_edits.h"
#include "support/area_fixture.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

int CountTables(const nsPDFData::CTextBase* object) {
  if (object == nullptr) return 0;
  if (nsPDFData::AsTable(object) != nullptr) return 1;
  int tables = 0;
  if (const auto* line = dynamic_cast<const nsPDFData::CTextLine*>(object))
    for (const nsPDFData::CTextBase* child : line->children) tables += CountTables(child);
  return tables;
}

int CountTables(const nsPDFData::CTextPage& page) {
  int tables = 0;
  for (const nsPDFData::CTextBase* block : page.blocks) tables += CountTables(block);
  for (const CFloatItem* item : page.floatItems) tables += CountTables(item->object.get());
  return tables;
}

// Records the tables of each page and runs a callback between pages.
class TableCounter : public OutputWriter {
 public:
  TableCounter(std::vector<int>& tables, std::function<void()> between)
      : tables_(tables), between_(std::move(between)) {}
  bool Begin(const WriterJob& job) override {
    path_ = WideToUtf8(job.outputPath);
    return true;
  }
  void AddPage(nsPDFData::CTextPage& page, int) override {
    tables_.push_back(CountTables(page));
    between_();
  }
  bool End() override {
    std::ofstream(path_) << "output";
    return true;
  }
  void Abort() override {}

 private:
  std::vector<int>& tables_;
  std::function<void()> between_;
  std::string path_;
};

class NoControl : public JobControl {
 public:
  void ReportProgress(int, float) override {}
  bool CheckCancel() override { return false; }
  void AddNoTextFile(const WString&) override {}
};

// A 2 x 2 table area with its rules, as the area tool leaves one.
std::unique_ptr<CPageArea> MarkedTable(int page) {
  return RuledArea(page, {72, 100, 300, 100}, {100, 150, 200}, {72, 222, 372});
}

}  // namespace

TEST(AreaSnapshot, EditingAreasWhileConvertingChangesNotTheJob) {
  TempDir in;
  TempDir out;
  PdfFixture pdf;
  for (int i = 0; i < 3; ++i) {
    const int page = pdf.AddPage(
        "BT /F1 12 Tf 80 660 Td (North) Tj 150 0 Td (South) Tj -150 -50 Td (East) Tj 150 0 Td "
        "(West) Tj ET");
    pdf.AddFont(page, "F1");
  }
  pdf.Save(in / "form.pdf");

  CFileEntry entry;
  entry.SetSourcePath(Utf8ToWide((in / "form.pdf").string()));
  entry.SetPageCount(3);
  entry.SetNumber(1);
  entry.Options().autoDetect = false;
  for (int page : {1, 2, 3}) {
    entry.Edits().MutableAreas(page)->push_back(MarkedTable(page));
    entry.Edits().SetAutoDetect(page, false);
  }
  CConversionJob job;
  ASSERT_TRUE(BuildConversionJob(entry, Utf8ToWide(out.str()), u"All Pages", job));

  std::vector<int> tables;
  // After each page the user clears the areas and marks a new, different one.
  auto edit = [&] {
    entry.Edits().ClearAreas();
    for (int page : {1, 2, 3}) {
      std::unique_ptr<CPageArea> other = MarkedTable(page);
      MoveAreaRowLine(*other, 1, 120);
      entry.Edits().MutableAreas(page)->push_back(std::move(other));
    }
  };
  DocumentDriver driver(
      [&](const CConversionJob&) { return std::make_unique<TableCounter>(tables, edit); });
  NoControl control;
  const JobOutcome outcome = driver.ConvertJob(job, control);
  EXPECT_EQ(outcome.result, kConvertDone);
  EXPECT_EQ(tables, (std::vector<int>{1, 1, 1}));
  ASSERT_EQ(job.pageSettings.size(), 3u);
  ASSERT_EQ(job.pageSettings[2].areas.size(), 1u);
  // The job's copy still has the rules it was made with.
  EXPECT_FLOAT_EQ((*std::next(job.pageSettings[2].areas[0]->hRules.begin()))->ruleRect.y, 150);
}

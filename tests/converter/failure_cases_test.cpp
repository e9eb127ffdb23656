// Conversions that cannot succeed, run as the window runs them (entries, batch, the real
// converter, driver and writers): each ends with its status, one sentence naming its cause in
// the row, the row's text, and nothing half-written in the output folder.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/core/batch_control.h"
#include "app/core/convert_driver.h"
#include "app/core/converter.h"
#include "app/core/entry_status.h"
#include "app/core/format_names.h"
#include "app/core/report_relay.h"
#include "engine/doc_processor.h"
#include "foundation/paths.h"
#include "foundation/sanitizers.h"
#include "foundation/text.h"
#include "support/bomb_pdfs.h"
#include "support/pdf_fixture.h"
#include "support/slow_build.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Writes a PDF from its numbered object bodies, opened by the library without repairing.
void WriteRawPdf(const fs::path& path, const std::vector<std::string>& objects) {
  std::ofstream(path, std::ios::binary) << RawPdfText(objects);
}

// The window side of the batch: what the rows show, kept per row.
class RecordingWindow : public BatchWindow {
 public:
  void ShowRowStatus(int row, EntryStatus, const WString& text) override { rowText[row] = text; }
  void SelectRow(int) override {}
  void SetProgress(int) override {}
  void ShowOutputFolderMissing() override {}
  void UpdateControlStates() override {}
  void ShowRowNote(int row, RowNoteKind kind, const WString& sentence) override {
    rowNote[row] = {kind, sentence};
  }
  void ShowBatchSummary(const BatchSummary& summary) override { batchNotes = summary.Noted(); }

  std::map<int, WString> rowText;
  std::map<int, std::pair<RowNoteKind, WString>> rowNote;
  std::vector<BatchNote> batchNotes;
};

// What a case may change before its batch runs.
struct CaseSetup {
  fs::path in;       // where the case makes its source
  fs::path out;      // the output folder
  fs::path program;  // a program folder of the case's own, when it needs one
  CFileEntry* entry = nullptr;
  WriterFolders folders;  // empty: the program's and the process's
  std::chrono::milliseconds openTimeLimit = kOpenTimeLimit;
  std::chrono::milliseconds pageTimeLimit = kPageTimeLimit;
  std::size_t memoryBudget = kJobMemoryBudget;
  // How long the batch may take: hostile files are given short budgets and must end within a
  // few seconds of them, where they would run for minutes without.
  std::chrono::milliseconds mostTime = std::chrono::seconds(30);
  // While the batch runs no file may grow beyond this many bytes (0: no limit): a write past it
  // fails as a write into a full folder does.
  rlim_t fileSizeLimit = 0;
};

// Holds the process's file size limit for one batch; a write past it fails with EFBIG instead of
// killing the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (bytes == 0) return;
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    if (!active_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousSignal_)(int) = SIG_DFL;
  bool active_ = false;
};

struct FailureCase {
  const char* name;
  OutputFormat format;
  std::function<void(CaseSetup&)> prepare;
  EntryStatus status;
  const char16_t* sentencePart;  // a part of the row's sentence
  RowNoteKind note;
};

// The most the process's peak memory may grow while one case runs: far below any job's memory
// budget, so a case that reached its budget before being stopped shows. The address sanitizer's
// shadow memory, red zones and quarantine of freed blocks add about half as much again to every
// heap, so its builds allow twice as much.
#if defined(BREVIK_ADDRESS_SANITIZER)
constexpr long kMostPeakGrowthKilobytes = 2 * 256 * 1024;
#else
constexpr long kMostPeakGrowthKilobytes = 256 * 1024;
#endif

// The process's peak resident memory so far, in kilobytes.
long PeakMemoryKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Short budgets for the hostile files, so the cases take seconds: a tenth of a job's memory
// budget is still many times what these one-page files need.
constexpr std::size_t kShortMemoryBudget = std::size_t(64) << 20;
constexpr std::chrono::milliseconds kShortTimeLimit{500};
constexpr std::chrono::milliseconds kFewSeconds{8000 * kSlowBuildFactor};

// A hostile file's case: short budgets, and only a few seconds in all.
void UseShortBudgets(CaseSetup& s) {
  s.openTimeLimit = kShortTimeLimit;
  s.pageTimeLimit = kShortTimeLimit;
  s.memoryBudget = kShortMemoryBudget;
  s.mostTime = kFewSeconds;
}

fs::path MakeTextPdf(const fs::path& path, int pages) {
  PdfFixture pdf;
  for (int i = 0; i < pages; ++i) {
    const int page =
        pdf.AddPage("BT /F1 12 Tf 72 720 Td (Page " + std::to_string(i + 1) + ") Tj ET");
    pdf.AddFont(page, "F1");
  }
  pdf.Save(path);
  return path;
}

// Smaller than a page picture or a package, larger than any part of a package but its pictures.
constexpr rlim_t kSmallFileLimit = 6000;

// One page with a large picture whose JPEG is far beyond kSmallFileLimit.
fs::path MakePicturePdf(const fs::path& path) {
  PdfFixture pdf;
  const int page =
      pdf.AddPage("q 500 0 0 700 50 50 cm /Im1 Do Q BT /F1 12 Tf 72 760 Td (Picture) Tj ET");
  pdf.AddFont(page, "F1");
  pdf.AddImage(page, "Im1", 400, 560, GradientRgb(400, 560));
  pdf.Save(path);
  return path;
}

// Fills the entry as the import does: the source, its page count when it opens, all pages.
void Import(CFileEntry& entry, const fs::path& source, const std::string& password = {}) {
  entry.SetSourcePath(Utf8ToWide(source.string()));
  const int pages = CDocProcessor::ProbePassword(entry.SourcePath(), password, password);
  if (pages > 0) entry.SetPageCount(pages);
  if (pages == kOpenBadPassword) entry.SetLocked(true);
  if (!password.empty()) entry.SetPasswords(Utf8ToWide(password), Utf8ToWide(password));
}

// How a hostile file enters the list: probed as the import does, or by its name alone when its
// opening is the bomb (the import's probe would spend the whole opening budget first).
enum class FileAdded { kProbed, kByName };

// Makes a hostile file with `write`, adds it and gives the case short budgets.
void AddHostileFile(CaseSetup& s, void (*write)(const fs::path&), const char* name,
                    FileAdded added) {
  write(s.in / name);
  if (added == FileAdded::kProbed) {
    Import(*s.entry, s.in / name);
  } else {
    s.entry->SetSourcePath(Utf8ToWide((s.in / name).string()));
  }
  UseShortBudgets(s);
}

class FailureCases : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureCases, EndWithTheirStatusSentenceAndNoPartialOutput) {
  const FailureCase& c = GetParam();
  TempDir in, out, program;
  CFileEntryList entries;
  auto owned = std::make_unique<CFileEntry>();
  owned->SetNumber(1);
  owned->Options().format = c.format;
  CaseSetup setup{in.path(), out.path(), program.path(), owned.get()};
  c.prepare(setup);
  owned->SetStatus(kStatusReady, GetFormatName(c.format));
  entries.Append(std::move(owned));

  RecordingWindow window;
  BatchControl* batchPointer = nullptr;
  ReportRelay relay(
      [&](const ConvertProgress& report) { batchPointer->OnConvertProgress(report); });
  auto driver = std::make_unique<DocumentDriver>(MakeOutputWriter, setup.pageTimeLimit,
                                                 setup.openTimeLimit, setup.memoryBudget);
  DocumentDriver* driverPointer = driver.get();
  CConverter converter(std::move(driver), relay);
  BatchControl batch(entries, converter, window);
  batchPointer = &batch;
  converter.Start();
  if (!setup.folders.programFolder.empty()) driverPointer->SetFolders(setup.folders);
  const long peakBefore = PeakMemoryKilobytes();
  const auto started = std::chrono::steady_clock::now();
  {
    FileSizeLimit limit(setup.fileSizeLimit);
    ASSERT_TRUE(batch.OnConvert(Utf8ToWide(out.str())));
    relay.Pump([&] { return !batch.IsConverting(); });
  }
  const auto took = std::chrono::steady_clock::now() - started;

  const CFileEntry& entry = *entries.FindByNumber(1);
  EXPECT_EQ(entry.Status(), c.status) << WideToUtf8(entry.Note());
  EXPECT_EQ(entry.NoteKind(), c.note);
  EXPECT_NE(entry.Note().find(c.sentencePart), WString::npos) << WideToUtf8(entry.Note());
  // The row shows what the entry holds: its text and its sentence.
  EXPECT_EQ(window.rowText[1], entry.StatusText());
  EXPECT_EQ(window.rowNote[1].second, entry.Note());
  if (c.note != RowNoteKind::kNone) {
    ASSERT_EQ(window.batchNotes.size(), 1u);
    EXPECT_EQ(window.batchNotes[0].sentence, entry.Note());
  }
  if (c.status == kStatusFailed) {
    // "Failed: " and the few words of the sentence's cause; every failure here has one.
    const FailureCause cause = CauseOfReason(entry.Note());
    EXPECT_NE(cause, FailureCause::kUnknown) << WideToUtf8(entry.Note());
    EXPECT_EQ(window.rowText[1], u"Failed: " + FailureCauseText(cause));
  }
  // A failed or skipped row leaves the output folder as it was; a done row adds its output only.
  std::vector<std::string> left;
  for (const auto& item : fs::directory_iterator(out.path()))
    left.push_back(item.path().filename().string());
  if (c.status == kStatusDone) {
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Utf8ToWide(left[0]), entry.OutputFileName());
  } else {
    EXPECT_TRUE(left.empty()) << left[0];
  }
  // Nothing here may take long: every case is refused or given up well within its budget, and
  // none comes near a job's memory budget.
  EXPECT_LT(took, setup.mostTime);
  EXPECT_LT(PeakMemoryKilobytes() - peakBefore, kMostPeakGrowthKilobytes);
}

// Sources whose outputs outgrow kSmallFileLimit, to be written while no file may: as on a full
// disk, every writer's failure keeps the system's reason. A large picture fills the packages;
// a page full of text in columns fills the text formats, with no picture file written before.
void FillWithPicture(CaseSetup& s) {
  Import(*s.entry, MakePicturePdf(s.in / "f.pdf"));
  s.fileSizeLimit = kSmallFileLimit;
}

void FillWithText(CaseSetup& s) {
  PdfFixture pdf;
  std::string content = "BT /F1 8 Tf 30 790 Td";
  for (int row = 0; row < 85; ++row) {
    const std::string n = std::to_string(row);
    content += " 0 -9 Td (" + n + "    alpha " + n + "1    beta " + n + "2    gamma " + n +
               "3    delta " + n + "4    epsilon zeta eta theta iota kappa lambda) Tj";
  }
  content += " ET";
  pdf.AddFont(pdf.AddPage(content), "F1");
  pdf.Save(s.in / "text.pdf");
  Import(*s.entry, s.in / "text.pdf");
  s.fileSizeLimit = kSmallFileLimit;
}

// What a write past the file size limit is reported with.
constexpr char16_t kFileTooLargePhrase[] =
    u"the file is too large for the file system or the process's limit";

const FailureCase kCases[] = {
    {"WrongPassword", kFormatDocx,
     [](CaseSetup& s) {
       PdfFixture pdf;
       pdf.AddPage("BT /F1 12 Tf 72 720 Td (Secret) Tj ET");
       pdf.AddFont(0, "F1");
       pdf.Save(s.in / "locked.pdf", {PdfCipher::Aes128, "right", "right"});
       Import(*s.entry, s.in / "locked.pdf");
       s.entry->SetPasswords(u"wrong", u"wrong");
     },
     kStatusFailed, u"password for", RowNoteKind::kError},
    {"LockedWithoutPassword", kFormatDocx,
     [](CaseSetup& s) {
       PdfFixture pdf;
       pdf.AddPage("BT /F1 12 Tf 72 720 Td (Secret) Tj ET");
       pdf.AddFont(0, "F1");
       pdf.Save(s.in / "locked.pdf", {PdfCipher::Aes128, "right", "right"});
       Import(*s.entry, s.in / "locked.pdf");
     },
     kStatusReady, u"type the password", RowNoteKind::kError},
    {"DamagedFile", kFormatTxt,
     [](CaseSetup& s) {
       std::ofstream(s.in / "damaged.pdf") << "%PDF-1.4\nthis is not a document at all\n";
       Import(*s.entry, s.in / "damaged.pdf");
     },
     kStatusFailed, u"is damaged", RowNoteKind::kError},
    {"MissingFile", kFormatTxt, [](CaseSetup& s) { Import(*s.entry, s.in / "gone.pdf"); },
     kStatusFailed, u"does not exist", RowNoteKind::kError},
    {"NamedPipeInPlaceOfThePdf", kFormatTxt,
     [](CaseSetup& s) {
       ASSERT_EQ(mkfifo((s.in / "pipe.pdf").c_str(), 0600), 0);
       s.entry->SetSourcePath(Utf8ToWide((s.in / "pipe.pdf").string()));
     },
     kStatusFailed, u"not a regular file", RowNoteKind::kError},
    {"ZeroPageFileToBook", kFormatEpub,
     [](CaseSetup& s) {
       WriteRawPdf(s.in / "empty.pdf",
                   {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"});
       Import(*s.entry, s.in / "empty.pdf");
     },
     kStatusFailed, u"has no pages", RowNoteKind::kError},
    {"MissingResourceFolder", kFormatDocx,
     [](CaseSetup& s) {
       Import(*s.entry, MakeTextPdf(s.in / "f.pdf", 1));
       s.folders.programFolder = Utf8ToWide(s.program.string());  // no Resource/ in it
       s.folders.tempFolder = SystemTempFolderW();
     },
     kStatusFailed, u"Resource folder is missing", RowNoteKind::kError},
    {"PagePicturesCannotBeWritten", kFormatJpeg, FillWithPicture, kStatusFailed,
     kFileTooLargePhrase, RowNoteKind::kError},
    {"BookPicturesCannotBeWritten", kFormatEpub, FillWithPicture, kStatusFailed,
     kFileTooLargePhrase, RowNoteKind::kError},
    {"WordPackageCannotBeWritten", kFormatDocx, FillWithPicture, kStatusFailed, kFileTooLargePhrase,
     RowNoteKind::kError},
    {"SlidesCannotBeWritten", kFormatPptx, FillWithPicture, kStatusFailed, kFileTooLargePhrase,
     RowNoteKind::kError},
    {"WorkbookCannotBeWritten", kFormatXlsx, FillWithText, kStatusFailed, kFileTooLargePhrase,
     RowNoteKind::kError},
    {"RichTextCannotBeWritten", kFormatRtf, FillWithText, kStatusFailed, kFileTooLargePhrase,
     RowNoteKind::kError},
    {"Word97DocumentCannotBeWritten", kFormatDoc, FillWithText, kStatusFailed, kFileTooLargePhrase,
     RowNoteKind::kError},
    {"PlainTextCannotBeWritten", kFormatTxt, FillWithText, kStatusFailed, kFileTooLargePhrase,
     RowNoteKind::kError},
    {"CsvFolderCannotBeWritten", kFormatCsv, FillWithText, kStatusFailed, kFileTooLargePhrase,
     RowNoteKind::kError},
    {"FontStreamInflatingToGigabytes", kFormatDocx,
     [](CaseSetup& s) {
       AddHostileFile(s, WriteFontBombPdf, "font.pdf", FileAdded::kProbed);
       s.pageTimeLimit = kFewSeconds;  // memory, not time, is what this page runs out of first
     },
     kStatusFailed, u"MB of memory a conversion may use", RowNoteKind::kError},
    {"ObjectStreamInflatingToGigabytes", kFormatEpub,
     [](CaseSetup& s) {
       AddHostileFile(s, WriteObjectStreamBombPdf, "objects.pdf", FileAdded::kByName);
     },
     kStatusFailed, u"took longer than 1 second", RowNoteKind::kError},
    {"PictureDeflatedTwiceToGigabytes", kFormatEpub,
     [](CaseSetup& s) {
       AddHostileFile(s, WriteNestedImageBombPdf, "picture.pdf", FileAdded::kProbed);
       s.pageTimeLimit = kFewSeconds;  // the page itself must convert
     },
     kStatusDone, u"1 picture was too large to decode", RowNoteKind::kWarning},
    {"FormDrawnTenTimesInTenLevels", kFormatDocx,
     [](CaseSetup& s) {
       AddHostileFile(s, WriteFormTimeBombPdf, "forms.pdf", FileAdded::kProbed);
       // Its drawing list, held in the job's memory, would pass the short budget before the
       // page's time ran out; this case is the page's time.
       s.memoryBudget = kJobMemoryBudget;
     },
     kStatusDone, u"done, page 1 could not be read: the time limit of a page ran out",
     RowNoteKind::kWarning},
    {"InflatingPageRepeated", kFormatDocx,
     [](CaseSetup& s) {
       AddHostileFile(
           s, [](const fs::path& path) { WriteInflatingPagesPdf(path, 20); }, "pages.pdf",
           FileAdded::kProbed);
     },
     kStatusFailed, u"Pages 1–3 of \"", RowNoteKind::kError},
    {"PageTreeOfAMillionReferencesToOnePage", kFormatTxt,
     [](CaseSetup& s) {
       AddHostileFile(
           s, [](const fs::path& path) { WriteRepeatedPageReferencesPdf(path, 1000000); },
           "references.pdf", FileAdded::kByName);
       s.openTimeLimit = kOpenTimeLimit;       // refused for what it is, not for its time
       s.mostTime = std::chrono::seconds(60);  // a file of 6 MB written and parsed
     },
     kStatusFailed, u"is damaged", RowNoteKind::kError},
    {"PageTreeClaimingAMillionPages", kFormatTxt,
     [](CaseSetup& s) { AddHostileFile(s, WriteHugePageTreePdf, "tree.pdf", FileAdded::kByName); },
     kStatusFailed, u"is damaged", RowNoteKind::kError},
    {"NameAtTheFileSystemLimit", kFormatDocx,
     [](CaseSetup& s) {
       Import(*s.entry, MakeTextPdf(s.in / (std::string(251, 'n') + ".pdf"), 1));
     },
     kStatusDone, u"", RowNoteKind::kNone},
};

INSTANTIATE_TEST_SUITE_P(Converter, FailureCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace

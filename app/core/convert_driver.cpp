#include "app/core/convert_driver.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <thread>
#include <vector>

#include "app/core/conversion_options.h"
#include "app/core/format_names.h"
#include "app/core/job_page_budget.h"
#include "app/core/job_reasons.h"
#include "app/core/page_text.h"
#include "app/core/sheet_table_joins.h"
#include "engine/doc_processor.h"
#include "engine/page_stop.h"
#include "foundation/files.h"
#include "foundation/font_service.h"
#include "foundation/leftovers.h"
#include "foundation/measure.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "pipeline/conversion_session.h"
#include "pipeline/page_pipeline.h"
#include "pipeline/processor_fonts.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A regular file with at least one byte: every finished output has one (a text file at least
// its byte-order mark).
bool HasFileContent(const WString& path) {
  std::string native;
  struct stat info;
  return NativePath(path, native) && stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_size > 0;
}

bool HasFolder(const WString& path) {
  std::string native;
  return NativePath(path, native) && IsFolder(native);
}

void RemoveFile(const WString& path) {
  std::string native;
  if (NativePath(path, native)) std::remove(native.c_str());
}

// Table detection is off for EPUB unless tables become pictures. Sheets by data structures
// take the tables it places as they are and read the rest of the page's text for tables of
// their own.
bool DetectTables(const CConversionJob& job) {
  if (job.format == kFormatEpub && !job.epubTablesAsImages) return false;
  return true;
}

// A sheet that holds the whole document writes a table going on over a page break once.
bool JoinsContinuedTables(const CConversionJob& job) {
  return job.oneSheet && (job.format == kFormatXlsx || job.format == kFormatCsv);
}

// A folder with no free block left for an ordinary user: a write into it failed for want of
// space even when the writer could not say so.
bool IsFolderFull(const WString& folder) {
  std::string native;
  struct statvfs info;
  return NativePath(folder, native) && statvfs(native.c_str(), &info) == 0 && info.f_bavail == 0;
}

// The folder part of a path ("/a/b.docx" -> "/a").
WString FolderOf(const WString& path) {
  const std::size_t slash = path.rfind(u'/');
  if (slash == WString::npos) return u".";
  return slash == 0 ? WString(u"/") : path.substr(0, slash);
}

// 0 when new files can be made in the folder, else the errno saying why not.
int FolderWriteError(const WString& folder) {
  std::string native;
  if (!NativePath(folder, native)) return ENAMETOOLONG;
  return access(native.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

// The part of Resource/ the format's writer copies its template from; empty for formats that
// need none.
const char16_t* TemplateFolderOf(OutputFormat format) {
  switch (format) {
    case kFormatDocx: return u"/Resource/DocxRes";
    case kFormatXlsx: return u"/Resource/XlsxRes";
    case kFormatPptx: return u"/Resource/PptxRes";
    default: return nullptr;
  }
}

// A failed job's outcome with its sentence.
JobOutcome Failed(WString reason) { return {kConvertFailed, {}, std::move(reason), 0}; }

// A recognised page whose mean word confidence stays below this (0..100) is most likely in another
// language or script than the chosen one: readable text in the chosen language scores about 90,
// Cyrillic text read as English about 40.
constexpr int kForeignTextConfidence = 60;
// Fewer recognised words than this say too little about the page's language to report it.
constexpr int kFewestWordsForLanguageCheck = 10;

// Loads the job's OCR language before anything is written. Empty when it is ready, else the
// sentence that fails the job, naming the language and its missing or unusable data.
WString PrepareJobOcr(CDocProcessor& engine, const CConversionJob& job) {
  if (job.ocrLanguage.empty()) {
    return u"No OCR language was chosen for " + job.sourcePath + u".";
  }
  const std::string name = OcrLanguageName(job.ocrLanguage);
  const std::string data = engine.OcrLanguageData(job.ocrLanguage);
  std::string sentence;
  switch (engine.PrepareOcr()) {
    case OcrLoadResult::kLoaded: return {};
    case OcrLoadResult::kMissingLanguageData:
      sentence = "Cannot recognise text in " + name + ": its language data (" + data +
                 ") is not installed; install the package tesseract-ocr-" + job.ocrLanguage + ".";
      break;
    case OcrLoadResult::kFailed:
      sentence = "Cannot recognise text in " + name + ": its language data (" + data +
                 ") could not be loaded.";
      break;
  }
  return Utf8ToWide(sentence);
}

// The turn an OCR page picture is drawn with, undoing the turn the user gave the page.
int OcrRotationCorrection(int rotation) { return rotation > 0 ? 360 - rotation : 0; }

// Reports a recognised page that could not be read, or that reads like another language.
void ReportOcrPage(const CDocProcessor& engine, const CConversionJob& job, int pageNumber) {
  const OcrPageReading& reading = engine.LastOcrReading();
  if (reading.status == OcrPageStatus::kUnreadable) {
    std::fprintf(stderr, "warning: page %d of %s could not be recognised; it stays empty\n",
                 pageNumber, WideToUtf8(job.sourcePath).c_str());
  } else if (reading.status == OcrPageStatus::kRecognised &&
             reading.words >= kFewestWordsForLanguageCheck &&
             reading.meanConfidence < kForeignTextConfidence) {
    std::fprintf(stderr, "warning: page %d: the text may not be in the chosen language (%s)\n",
                 pageNumber, OcrLanguageName(job.ocrLanguage).c_str());
  }
}

// Why a page the session put a stand-in in place of was lost.
PageLossCause PageLost(const CConversionJob& job, const CDocProcessor& engine, StandInCause cause) {
  if (cause == StandInCause::kOutOfMemory) return PageLossCause::kOutOfMemory;
  if (cause == StandInCause::kTimedOut) return PageLossCause::kTimedOut;
  if (cause == StandInCause::kNotRendered) return PageLossCause::kNotRendered;
  const OcrPageStatus reading = engine.LastOcrReading().status;
  if (job.ocr && reading == OcrPageStatus::kNoise) return PageLossCause::kNoise;
  if (job.ocr && reading != OcrPageStatus::kRecognised && reading != OcrPageStatus::kNoPicture &&
      reading != OcrPageStatus::kNotLoaded)
    return PageLossCause::kNotRecognised;
  return PageLossCause::kUnreadable;
}

}  // namespace

DocumentDriver::DocumentDriver(WriterFactory writers, std::chrono::milliseconds pageTimeLimit,
                               std::chrono::milliseconds openTimeLimit, std::size_t memoryBudget)
    : writers_(std::move(writers)), engine_(std::make_unique<CDocProcessor>()) {
  settings_.pageTimeLimit = pageTimeLimit;
  settings_.openTimeLimit = openTimeLimit;
  settings_.memoryBudget = memoryBudget;
}

DocumentDriver::~DocumentDriver() = default;

std::string DocumentDriver::FindTessdataFolder(const std::string& programFolder) {
  if (!programFolder.empty() && IsFolder(programFolder + "/tessdata")) {
    return programFolder + "/tessdata/";
  }
  for (const char* folder :
       {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata"}) {
    if (IsFolder(folder)) return std::string(folder) + "/";
  }
  return {};
}

void DocumentDriver::Prepare() {
  folders_.programFolder = ProgramFolderW();
  folders_.tempFolder = SystemTempFolderW();
  PrepareProcessorFonts(*engine_, FontService::Instance().InstalledFamilies());
  engine_->SetTessdataFolder(FindTessdataFolder(ProgramFolder()));
}

JobOutcome DocumentDriver::ConvertJob(const CConversionJob& job, JobControl& control) {
  if (folders_.tempFolder.empty()) folders_.tempFolder = SystemTempFolderW();
  if (folders_.programFolder.empty()) folders_.programFolder = ProgramFolderW();
  const bool folderOutput = IsFolderOutput(job.format);
  std::unique_ptr<OutputWriter> writer = writers_ ? writers_(job) : nullptr;
  JobOutcome outcome;
  WString writePath;
  writeFailures_.Clear();
  engine_->SetWriteFailureLog(&writeFailures_);
  if (!writer) {
    std::fprintf(stderr, "error: no writer for output format %d%s\n", job.format,
                 job.ocr ? " with OCR" : "");
    outcome = Failed(NoWriterReason());
  } else {
    // Outputs are written under a hidden name beside the final one (a working folder for the
    // folder outputs) and published only when complete, so a failed, cancelled or killed job
    // leaves nothing half-written under the final name.
    writePath = PartialOutputPath(job.outputPath);
    try {
      outcome = Run(job, control, *writer, writePath);
    } catch (const std::bad_alloc&) {
      // Outside a page's own passes (those make an empty page instead) the job cannot go on:
      // it fails like any other, and nothing half-written stays behind.
      std::fprintf(stderr, "error: out of memory while converting %s\n",
                   WideToUtf8(job.sourcePath).c_str());
      engine_->Close();
      outcome = Failed(OutOfMemoryReason(job.sourcePath));
    }
  }
  engine_->SetWriteFailureLog(nullptr);
  if (outcome.result != kConvertDone) {
    if (writer) writer->Abort();
    if (folderOutput) {
      DeleteFolderTree(writePath);
    } else if (!writePath.empty()) {
      RemoveFile(writePath);
    }
    outcome.outputPath.clear();
  }
  return outcome;
}

void DocumentDriver::InterruptPages() { engine_->CurrentPageStop().Cancel(); }

void DocumentDriver::ResumePages() { engine_->CurrentPageStop().ClearCancel(); }

void DocumentDriver::ApplyJobSettings(const CConversionJob& job) {
  // Choices a job leaves alone keep the value an earlier job gave them.
  settings_.output = MakeOutputProfile(job);
  settings_.layoutMode = job.layoutMode;
  settings_.ocrEnabled = job.ocr;
  settings_.picturesOverlapNextPage = true;
  if (job.ocr) settings_.ocrLanguage = job.ocrLanguage;
  if (job.imageDpi >= 1) settings_.imageDpi = job.imageDpi;
  // Recognition ahead: the OCR job's pages go to as many recognisers as there are cores.
  settings_.ocrJobPages.clear();
  settings_.ocrWorkers = 0;
  if (job.ocr) {
    for (std::size_t i = 0; i < job.pages.size(); ++i) {
      const int rotation = i < job.pageSettings.size() ? job.pageSettings[i].rotation : 0;
      settings_.ocrJobPages.push_back({job.pages[i], OcrRotationCorrection(rotation)});
    }
    settings_.ocrWorkers = static_cast<int>(std::thread::hardware_concurrency());
  }
  engine_->SetSettings(settings_);
  // Every pass of the job measures text with its output's line-height rule.
  engine_->SetMeasureCallback(MeasureTextFor(settings_.output.lineHeights));
}

void DocumentDriver::ApplyPageSettings(const CConversionJob& job, int pageNumber,
                                       const PageSettings& settings) {
  settings_.markedImageAreas.clear();
  settings_.markedTableAreas.clear();
  if (job.ocr) {
    for (const auto& area : settings.areas) {
      if (area->kind == kAreaTable) settings_.markedTableAreas.push_back(area.get());
      if (area->kind == kAreaImage) settings_.markedImageAreas.push_back(area.get());
    }
    settings_.rotationCorrection = OcrRotationCorrection(settings.rotation);
  } else {
    settings_.fontOverride = job.fontOverride;
    const bool automatic = job.autoDetect && settings.autoDetect;
    settings_.useMarkedTableAreas = !automatic;
    for (const auto& area : settings.areas) {
      if (area->page != pageNumber) continue;
      if (area->kind == kAreaTable && !automatic) settings_.markedTableAreas.push_back(area.get());
      if (area->kind == kAreaImage) settings_.markedImageAreas.push_back(area.get());
    }
  }
  engine_->SetSettings(settings_);
}

DocumentDriver::PagesEnd DocumentDriver::ConvertPages(ConversionSession& session,
                                                      const CConversionJob& job,
                                                      JobControl& control, OutputWriter& writer,
                                                      const FileIdentity& source, bool& noText,
                                                      JobPageBudget& budget) {
  const TableSearch tables{DetectTables(job), job.tableGrids, KeptTableMemory()};
  // One sheet for the whole document joins a table that goes on over a page break.
  SheetTableJoins joins;
  SheetTableJoins* const sheetJoins = JoinsContinuedTables(job) ? &joins : nullptr;
  const int n = static_cast<int>(job.pages.size());
  const PageSettings noSettings;
  // Each page is written once the next one is converted: its pictures are painted meanwhile.
  for (int i = 0; i < n; ++i) {
    const int p = job.pages[static_cast<std::size_t>(i)];
    const PageSettings& settings = static_cast<std::size_t>(i) < job.pageSettings.size()
                                       ? job.pageSettings[static_cast<std::size_t>(i)]
                                       : noSettings;
    ApplyPageSettings(job, p, settings);
    budget.StartPage();
    const PageResult result = session.ConvertPage(p, i, tables);
    // A page that needed more memory than the whole job may have is not a damaged page but a
    // file made to exhaust memory: the job is given up instead of going on with the next one.
    if (engine_->MemoryBudgetSpent()) return PagesEnd::kOverBudget;
    if (result == PageResult::kCancelled) {
      std::fprintf(stderr, "warning: page %d of %s was stopped by a cancel\n", p,
                   WideToUtf8(job.sourcePath).c_str());
      control.CheckCancel();  // drops any job still queued
      return PagesEnd::kCancelled;
    }
    budget.SetPagesWithPicturesNotDrawn(session.PagesWithPicturesNotDrawn());
    budget.SetPagesReadInPart(session.PagesReadInPart());
    if (result == PageResult::kStandsIn)
      budget.PageLost(p, PageLost(job, *engine_, session.LastStandInCause()));
    else if (session.PicturesTimedOut())
      budget.TimeRanOutOnPictures();
    else
      budget.PageArrived();
    if (budget.Spent()) return PagesEnd::kBudgetSpent;
    if (const PagesEnd changed = CheckSource(source); changed != PagesEnd::kAll) return changed;
    if (job.ocr && result == PageResult::kConverted) ReportOcrPage(*engine_, job, p);
    if (const FinishedPage finished = session.TakeFinishedPage(); finished.page != nullptr) {
      const PagesEnd end =
          WritePage(session, job, control, writer, finished, noText, budget, sheetJoins);
      if (end != PagesEnd::kAll) return end;
    }
  }
  const FinishedPage last = session.FinishLastPage();
  if (last.page == nullptr) return PagesEnd::kAll;
  // No page comes after it: the pictures it could not draw are named, and stop nothing.
  budget.SetPagesWithPicturesNotDrawn(session.PagesWithPicturesNotDrawn());
  if (session.PicturesTimedOut()) budget.TimeRanOutOnPictures();
  if (engine_->MemoryBudgetSpent()) return PagesEnd::kOverBudget;
  // The last page's pictures were painted from the file just now.
  if (const PagesEnd changed = CheckSource(source); changed != PagesEnd::kAll) return changed;
  return WritePage(session, job, control, writer, last, noText, budget, sheetJoins);
}

DocumentDriver::PagesEnd DocumentDriver::CheckSource(const FileIdentity& source) const {
  const FileIdentity now = engine_->SourceFileIdentity();
  if (!source.Known() || !now.Known() || now == source) return PagesEnd::kAll;
  return now.size < source.size ? PagesEnd::kSourceCut : PagesEnd::kSourceChanged;
}

DocumentDriver::PagesEnd DocumentDriver::WritePage(ConversionSession& session,
                                                   const CConversionJob& job, JobControl& control,
                                                   OutputWriter& writer,
                                                   const FinishedPage& finished, bool& noText,
                                                   JobPageBudget& budget,
                                                   SheetTableJoins* sheetJoins) {
  const int n = static_cast<int>(job.pages.size());
  const int i = finished.index;
  if (finished.picturesLost) {
    // Converted in its time, then lost with its pictures: no page time is counted for it.
    budget.PageLostAfter(finished.number, PageLossCause::kUnreadable,
                         std::chrono::steady_clock::duration::zero());
    if (budget.Spent()) return PagesEnd::kBudgetSpent;
  }
  nsPDFData::CTextPage& page = *finished.page;
  // A picture the page needs that could not be written would be missing from the output.
  if (writeFailures_.Failed()) return PagesEnd::kWriteFailed;
  if (!job.ocr && noText && PageShowsText(page)) noText = false;

  control.ReportProgress(job.row, static_cast<float>((2.0L * i + 1) / (2.0L * n)));
  if (control.CheckCancel()) return PagesEnd::kCancelled;
  session.FinishPage(page);
  if (sheetJoins != nullptr) sheetJoins->MarkPage(page, finished.number);
  writer.AddPage(page, i + 1);
  if (writeFailures_.Failed()) return PagesEnd::kWriteFailed;
  control.ReportProgress(job.row, static_cast<float>((2.0L * i + 2) / (2.0L * n)));
  if (control.CheckCancel()) return PagesEnd::kCancelled;
  return PagesEnd::kAll;
}

WString DocumentDriver::WriteFailureReason(const CConversionJob& job, const WString& writePath,
                                           int lastError) const {
  if (writeFailures_.Failed()) return writeFailures_.Sentence();
  // Errors that only a write gives: the writer's last failed write left it.
  if (lastError == ENOSPC || lastError == EDQUOT || lastError == EFBIG || lastError == EROFS ||
      lastError == EIO)
    return OutputWriteReason(job.outputPath, lastError);
  // The writer could not say which of its files failed: name the output and the full folder.
  const WString outputFolder = FolderOf(writePath);
  for (const WString& folder : {folders_.tempFolder, outputFolder}) {
    if (!folder.empty() && IsFolderFull(folder)) return OutputWriteReason(job.outputPath, ENOSPC);
  }
  if (const int error = FolderWriteError(outputFolder))
    return OutputFolderReason(outputFolder, error);
  return OutputWriteReason(job.outputPath, 0);
}

JobOutcome DocumentDriver::Publish(const CConversionJob& job, JobControl& control,
                                   const WString& writePath, bool noText) {
  OutputTarget target = job.target;
  if (target.path.empty()) target.path = job.outputPath;
  if (IsFolderOutput(job.format)) {
    if (!HasFolder(writePath)) return Failed(OutputWriteReason(job.outputPath, ENOENT));
  } else if (!HasFileContent(writePath)) {
    return Failed(WriteFailureReason(job, writePath));
  }
  errno = 0;
  if (!PublishOutputFile(writePath, target)) return Failed(OutputWriteReason(target.path, errno));
  if (noText) control.AddNoTextFile(job.sourcePath);
  return {kConvertDone, target.path, {}, 0};
}

JobOutcome DocumentDriver::Run(const CConversionJob& job, JobControl& control, OutputWriter& writer,
                               const WString& writePath) {
  CDocProcessor& engine = *engine_;
  // What can be known before the document is read: the folders the job writes into and the
  // templates of its format.
  const WString outputFolder = FolderOf(job.outputPath);
  if (const int error = FolderWriteError(outputFolder))
    return Failed(OutputFolderReason(outputFolder, error));
  // What killed runs left beside their outputs goes before this job adds its own.
  std::string nativeFolder;
  if (NativePath(outputFolder, nativeFolder)) RemoveLeftoversOnce(nativeFolder);
  if (IsFolderOutput(job.format)) {
    std::string working;
    if (!NativePath(writePath, working) || mkdir(working.c_str(), 0777) != 0)
      return Failed(OutputFolderReason(outputFolder, errno));
  }
  if (const char16_t* templates = TemplateFolderOf(job.format)) {
    if (!HasFolder(folders_.programFolder + templates))
      return Failed(ResourceFolderReason(folders_.programFolder + templates));
  }

  ApplyJobSettings(job);
  if (job.ocr) {
    if (WString reason = PrepareJobOcr(engine, job); !reason.empty()) return Failed(reason);
  }
  const int opened =
      engine.Open(job.sourcePath, WideToUtf8(job.userPassword), WideToUtf8(job.ownerPassword));
  if (opened < 0) {
    const PageStopReason stop = engine.CurrentPageStop().Reason();
    if (opened == kOpenStopped && stop == PageStopReason::kCancelled)
      return {kConvertCancelled, {}, {}, 0};
    const WString reason = OpenFailureReason(
        job.sourcePath, opened, stop,
        static_cast<int>(std::max<std::int64_t>(1, (settings_.openTimeLimit.count() + 999) / 1000)),
        !job.userPassword.empty() || !job.ownerPassword.empty());
    std::fprintf(stderr, "error: %s\n", WideToUtf8(reason).c_str());
    return Failed(reason);
  }
  // The job's run of pages over the open document; it ends before the document closes.
  ConversionSession session(engine, {job.sourcePath, folders_.tempFolder, job.imageDpi});
  const auto closeDocument = [&] {
    session.End();
    engine.Close();
  };
  // An opening that went on after the library swallowed a refused block is over budget all
  // the same.
  if (engine.MemoryBudgetSpent()) {
    closeDocument();
    return Failed(MemoryBudgetReason(job.sourcePath, settings_.memoryBudget));
  }
  if (job.format == kFormatEpub && (opened == 0 || job.pages.empty())) {
    closeDocument();
    return Failed(NoPagesForBookReason(job.sourcePath));
  }
  const FileIdentity source = engine.SourceFileIdentity();
  WriterJob writerJob = MakeWriterJob(job, folders_, writePath, static_cast<int>(job.pages.size()));
  writerJob.writeFailures = &writeFailures_;
  errno = 0;
  if (!writer.Begin(writerJob)) {
    const int error = errno;
    closeDocument();
    if (writeFailures_.Failed()) return Failed(writeFailures_.Sentence());
    return Failed(WorkingFolderReason(folders_.tempFolder, error));
  }
  // The engine crops the pictures of the pages into the writer's folder, if it has one.
  engine.SetWorkFolder(writer.PicturesFolder());
  bool noText = !job.ocr && job.format != kFormatJpeg;
  JobPageBudget budget(settings_.pageTimeLimit);
  const PagesEnd pagesEnd = ConvertPages(session, job, control, writer, source, noText, budget);
  if (pagesEnd != PagesEnd::kAll) {
    closeDocument();
    if (pagesEnd == PagesEnd::kWriteFailed) return Failed(writeFailures_.Sentence());
    if (pagesEnd == PagesEnd::kSourceCut) return Failed(SourceCutShortReason(job.sourcePath));
    if (pagesEnd == PagesEnd::kSourceChanged) return Failed(SourceChangedReason(job.sourcePath));
    if (pagesEnd == PagesEnd::kBudgetSpent) {
      const WString reason = budget.StopReason(job.sourcePath);
      std::fprintf(stderr, "error: %s\n", WideToUtf8(reason).c_str());
      return Failed(reason);
    }
    if (pagesEnd == PagesEnd::kOverBudget) {
      const WString reason = MemoryBudgetReason(job.sourcePath, settings_.memoryBudget);
      std::fprintf(stderr, "error: %s\n", WideToUtf8(reason).c_str());
      return Failed(reason);
    }
    return {kConvertCancelled, {}, {}, 0};
  }
  errno = 0;
  const bool written = writer.End() && !writeFailures_.Failed();
  const int endError = errno;
  const int picturesLeftOut = session.PicturesLeftOut();
  const int unreadableChars = session.UnreadableChars();
  closeDocument();
  if (control.CheckCancel()) return {kConvertCancelled, {}, {}, 0};
  if (!written) return Failed(WriteFailureReason(job, writePath, endError));
  JobOutcome outcome = Publish(job, control, writePath, noText);
  if (outcome.result == kConvertDone && budget.LostAnything()) {
    outcome.emptyPages = budget.LostCount();
    outcome.lostPages = budget.Losses();
    outcome.readInPart = budget.PagesReadInPart();
    outcome.picturesNotDrawn = budget.PagesWithPicturesNotDrawn();
    outcome.reason = budget.LostPagesReason();
  } else if (outcome.result == kConvertDone && picturesLeftOut > 0) {
    outcome.reason = PicturesLeftOutReason(picturesLeftOut);
  } else if (outcome.result == kConvertDone && unreadableChars > 0) {
    outcome.reason = UnreadableCharsReason(unreadableChars);
  }
  return outcome;
}

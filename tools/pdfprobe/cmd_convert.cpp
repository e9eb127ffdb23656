// pdfprobe convert: converts PDF files exactly as the main window's batch does (jobs built
// from file entries, run on the converter's worker thread) and prints one line per file.
#include <pthread.h>
#include <climits>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/core/batch_control.h"
#include "app/core/convert_driver.h"
#include "app/core/converter.h"
#include "app/core/entry_status.h"
#include "app/core/file_entry_list.h"
#include "app/core/format_names.h"
#include "app/core/job_reasons.h"
#include "app/core/page_range.h"
#include "app/core/report_relay.h"
#include "app/core/writer_table.h"
#include "engine/doc_open_result.h"
#include "engine/doc_processor.h"
#include "engine/processor_settings.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "probe_command.h"

namespace {

// The OCR options offer this many languages.
constexpr int kOcrLanguageCount = 10;

// ProbeUsage receives this same text from the usage errors in ParseOptions, and the registration
// at the end of the file hands it over as well. The exit statuses it lists have to be kept in step
// with the constants below and with the returns of ParseOptions and RunConvert.
constexpr char kUsage[] =
    "convert --format docx|doc|rtf|pptx|xlsx|csv|epub|txt|jpeg --out DIR [--pages RANGE] "
    "[--password PW] [--ocr LANG] [--method borders|data] [--one-sheet] [--keep-formatting] "
    "[--tables-only] [--dpi N] FILE.pdf...\n"
    "  --one-sheet, --keep-formatting, --tables-only: the Excel and CSV options\n"
    "  prints one line per file: \"done OUTPUT\", \"done, pages N-M could not be read: REASON;\n"
    "  written to OUTPUT\" (or another sentence of what a written file left out, such as the\n"
    "  pictures of pages that could not be drawn), \"failed FILE: REASON\" or \"cancelled FILE\";\n"
    "  then \"no text FILE\" for every file in which no text was found. A file that cannot be\n"
    "  read (missing, a folder, a named pipe, damaged) fails alone; the others are still\n"
    "  converted.\n"
    "  exit status: 0 every page of every file arrived; 1 some file failed or was cancelled;\n"
    "  2 bad usage; 3 every file was written, but some pages could not be read (or only in\n"
    "  part)\n"
    "  SIGINT or SIGTERM cancels the running file and the rest";

// Exit statuses beside 0 (everything arrived) and 2 (bad usage).
constexpr int kExitSomeFailed = 1;
// Given only while no input has failed or been cancelled, since kExitSomeFailed outranks it.
constexpr int kExitPagesLost = 3;

// What became of one input: the row of its entry in the batch, or why it was not converted.
struct InputResult {
  // 0 means that no entry was made and failure holds the reason. Entry numbers start at 1, so 0
  // never stands for a real row.
  int row = 0;
  WString failure;
};

// The command line as ParseOptions reads it, with the defaults for options not given. format is
// filled from formatWord only after the whole line is read.
struct Options {
  OutputFormat format = kFormatDocx;
  std::string formatWord;
  std::string outputFolder;
  std::string pages;
  std::string password;
  bool hasPassword = false;
  std::string ocr;
  bool ocrRequested = false;  // --ocr was given, even with an empty language
  TableMethod sheetMethod = kTablesByDataStructure;
  bool oneSheet = false;
  bool keepFormatting = false;
  bool tablesOnly = false;
  int dpi = 96;
  std::vector<std::string> files;
};

// Takes plain digits only, so a sign, blank or decimal point is refused. Five characters at most
// keep value at or below 99999, so the int cannot overflow before the range check. dpi is written
// only on success.
bool ParseDpi(const std::string& text, int& dpi) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // For "150" value goes 1, 15, 150.
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 2400) return false;
  dpi = value;
  return true;
}

// The language index of a three-letter OCR code, as the OCR options list them; -1 for none.
int OcrLanguageIndex(const std::string& code) {
  for (int i = 0; i < kOcrLanguageCount; ++i) {
    if (code == OcrLanguageCode(i)) return i;
  }
  return -1;
}

// 0 when the options are usable, else the exit status.
int ParseOptions(const std::vector<std::string>& args, Options& options) {
  // Options may come in any order and mix with file names. A repeated option overwrites the
  // earlier value, while files add up in the order given. Checks that need several options
  // together wait until after the loop.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it again as a file. It does not look at what it takes: "--out --pages" makes "--pages" the
    // folder. False means the line ended before a value. arg still refers to the option's own name
    // afterwards.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--format") {
      if (!value(options.formatWord)) return ProbeUsage(kUsage);
    } else if (arg == "--out") {
      if (!value(options.outputFolder)) return ProbeUsage(kUsage);
    } else if (arg == "--pages") {
      if (!value(options.pages)) return ProbeUsage(kUsage);
    } else if (arg == "--password") {
      if (!value(options.password)) return ProbeUsage(kUsage);
      options.hasPassword = true;
    } else if (arg == "--ocr") {
      if (!value(options.ocr)) return ProbeUsage(kUsage);
      options.ocrRequested = true;
    } else if (arg == "--method") {
      if (!value(text)) return ProbeUsage(kUsage);
      if (text == "borders") {
        options.sheetMethod = kTablesByBorders;
      } else if (text == "data") {
        options.sheetMethod = kTablesByDataStructure;
      } else {
        std::fprintf(stderr, "error: --method must be borders or data, not \"%s\"\n", text.c_str());
        return 2;
      }
    } else if (arg == "--one-sheet") {
      options.oneSheet = true;
    } else if (arg == "--keep-formatting") {
      options.keepFormatting = true;
    } else if (arg == "--tables-only") {
      options.tablesOnly = true;
    } else if (arg == "--dpi") {
      if (!value(text)) return ProbeUsage(kUsage);
      if (!ParseDpi(text, options.dpi)) {
        std::fprintf(stderr, "error: --dpi must be a whole number from 1 to 2400, not \"%s\"\n",
                     text.c_str());
        return 2;
      }
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      std::fprintf(stderr, "error: unknown option %s\n", arg.c_str());
      return ProbeUsage(kUsage);
    } else {
      // Anything not opening with two dashes is an input, a name with a single dash such as
      // "-a.pdf" included.
      options.files.push_back(arg);
    }
  }
  if (options.formatWord.empty() || options.outputFolder.empty() || options.files.empty()) {
    return ProbeUsage(kUsage);
  }
  const auto format = FormatFromWord(options.formatWord);
  if (!format) {
    std::fprintf(stderr, "error: unknown format \"%s\"\n", options.formatWord.c_str());
    return ProbeUsage(kUsage);
  }
  options.format = *format;
  if (options.ocrRequested && OcrLanguageIndex(options.ocr) < 0) {
    std::fprintf(stderr, "error: unknown OCR language \"%s\"\n", options.ocr.c_str());
    return 2;
  }
  // Asked after the loop because the answer depends on format, OCR and table method together.
  if (!IsWriterBuilt(options.format, options.ocrRequested, options.sheetMethod)) {
    std::fprintf(stderr, "error: format \"%s\"%s is not available in this build\n",
                 options.formatWord.c_str(), options.ocrRequested ? " with OCR" : "");
    return 2;
  }
  // No file is open yet and the page count is unknown, so INT_MAX stands in for it and only the
  // range's own form is judged here. RunConvert checks the range again against the real count of
  // each file.
  const WString range = NormalizePageRangeText(Utf8ToWide(options.pages));
  if (!IsValidPageRange(range, INT_MAX)) {
    std::fprintf(stderr, "error: invalid page range \"%s\"\n", options.pages.c_str());
    return 2;
  }
  if (!IsExistingFolder(PathFromNative(options.outputFolder))) {
    std::fprintf(stderr, "error: output folder does not exist: %s\n", options.outputFolder.c_str());
    return 2;
  }
  return 0;
}

// The window side of the batch: nothing to show, the results are read from the entries.
class QuietWindow : public BatchWindow {
 public:
  void ShowRowStatus(int, EntryStatus, const WString&) override {}
  void SelectRow(int) override {}
  void SetProgress(int) override {}
  void ShowOutputFolderMissing() override {}
  // Keeps the list beyond the batch, for RunConvert to print after the lines of the files.
  void ShowBatchSummary(const BatchSummary& summary) override { noText = summary.noTextFiles; }
  void UpdateControlStates() override {}
  std::vector<WString> noText;
};

// Probes each input and makes an entry for it, runs the entries as one batch, then prints the
// results from the entries' final state. Failures found while probing are stored and printed in
// the same last loop, so the output follows the order of the command line.
int RunConvert(const std::vector<std::string>& args) {
  Options options;
  if (const int status = ParseOptions(args, options)) return status;
  const WString range = NormalizePageRangeText(Utf8ToWide(options.pages));

  // Entries as the import of the main window makes them. An input that cannot be read fails at
  // once with its reason, and the others go on.
  CFileEntryList entries;
  // Shares its index with options.files, while entries holds only the inputs that passed. With
  // three files of which the second cannot be read, the rows are 1, 0 and 2.
  std::vector<InputResult> inputs(options.files.size());
  for (std::size_t i = 0; i < options.files.size(); ++i) {
    const std::string& file = options.files[i];
    const WString path = PathFromNative(file);
    // A positive result is the page count, a negative one an open failure. A refused password is
    // not reported here: that file still gets an entry, without a page count or a range check, and
    // its outcome comes from the batch.
    const int pages = CDocProcessor::ProbePassword(path, options.password, options.password);
    if (pages < 0 && pages != kOpenBadPassword) {
      // A probe is stopped only by its time limit: nothing cancels it.
      const PageStopReason stop =
          pages == kOpenStopped ? PageStopReason::kTimedOut : PageStopReason::kNone;
      inputs[i].failure = OpenFailureReason(
          path, pages, stop, static_cast<int>(kOpenTimeLimit.count() / 1000), options.hasPassword);
      continue;
    }
    // A range reaching page 9 passes in ParseOptions but fails here for a file of 3 pages. Only
    // this file is dropped.
    if (pages > 0 && !IsValidPageRange(range, pages)) {
      inputs[i].failure = Utf8ToWide("the page range \"" + options.pages + "\" does not fit its " +
                                     std::to_string(pages) + " pages.");
      continue;
    }
    auto entry = std::make_unique<CFileEntry>(options.sheetMethod);
    // Count() is read before the Append below, so the first entry gets 1 and inputs that were
    // dropped leave no gaps in the numbers.
    entry->SetNumber(entries.Count() + 1);
    inputs[i].row = entry->Number();
    entry->SetSourcePath(path);
    entry->Options().format = options.format;
    entry->Options().imageDpi = options.dpi;
    // Both sets are filled whatever the format is, so the choice between Excel and CSV needs no
    // case here.
    for (SheetOptions* sheet : {&entry->Options().excel, &entry->Options().csv}) {
      sheet->oneSheet = options.oneSheet;
      sheet->keepFormatting = options.keepFormatting;
      sheet->tablesOnly = options.tablesOnly;
    }
    entry->SetPageRange(range);
    if (options.ocrRequested) {
      entry->Options().ocr = true;
      // Cannot be -1, as ParseOptions has already refused unknown codes.
      entry->Options().ocrLanguage = OcrLanguageIndex(options.ocr);
    }
    if (options.hasPassword) {
      entry->SetLocked(true);
      entry->SetPasswords(Utf8ToWide(options.password), Utf8ToWide(options.password));
    }
    if (pages > 0) entry->SetPageCount(pages);
    entry->SetStatus(kStatusReady, GetFormatName(options.format));
    // The list owns the entry from here and the local pointer is empty, so every setting is made
    // before this line. Later the entry is found again by its number.
    entries.Append(std::move(entry));
  }

  QuietWindow window;
  // The relay's callback needs the batch, the batch needs the converter, and the converter needs
  // the relay. The pointer breaks this circle: the callback captures it by reference and sees the
  // address set below, which must happen before converter.Start().
  BatchControl* batchPointer = nullptr;
  ReportRelay relay(
      [&](const ConvertProgress& report) { batchPointer->OnConvertProgress(report); });
  CConverter converter(std::make_unique<DocumentDriver>(), relay);
  BatchControl batch(entries, converter, window);
  batchPointer = &batch;
  // Ctrl-C or SIGTERM cancels the batch as the Cancel button does, so an interrupted run
  // leaves no partial output. The signals are taken by a watcher thread; every other thread,
  // the worker included, blocks them.
  sigset_t signals, previous;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR2);  // ends the watcher
  // Has to come before the watcher and the worker are started, because a new thread inherits the
  // signal mask of the thread that creates it. sigwait also needs the signals blocked, or their
  // default action could end the process.
  pthread_sigmask(SIG_BLOCK, &signals, &previous);
  std::thread watcher([&] {
    for (;;) {
      int signal = 0;
      if (sigwait(&signals, &signal) != 0 || signal == SIGUSR2) return;
      // The cancel is posted to the relay instead of calling the batch from the watcher thread.
      // The loop then waits again, so a further Ctrl-C posts another cancel.
      relay.Post([&] { batch.OnCancel(); });
    }
  });
  converter.Start();
  // When every input failed its probe there is nothing to convert, and the run goes straight to
  // the printing.
  if (entries.Count() > 0 && batch.OnConvert(PathFromNative(options.outputFolder))) {
    relay.Pump([&] { return !batch.IsConverting(); });
  }
  // Sent to the watcher whether or not a cancel came, as it leaves its loop only by this signal or
  // a sigwait error. It must be joined before the return, since it uses relay, batch and signals
  // by reference and a std::thread destroyed while joinable ends the program.
  pthread_kill(watcher.native_handle(), SIGUSR2);
  watcher.join();

  int status = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const std::string file = ReadablePath(PathFromNative(options.files[i]));
    // Row 0 gives no entry and leads to the stored failure.
    const CFileEntry* entry = inputs[i].row > 0 ? entries.FindByNumber(inputs[i].row) : nullptr;
    if (entry == nullptr) {
      std::printf("failed %s: %s\n", file.c_str(), WideToUtf8(inputs[i].failure).c_str());
      status = kExitSomeFailed;
    } else if (entry->Status() == kStatusDone && entry->NoteKind() == RowNoteKind::kWarning) {
      // The row's sentence of what the file lost or left out; only pages given up or read in
      // part change the status.
      std::printf("%s; written to %s\n", WideToUtf8(entry->Note()).c_str(),
                  ReadablePath(entry->OutputPath()).c_str());
      // The test for 0 keeps an earlier failure from being replaced by 3, while a later failure
      // still overwrites 3 with 1. Either order of one failed file and one with lost pages
      // therefore ends in 1.
      if ((entry->EmptyPages() > 0 || entry->PagesReadInPart() > 0) && status == 0)
        status = kExitPagesLost;
    } else if (entry->Status() == kStatusDone) {
      std::printf("done %s\n", ReadablePath(entry->OutputPath()).c_str());
    } else if (entry->Status() == kStatusFailed || entry->Status() == kStatusSkipped) {
      std::printf("failed %s: %s\n", file.c_str(), WideToUtf8(entry->Note()).c_str());
      status = kExitSomeFailed;
    } else {
      // Reached by every status other than done, failed or skipped, such as an entry the batch
      // never got to after a cancel.
      std::printf("cancelled %s\n", file.c_str());
      status = kExitSomeFailed;
    }
  }
  // A file without text has its own line above as well, and this one leaves the exit status alone.
  for (const WString& file : window.noText) std::printf("no text %s\n", ReadablePath(file).c_str());
  return status;
}

// Being at namespace scope, it is constructed as the program starts, which is how RunConvert
// becomes known under its command name.
const ProbeCommandRegistration registration{"convert", kUsage, RunConvert};

}  // namespace

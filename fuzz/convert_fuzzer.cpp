// A fuzz target for the whole conversion: takes one input as a PDF file, converts its first
// pages for each file format through the page pipeline, and writes them with that format's
// writer from the writer table (Word, RTF, workbook, slides, book). Every file it makes lives in
// the process's private temporary folder, and what one input wrote is removed before the next one
// runs, so a long run leaves nothing behind and never touches a file outside that folder, with
// one exception asked for by the caller: when BREVIK_FUZZ_SLOW_DIR names a folder, every input
// whose conversion took longer than BREVIK_FUZZ_SLOW_SECONDS (2 when unset) is copied there.
// The fuzzer's own slow-input report keeps only an input slower than every earlier one, so an
// input a little faster than the slowest so far would otherwise be lost.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/core/conversion_job.h"
#include "app/core/format_names.h"
#include "app/core/writer_table.h"
#include "engine/doc_processor.h"
#include "foundation/files.h"
#include "foundation/font_service.h"
#include "foundation/measure.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "pipeline/conversion_session.h"
#include "pipeline/page_pipeline.h"
#include "pipeline/processor_fonts.h"

namespace {

// Pages converted per input: enough to reach what follows the first page, few enough that the
// fuzzer spends its time on new inputs rather than on long documents.
constexpr int kMaxPagesPerInput = 8;

// The formats every input is written as: their pages take different paths through the table
// passes and the flow, and each writer reads them in its own way.
constexpr OutputFormat kOutputFormats[] = {kFormatDocx, kFormatRtf, kFormatXlsx, kFormatPptx,
                                           kFormatEpub};

// The process's private folder, made once; empty when it cannot be made.
const WString& PrivateFolder() {
  static const WString folder = SystemTempFolderW();
  return folder;
}

// Removes everything an input left in the private folder (its copy, the package, the working
// folders and pictures of the engine and the writer), keeping the folder itself.
void EmptyPrivateFolder() {
  std::error_code error;
  std::vector<std::filesystem::path> entries;
  for (const auto& entry :
       std::filesystem::directory_iterator(WideToUtf8(PrivateFolder()), error)) {
    entries.push_back(entry.path());
  }
  for (const auto& entry : entries) std::filesystem::remove_all(entry, error);
}

// One processor for the whole run, set up with the installed fonts as a conversion sets it up.
// It is never deleted: the run ends by exit, and nothing of it must outlive the font service.
CDocProcessor& Processor() {
  static CDocProcessor* processor = [] {
    auto* made = new CDocProcessor();
    PrepareProcessorFonts(*made, FontService::Instance().InstalledFamilies());
    made->SetWorkFolder(PrivateFolder());
    return made;
  }();
  return *processor;
}

// The format's profile, with the cell grid on each page when the job's writer reads it.
ProcessorSettings SettingsFor(const CConversionJob& job) {
  ProcessorSettings settings;
  settings.output = OutputProfileOfFormat(job.format);
  settings.output.sheetTextGrid = MakeOutputProfile(job).sheetTextGrid;
  return settings;
}

// Converts the first pages of the open document as its settings ask; with a writer, each page
// goes into it, readied as the profile asks, a page that could not be converted as an empty page
// of its size, so that the writer sees every position in order as in a conversion.
void ConvertPages(ConversionSession& session, int pageCount, OutputWriter* writer) {
  const TableSearch tables{true, {}};
  for (int page = 1; page <= pageCount; ++page) {
    nsPDFData::CTextPage* converted = session.ProcessPage(page, tables);
    if (!writer) continue;
    if (converted) {
      session.FinishPage(*converted);
      writer->AddPage(*converted, page);
      continue;
    }
    nsPDFData::CTextPage standIn;
    float width = 0, height = 0;
    session.Processor().GetPageSize(page, width, height);
    standIn.rect = {0, 0, width, height};
    session.FinishPage(standIn);
    writer->AddPage(standIn, page);
  }
}

// Opens the input for `format`, converts its first pages and writes them with the format's
// writer, as a conversion job of that format would. False when the input does not open.
bool ConvertAs(CDocProcessor& processor, const WString& pdfPath, OutputFormat format) {
  CConversionJob job;
  job.format = format;
  job.title = u"input";
  processor.SetSettings(SettingsFor(job));
  const int opened = processor.Open(pdfPath, "", "");
  if (opened <= 0) return false;
  const int pageCount = opened < kMaxPagesPerInput ? opened : kMaxPagesPerInput;
  std::unique_ptr<OutputWriter> writer = MakeOutputWriter(job);
  const WriterFolders folders{ProgramFolderW(), PrivateFolder()};
  const WString output = PrivateFolder() + u"/out" + GetOutputExtension(format);
  {
    ConversionSession session(processor);
    if (writer && writer->Begin(MakeWriterJob(job, folders, output, pageCount))) {
      const WString pictures = writer->PicturesFolder();
      if (!pictures.empty()) processor.SetWorkFolder(pictures);
      ConvertPages(session, pageCount, writer.get());
      if (!writer->End()) writer->Abort();
      processor.SetWorkFolder(PrivateFolder());
    }
  }  // the session ends before the document closes
  processor.Close();
  return true;
}

// Where slow inputs are copied and from how many seconds, read once from the environment; an
// empty folder saves none.
struct SlowInputSaving {
  std::string folder;
  // A conversion of the target's few pages in every format should take well under this, even
  // under the sanitizers; an input beyond it points at work that grows out of proportion.
  double seconds = 2.0;
};

const SlowInputSaving& SlowInputs() {
  static const SlowInputSaving saving = [] {
    SlowInputSaving made;
    if (const char* folder = std::getenv("BREVIK_FUZZ_SLOW_DIR")) made.folder = folder;
    if (const char* seconds = std::getenv("BREVIK_FUZZ_SLOW_SECONDS")) {
      const double parsed = std::atof(seconds);
      if (parsed > 0) made.seconds = parsed;
    }
    return made;
  }();
  return saving;
}

// A name that stays the same for the same bytes (FNV-1a of the input), so an input met twice is
// saved once.
std::string SlowInputName(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  char name[40];
  std::snprintf(name, sizeof name, "slow-%016llx.pdf", static_cast<unsigned long long>(hash));
  return name;
}

void SaveSlowInput(const std::uint8_t* data, std::size_t size, double seconds) {
  const SlowInputSaving& saving = SlowInputs();
  if (saving.folder.empty() || seconds < saving.seconds) return;
  const std::string path = saving.folder + "/" + SlowInputName(data, size);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::fprintf(stderr, "fuzz target: input of %zu bytes took %.1f s, saved as %s\n", size, seconds,
               path.c_str());
}

void ConvertInput(const WString& pdfPath) {
  CDocProcessor& processor = Processor();
  for (OutputFormat format : kOutputFormats) {
    if (!ConvertAs(processor, pdfPath, format)) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (PrivateFolder().empty()) return 0;
  const WString pdfPath = PrivateFolder() + u"/input.pdf";
  const auto started = std::chrono::steady_clock::now();
  if (WriteBufferFile(pdfPath, data, size)) ConvertInput(pdfPath);
  EmptyPrivateFolder();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  SaveSlowInput(data, size, took.count());
  return 0;
}

// The Word flow (BuildWordFlow and LayoutFlowSpacing) over every page of a 200-page text PDF,
// beside the engine's own processing of the same pages (record, text pass, capture render). The
// flow should cost no more than the engine.
//
// The PDF is printed by LibreOffice at start from a generated document of headings, justified and
// left-aligned paragraphs and two-column sections of justified paragraphs (running over page
// ends); its first 200 pages are used. BREVIK_FLOW_BENCH_PDF names another PDF to use instead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/core/writer_table.h"
#include "engine/capture/capture_session.h"
#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/page_capture.h"
#include "foundation/font_service.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "layout/flow/page_flow.h"
#include "pipeline/conversion_session.h"
#include "pipeline/processor_fonts.h"

namespace {

constexpr int kPages = 200;
// Enough sections for more than kPages pages; the pages after kPages are not used.
constexpr int kSections = 400;

std::string Words(std::mt19937& rng, int count) {
  static const char* const kVocab[] = {"harbour",     "lantern",
                                       "meadow",      "quiver",
                                       "granite",     "pebble",
                                       "falcon",      "juniper",
                                       "willow",      "timber",
                                       "ember",       "lagoon",
                                       "orbit",       "cedar",
                                       "kettle",      "anchor",
                                       "ripple",      "saddle",
                                       "spindle",     "velvet",
                                       "thistle",     "nectar",
                                       "island",      "raven",
                                       "estuary",     "fjord",
                                       "cobalt",      "a",
                                       "of",          "the",
                                       "and",         "to",
                                       "in",          "counterbalancing",
                                       "weatherproof"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kVocab) - 1);
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string word = kVocab[pick(rng)];
    if (i == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    if (i > 0) text += (i % 11 == 0) ? ". " : " ";
    text += word;
  }
  return text + ".";
}

std::string Document() {
  std::mt19937 rng(2026);
  std::uniform_int_distribution<int> longer(60, 80);
  std::uniform_int_distribution<int> shorter(35, 55);
  std::string body;
  for (int section = 1; section <= kSections; ++section) {
    body += "<text:p text:style-name=\"H\">Section " + std::to_string(section) + ": " +
            Words(rng, 3) + "</text:p>\n";
    body += "<text:p text:style-name=\"J\">" + Words(rng, longer(rng)) + "</text:p>\n";
    body += "<text:p text:style-name=\"L\">" + Words(rng, longer(rng)) + "</text:p>\n";
    body += "<text:section text:style-name=\"C\" text:name=\"S" + std::to_string(section) + "\">\n";
    for (int i = 0; i < 4; ++i)
      body += "<text:p text:style-name=\"J\">" + Words(rng, shorter(rng)) + "</text:p>\n";
    body += "</text:section>\n";
  }
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
 <style:style style:name="C" style:family="section"><style:section-properties>
  <style:columns fo:column-count="2" fo:column-gap="0.4in"/></style:section-properties></style:style>
 <style:style style:name="J" style:family="paragraph"><style:paragraph-properties fo:text-align="justify"
  fo:margin-bottom="0.08in"/><style:text-properties fo:font-family="Liberation Serif" fo:font-size="11pt"/></style:style>
 <style:style style:name="L" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0.08in"/>
  <style:text-properties fo:font-family="Liberation Serif" fo:font-size="11pt"/></style:style>
 <style:style style:name="H" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0.12in"/><style:text-properties fo:font-family="Liberation Sans" fo:font-size="15pt"
  fo:font-weight="bold"/></style:style>
</office:automatic-styles>
<office:body><office:text>
)" + body +
         "</office:text></office:body></office:document>\n";
}

// The benchmark's PDF, printed once per run; empty when it could not be made.
const std::string& BenchPdf() {
  static const std::string path = [] {
    if (const char* given = std::getenv("BREVIK_FLOW_BENCH_PDF")) return std::string(given);
    const std::filesystem::path folder = std::filesystem::path(SystemTempFolder()) / "flow_bench";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "flow200.fodt") << Document();
    const std::string command = "soffice --headless -env:UserInstallation=file://" +
                                (folder / "profile").string() + " --convert-to pdf --outdir '" +
                                folder.string() + "' '" + (folder / "flow200.fodt").string() +
                                "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(folder / "flow200.pdf"))
      return std::string();
    return (folder / "flow200.pdf").string();
  }();
  return path;
}

// A processor set up as a conversion sets it up, with the bench PDF open; page count or 0.
int OpenProcessor(CDocProcessor& processor) {
  static const std::vector<WString> installed = FontService::Instance().InstalledFamilies();
  PrepareProcessorFonts(processor, installed);
  ProcessorSettings settings = processor.Settings();
  settings.output = OutputProfileOfFormat(kFormatDocx);
  settings.layoutMode = LayoutMode::kAsExtracted;  // pages come out of ProcessPage before the flow
  processor.SetSettings(settings);
  if (BenchPdf().empty()) return 0;
  const int pages = processor.Open(Utf8ToWide(BenchPdf()), "", "");
  return pages > 0 ? std::min(pages, kPages) : 0;
}

bool Ready(benchmark::State& state, CDocProcessor& processor, int& pages) {
  pages = OpenProcessor(processor);
  if (pages == 0) {
    state.SkipWithError("no bench PDF: LibreOffice (soffice) missing or failed");
    return false;
  }
  state.counters["pages"] = pages;
  return true;
}

// The flow passes alone: each page is converted up to the flow untimed, then its flow is timed.
void BM_WordFlow(benchmark::State& state) {
  CDocProcessor processor;
  int pages = 0;
  if (!Ready(state, processor, pages)) return;
  std::size_t paragraphs = 0;
  for (auto _ : state) {
    ConversionSession session(processor);
    for (int n = 1; n <= pages; ++n) {
      state.PauseTiming();
      nsPDFData::CTextPage* page = session.ProcessPage(n, TableSearch{});
      state.ResumeTiming();
      if (page != nullptr) {
        RunPageFlow(page, FlowTarget::kWord, LayoutMode::kFlowing);
        paragraphs += page->blocks.size();
      }
    }
  }
  benchmark::DoNotOptimize(paragraphs);
}

// The engine's own processing of the same pages: record, text pass, capture render.
void BM_EngineRecordTextRender(benchmark::State& state) {
  CDocProcessor processor;
  int pages = 0;
  if (!Ready(state, processor, pages)) return;
  for (auto _ : state) {
    JobPageState job;
    for (int n = 1; n <= pages; ++n) {
      PageCapture page(processor, job, kDefaultCaptureDpi);  // as a page conversion renders
      if (page.LoadAndRecord(n))
        benchmark::DoNotOptimize(
            page.RunTextPass(FakeBold::kMark) &&
            page.RunCaptureRender(CaptureBoxes::kClear, CaptureRaster::kPainted));
    }
  }
}

BENCHMARK(BM_WordFlow)->Name("WordFlow/all_pages")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineRecordTextRender)
    ->Name("Engine/record_text_render/all_pages")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

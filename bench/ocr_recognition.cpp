// OCR time per page: the program's recogniser (language loaded once per thread, words turned into
// the page model and set in the OCR face) against what the `tesseract` command does for one
// picture (load the language, recognise the whole page, write its text), on the same 300-dpi
// page picture of the scanned sample, rendered as the OCR branch renders it, both told its real
// resolution. The recogniser runs one thread in the program; the command side is set to one
// thread on the benchmark's thread too. bench/ocr.sh times
// the `tesseract` command itself, one process per picture, beside `pdfprobe ocr`.
//
//   build/bin/bench_ocr_recognition [--benchmark_...]   (BENCH_OCR_PDF: another PDF, page 1)
#include <benchmark/benchmark.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/renderer.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/core/convert_driver.h"
#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/ocr/ocr_engine.h"
#include "engine/page_capture.h"
#include "engine/render.h"
#include "foundation/font_service.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "pipeline/processor_fonts.h"

namespace {

// Resolution of the OCR branch's page pictures.
constexpr int kOcrDpi = 300;

struct Picture {
  std::string path;
  std::string tessdata;
  std::unique_ptr<CDocProcessor> processor;  // keeps the rendered file until the run ends
};

Picture& SamplePicture() {
  static Picture picture = [] {
    Picture p;
    const char* env = std::getenv("BENCH_OCR_PDF");
    const std::string pdf =
        env != nullptr ? env : std::string(BREVIK_SOURCE_DIR) + "/../shared/samples/scanned.pdf";
    p.processor = std::make_unique<CDocProcessor>();
    PrepareProcessorFonts(*p.processor, FontService::Instance().InstalledFamilies());
    if (p.processor->Open(Utf8ToWide(pdf), "", "") > 0) {
      JobPageState job;
      PictureSize size;
      p.path = WideToUtf8(RenderPagePicture(*p.processor, job, 1, kOcrDpi,
                                            PagePictureUse::kRecognised, size, nullptr));
    }
    p.tessdata = DocumentDriver::FindTessdataFolder(ProgramFolder());
    return p;
  }();
  return picture;
}

void BM_ProgramRecognition(benchmark::State& state) {
  Picture& picture = SamplePicture();
  OcrEngine engine;
  if (picture.path.empty() || engine.Load(picture.tessdata, "eng") != OcrLoadResult::kLoaded) {
    state.SkipWithError("no picture or no English language data");
    return;
  }
  for (auto _ : state) {
    nsPDFData::CTextPage page;
    engine.Recognize(picture.path, OcrResultForm::kPositioned, page, kOcrDpi / 72.0f);
    SetOcrPageFonts(page);
    benchmark::DoNotOptimize(page.blocks.size());
  }
}
BENCHMARK(BM_ProgramRecognition)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CommandRecognition(benchmark::State& state) {
  Picture& picture = SamplePicture();
  omp_set_max_active_levels(0);  // one thread, as the program's recogniser runs
  if (picture.path.empty()) {
    state.SkipWithError("no picture");
    return;
  }
  const std::string outBase = picture.path + ".command";
  for (auto _ : state) {
    tesseract::TessBaseAPI api;
    if (api.Init(picture.tessdata.c_str(), "eng") != 0) {
      state.SkipWithError("no English language data");
      return;
    }
    api.SetPageSegMode(tesseract::PSM_AUTO);
    api.SetVariable("user_defined_dpi", std::to_string(kOcrDpi).c_str());
    tesseract::TessTextRenderer renderer(outBase.c_str());
    api.ProcessPages(picture.path.c_str(), nullptr, 0, &renderer);
  }
  ::unlink((outBase + ".txt").c_str());
}
BENCHMARK(BM_CommandRecognition)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

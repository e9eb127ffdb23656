// The preview stepping its zoom from fit-width to the top (640 dpi) on one letter page, composing
// a 1000 x 800 view on the page's middle at each step as the window does, with pages shown in tiles
// at high zoom
// (/1) and with whole pages at every zoom (/0, the earlier way). Each step starts from an
// emptied cache, as a zoom step does.
//
//   build/bin/bench_preview_zoom [--benchmark_filter=Zoom/1]
//
// BENCH_PDF names the file (default: the shared samples' picture.pdf), BENCH_PAGE its page (1).
// The zooms are printed with --list-zooms, for a reference renderer run at the same resolutions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/measure.h"
#include "foundation/text.h"
#include "preview/document_page_source.h"
#include "preview/page_stack.h"

namespace {

constexpr float kViewWidth = 1000;
constexpr float kViewHeight = 800;
constexpr float kZoomStep = 12;  // the window's zoom-in step
constexpr float kTopZoom = 640;  // the window's highest zoom

class UprightHost final : public PageViewHost {
 public:
  int PageRotation(int) const override { return 0; }
  void RecordPageOffsetX(int, int) override {}
};

std::string PdfPath() {
  const char* named = std::getenv("BENCH_PDF");
  return named ? named : BREVIK_SOURCE_DIR "/../shared/samples/picture.pdf";
}

int PageNumber() {
  const char* named = std::getenv("BENCH_PAGE");
  return named ? std::atoi(named) : 1;
}

std::unique_ptr<CPageStack> OpenStack(PageViewHost& host) {
  return std::make_unique<CPageStack>(
      std::make_unique<DocumentPageSource>(Utf8ToWide(PdfPath()), "", "", MeasureText), host);
}

// Fit-width, then every zoom-in step up to the top.
std::vector<float> Zooms(CPageStack& stack) {
  std::vector<float> zooms;
  for (float zoom = stack.FitWidthZoom(0, 0, static_cast<int>(kViewWidth), 0); zoom < kTopZoom;
       zoom += kZoomStep)
    zooms.push_back(zoom);
  zooms.push_back(kTopZoom);
  return zooms;
}

void BM_Zoom(benchmark::State& state) {
  UprightHost host;
  std::unique_ptr<CPageStack> stack = OpenStack(host);
  if (stack->PageCount() < PageNumber()) {
    state.SkipWithError("the PDF did not open");
    return;
  }
  if (state.range(0) == 0) stack->SetWholePageLimit(std::numeric_limits<std::size_t>::max());
  const std::vector<float> zooms = Zooms(*stack);
  double slowestStep = 0;
  for (auto _ : state) {
    for (const float zoom : zooms) {
      const auto start = std::chrono::steady_clock::now();
      stack->SetZoom(zoom);
      // The view on the middle of the page, where its content is.
      const PagePoint page = stack->GetPageSize(PageNumber());
      stack->SetScrollX(std::max(0.0f, (stack->GetExtent().x - kViewWidth) / 2));
      stack->SetScrollY(stack->PageTopPixels(PageNumber()) +
                        std::max(0.0f, (page.y * zoom / 72 - kViewHeight) / 2));
      const StackView view = stack->RenderView(kViewWidth, kViewHeight);
      benchmark::DoNotOptimize(view.picture.pixels.data());
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      slowestStep = std::max(slowestStep, took.count());
    }
    stack->DropPictures();
  }
  state.counters["steps"] = static_cast<double>(zooms.size());
  state.counters["slowest_step_ms"] = slowestStep;
}
BENCHMARK(BM_Zoom)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--list-zooms") == 0) {
    UprightHost host;
    std::unique_ptr<CPageStack> stack = OpenStack(host);
    for (const float zoom : Zooms(*stack)) std::printf("%g\n", zoom);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The preview stepping its zoom from fit-width to the top (640 dpi) on one letter page, composing
// a 1000 x 800 view on the page's middle at each step as the window does, with pages shown in tiles
// at high zoom (Zoom/1) and with whole pages at every zoom (Zoom/0, the earlier way). Each step
// starts from an emptied cache, as a zoom step does.
//
// Beside it, one page at a few resolutions, side by side in the same run: the preview showing a
// page it has not rendered yet, the whole page in the view, as the window shows it (the rows of
// the kept picture when the view lies within one, PreviewPage/DPI) and composed into a view
// buffer of its own (ComposedPage/DPI), and the PDF library's own rendering of the same page at
// the same resolution, loaded and drawn onto white in the same 32-bit pixels as the preview's
// (LibraryPage/DPI).
//
//   build/bin/bench_preview_zoom [--benchmark_filter=Zoom/1|Page/96]
//
// BENCH_PDF names the file (default: the build's sample picture.pdf), BENCH_PAGE its page (1).
// The zooms are printed with --list-zooms, for a reference renderer run at the same resolutions.
#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
  return named ? named : BREVIK_SAMPLES_DIR "/picture.pdf";
}

int PageNumber() {
  const char* named = std::getenv("BENCH_PAGE");
  return named ? std::atoi(named) : 1;
}

std::unique_ptr<CPageStack> OpenStack(PageViewHost& host) {
  return std::make_unique<CPageStack>(
      std::make_unique<DocumentPageSource>(Utf8ToWide(PdfPath()), "", "", MeasureText), host);
}

// The stack of a benchmark; null after telling the benchmark that the page is not there.
std::unique_ptr<CPageStack> OpenBenchStack(PageViewHost& host, benchmark::State& state) {
  std::unique_ptr<CPageStack> stack = OpenStack(host);
  if (stack->PageCount() >= PageNumber()) return stack;
  state.SkipWithError("the PDF did not open");
  return nullptr;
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
  const std::unique_ptr<CPageStack> stack = OpenBenchStack(host, state);
  if (!stack) return;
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

// The resolutions of the side-by-side pages: the window's 100 % zoom at 96 dpi, a large window's
// fit-width, and one at which the preview shows the page in tiles.
constexpr int kPageDpis[] = {96, 150, 300};

void AtPageDpis(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("dpi");
  for (const int dpi : kPageDpis) benchmark->Arg(dpi);
}

// The page newly shown in a view of its size: shared from the kept picture where the window
// would share it (`share`), else composed into one view buffer kept for every picture.
void ShowPageBench(benchmark::State& state, bool share) {
  UprightHost host;
  const std::unique_ptr<CPageStack> stack = OpenBenchStack(host, state);
  if (!stack) return;
  const float dpi = static_cast<float>(state.range(0));
  stack->SetZoom(dpi);
  const PagePoint page = stack->GetPageSize(PageNumber());
  const float viewWidth = std::ceil(page.x * dpi / 72);
  const float viewHeight = std::ceil(page.y * dpi / 72);
  // One view buffer for every picture, as the window keeps one.
  Rgb32Image view(static_cast<int>(viewWidth), static_cast<int>(viewHeight), 0);
  // One page shown before, untimed, as the library's side renders one before: both then run on
  // memory they have used already, and a short run does not count the first use of it.
  int sharedViews = 0;
  auto show = [&] {
    // The page has not been rendered or recorded yet, as a page newly scrolled in; the preview
    // keeps its working memory meanwhile, as the library's side gets its pixmap's memory back
    // from the allocator each time.
    stack->ForgetPictures();
    stack->SetScrollX(0);
    stack->SetScrollY(stack->PageTopPixels(PageNumber()));
    if (share) {
      const SharedView shared = stack->ShareView(viewWidth, viewHeight);
      if (shared) {
        ++sharedViews;
        benchmark::DoNotOptimize(shared.rows.pixels);
        return;
      }
    }
    benchmark::DoNotOptimize(stack->ComposeView(viewWidth, viewHeight, view.View()));
  };
  show();
  sharedViews = 0;
  for (auto _ : state) show();
  // The share of the views shown without a copy.
  state.counters["shared"] =
      static_cast<double>(sharedViews) / std::max<double>(1, state.iterations());
}

void BM_PreviewPage(benchmark::State& state) { ShowPageBench(state, true); }
BENCHMARK(BM_PreviewPage)->Apply(AtPageDpis)->Unit(benchmark::kMillisecond);

void BM_ComposedPage(benchmark::State& state) { ShowPageBench(state, false); }
BENCHMARK(BM_ComposedPage)->Apply(AtPageDpis)->Unit(benchmark::kMillisecond);

// The library's own rendering of a page: load it, then draw it on a white pixmap at dpi, in the
// preview's pixel layout (blue, green, red and alpha bytes, four to a pixel) so that both sides
// fill and paint the same bytes. The pixmap lies over `memory`, kept from one rendering to the
// next as the preview keeps its buffers: a letter page at 300 dpi is past the size the allocator
// reuses, and fresh memory costs more than painting it. False after a library error.
bool LibraryRender(fz_context* ctx, fz_document* doc, int pageNumber, float dpi,
                   std::vector<unsigned char>& memory) {
  fz_page* page = nullptr;
  fz_pixmap* pix = nullptr;
  fz_device* dev = nullptr;
  fz_var(page);
  fz_var(pix);
  fz_var(dev);
  bool ok = true;
  fz_try(ctx) {
    page = fz_load_page(ctx, doc, pageNumber - 1);
    const fz_matrix ctm = fz_scale(dpi / 72.0f, dpi / 72.0f);
    const fz_irect box = fz_round_rect(fz_transform_rect(fz_bound_page(ctx, page), ctm));
    memory.resize(static_cast<std::size_t>(box.x1 - box.x0) * (box.y1 - box.y0) * 4);
    pix = fz_new_pixmap_with_bbox_and_data(ctx, fz_device_bgr(ctx), box, nullptr, 1, memory.data());
    fz_clear_pixmap_with_value(ctx, pix, 255);
    dev = fz_new_draw_device(ctx, fz_identity, pix);
    fz_run_page(ctx, page, dev, ctm, nullptr);
    fz_close_device(ctx, dev);
    benchmark::DoNotOptimize(fz_pixmap_samples(ctx, pix));
  }
  fz_always(ctx) {
    fz_drop_device(ctx, dev);
    fz_drop_pixmap(ctx, pix);
    fz_drop_page(ctx, page);
  }
  fz_catch(ctx) { ok = false; }
  return ok;
}

fz_document* OpenLibraryDocument(fz_context* ctx, const char* path) {
  fz_document* doc = nullptr;
  fz_var(doc);
  fz_try(ctx) {
    fz_register_document_handlers(ctx);
    doc = fz_open_document(ctx, path);
  }
  fz_catch(ctx) { doc = nullptr; }
  return doc;
}

void BM_LibraryPage(benchmark::State& state) {
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  const std::string path = PdfPath();
  fz_document* doc = ctx ? OpenLibraryDocument(ctx, path.c_str()) : nullptr;
  if (doc == nullptr) {
    state.SkipWithError("the PDF did not open");
  } else {
    const float dpi = static_cast<float>(state.range(0));
    std::vector<unsigned char> memory;
    if (!LibraryRender(ctx, doc, PageNumber(), dpi, memory))
      state.SkipWithError("the page did not render");
    for (auto _ : state) {
      if (!LibraryRender(ctx, doc, PageNumber(), dpi, memory)) {
        state.SkipWithError("the page did not render");
        break;
      }
    }
  }
  fz_drop_document(ctx, doc);
  fz_drop_context(ctx);
}
BENCHMARK(BM_LibraryPage)->Apply(AtPageDpis)->Unit(benchmark::kMillisecond);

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

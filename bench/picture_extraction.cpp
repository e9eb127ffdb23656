// Picture extraction on crowded pages: 20,000 short strokes as one hatched area, the same strokes
// spread thin beside 5,000 pictures (every stroke asks which picture holds it), 10,001
// overlapping pictures, and 20,000 clipped strokes inside a table. The plain scan of the pictures
// is timed beside the indexed pass.
#include <benchmark/benchmark.h>

#include <memory>

#include "layout/tables/picture_extraction.h"
#include "model/page_model.h"

namespace {

constexpr int kStrokes = 20000;

void AddStroke(nsPDFData::CTextPage& page, float x, float y, float w, float h, int number) {
  auto* group = page.arena.Make<DrawGroup>();
  group->bounds = RectF{x, y, w, h};
  group->filled = 0;
  group->displayItemNo = number;
  auto* item = new DrawItem;
  item->points.x0 = x;
  item->points.y0 = y + h;
  item->points.x1 = x + w;
  item->points.y1 = y;
  item->lineWidth = 0.5f;
  item->bounds = group->bounds;
  group->items.emplace_back(item);
  page.drawGroups.push_back(group);
}

void AddPicture(nsPDFData::CTextPage& page, float x, float y, float w, float h, int number) {
  auto* picture = page.arena.Make<ImageItem>();
  picture->rect = RectF{x, y, w, h};
  picture->displayItemNo = number;
  page.images.push_back(picture);
}

std::unique_ptr<nsPDFData::CTextPage> NewPage() {
  auto page = std::make_unique<nsPDFData::CTextPage>();
  page->rect = RectF{0, 0, 612, 792};
  return page;
}

// Diagonal hatching: 20,000 strokes of 3 x 3 pt over a 200 x 200 pt square.
std::unique_ptr<nsPDFData::CTextPage> HatchedPage() {
  auto page = NewPage();
  for (int i = 0; i < kStrokes; ++i) {
    AddStroke(*page, 100 + static_cast<float>(i % 100) * 2, 100 + static_cast<float>(i / 100), 3, 3,
              100 + i);
  }
  return page;
}

// 20,000 strokes of 3 x 1 pt, 100 to a row, far enough apart to stay drawings, and a 50 x 100 grid
// of 4 x 3 pt pictures over the page; some strokes lie inside a picture.
std::unique_ptr<nsPDFData::CTextPage> SparsePage() {
  auto page = NewPage();
  int number = 1;
  for (int i = 0; i < 5000; ++i) {
    AddPicture(*page, static_cast<float>(i % 50) * 12, static_cast<float>(i / 50) * 7.9f, 4, 3,
               number++);
  }
  for (int i = 0; i < kStrokes; ++i) {
    const int row = i / 100;
    const int column = i % 100;
    AddStroke(*page, static_cast<float>(column) * 6.1f, static_cast<float>(row) * 3.95f, 3, 1,
              number++);
  }
  return page;
}

// 10,001 pictures of 8 x 8 pt on a 6 pt raster, each overlapping its neighbours.
std::unique_ptr<nsPDFData::CTextPage> OverlappingPicturesPage() {
  auto page = NewPage();
  for (int i = 0; i < 10001; ++i) {
    AddPicture(*page, static_cast<float>(i % 100) * 6, static_cast<float>(i / 100) * 6, 8, 8,
               i + 1);
  }
  return page;
}

// A table of 50 x 40 cells with a word in each, filled with 20,000 clipped hatching strokes.
std::unique_ptr<nsPDFData::CTextPage> ClippedHatchingInTablePage() {
  auto page = NewPage();
  auto area = std::make_unique<CPageArea>();
  area->rect = RectF{50, 50, 500, 600};
  area->table = std::make_unique<nsPDFData::CLogicTable>();
  nsPDFData::CLogicTable* table = area->table.get();
  table->rect = area->rect;
  for (int row = 0; row < 50; ++row) {
    for (int col = 0; col < 40; ++col) {
      auto* cell = new CLogicCell;
      table->cells.emplace_back(cell);
      cell->firstRow = cell->lastRow = row + 1;
      cell->firstCol = cell->lastCol = col + 1;
      auto* line = page->arena.Make<nsPDFData::CTextLine>(nsPDFData::kTextLine);
      cell->content = line;
      auto* word = page->arena.Make<nsPDFData::CTextWord>();
      line->words.push_back(word);
      word->text = u"cell";
      word->rect =
          RectF{50 + static_cast<float>(col) * 12.5f, 50 + static_cast<float>(row) * 12, 10, 8};
    }
  }
  page->tableAreas.push_back(page->arena.Adopt(std::move(area)));
  for (int i = 0; i < kStrokes; ++i) {
    AddStroke(*page, 60 + static_cast<float>(i % 200) * 2, 60 + static_cast<float>(i / 200) * 5, 3,
              3, i + 1);
    DrawGroup* group = page->drawGroups.back();
    group->clipped = 1;
    group->clipRect = RectF{group->bounds.x, group->bounds.y, 2, 2};
  }
  return page;
}

template <std::unique_ptr<nsPDFData::CTextPage> (*Make)()>
void BM_ExtractPageImages(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto page = Make();
    state.ResumeTiming();
    ExtractPageImages(*page);
    benchmark::DoNotOptimize(page->images.size());
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
}

// What the absorbing step would cost asking every picture for every stroke of the sparse page.
void BM_PlainHoldingScan(benchmark::State& state) {
  auto page = SparsePage();
  MergeOverlappingImages(*page);
  for (auto _ : state) {
    int held = 0;
    for (const DrawGroup* group : page->drawGroups)
      held += FindImageHolding(*page, *group) != nullptr;
    benchmark::DoNotOptimize(held);
  }
}

BENCHMARK(BM_ExtractPageImages<HatchedPage>)
    ->Name("ExtractPageImages/hatched_20000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractPageImages<SparsePage>)
    ->Name("ExtractPageImages/sparse_20000_with_5000_pictures")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractPageImages<OverlappingPicturesPage>)
    ->Name("ExtractPageImages/overlapping_10001_pictures")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractPageImages<ClippedHatchingInTablePage>)
    ->Name("ExtractPageImages/clipped_20000_in_a_table_of_2000_words")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainHoldingScan)
    ->Name("FindImageHolding/plain_scan_sparse")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The decoration and table passes over a hatched page of 20,000 short segments, each its own
// drawing group, with a column of text: crossing hatching (axis-aligned dashes that join into
// long rules) and slanted hatching.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "layout/tables/rule_shapes.h"
#include "layout/tables/table_passes.h"
#include "model/page_model.h"

namespace {

void AddSegment(nsPDFData::CTextPage& page, float x0, float y0, float x1, float y1, int number) {
  auto* item = new DrawItem;
  item->points = {x0, y0, x1, y1, x0, y0, x0, y0};
  item->alpha = 255;
  item->lineWidth = 0.5f;
  item->bounds = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 0.5f,
                  std::abs(y1 - y0) + 0.5f};
  auto* group = page.arena.Make<DrawGroup>();
  group->filled = 0;
  group->alpha = 0;
  group->displayItemNo = number;
  group->bounds = item->bounds;
  group->items.emplace_back(item);
  page.drawGroups.push_back(group);
}

// A block of one paragraph of one line holding the one word.
void AddWordBlock(nsPDFData::CTextPage& page, const WString& text, const RectF& rect, int itemNo) {
  auto* word = page.arena.Make<nsPDFData::CTextWord>();
  word->text = text;
  word->rect = rect;
  word->itemNo = itemNo;
  auto* line = page.arena.Make<nsPDFData::CTextLine>(nsPDFData::kTextLine);
  line->words.push_back(word);
  line->rect = rect;
  auto* par = page.arena.Make<nsPDFData::CTextLine>(nsPDFData::kTextParagraph);
  par->children.push_back(line);
  par->rect = rect;
  auto* block = page.arena.Make<nsPDFData::CTextLine>(nsPDFData::kTextBlock);
  block->children.push_back(par);
  block->rect = rect;
  page.blocks.push_back(block);
}

void AddText(nsPDFData::CTextPage& page) {
  for (int i = 0; i < 60; ++i) AddWordBlock(page, u"hatched", {60, 40.0f + 12 * i, 40, 10}, i);
}

// 10,000 horizontal dashes (100 rows 4 apart across 600 pt) and 10,050 vertical ones (150
// columns 4 apart down 400 pt), 4 long with 2 between them: they join into one dense mesh.
std::unique_ptr<nsPDFData::CTextPage> CrossHatched() {
  auto page = std::make_unique<nsPDFData::CTextPage>();
  page->rect = {0, 0, 612, 792};
  int n = 0;
  for (int row = 0; row < 100; ++row) {
    for (int k = 0; k < 100; ++k)
      AddSegment(*page, 6.0f * k, 4.0f * row, 6.0f * k + 4, 4.0f * row, n++);
  }
  for (int col = 0; col < 150; ++col) {
    for (int k = 0; k < 67; ++k)
      AddSegment(*page, 4.0f * col, 6.0f * k, 4.0f * col, 6.0f * k + 4, n++);
  }
  AddText(*page);
  return page;
}

// A 100 x 20 table on a tall page whose rules are drawn as dotted dashes (about 20,000 of
// them), with a word in every cell: the table is found, filled and its rules taken out.
std::unique_ptr<nsPDFData::CTextPage> DashedTable() {
  auto page = std::make_unique<nsPDFData::CTextPage>();
  page->rect = {0, 0, 700, 900};
  int n = 0;
  for (int row = 0; row <= 100; ++row) {
    const float y = 40.0f + 8 * row;
    for (int k = 0; k < 150; ++k) AddSegment(*page, 40.0f + 4 * k, y, 40.0f + 4 * k + 2, y, n++);
  }
  for (int col = 0; col <= 20; ++col) {
    const float x = 40.0f + 30 * col;
    for (int k = 0; k < 229; ++k)
      AddSegment(*page, x, 40.0f + 3.5f * k, x, 40.0f + 3.5f * k + 2, n++);
  }
  int item = 0;
  for (int row = 0; row < 100; ++row) {
    for (int col = 0; col < 20; ++col)
      AddWordBlock(*page, u"cell", {45.0f + 30 * col, 41.5f + 8 * row, 16, 5}, item++);
  }
  return page;
}

// 20,000 short strokes at 45 degrees.
std::unique_ptr<nsPDFData::CTextPage> SlantHatched() {
  auto page = std::make_unique<nsPDFData::CTextPage>();
  page->rect = {0, 0, 612, 792};
  for (int n = 0; n < 20000; ++n) {
    const float x = static_cast<float>((n % 150) * 4), y = static_cast<float>((n / 150) * 5);
    AddSegment(*page, x, y, x + 3, y + 3, n);
  }
  AddText(*page);
  return page;
}

void RunPasses(benchmark::State& state, std::unique_ptr<nsPDFData::CTextPage> (*make)()) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<nsPDFData::CTextPage> page = make();
    state.ResumeTiming();
    DrawGroupList lines, shapes;
    CollectRuleShapes(page.get(), lines, shapes, PagePurpose::kConversion);
    ApplyRuleShapesToText(shapes, page.get(), lines, PagePurpose::kConversion);
    DetectTables(page.get(), shapes);
    std::vector<SkippedDrawing> skipped;
    RemoveTableRuleShapes(page->arena, page->drawGroups, skipped);
    benchmark::DoNotOptimize(skipped.size());
    state.counters["tables"] = static_cast<double>(page->tableAreas.size());
    state.counters["groupsLeft"] = static_cast<double>(page->drawGroups.size());
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
}

void BM_TablePassesCrossHatched(benchmark::State& state) { RunPasses(state, CrossHatched); }
void BM_TablePassesSlantHatched(benchmark::State& state) { RunPasses(state, SlantHatched); }
void BM_TablePassesDashedTable(benchmark::State& state) { RunPasses(state, DashedTable); }

}  // namespace

BENCHMARK(BM_TablePassesCrossHatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablePassesSlantHatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablePassesDashedTable)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

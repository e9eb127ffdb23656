// Reading the largest area template the reader accepts: nine table areas of 3,999 row and 3,999
// column rules each (about 1.9 MB), listed in shuffled order. Reading sorts each rule list once,
// so this takes a fraction of a second; sorting after every rule took close to a minute.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "layout/areas/area_template.h"

namespace {

constexpr int kAreas = 9;
constexpr int kRules = 3999;

std::string LargestTemplate() {
  std::vector<int> order(kRules);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  std::string text = "<root><Page1>";
  for (int m = 1; m <= kAreas; ++m) {
    const std::string grid = "Grid" + std::to_string(m);
    text += "<" + grid + "><Type>0</Type><Layout>0,0,4000,4000</Layout><Horilize>";
    for (int i : order) text += "<Line>0," + std::to_string(i) + ",4000,1</Line>";
    text += "</Horilize><Vertical>";
    for (int i : order) text += "<Line>" + std::to_string(i) + ",0,1,4000</Line>";
    text += "</Vertical><Cells/></" + grid + ">";
  }
  return text + "</Page1></root>";
}

void BM_ReadLargestAreaTemplate(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "brevik-bench-largest.vqap";
  std::ofstream(path, std::ios::binary) << LargestTemplate();
  const WString wide = Utf8ToWide(path.string());
  for (auto _ : state) {
    std::vector<AreaTemplatePage> read;
    const AreaTemplateProblem problem = ReadAreaTemplate(wide, 1, -1, nullptr, read);
    if (problem != AreaTemplateProblem::kNone) state.SkipWithError("the template was refused");
    benchmark::DoNotOptimize(read);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadLargestAreaTemplate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

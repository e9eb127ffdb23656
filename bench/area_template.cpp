// Reading the largest area template the reader accepts: nine table areas of 3,999 row and 3,999
// column rules each (about 1.9 MB), listed in shuffled order. Reading sorts each rule list once,
// so this takes a fraction of a second; sorting after every rule took close to a minute.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "layout/areas/area_template.h"
#include "tests/support/largest_area_template.h"

namespace {

constexpr int kAreas = 9;
constexpr int kRules = 3999;

std::string LargestTemplate() { return LargestAreaTemplateText(kAreas, kRules); }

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

// 100,000 MeasureText calls on mixed words, fonts and styles, as the layout passes make them.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/measure.h"

namespace {

const std::vector<WString>& Words() {
  static const std::vector<WString> words = {
      u"The",       u"quick",     u"brown",   u"fox",      u"jumps",    u"over",
      u"lazy",      u"dog.",      u" ",       u"2026",     u"€12.50",   u"Überschrift",
      u"中华人民",  u"共和国",    u"한국어",  u"日本語の", u"テキスト", u"—",
      u"converter", u"document,", u"(table)", u"“quoted”", u"a",        u"paragraph",
  };
  return words;
}

const std::vector<WString>& Fonts() {
  static const std::vector<WString> fonts = {u"Arial",        u"Times New Roman", u"宋体",
                                             u"Calibri",      u"MS Gothic",       u"Courier New",
                                             u"NoSuchFontXyz"};
  return fonts;
}

// The index picks every argument, so each run measures the same sequence. Call 31 takes word 31 %
// 24 = 7 ("dog."), font 10 % 7 = 3 (Calibri) and size 9 + 1 = 10, with both style flags set. The
// pattern repeats after 3,360 calls, so most calls ask for a combination already measured.
void BM_MeasureText100k(benchmark::State& state) {
  // Fetched before the timed loop, so building the static lists is not measured.
  const auto& words = Words();
  const auto& fonts = Fonts();
  for (auto _ : state) {
    float total = 0;
    for (int i = 0; i < 100000; ++i) {
      float width = 0;
      float height = 0;
      MeasureText(words[i % words.size()], fonts[(i / 3) % fonts.size()],
                  9.0f + static_cast<float>(i % 5), (i & 8) != 0, (i & 16) != 0, width, height);
      total += width + height;
    }
    // Keeps the compiler from discarding the sum as unused.
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_MeasureText100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Superscripts and subscripts: how far a run stands off the baseline of its line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/line_baseline.h"
#include "model/node_arena.h"

using namespace nsPDFData;

namespace {

struct RunAt {
  const char16_t* text;
  float size;
  float baseline;       // points from the page's top; NaN: not known
  float gapBefore = 0;  // points between the run and the one before it
};

class Line {
 public:
  explicit Line(const std::vector<RunAt>& runs) {
    line_ = arena_.Make<CTextLine>(kTextLine);
    float x = 0;
    for (const RunAt& run : runs) {
      CTextWord* word = arena_.Make<CTextWord>();
      word->text = run.text;
      word->format.size = run.size;
      word->baseline = run.baseline;
      // Half an em a character, on the run's baseline.
      x += run.gapBefore;
      const float width = 0.5f * run.size * static_cast<float>(word->text.size());
      word->rect = RectF{x, run.baseline - run.size, width, run.size};
      x += width;
      line_->words.push_back(word);
      words_.push_back(word);
    }
  }
  const CTextLine& line() const { return *line_; }
  const CTextWord& word(std::size_t i) const { return *words_[i]; }

 private:
  NodeArena arena_;
  CTextLine* line_ = nullptr;
  std::vector<CTextWord*> words_;
};

const float kUnknown = std::nanf("");

}  // namespace

// The line's baseline is that of the size most of its characters are set in; a smaller run off it
// by more than rounding and less than most of the size, touching the text before or after it, is
// a superscript or a subscript.
TEST(LineBaseline, SmallerRunsOffTheLinesBaselineAreSuperscriptsOrSubscripts) {
  constexpr RunShift kOn = RunShift::kOnLine;
  constexpr RunShift kUp = RunShift::kSuperscript;
  constexpr RunShift kDown = RunShift::kSubscript;
  struct Case {
    const char* name;
    std::vector<RunAt> runs;
    std::size_t index;  // the run asked about
    RunShift shift;
    float textSize;
  };
  const std::vector<Case> cases = {
      {"exponent", {{u"3.1x10", 11, 100}, {u"6", 6.5f, 95.5f}}, 1, kUp, 11},
      {"chemical index", {{u"H", 11, 100}, {u"2", 6.5f, 101}, {u"O", 11, 100}}, 1, kDown, 11},
      {"the line's own text", {{u"H", 11, 100}, {u"2", 6.5f, 101}, {u"O", 11, 100}}, 2, kOn, 11},
      {"rounding apart", {{u"word", 11, 100}, {u"2", 6.5f, 100.4f}}, 1, kOn, 11},
      {"as large as the line", {{u"word", 11, 100}, {u"raised", 11, 96}}, 1, kOn, 11},
      {"a line above taken in", {{u"word", 11, 100}, {u"note", 6.5f, 90}}, 1, kOn, 11},
      {"baseline not known", {{u"word", 11, 100}, {u"2", 6.5f, kUnknown}}, 1, kOn, 11},
      {"no baseline of the line known", {{u"word", 11, kUnknown}, {u"2", 6.5f, 96}}, 1, kOn, 6.5f},
      {"a bullet apart from its item", {{u"\u25CF", 6.5f, 97}, {u"item", 11, 100, 8}}, 0, kOn, 11},
      {"a mark after a blank", {{u"word", 11, 100}, {u"1", 6.5f, 96, 3}}, 1, kOn, 11},
      {"a mark opening a footnote", {{u"1", 6.5f, 96}, {u"Measured", 11, 100}}, 0, kUp, 11},
      // A large initial holds fewer characters than the text beside it, whose baseline counts.
      {"beside an initial",
       {{u"O", 40, 130}, {u"nce upon a time", 11, 100}, {u"1", 6.5f, 96}},
       2,
       kUp,
       11},
  };
  for (const Case& c : cases) {
    const Line line(c.runs);
    const LineBaseline baseline(line.line());
    EXPECT_EQ(baseline.ShiftOf(line.word(c.index)), c.shift) << c.name;
    EXPECT_EQ(baseline.TextSize(), c.textSize) << c.name;
  }
}

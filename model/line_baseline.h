#pragma once
// Runs set above or below the baseline of their line: superscripts (exponents, footnote marks,
// units squared) and subscripts (chemical formulas). Set at the line's baseline, "10⁶" reads
// "106" and "SO₄²⁻" reads "SO42−"; the writers mark such a run as what it is.
#include <cstdint>
#include <utility>
#include <vector>

#include "model/text_line.h"
#include "model/text_word.h"

namespace nsPDFData {

// Where a run stands against its line's baseline.
enum class RunShift : std::uint8_t { kOnLine, kSuperscript, kSubscript };

// The baseline most of a line's text stands on, and the runs that stand off it.
class LineBaseline {
 public:
  explicit LineBaseline(const CTextLine& line);

  RunShift ShiftOf(const CTextWord& word) const;
  // The size most of the line's characters are set in (0 when no run's baseline is known): the
  // size a word processor gives a superscript, which it sets smaller itself.
  float TextSize() const { return textSize_; }

 private:
  float textSize_ = 0;
  // The runs that stand off the line; few lines have any.
  std::vector<std::pair<const CTextWord*, RunShift>> shifted_;
};

}  // namespace nsPDFData

// A line's words held in place while they fit (see the header); the heap takes all of them once
// they do not.
#include "layout/flow/line_words.h"

void LineWords::Spill(nsPDFData::CTextWord* word) {
  if (size_ == kInPlace) heap_.assign(inPlace_.begin(), inPlace_.end());
  heap_.push_back(word);
  ++size_;
}

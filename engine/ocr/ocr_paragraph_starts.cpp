// Splitting the recogniser's paragraphs at lines that ended of themselves: within each of its
// paragraphs, the line ends are compared with the widest line of the recogniser's block (its
// column of text), and a line that left room for the next line's first word and a blank ended
// before the text wrapped. The recogniser also reads the rows of a table without rules as one
// paragraph of lines that all reach its right edge; rows show themselves by gaps far wider than
// a blank that stand one over the other in neighbouring lines, and each row stands apart; so do
// the entries of a block of totals, lines set flush right that each end in an amount.
#include "engine/ocr/ocr_paragraph_starts.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/text.h"
#include "model/figure_text.h"

namespace {

// The next line's first word must have fitted with this many blanks to spare: the recogniser's
// boxes are a few pixels off either way, and a justified line's blanks are wider than the mean.
constexpr float kFitSlackBlanks = 1;
// Without two words on a line to measure a blank by, a blank is this share of a word's height
// (a quarter of an em, the word's box about 1.2 em tall).
constexpr float kBlankShareOfHeight = 0.2f;
// A gap between two words of a line wider than this many word heights (about one and a half
// ems) parts columns: a justified line stretches its blanks to half an em or so, rarely more.
constexpr float kColumnGapHeights = 2;
// Lines ending this many word heights apart or closer end flush with one another.
constexpr float kFlushEndHeights = 0.5f;

// A gap between two neighbouring words of a line, in picture pixels.
struct WordGap {
  int left = 0;
  int right = 0;
};

// One line of a paragraph: its first word's index and width, where its last word ends, whether
// that word is a figure, and the gaps between its words.
struct LineSpan {
  std::size_t first = 0;
  int firstWidth = 0;
  int left = 0;
  int right = 0;
  bool endsInFigure = false;
  std::vector<WordGap> gaps;
};

// The words of one recogniser paragraph as they are read.
class ParagraphLines {
 public:
  void Add(std::size_t index, const OcrWordRecord& word, bool opensLine) {
    if (opensLine || lines_.empty()) {
      lines_.push_back({index, word.right - word.left, word.left, word.right});
    } else {
      gaps_ += static_cast<float>(word.left - lines_.back().right);
      ++gapCount_;
      lines_.back().gaps.push_back({lines_.back().right, word.left});
      lines_.back().right = word.right;
    }
    lines_.back().endsInFigure = IsFigureText(Utf8ToWide(word.text));
    heights_ += static_cast<float>(word.bottom - word.top);
    ++wordCount_;
  }

  // Marks where the paragraph's lines ended of themselves, given where the widest line of its
  // block ends, then starts afresh.
  void Judge(int widest, std::vector<bool>& starts) {
    if (lines_.size() >= 2) {
      const float blank = Blank();
      for (std::size_t i = 0; i + 1 < lines_.size(); ++i) {
        const float fit = static_cast<float>(lines_[i].right) + blank +
                          static_cast<float>(lines_[i + 1].firstWidth);
        if (fit + kFitSlackBlanks * blank < static_cast<float>(widest))
          starts[lines_[i + 1].first] = true;
        if (ShareAColumnGap(lines_[i], lines_[i + 1]) || AmountsOneAboveTheOther(i))
          starts[lines_[i + 1].first] = true;
      }
    }
    *this = ParagraphLines();
  }

  // Where the widest of the lines ends, rows of a table aside (their cells may reach past the
  // text's measure); the widest of all when every line is a row.
  int TextEdge() const {
    int text = 0;
    int all = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      all = std::max(all, lines_[i].right);
      const bool row = (i > 0 && ShareAColumnGap(lines_[i - 1], lines_[i])) ||
                       (i + 1 < lines_.size() && ShareAColumnGap(lines_[i], lines_[i + 1]));
      if (!row) text = std::max(text, lines_[i].right);
    }
    return text > 0 ? text : all;
  }

 private:
  // Whether the two lines have gaps wider than a column gap that stand one over the other: rows
  // of a table, each a paragraph of its own.
  bool ShareAColumnGap(const LineSpan& a, const LineSpan& b) const {
    if (wordCount_ == 0) return false;
    const float wide = kColumnGapHeights * heights_ / static_cast<float>(wordCount_);
    const auto isWide = [wide](const WordGap& g) {
      return static_cast<float>(g.right - g.left) > wide;
    };
    for (const WordGap& above : a.gaps) {
      if (!isWide(above)) continue;
      for (const WordGap& below : b.gaps) {
        if (isWide(below) && std::min(above.right, below.right) > std::max(above.left, below.left))
          return true;
      }
    }
    return false;
  }

  // Whether lines i and i + 1 both end in a figure, flush right with each other and not on the
  // left: the amounts of a block of totals ("Subtotal 512.60", "VAT 102.52"), one entry a line.
  // A wrapped sentence does not end line after line in a figure, and two justified lines that
  // happen to are flush on both sides.
  bool AmountsOneAboveTheOther(std::size_t i) const {
    if (wordCount_ == 0 || !lines_[i].endsInFigure || !lines_[i + 1].endsInFigure) return false;
    const float flush = kFlushEndHeights * heights_ / static_cast<float>(wordCount_);
    const auto apart = [flush](int a, int b) {
      return static_cast<float>(std::abs(a - b)) > flush;
    };
    return !apart(lines_[i].right, lines_[i + 1].right) &&
           apart(lines_[i].left, lines_[i + 1].left);
  }

  float Blank() const {
    if (gapCount_ > 0) return gaps_ / static_cast<float>(gapCount_);
    return wordCount_ > 0 ? kBlankShareOfHeight * heights_ / static_cast<float>(wordCount_) : 0;
  }

  std::vector<LineSpan> lines_;
  float gaps_ = 0;
  int gapCount_ = 0;
  float heights_ = 0;
  int wordCount_ = 0;
};

// For each word, where the widest line of its recogniser block ends (the right of its furthest
// word), the rows of a table the block holds aside.
std::vector<int> BlockRightEdges(const std::vector<OcrWordRecord>& words) {
  std::vector<int> edges(words.size(), 0);
  std::size_t blockFirst = 0;
  ParagraphLines block;
  bool lineOpens = true;
  const auto close = [&](std::size_t end) {
    const int edge = block.TextEdge();
    for (std::size_t i = blockFirst; i < end; ++i) edges[i] = edge;
    blockFirst = end;
    block = ParagraphLines();
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].blockStart && i > blockFirst) close(i);
    if (words[i].lineStart) lineOpens = true;
    if (!IsBlankWordText(words[i].text)) {
      block.Add(i, words[i], lineOpens);
      lineOpens = false;
    }
  }
  close(words.size());
  return edges;
}

}  // namespace

std::vector<bool> ParagraphStartsAtShortLines(const std::vector<OcrWordRecord>& words) {
  std::vector<bool> starts(words.size(), false);
  const std::vector<int> edges = BlockRightEdges(words);
  ParagraphLines paragraph;
  int edge = 0;  // the block edge of the paragraph being read
  bool lineOpens = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWordRecord& word = words[i];
    if (word.paragraphStart) paragraph.Judge(edge, starts);
    edge = edges[i];
    if (word.lineStart) lineOpens = true;
    if (!IsBlankWordText(word.text)) {
      paragraph.Add(i, word, lineOpens);
      lineOpens = false;
    }
    if (word.paragraphEnd) paragraph.Judge(edge, starts);
  }
  paragraph.Judge(edge, starts);
  return starts;
}

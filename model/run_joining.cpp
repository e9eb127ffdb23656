// Joining runs and lines into plain text. Two runs touch when the gap between their boxes, along
// the line's reading direction, is below a tenth of an em: a blank is about a quarter of an em in
// text faces and a third in wide ones, while kerning moves a pair by a few hundredths. Runs the
// page drew apart, with other text between them, touch only where they abut. A line that
// ends in a hyphen after a letter and is followed by a line starting in lower case (or a word of
// capitals on both sides) holds a word broken by the line end.
#include "model/run_joining.h"

#include <algorithm>
#include <cstdlib>

#include "model/cjk_text.h"
#include "model/logic_table.h"

namespace nsPDFData {

namespace {

// Runs apart by less than this share of the smaller size are pieces of one word.
constexpr float kTouchShareOfSize = 0.1f;
// Runs drawn apart that stand further apart than this share of their smaller text size are two
// texts side by side: the pieces of one word drawn apart abut to a rounding of their places.
constexpr float kDrawnApartGap = 0.03f;
// Runs drawn apart that overlap by more than this share of their smaller size are texts laid over
// each other (a note over a line): kerning brings the pieces of one word closer by far less.
constexpr float kDrawnApartOverlap = 0.25f;
constexpr char16_t kSoftHyphen = 0x00AD;
constexpr char16_t kHyphen = 0x2010;
// Containers are looked into at most this deep (paragraph, column, block, cell).
constexpr int kMaxDepth = 8;

// Letters of the scripts written without blanks between words: Thai, Lao, Myanmar, Khmer.
bool WritesWordsUnspaced(char16_t c) {
  return (c >= 0x0E00 && c <= 0x0EFF) || (c >= 0x1000 && c <= 0x109F) ||
         (c >= 0x1780 && c <= 0x17FF);
}

bool IsLowerCase(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= 0x00DF && c <= 0x00FF && c != 0x00F7) ||
         (c >= 0x03B1 && c <= 0x03C9) || (c >= 0x0430 && c <= 0x045F);
}

bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
         (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) || (c >= 0x0370 && c <= 0x04FF);
}

const CTextWord* FirstWordOf(const CTextLine& line) {
  for (const CTextBase* item : line.words) {
    const CTextWord* word = AsWord(item);
    if (word != nullptr && !word->text.empty()) return word;
  }
  return nullptr;
}

bool IsHyphen(char16_t c) { return c == u'-' || c == kHyphen || c == kSoftHyphen; }

bool IsCapital(char16_t c) { return IsLetter(c) && !IsLowerCase(c); }

// How many capitals `text` holds from `from` on, one after another, going forwards or back.
std::size_t CapitalRun(const WString& text, std::size_t from, bool forwards) {
  std::size_t n = 0;
  while (from < text.size() && IsCapital(text[from])) {
    ++n;
    if (!forwards && from == 0) break;
    from = forwards ? from + 1 : from - 1;
  }
  return n;
}

// A word of capitals broken at a line's end ("EVALUA-" / "TION", "LC_COL-" / "LATE"): capitals
// on both sides of the hyphen, at least this many each, and no lower-case letter after them (a
// capitalised compound, "North-" / "East", keeps its hyphen).
constexpr std::size_t kLeastBrokenCapitals = 2;

bool BrokenWordOfCapitals(const WString& end, const WString& start) {
  const std::size_t before = CapitalRun(end, end.size() - 2, false);
  const std::size_t after = CapitalRun(start, 0, true);
  return before >= kLeastBrokenCapitals && after >= kLeastBrokenCapitals &&
         !(after < start.size() && IsLowerCase(start[after]));
}

// A web or mail address: a scheme's "://", a leading "www." or a mailbox's "@" before a dot. A
// typesetter breaks a long address after one of its own hyphens; the hyphen is the address's.
bool IsAddressText(const WString& text) {
  if (text.find(u"://") != WString::npos || text.starts_with(u"www.")) return true;
  const std::size_t at = text.find(u'@');
  return at != WString::npos && at > 0 && text.find(u'.', at) != WString::npos;
}

// What goes between a line ending in `end` and the next starting with `start`.
LineJoin JoinOfTexts(const WString& end, const WString& start) {
  if (end.empty() || start.empty()) return LineJoin::kBlank;
  const char16_t last = end.back();
  const char16_t first = start.front();
  if (LinesRunOnUnspaced(last, first)) return LineJoin::kDirect;
  const std::size_t n = end.size();
  if (IsHyphen(last) && n >= 2 && IsLetter(end[n - 2]) &&
      (IsLowerCase(first) || BrokenWordOfCapitals(end, start)))
    return last == u'-' && (IsAddressText(end) || IsAddressText(start)) ? LineJoin::kKeepHyphen
                                                                        : LineJoin::kDropHyphen;
  return LineJoin::kBlank;
}

void AppendBlank(WString& out) {
  if (!out.empty() && out.back() != u' ') out += u' ';
}

void Collect(const CTextBase* node, int depth, std::vector<const CTextLine*>& lines) {
  const CTextLine* line = AsLine(node);
  if (line == nullptr || AsTable(node) != nullptr) return;
  if (!line->words.empty()) {
    lines.push_back(line);
    return;
  }
  if (depth >= kMaxDepth) return;
  for (const CTextBase* child : line->children) Collect(child, depth + 1, lines);
}

// The distance between two boxes of one line, whichever way the line reads: left to right or
// right to left, or down or up for an upright line (text turned a quarter, as on a turned page
// or in a table's turned headings), whose runs stand one above the other. The runs of one line
// overlap in the other direction, so the larger of the two distances is the one along the line.
float GapAlongLine(const RectF& previous, const RectF& next) {
  const float horizontal = std::max(next.x - RightOf(previous), previous.x - RightOf(next));
  const float vertical = std::max(next.y - BottomOf(previous), previous.y - BottomOf(next));
  return std::max(horizontal, vertical);
}

}  // namespace

bool LinesRunOnUnspaced(char16_t last, char16_t first) {
  if (IsCjkChar(last) || IsCjkChar(first)) return true;
  return WritesWordsUnspaced(last) && WritesWordsUnspaced(first);
}

bool BoxesTouch(const RectF& previous, const RectF& next, float size) {
  const float gap = GapAlongLine(previous, next);
  if (!(size > 0)) return !(gap > 0);
  return gap < kTouchShareOfSize * size;
}

bool DrawnApartBeside(int previousItem, const RectF& previous, int nextItem, const RectF& next,
                      float size) {
  if (previousItem < 0 || nextItem < 0 || std::abs(previousItem - nextItem) <= 1) return false;
  if (!(size > 0)) return false;
  const float gap = GapAlongLine(previous, next);
  return gap > kDrawnApartGap * size || gap < -kDrawnApartOverlap * size;
}

bool DrawnApartBeside(const CTextWord& previous, const CTextWord& next) {
  return DrawnApartBeside(previous.itemNo, previous.rect, next.itemNo, next.rect,
                          std::min(previous.format.size, next.format.size));
}

bool RunsTouch(const CTextWord& previous, const CTextWord& next) {
  // The recogniser reads whole words: two of them are two words, however close their boxes.
  if (previous.recognised.blankWidth > 0 && next.recognised.blankWidth > 0) return false;
  if (next.tiltedAfterBreak != 0) return false;
  return BoxesTouch(previous.rect, next.rect, std::min(previous.format.size, next.format.size)) &&
         !DrawnApartBeside(previous, next);
}

bool BlankBetweenRuns(const CTextLine& line, const CTextWord& previous, const CTextWord& next) {
  if (line.rightToLeft != 0 || previous.rightToLeft != 0 || next.rightToLeft != 0) {
    return previous.spacesAfter != 0;
  }
  return !RunsTouch(previous, next);
}

bool ReadsInLogicalOrder(const CTextLine& line) {
  if (line.rightToLeft != 0) return true;
  return std::any_of(line.words.begin(), line.words.end(), [](const CTextBase* item) {
    const CTextWord* word = AsWord(item);
    return word != nullptr && word->rightToLeft != 0;
  });
}

LineJoin JoinOfLines(const CTextWord& lineEnd, const CTextWord& nextStart) {
  return JoinOfTexts(lineEnd.text, nextStart.text);
}

LineJoin JoinOfLineEnd(const CTextLine& line, const CTextWord& nextStart) {
  const CTextWord* last = nullptr;
  const CTextWord* beforeLast = nullptr;
  for (const CTextBase* item : line.words) {
    const CTextWord* word = AsWord(item);
    if (word == nullptr || word->text.empty()) continue;
    beforeLast = last;
    last = word;
  }
  if (last == nullptr) return LineJoin::kBlank;
  if (beforeLast != nullptr && last->text.size() == 1 && IsHyphen(last->text.front()) &&
      RunsTouch(*beforeLast, *last)) {
    return JoinOfTexts(beforeLast->text + last->text, nextStart.text);
  }
  return JoinOfLines(*last, nextStart);
}

bool EndsInBrokenWord(const CTextLine& line, const CTextLine* nextLine) {
  const CTextWord* nextStart = nextLine != nullptr ? FirstWordOf(*nextLine) : nullptr;
  return nextStart != nullptr && JoinOfLineEnd(line, *nextStart) == LineJoin::kDropHyphen;
}

bool EndsInBrokenAddress(const CTextLine& line, const CTextLine* nextLine) {
  const CTextWord* nextStart = nextLine != nullptr ? FirstWordOf(*nextLine) : nullptr;
  return nextStart != nullptr && JoinOfLineEnd(line, *nextStart) == LineJoin::kKeepHyphen;
}

void AppendLineText(WString& out, const CTextLine& line) {
  const CTextWord* previous = nullptr;
  for (const CTextBase* item : line.words) {
    const CTextWord* word = AsWord(item);
    if (word == nullptr || word->text.empty()) continue;
    if (previous != nullptr && BlankBetweenRuns(line, *previous, *word)) AppendBlank(out);
    for (char16_t c : word->text) {
      if (c == u' ') {
        AppendBlank(out);
      } else {
        out += c;
      }
    }
    previous = word;
  }
}

void AppendParagraphText(WString& out, const std::vector<const CTextLine*>& lines) {
  const std::size_t start = out.size();
  const CTextLine* previous = nullptr;
  for (const CTextLine* line : lines) {
    const CTextWord* first = FirstWordOf(*line);
    if (first == nullptr) continue;
    if (previous != nullptr) {
      switch (JoinOfLineEnd(*previous, *first)) {
        case LineJoin::kBlank: AppendBlank(out); break;
        case LineJoin::kDirect: break;
        case LineJoin::kDropHyphen:
          if (!out.empty()) out.pop_back();
          break;
        case LineJoin::kKeepHyphen: break;
      }
    }
    AppendLineText(out, *line);
    previous = line;
  }
  while (out.size() > start && out.back() == u' ') out.pop_back();
}

void CollectTextLines(const CTextBase* node, std::vector<const CTextLine*>& lines) {
  Collect(node, 0, lines);
}

}  // namespace nsPDFData

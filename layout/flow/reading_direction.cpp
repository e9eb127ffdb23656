// Logical order of right-to-left lines. A line's words, left to right as the flow placed them,
// and the blanks or tabs between them make one visual string; the bidirectional algorithm of the
// foundation gives its logical order. Each stretch of that order that comes from one word
// becomes a run (the word itself for its first stretch, a new run of the same look for a further
// one), with the blanks that follow it in logical order after it. Right-to-left paragraphs drop
// their tabs for blanks: a tab stop counts from the left edge, which is the end of their lines.
#include "layout/flow/reading_direction.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/bidi_text.h"
#include "layout/flow/flow_geometry.h"
#include "layout/flow/line_measure.h"
#include "model/run_joining.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// A line this close (points) to a side of its column is set flush with it.
constexpr float kFlushTolerance = 3;

// The sides a line may be set flush with: its column's, if it stands in one, and those of the
// page's text (none, zero wide, for text outside the page's flow: table cells, floating items).
struct ColumnSides {
  const RectF* column = nullptr;
  RectF pageText;
};

// UTF-16 surrogates: a high one and the low one after it make one character.
constexpr char16_t kFirstHighSurrogate = 0xD800;
constexpr char16_t kFirstLowSurrogate = 0xDC00;
constexpr char16_t kLastLowSurrogate = 0xDFFF;
constexpr char32_t kFirstPairedCodePoint = 0x10000;
constexpr int kSurrogateBits = 10;

// Where one character of a line's visual string came from: code units of a word, or a blank or
// tab between two words (word null).
struct Origin {
  CTextWord* word = nullptr;
  std::size_t unit = 0;
  std::size_t units = 0;
  float tabPosition = 0;
};

struct VisualLine {
  std::u32string text;
  std::vector<Origin> origins;
};

bool IsHighSurrogate(char16_t c) { return c >= kFirstHighSurrogate && c < kFirstLowSurrogate; }
bool IsLowSurrogate(char16_t c) { return c >= kFirstLowSurrogate && c <= kLastLowSurrogate; }

// The character at `i` of the text, a surrogate pair as one; `units` gets its code units.
char32_t CharAt(const WString& text, std::size_t i, std::size_t& units) {
  if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
    units = 2;
    return kFirstPairedCodePoint +
           ((static_cast<char32_t>(text[i] - kFirstHighSurrogate) << kSurrogateBits) |
            static_cast<char32_t>(text[i + 1] - kFirstLowSurrogate));
  }
  units = 1;
  return static_cast<char32_t>(text[i]);
}

// Appends the word's characters, a surrogate pair as one.
void AppendWord(VisualLine& line, CTextWord* word) {
  const WString& text = word->text;
  std::size_t units = 1;
  for (std::size_t i = 0; i < text.size(); i += units) {
    line.text += CharAt(text, i, units);
    line.origins.push_back({word, i, units, 0});
  }
}

// Whether a word of the lines holds a strongly right-to-left letter. Most containers hold none,
// so they are told apart without gathering their text.
bool LinesHaveRightToLeft(const std::vector<CTextLine*>& lines) {
  for (const CTextLine* line : lines) {
    for (const CTextBase* object : line->words) {
      const CTextWord* word = nsPDFData::AsWord(object);
      if (word == nullptr) continue;
      std::size_t units = 1;
      for (std::size_t i = 0; i < word->text.size(); i += units) {
        if (IsStrongRightToLeft(CharAt(word->text, i, units))) return true;
      }
    }
  }
  return false;
}

// The words and the gaps between them (not the one after the last word) as one string.
VisualLine VisualLineOf(std::span<CTextWord* const> words, bool rightToLeftParagraph) {
  VisualLine line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    AppendWord(line, words[i]);
    if (i + 1 == words.size()) break;
    // A flow that counted no blanks leaves one after every run; runs that touch are pieces of
    // one word all the same.
    const int spaces = nsPDFData::RunsTouch(*words[i], *words[i + 1]) && words[i]->spacesAfter > 0
                           ? 0
                           : words[i]->spacesAfter;
    if (spaces < 0 && !rightToLeftParagraph) {
      line.text += U'\t';
      line.origins.push_back({nullptr, 0, 0, words[i]->tabPosition});
    } else {
      for (int n = spaces < 0 ? 1 : spaces; n > 0; --n) {
        line.text += U' ';
        line.origins.push_back({});
      }
    }
  }
  return line;
}

// A stretch of logical order from one word, and the gap that follows it.
struct Piece {
  CTextWord* word = nullptr;
  WString text;
  std::vector<RectF> boxes;
  bool rightToLeft = false;
  int spacesAfter = 0;
  float tabPosition = 0;
};

void AppendChar(Piece& piece, const LogicalChar& c, const Origin& origin) {
  const CTextWord& word = *origin.word;
  if (origin.units == 1) {
    piece.text += static_cast<char16_t>(c.character);
  } else {
    piece.text += word.text.substr(origin.unit, origin.units);
  }
  for (std::size_t u = origin.unit; u < origin.unit + origin.units; ++u) {
    piece.boxes.push_back(u < word.charRects.size() ? word.charRects[u] : RectF{});
  }
  if (IsStrongRightToLeft(c.character)) piece.rightToLeft = true;
}

std::vector<Piece> PiecesOf(const VisualLine& line, const std::vector<LogicalChar>& logical) {
  std::vector<Piece> pieces;
  bool gapSince = false;
  for (const LogicalChar& c : logical) {
    const Origin& origin = line.origins[c.source];
    if (origin.word == nullptr) {
      if (pieces.empty()) continue;  // a gap ahead of every word has nothing to follow
      Piece& last = pieces.back();
      if (line.text[c.source] == U'\t') {
        last.spacesAfter = -1;
        last.tabPosition = origin.tabPosition;
      } else if (last.spacesAfter >= 0) {
        ++last.spacesAfter;
      }
      gapSince = true;
      continue;
    }
    const bool starts = pieces.empty() || gapSince || pieces.back().word != origin.word;
    // A blank of a run that would open a new stretch is the gap before it.
    if (starts && c.character == U' ') {
      if (!pieces.empty() && pieces.back().spacesAfter >= 0) ++pieces.back().spacesAfter;
      gapSince = true;
      continue;
    }
    if (starts) pieces.push_back({});
    gapSince = false;
    Piece& piece = pieces.back();
    piece.word = origin.word;
    AppendChar(piece, c, origin);
  }
  return pieces;
}

// A line that shares its words keeps one run per word: the stretches of a word are joined, in
// the order of the first, and take the gap of the last.
std::vector<Piece> JoinPiecesOfEachWord(std::vector<Piece> pieces) {
  std::vector<Piece> joined;
  for (Piece& piece : pieces) {
    Piece* first = nullptr;
    for (Piece& j : joined) {
      if (j.word == piece.word) first = &j;
    }
    if (first == nullptr) {
      joined.push_back(std::move(piece));
      continue;
    }
    first->text += piece.text;
    first->boxes.insert(first->boxes.end(), piece.boxes.begin(), piece.boxes.end());
    first->rightToLeft = first->rightToLeft || piece.rightToLeft;
    first->spacesAfter = piece.spacesAfter;
    first->tabPosition = piece.tabPosition;
  }
  return joined;
}

RectF BoxesRect(const std::vector<RectF>& boxes, const RectF& fallback) {
  if (boxes.empty()) return fallback;
  RectF r = boxes.front();
  for (const RectF& box : boxes) r = UnionRect(r, box);
  return r;
}

bool OwnsWords(const CTextLine& line) { return nsPDFData::AsLineView(&line) == nullptr; }

// Gives each piece its run: the word for its first piece, a new run of the word's look for a
// further one. Words that gave no piece (empty ones) stay at the line's end.
void RebuildWords(nsPDFData::NodeArena& arena, CTextLine& line, std::vector<Piece>& pieces,
                  const CTextWord* lastVisual) {
  if (!pieces.empty()) {
    pieces.back().spacesAfter = lastVisual->spacesAfter;
    pieces.back().tabPosition = lastVisual->tabPosition;
  }
  nsPDFData::NodeList words;
  std::vector<const CTextWord*> used;
  for (Piece& piece : pieces) {
    CTextWord* word = piece.word;
    const bool split = std::find(used.begin(), used.end(), word) != used.end();
    if (split) {
      CTextWord* extra = arena.Make<CTextWord>();
      extra->CopyLookFrom(*word);
      word = extra;
    }
    used.push_back(piece.word);
    const bool whole = !split && piece.text.size() == word->text.size();
    word->text = std::move(piece.text);
    word->charRects = std::move(piece.boxes);
    if (!whole) {
      word->rect = BoxesRect(word->charRects, word->rect);
      word->measuredWidth = word->measuredHeight = 0;
    }
    word->rightToLeft = piece.rightToLeft ? 1 : 0;
    word->spacesAfter = piece.spacesAfter;
    word->tabPosition = piece.spacesAfter < 0 ? piece.tabPosition : 0;
    words.push_back(word);
  }
  for (CTextBase* item : line.words) {
    if (std::find(used.begin(), used.end(), nsPDFData::AsWord(item)) == used.end())
      words.push_back(item);
  }
  line.words = std::move(words);
}

// Whether the line has letters, all of them of left-to-right scripts.
bool HoldsOnlyLeftToRightLetters(const CTextLine& line) {
  bool leftToRight = false;
  for (const CTextWord* word : WordsOf(&line)) {
    std::size_t units = 1;
    for (std::size_t i = 0; i < word->text.size(); i += units) {
      const char32_t c = CharAt(word->text, i, units);
      if (IsStrongRightToLeft(c)) return false;
      leftToRight = leftToRight || IsStrongLeftToRight(c);
    }
  }
  return leftToRight;
}

std::u32string LinesText(const std::vector<CTextLine*>& lines) {
  VisualLine all;
  for (const CTextLine* line : lines) {
    for (CTextWord* word : WordsOf(line)) AppendWord(all, word);
  }
  return all.text;
}

bool HasRightToLeft(const std::u32string& text) {
  for (char32_t c : text) {
    if (IsStrongRightToLeft(c)) return true;
  }
  return false;
}

// The container's lines: itself when it holds words, else its children of the line kind.
void LinesOf(CTextLine& container, std::vector<CTextLine*>& lines) {
  lines.clear();
  if (!container.words.empty()) {
    lines.push_back(&container);
    return;
  }
  for (CTextBase* child : container.children) {
    CTextLine* line = nsPDFData::AsLine(child);
    if (line != nullptr && line->kind == nsPDFData::kTextLine) lines.push_back(line);
  }
}

// Whether the text has no letter of either direction: figures and marks alone.
bool HoldsNoLetter(const std::u32string& text) {
  return std::none_of(text.begin(), text.end(),
                      [](char32_t c) { return IsStrongRightToLeft(c) || IsStrongLeftToRight(c); });
}

// Whether the table's cells together read right to left.
bool TableReadsRightToLeft(const nsPDFData::CLogicTable& table) {
  std::vector<const CTextLine*> cellLines;
  for (const auto& cell : table.cells) {
    if (cell != nullptr) nsPDFData::CollectTextLines(cell->content, cellLines);
  }
  VisualLine all;
  for (const CTextLine* line : cellLines) {
    for (CTextWord* word : WordsOf(line)) AppendWord(all, word);
  }
  return HasRightToLeft(all.text) && DominantDirection(all.text) == TextDirection::kRightToLeft;
}

// Which side of `area` the line is set flush with, when only one.
std::optional<TextDirection> FlushSide(const RectF& line, const RectF& area) {
  const bool left = std::fabs(line.x - area.x) <= kFlushTolerance;
  const bool right = std::fabs(RightOf(line) - RightOf(area)) <= kFlushTolerance;
  if (left == right) return std::nullopt;
  return left ? TextDirection::kLeftToRight : TextDirection::kRightToLeft;
}

// A lone line holding letters of both directions keeps to the side of its column it is set
// flush with: an English paragraph's short line that opens with a Hebrew name stands at the
// column's left, a short right-to-left line at its right. Counting its letters would take the
// longer script's direction and read the line backwards. A column no wider than the line shows
// no side; the page's text then does. None for a line flush with both sides or neither.
std::optional<TextDirection> FlushSideDirection(const std::vector<CTextLine*>& lines,
                                                const ColumnSides& sides) {
  if (lines.size() != 1 || HoldsOnlyLeftToRightLetters(*lines.front())) return std::nullopt;
  const RectF& r = lines.front()->rect;
  if (sides.column != nullptr) {
    if (auto side = FlushSide(r, *sides.column)) return side;
  }
  if (!(sides.pageText.width > 0)) return std::nullopt;
  return FlushSide(r, sides.pageText);
}

// `lines` is room the walk over a page's containers shares; each container fills it anew. In a
// table that reads right to left, a cell of figures alone ("1.5-" as shown, "-1.5" as read) is
// set right to left like its neighbours.
void OrderContainer(nsPDFData::NodeArena& arena, CTextBase* object, std::vector<CTextLine*>& lines,
                    ColumnSides sides, bool inRightToLeftTable = false) {
  CTextLine* container = nsPDFData::AsLine(object);
  if (container == nullptr) return;
  if (auto* table = AsTable(container)) {
    const bool rightToLeftTable = TableReadsRightToLeft(*table);
    for (const auto& cell : table->cells) {
      if (cell != nullptr) OrderContainer(arena, cell->content, lines, {}, rightToLeftTable);
    }
    return;
  }
  LinesOf(*container, lines);
  if (LinesHaveRightToLeft(lines)) {
    const TextDirection direction =
        FlushSideDirection(lines, sides).value_or(DominantDirection(LinesText(lines)));
    const bool rightToLeft = direction == TextDirection::kRightToLeft;
    container->rightToLeft = rightToLeft ? 1 : 0;
    // A line of left-to-right letters alone reads as it shows even among right-to-left lines:
    // the containers of the slide and sheet flows are no paragraphs and may hold lines of both.
    for (CTextLine* line : lines) {
      OrderLineText(arena, *line, rightToLeft && !HoldsOnlyLeftToRightLetters(*line));
    }
  } else if (inRightToLeftTable && !lines.empty() && HoldsNoLetter(LinesText(lines))) {
    container->rightToLeft = 1;
    for (CTextLine* line : lines) OrderLineText(arena, *line, true);
  }
  if (container->kind == nsPDFData::kTextParagraph) sides.column = &container->rect;
  for (CTextBase* child : container->children) {
    CTextLine* line = nsPDFData::AsLine(child);
    if (line != nullptr && line->kind != nsPDFData::kTextLine) {
      OrderContainer(arena, line, lines, sides, inRightToLeftTable);
    }
  }
}

}  // namespace

void OrderLineText(nsPDFData::NodeArena& arena, CTextLine& line, bool rightToLeftParagraph) {
  const LineWords words = WordsOf(&line);
  if (words.empty()) return;
  const VisualLine visual = VisualLineOf(words, rightToLeftParagraph);
  // Left-to-right lines without a right-to-left letter read as they show.
  if (!rightToLeftParagraph && !HasRightToLeft(visual.text)) return;
  line.rightToLeft = rightToLeftParagraph ? 1 : 0;
  const std::vector<LogicalChar> logical =
      VisualToLogical(visual.text, rightToLeftParagraph ? TextDirection::kRightToLeft
                                                        : TextDirection::kLeftToRight);
  std::vector<Piece> pieces = PiecesOf(visual, logical);
  if (!OwnsWords(line)) pieces = JoinPiecesOfEachWord(std::move(pieces));
  RebuildWords(arena, line, pieces, words.back());
}

void OrderTableAreaText(nsPDFData::CTextPage& page) {
  std::vector<CTextLine*> lines;
  for (CPageArea* area : page.tableAreas) {
    if (area != nullptr && area->table) OrderContainer(page.arena, area->table.get(), lines, {});
  }
}

void OrderRightToLeftText(nsPDFData::CTextPage& page) {
  std::vector<CTextLine*> lines;
  ColumnSides sides;
  // Where the page's text stands: its lines', whatever frames and spacers the flow gave their
  // containers.
  sides.pageText = EmptyCollectedRect();
  std::vector<const CTextLine*> textLines;
  for (const CTextBase* block : page.blocks) nsPDFData::CollectTextLines(block, textLines);
  for (const CTextLine* line : textLines) {
    sides.pageText =
        IsEmptyCollected(sides.pageText) ? line->rect : UnionRect(sides.pageText, line->rect);
  }
  for (CTextBase* block : page.blocks) OrderContainer(page.arena, block, lines, sides);
  for (CFloatItem* item : page.floatItems) {
    if (item != nullptr && item->rotation == 0) OrderContainer(page.arena, item->object, lines, {});
  }
}

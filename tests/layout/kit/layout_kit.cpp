/*
 * Builds synthetic page trees for layout tests and prints them as text that can be compared
 * exactly. Words get boxes from a fixed-width measurer, and lines and containers take the union of
 * what they list, so trees are built from the inside out: moving a word later does not update the
 * rectangles above it. Loose nodes belong to one arena shared by the program, while a
 * PageBuilder's table areas and drawing groups belong to its page.
 */
#include "layout/kit/layout_kit.h"

#include <algorithm>
#include <charconv>
#include <list>

#include "foundation/text.h"

using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace kit {

namespace {

// Each thread counts its own calls, so measuring done on a worker thread does not show in the test
// thread's count.
thread_local int fakeCalls = 0;

// Everything from U+2E80 up except the Hangul syllables counts as one em wide. Surrogate halves
// fall in that range too, so a character stored as a pair measures two ems.
bool IsCjk(WChar c) { return c >= 0x2E80 && !(c >= 0xAC00 && c <= 0xD7AF); }

// The first object seeds the result, because a union started from a default rectangle could
// stretch to the origin. An empty list gives that default rectangle.
RectF UnionOf(const nsPDFData::NodeList& objects) {
  RectF r;
  bool first = true;
  for (const CTextBase* o : objects) {
    r = first ? o->rect : UnionRect(r, o->rect);
    first = false;
  }
  return r;
}

// Prints one decimal and drops it when zero: 72 gives "72", 100.5 stays "100.5". A small negative
// such as -0.04 rounds to "-0.0" and is printed as "0", so that rounding noise does not change a
// dump.
std::string Num(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  std::string s(buf, res.ptr);
  if (s == "-0.0") s = "0.0";
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

// Unlike Num, this keeps its zeros: 1 gives "1.00".
std::string Num2(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  std::string s(buf, res.ptr);
  if (s == "-0.00") s = "0.00";
  return s;
}

std::string RectText(const RectF& r) {
  return " @" + Num(r.x) + "," + Num(r.y) + " " + Num(r.width) + "x" + Num(r.height);
}

}  // namespace

// "Hello world" at size 10 is ten letters of 0.5 em and a blank of 0.25, 5.25 em or 52.5 wide;
// bold makes it 55.125. Italic has no effect, and a font name with both "Wide" and "Narrow" takes
// the narrow factor, which is set last.
bool FakeMeasure(const WString& text, const WString& fontName, float size, bool bold, bool,
                 float& width, float& height) {
  ++fakeCalls;
  float ems = 0;
  for (WChar c : text) {
    if (c == 0) break;
    ems += c == u' ' ? 0.25f : IsCjk(c) ? 1.0f : 0.5f;
  }
  float factor = 1;
  if (fontName.find(u"Wide") != WString::npos) factor = 1.5f;
  if (fontName.find(u"Narrow") != WString::npos) factor = 0.6f;
  if (bold) factor *= 1.05f;
  width = ems * size * factor;
  height = 1.2f * size;
  return true;
}

int FakeMeasureCalls() { return fakeCalls; }
void ResetFakeMeasureCalls() { fakeCalls = 0; }

float FakeWidth(const std::string& utf8, float size, const std::string& font, bool bold) {
  float w = 0;
  float h = 0;
  int calls = fakeCalls;
  FakeMeasure(Utf8ToWide(utf8), Utf8ToWide(font), size, bold, false, w, h);
  fakeCalls = calls;  // the kit's own measuring does not count
  return w;
}

RectF Rect(float x, float y, float width, float height) {
  RectF r;
  r.x = x;
  r.y = y;
  r.width = width;
  r.height = height;
  return r;
}

// Created on first use, so nodes can be made even during static initialization. Nothing is freed
// between tests.
nsPDFData::NodeArena& KitArena() {
  static nsPDFData::NodeArena arena;
  return arena;
}

// Reverses code units, not whole characters, so the text should hold no surrogate pairs or
// combining marks.
std::string Shown(const std::string& utf8) {
  const WString text = Utf8ToWide(utf8);
  return WideToUtf8(WString(text.rbegin(), text.rend()));
}

// A negative width or height asks for the computed one; zero is kept as given. A given width is
// split evenly whatever the letters: ten letters over 48 get boxes of 4.8 each.
CTextWord* MakeWord(const std::string& utf8, float x, float y, int itemNo, const WordStyle& style,
                    float width, float height) {
  CTextWord* w = KitArena().Make<CTextWord>();
  w->text = Utf8ToWide(utf8);
  w->format.fontName = Utf8ToWide(style.font);
  w->format.fontFamily = w->format.fontName;
  w->format.size = style.size;
  w->format.bold = style.bold;
  w->format.italic = style.italic;
  w->alpha = 255.0;
  w->itemNo = itemNo;
  if (width < 0) width = FakeWidth(utf8, style.size, style.font, style.bold);
  if (height < 0) height = 1.2f * style.size;
  w->rect = Rect(x, y, width, height);
  // Empty text gets no character boxes, and the check avoids dividing by zero.
  float step = w->text.empty() ? 0 : width / static_cast<float>(w->text.size());
  for (std::size_t i = 0; i < w->text.size(); ++i) {
    w->charRects.push_back(Rect(x + step * static_cast<float>(i), y, step, height));
  }
  return w;
}

CTextLine* MakeLine(const std::vector<CTextWord*>& words) {
  CTextLine* line = KitArena().Make<CTextLine>(nsPDFData::kTextLine);
  for (CTextWord* w : words) line->words.push_back(w);
  line->rect = UnionOf(line->words);
  // This is the item number of the first word listed, not the lowest one.
  line->firstItemNo = words.empty() ? 0 : words.front()->itemNo;
  return line;
}

CTextLine* MakeLine(std::initializer_list<CTextWord*> words) {
  return MakeLine(std::vector<CTextWord*>(words));
}

CTextLine* MakeContainer(nsPDFData::TextKind kind, std::initializer_list<CTextBase*> children) {
  CTextLine* c = KitArena().Make<CTextLine>(kind);
  for (CTextBase* child : children) c->children.push_back(child);
  c->rect = UnionOf(c->children);
  return c;
}

CLogicTable* MakeTable(const RectF& rect, int rows, int cols) {
  return KitArena().Adopt(NewTable(rect, rows, cols));
}

// Bounds number one more than rows or columns, and cell (i, j) lies between bounds i - 1 and i, j
// - 1 and j. A 200 x 40 table at (72, 100) with 2 rows and 2 columns has row bounds 100, 120, 140
// and column bounds 72, 172, 272. Both counts must be at least 1, as they are divisors.
std::unique_ptr<CLogicTable> NewTable(const RectF& rect, int rows, int cols) {
  auto t = std::make_unique<CLogicTable>();
  t->rect = rect;
  for (int i = 0; i <= rows; ++i)
    t->rowBounds.push_back(rect.y + rect.height * static_cast<float>(i) / static_cast<float>(rows));
  for (int j = 0; j <= cols; ++j)
    t->colBounds.push_back(rect.x + rect.width * static_cast<float>(j) / static_cast<float>(cols));
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= cols; ++j) {
      auto cell = std::make_unique<CLogicCell>();
      cell->firstRow = cell->lastRow = i;
      cell->firstCol = cell->lastCol = j;
      t->cells.push_back(std::move(cell));
    }
  }
  return t;
}

// Replaces whatever content the cell had. A position outside the table changes nothing and reports
// nothing.
void SetCellLine(CLogicTable* table, int row, int col, CTextLine* line) {
  for (const auto& cell : table->cells) {
    if (cell->firstRow == row && cell->firstCol == col) {
      cell->content = MakeContainer(nsPDFData::kTextParagraph, {line});
      return;
    }
  }
}

PageBuilder::PageBuilder(float width, float height) : page_(std::make_unique<CTextPage>()) {
  page_->rect = Rect(0, 0, width, height);
  // Passes that measure through the page get the same widths MakeWord gave the word boxes.
  page_->measureCallback = FakeMeasure;
}

std::vector<CTextWord*> PageBuilder::Words(const std::string& text, float x, float y,
                                           const LineStyle& style) {
  // An explicit first number also moves the running counter, so later calls continue from it.
  if (style.firstItem >= 0) nextItem_ = style.firstItem;
  std::vector<CTextWord*> words;
  // At size 10 a blank is 2.5 wide, so "Hello world" from 72 puts "Hello" at 72 to 97 and "world"
  // at 99.5.
  float space = FakeWidth(" ", style.word.size, style.word.font, style.word.bold) * style.gapSpaces;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    // Repeated blanks make no empty words and do not widen the gap.
    if (end > pos) {
      CTextWord* w = MakeWord(text.substr(pos, end - pos), x, y, nextItem_++, style.word);
      x += w->rect.width + space;
      words.push_back(w);
    }
    pos = end + 1;
  }
  return words;
}

CTextLine* PageBuilder::RawLine(const std::string& text, float x, float y, const LineStyle& style) {
  return RawBlock(MakeLine(Words(text, x, y, style)));
}

CTextLine* PageBuilder::RawBlock(CTextLine* line) {
  CTextLine* paragraph = MakeContainer(nsPDFData::kTextParagraph, {line});
  page_->blocks.push_back(MakeContainer(nsPDFData::kTextBlock, {paragraph}));
  return line;
}

CLogicTable* PageBuilder::TableArea(const RectF& rect, int rows, int cols) {
  CPageArea* area = page_->arena.Make<CPageArea>();
  area->rect = rect;
  // The area owns its table, hence NewTable: one from MakeTable already belongs to the kit's
  // arena.
  area->table = NewTable(rect, rows, cols);
  page_->tableAreas.push_back(area);
  return area->table.get();
}

DrawGroup* PageBuilder::Drawing(const RectF& bounds, bool filled) {
  DrawGroup* group = page_->arena.Make<DrawGroup>();
  group->bounds = bounds;
  group->filled = filled;
  group->alpha = filled ? 255 : 0;
  page_->drawGroups.push_back(group);
  return group;
}

std::string DumpNode(const CTextBase* node, const DumpOptions& options, int depth) {
  std::string indent(static_cast<std::size_t>(depth), ' ');
  std::string out = indent;
  auto* line = nsPDFData::AsLine(node);
  switch (node->kind) {
    case nsPDFData::kTextBlock: out += "B"; break;
    case nsPDFData::kTextParagraph: out += "P"; break;
    case nsPDFData::kTextFormattedParagraph: out += (line && line->isSpacer) ? "S" : "Q"; break;
    case nsPDFData::kTextTable: {
      auto* t = nsPDFData::AsTable(node);
      // A table shows only its size, bounds less one; its cells are not printed. The empty check
      // keeps the unsigned subtraction from wrapping.
      out += "T " + std::to_string(t->rowBounds.empty() ? 0 : t->rowBounds.size() - 1) + "x" +
             std::to_string(t->colBounds.empty() ? 0 : t->colBounds.size() - 1);
      break;
    }
    case nsPDFData::kTextLine: out += "L"; break;
    case nsPDFData::kTextWord: out += "W"; break;
    default: out += "?" + std::to_string(node->kind); break;
  }
  if (options.rects) out += RectText(node->rect);
  if (line && options.layout && node->kind == nsPDFData::kTextFormattedParagraph) {
    out += " sb=" + Num2(line->spaceBefore) + " li=" + Num2(line->leftIndent) +
           " ri=" + Num2(line->rightIndent) + " fi=" + Num2(line->firstLineIndent) +
           " rule=" + std::to_string(line->lineRule) + " ls=" + Num2(line->lineSpacing);
  }
  if (line && node->kind == nsPDFData::kTextLine) {
    // Words are printed on their line's own row, since they sit in `words` and the recursion below
    // follows only `children`.
    for (const CTextBase* b : line->words) {
      auto* w = nsPDFData::AsWord(b);
      if (!w) continue;
      out += " " + WideToUtf8(w->text);
      if (options.layout) {
        out += "[" + std::to_string(w->spacesAfter) + " cs=" + Num2(w->charSpacing) +
               " sa=" + Num2(w->spaceAdjust) + " sc=" + std::to_string(w->scalePercent) + "]";
      }
    }
  }
  out += "\n";
  if (line) {
    for (const CTextBase* child : line->children) out += DumpNode(child, options, depth + 1);
  }
  return out;
}

// Floating items follow all blocks, wherever they lie on the page. Table areas and drawing groups
// are not printed, so tests must check those directly.
std::string DumpPage(const CTextPage* page, const DumpOptions& options) {
  std::string out;
  for (const CTextBase* block : page->blocks) out += DumpNode(block, options, 0);
  for (const CFloatItem* item : page->floatItems) {
    out += "F";
    if (options.rects) out += RectText(item->rect);
    out += "\n";
    if (item->object) out += DumpNode(item->object.get(), options, 1);
  }
  return out;
}

}  // namespace kit

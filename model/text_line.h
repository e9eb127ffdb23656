#pragma once
// The container of the page tree: a line of words, a paragraph of lines, a block of paragraphs or
// columns, told apart by their kind. Besides its children it carries what the paragraph formatting
// decides (indents, spacing, line rule) for the writers. The view exists for the table passes,
// which lay views of a page's blocks into cells: the views list the page's own words.
#include <cstdint>
#include <list>
#include <vector>

#include "model/geometry.h"
#include "model/node_arena.h"
#include "model/recognised_placement.h"
#include "model/text_base.h"

namespace nsPDFData {

// How the writers space the lines of a paragraph.
enum LineRule : int {
  kLineRuleNone = 0,
  kLineRuleSingle = 1,
  kLineRuleExact = 2,
  kLineRuleMultiple = 3,
};

// Where a paragraph's lines sit between its indents. Left is what every paragraph had before its
// lines were read for more: lines start at the indent and end where their text ends.
enum ParagraphAlignment : int {
  kAlignLeft = 0,
  kAlignCenter = 1,
  kAlignRight = 2,
  kAlignJustify = 3,  // every line but the last reaches both indents
};

// Its `words` and `children` belong to the arena that made them (the page's): the container only
// lists them, and an object dropped from the lists stays alive until the arena dies.
class CTextLine : public CTextBase {
 public:
  explicit CTextLine(TextKind textKind) : CTextBase(textKind, NodeClass::kLine) {}
  // Its lists take their nodes from `nodes` (an arena's objects are made so).
  CTextLine(const NodeListAllocator& nodes, TextKind textKind)
      : CTextLine(nodes, textKind, NodeClass::kLine) {}
  ~CTextLine() override = default;

  NodeList words;     // the CTextWords of a line, left to right
  NodeList children;  // as TextKind describes for each kind
  // Empty horizontal stretches of a block (only x and width are set).
  std::vector<RectF> gutters;
  int firstItemNo = 0;
  std::uint8_t isSpacer = 0;
  std::uint8_t widthMismatch = 0;
  std::uint8_t uniformFont = 1;
  float measuredHeight = 0;
  float spaceBefore = 0;
  float spaceAfter = 0;
  float leftIndent = 0;
  float rightIndent = 0;
  float firstLineIndent = 0;  // negative: hanging indent
  float rightExtent = 0;
  LineRule lineRule = kLineRuleNone;
  // 12 for single, the line height for exact, 12 x the factor for multiple.
  float lineSpacing = 0;
  float maxFontSize = -1.0f;
  std::uint8_t startsWithListNumber = 0;
  ParagraphAlignment alignment = kAlignLeft;
  RectF frameRect;
  // The line or paragraph reads right to left: its lines' words are in logical order, the first
  // word the rightmost.
  std::uint8_t rightToLeft = 0;
  // A line of a paragraph that goes on from the foot of one column to the top of the next: this
  // line is the first one set in the next column.
  std::uint8_t opensNextColumn = 0;
  // A block whose columns are set each in its own frame: the page's margins lie outside its first
  // and last columns, every section of the page shares them, and all paragraph indents on the page
  // count from them (a column's from its own edges).
  std::uint8_t framesColumns = 0;
  // A line that ends with an explicit break. Slides: the page ended it where the next line's
  // first word would still have fitted in the text box. Word pages: the full last line of a
  // justified paragraph cut at its column's foot, so that readers justify it as well.
  std::uint8_t endsWithBreak = 0;
  // Recognised pages: where the placement pass put the line.
  RecognisedLinePlacement recognised;

  // The writers' names for the line rule and the frame of a text box.
  LineRule lineSpacingRule() const { return lineRule; }
  const RectF& boxRect() const { return frameRect; }

 protected:
  // For the classes made from a line, which name their own class.
  CTextLine(TextKind textKind, NodeClass nodeClass) : CTextBase(textKind, nodeClass) {}
  CTextLine(const NodeListAllocator& nodes, TextKind textKind, NodeClass nodeClass)
      : CTextBase(textKind, nodeClass), words(nodes), children(nodes) {}
};

// The column's last paragraph goes on into the next column (one of its lines opens it), so
// the break to the next column stands inside that paragraph.
bool ColumnEndsInsideParagraph(const CTextLine& column);

// The paragraph's last child that is a line ends with an explicit break.
bool LastLineEndsWithBreak(const CTextLine& paragraph);

// The page margins a block that frames its columns gives its page: left up to its first column,
// right beyond its last.
struct ColumnFrameMargins {
  float left = 0;
  float right = 0;
};
ColumnFrameMargins FrameMarginsOf(const CTextLine& block, float pageWidth);
// The page's block that frames its columns, or null.
const CTextLine* FramingBlock(const NodeList& blocks);

// A container that lists the words of another: the table passes lay views of the page's lines
// into cells and rearrange them, while the words stay the page's. A change to a word shows in
// every container that lists it, so passes that would split a run keep a view's runs whole.
class CTextLineView final : public CTextLine {
 public:
  explicit CTextLineView(TextKind textKind) : CTextLine(textKind, NodeClass::kLineView) {}
  CTextLineView(const NodeListAllocator& nodes, TextKind textKind)
      : CTextLine(nodes, textKind, NodeClass::kLineView) {}
  ~CTextLineView() override = default;
};

// A view of `source` made in `arena`, with its kind, rect, firstItemNo, isSpacer, widthMismatch,
// rightExtent, maxFontSize, startsWithListNumber, alignment and frameRect. A line's view lists the
// source's words; a paragraph's or block's view gets a view of every child container but a table,
// which it lists as itself (the same object, cells and all); other kinds get no words and no
// children.
InArena<CTextLineView> MakeView(NodeArena& arena, const CTextLine& source);

// Only CTextLine's constructor marks an object a container, so the cast is always sound.
inline CTextLine* AsLine(CTextBase* object) {
  return object && object->IsContainer() ? static_cast<CTextLine*>(object) : nullptr;
}
inline const CTextLine* AsLine(const CTextBase* object) {
  return object && object->IsContainer() ? static_cast<const CTextLine*>(object) : nullptr;
}
inline const CTextLineView* AsLineView(const CTextBase* object) {
  return object && object->Class() == CTextBase::NodeClass::kLineView
             ? static_cast<const CTextLineView*>(object)
             : nullptr;
}

}  // namespace nsPDFData

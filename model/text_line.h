#pragma once
// The container of the page tree: a line of words, a paragraph of lines, a block of paragraphs or
// columns, told apart by their kind. Besides its children it carries what the paragraph formatting
// decides (indents, spacing, line rule) for the writers. The copy exists for the table passes,
// which lay copies of a page's blocks into cells while the words stay with the page.
#include <cstdint>
#include <list>
#include <vector>

#include "model/geometry.h"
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

// Owns everything in `words` and `children` (deleted through the virtual destructor) and its
// gutters. To move an object out of a container, erase it from the list before deleting the
// container; never leave one object in two owning lists.
class CTextLine : public CTextBase {
 public:
  explicit CTextLine(TextKind textKind) : CTextBase(textKind) {}
  ~CTextLine() override;

  std::list<CTextBase*> words;     // the CTextWords of a line, left to right
  std::list<CTextBase*> children;  // as TextKind describes for each kind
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
  RectF frameRect;
  // The line or paragraph reads right to left: its lines' words are in logical order, the first
  // word the rightmost.
  std::uint8_t rightToLeft = 0;
  // Recognised pages: where the placement pass put the line.
  RecognisedLinePlacement recognised;

  // The writers' names for the line rule and the frame of a text box.
  LineRule lineSpacingRule() const { return lineRule; }
  const RectF& boxRect() const { return frameRect; }
};

// A container copied from another. Words are shared with the source while `ownsWords` is 0 (the
// copy must not outlive the source then); with `ownsWords` 1 the copy deletes its words and hands
// that ownership down to its child copies when it dies. Child containers are always owned.
class CTextLineCopy : public CTextLine {
 public:
  // Copies kind, rect, firstItemNo, isSpacer, widthMismatch, rightExtent, maxFontSize,
  // startsWithListNumber and frameRect. A line shares the source's words; a paragraph or block
  // gets a new copy of every child container; other kinds copy no words and no children. A
  // table child thus becomes a plain table-kind container without cells: AsTable on it gives null.
  explicit CTextLineCopy(const CTextLine& source);
  // An empty container of the copy family, for containers made inside a tree of copies.
  CTextLineCopy(TextKind textKind, std::uint8_t ownsWordsFlag)
      : CTextLine(textKind), ownsWords(ownsWordsFlag) {}
  ~CTextLineCopy() override;

  std::uint8_t ownsWords = 0;
};

inline CTextLine* AsLine(CTextBase* object) { return dynamic_cast<CTextLine*>(object); }
inline const CTextLine* AsLine(const CTextBase* object) {
  return dynamic_cast<const CTextLine*>(object);
}
inline CTextLineCopy* AsLineCopy(CTextBase* object) { return dynamic_cast<CTextLineCopy*>(object); }

// Deletes every object of an owning list and empties it.
void DeleteListObjects(std::list<CTextBase*>& objects);

}  // namespace nsPDFData

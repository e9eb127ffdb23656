#pragma once
// The page model: the tree of words, lines, paragraphs, blocks, tables and pages that the engine
// builds from a PDF page, the layout passes rearrange into a flow, and the writers read. This is
// the root of that tree. Kinds are told apart by `kind` and by dynamic_cast; the destructor is
// the only virtual operation. Objects are never copied by value: the page's arena owns them, the
// tree's containers only refer to them, and copies are made only as the model names them (views).
#include "model/geometry.h"

namespace nsPDFData {

// The `kind` number of every page-model object.
enum TextKind : int {
  kTextWord = 0,
  kTextLine = 1,
  // A paragraph of formatted lines (flow spacing, EPUB reflow), a spacer when `isSpacer` is set and
  // it has no children, and the wrapper of a floating object.
  kTextFormattedParagraph = 2,
  kTextTable = 3,
  // A paragraph of the flow passes: lines and tables; in a block of several columns, one column.
  kTextParagraph = 4,
  kTextBlock = 5,
  kTextPage = 6,
};

class CTextBase {
 public:
  virtual ~CTextBase() = default;
  CTextBase(const CTextBase&) = delete;
  CTextBase& operator=(const CTextBase&) = delete;

  TextKind kind;
  RectF rect;

  // Whether the object is a container (a CTextLine or a type made from it). The page passes ask
  // this of nearly every node they walk, so it is a field rather than a run-time type lookup.
  bool IsContainer() const { return isContainer_; }

 protected:
  // Whether an object is a container or not.
  enum class NodeShape : bool { kLeaf = false, kContainer = true };
  explicit CTextBase(TextKind textKind, NodeShape shape = NodeShape::kLeaf)
      : kind(textKind), isContainer_(shape == NodeShape::kContainer) {}

 private:
  const bool isContainer_;
};

// Strict less-than orders for stable sorts of page-model objects by position.
inline bool LessByLeft(const CTextBase* a, const CTextBase* b) { return a->rect.x < b->rect.x; }
inline bool LessByTop(const CTextBase* a, const CTextBase* b) { return a->rect.y < b->rect.y; }

}  // namespace nsPDFData

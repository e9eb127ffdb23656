#pragma once
// The page model: the tree of words, lines, paragraphs, blocks, tables and pages that the engine
// builds from a PDF page, the layout passes rearrange into a flow, and the writers read. This is
// the root of that tree. Kinds are told apart by `kind`, classes by the class tag each constructor
// sets; the destructor is the only virtual operation. Objects are never copied by value: the page's
// arena owns them, the tree's containers only refer to them, and copies are made only as the model
// names them (views).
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

  // The class an object was made as. The page passes and writers ask this of nearly every node
  // they walk, so it is a field set by the constructor rather than a run-time type lookup.
  enum class NodeClass : unsigned char {
    kWord,      // CTextWord
    kPage,      // CTextPage
    kLeaf,      // any other class that is not a container
    kLine,      // CTextLine itself
    kLineView,  // CTextLineView
    kTable,     // CLogicTable
  };
  NodeClass Class() const { return nodeClass_; }

  // Whether the object is a container (a CTextLine or a type made from it); the container classes
  // come last in NodeClass.
  bool IsContainer() const { return nodeClass_ >= NodeClass::kLine; }

 protected:
  CTextBase(TextKind textKind, NodeClass nodeClass) : kind(textKind), nodeClass_(nodeClass) {}

 private:
  const NodeClass nodeClass_;
};

// Strict less-than orders for stable sorts of page-model objects by position.
inline bool LessByLeft(const CTextBase* a, const CTextBase* b) { return a->rect.x < b->rect.x; }
inline bool LessByTop(const CTextBase* a, const CTextBase* b) { return a->rect.y < b->rect.y; }

}  // namespace nsPDFData

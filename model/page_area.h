#pragma once
// A rectangle of one page that holds a table or a picture, found by the table passes or marked by
// the user. It carries its own copies of the rule lines inside it, from which the grid of its
// table is built, and then that table until the flow places it.
#include <list>
#include <memory>
#include <vector>

#include "model/draw_items.h"
#include "model/geometry.h"
#include "model/logic_table.h"

enum AreaKind : int {
  kAreaTable = 1,
  kAreaImage = 2,
};

// A table area's own rules. A rule keeps its place in memory while the list is sorted, spliced or
// swapped, so pointers to it (the area's borders, a pass's views) stay good until it is erased.
using AreaRuleList = std::list<std::unique_ptr<DrawItem>>;

// Owns the rules in `hRules` and `vRules` and the table; a copy is made only through the two
// copying members below.
struct CPageArea {
  CPageArea() = default;
  ~CPageArea();
  CPageArea(const CPageArea&) = delete;
  CPageArea& operator=(const CPageArea&) = delete;

  // Replaces this area's contents by a copy of the source's rectangle, page, kind and rules (the
  // vertical ones only when the source has a horizontal rule); the table is left null.
  void CopyFrom(const CPageArea& source);
  // A new area copied as CopyFrom does, with page number `pageNumber` and a copy of the table.
  std::unique_ptr<CPageArea> CopyForPage(int pageNumber) const;
  // Takes the rule at `at` out of `rules` (this area's `hRules` or `vRules`) and frees it; a
  // border pointer to it is forgotten. Returns the position after it.
  AreaRuleList::iterator EraseRule(AreaRuleList& rules, AreaRuleList::iterator at);
  // Frees all of the area's rules and forgets its borders and attached page rules; the table
  // stays.
  void DropRules();

  RectF rect;
  // Where the table is printed on the page when that is not `rect`: a table printed sideways is
  // kept upright at its frame's top-left corner, and its picture is cut from here. Empty
  // (zero-sized) otherwise.
  RectF printedRect;
  int page = -1;
  AreaKind kind = kAreaTable;
  AreaRuleList hRules;
  AreaRuleList vRules;
  // The page's rules that touch a kept table area; not owned.
  std::vector<DrawItem*> attachedHRules;
  std::vector<DrawItem*> attachedVRules;
  // Outer border rules: pointers into vRules, hRules, vRules, hRules.
  DrawItem* leftRule = nullptr;
  DrawItem* topRule = nullptr;
  DrawItem* rightRule = nullptr;
  DrawItem* bottomRule = nullptr;
  std::unique_ptr<nsPDFData::CLogicTable> table;

 private:
  // Frees the rules and the table and empties every list.
  void Clear();
};

// The areas of one page, owned by the list: taking an area out of it destroys the area, so code
// that keeps a plain pointer to one (the area tool's current area and selection) must drop it
// first.
using AreaList = std::list<std::unique_ptr<CPageArea>>;

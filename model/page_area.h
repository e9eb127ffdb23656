#pragma once
// A rectangle on one page that holds a table or an image, with its own rule lines and table.
#include <list>

#include "model/draw_items.h"
#include "model/geometry.h"
#include "model/logic_table.h"

enum AreaKind : int {
  kAreaTable = 1,
  kAreaImage = 2,
};

struct CPageArea {
  CPageArea() = default;
  ~CPageArea();  // FreePageArea
  CPageArea(const CPageArea&) = delete;
  CPageArea& operator=(const CPageArea&) = delete;

  // Replaces this area's contents by a copy of the source's rectangle, page, kind and rules (the
  // vertical ones only when the source has a horizontal rule); the table is left null.
  void CopyFrom(const CPageArea& source);

  RectF rect;
  int page = -1;
  int kind = kAreaTable;
  std::list<DrawItem*> hRules;  // owned
  std::list<DrawItem*> vRules;  // owned
  // The page's rules that touch a kept table area; not owned.
  std::list<DrawItem*> attachedHRules;
  std::list<DrawItem*> attachedVRules;
  // Outer border rules: pointers into vRules, hRules, vRules, hRules.
  DrawItem* leftRule = nullptr;
  DrawItem* topRule = nullptr;
  DrawItem* rightRule = nullptr;
  DrawItem* bottomRule = nullptr;
  nsPDFData::CLogicTable* table = nullptr;  // owned
};

// A new area copied as CopyFrom does, with page number `page` and a copy of the table.
CPageArea* CopyPageArea(const CPageArea& source, int page);
// Deletes the area's rules and table and empties its lists; the area stays usable.
void FreePageArea(CPageArea& area);
void DeletePageArea(CPageArea* area);

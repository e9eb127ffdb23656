#pragma once
// Ruled tables printed sideways: a landscape table set on a portrait page, whose text runs up or
// down the page and so was set aside as turned floating lines.
#include <vector>

#include "layout/tables/rule_frames.h"
#include "layout/tables/table_grid_options.h"
#include "model/page_model.h"

// Finds the page's frames of crossing rules that hold turned text and no upright text, reads each
// one turned upright as a ruled table, and keeps the tables found as table areas of the page at
// the frame's top-left corner, their text upright in the table's own reading order. The turned
// lines that went into a table leave the floating items and the frame's rules are marked used.
// The page's filled shapes (`shapes`, as DetectTables takes them) turn with the frame and give
// the cells their backgrounds; a shape that became one is marked as decoration of the page.
// Pages without turned text are left as they are.
void DetectSidewaysTables(nsPDFData::CTextPage* page, const RuleList& hRules,
                          const RuleList& vRules, const std::vector<DrawGroup*>& shapes,
                          const TableGridOptions& grids);

// Whether the frame (page points) reads as a sideways table: turned lines lie in it, no upright
// text does, and the border builder's search finds a table there once it is turned upright. The
// page is left as it was. The preview offers such a frame as a table area of the page.
bool ReadsAsSidewaysTable(nsPDFData::CTextPage& page, const RectF& frame);

// Builds a marked table area whose text is turned (turned lines lie in it, no upright text does)
// as a sideways table: the area and its own rules are turned upright with that text as the search
// above turns a frame, the table is built from the turned rules and filled there, and it joins
// the page's table areas printed at the area. The turned lines it took leave the floating items
// and the page's rules in the area are marked used; the page's `shapes` give the cells their
// backgrounds as above. False, with the page as it was, when the area's text is not turned or
// its rules make no table.
bool BuildSidewaysMarkedTable(nsPDFData::CTextPage* page, const CPageArea& area,
                              const RuleList& hRules, const RuleList& vRules,
                              const std::vector<DrawGroup*>& shapes);

// Re-reads the rows and columns of a marked area over turned text (turned lines lie in it, no
// upright text does) by the builder the grids choose, with the area turned upright as above. The
// rules found are turned back onto the page, so the area's rules, borders and table stand where
// the table is printed, as a border-built sideways area does. The page is left as it was. False,
// with the area unchanged, when its text is not turned or the turned read makes no table.
bool AnalyzeSidewaysTableArea(nsPDFData::CTextPage& page, CPageArea& area,
                              const TableGridOptions& grids);

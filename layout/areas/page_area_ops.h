#pragma once
// Operations over all the marked areas of a file: a row or a column line laid on every table
// area at the same offset, and one page's table areas copied onto every other page.
#include "layout/areas/area_pages.h"

// Adds a 1-point row rule `offset` points below the top of every table area high enough for it
// (offset + 3.5), unless one of its horizontal rules already lies there, and rebuilds its table.
void ApplyRowToAllTableAreas(const AreaPages& pages, float offset);
// The same across: a column rule `offset` points right of every table area's left edge.
void ApplyColumnToAllTableAreas(const AreaPages& pages, float offset);
// Every other page loses its table areas and its automatic detection and takes copies of the
// table areas of `page`; picture areas stay where they are.
void ApplyLayoutToAllPages(const AreaPages& pages, int page);

#pragma once
// Moving the page's detected tables out of its table areas: into the block flow, or into the
// floating items that slides place at absolute positions.
#include "layout/flow/flow_geometry.h"

// Where a page's tables go: into the block flow, or into floating items that slides place at
// absolute positions.
enum class TableHome { kInFlow, kFloating };
// Whether the words of a table keep their sizes or first share the table's most frequent one
// (recognised text, whose sizes scatter).
enum class TableWordSizes { kAsRead, kEvened };

// Each table becomes a block holding one paragraph holding the table, appended to the blocks.
// The emptied areas are freed.
void PlaceTablesInFlow(nsPDFData::CTextPage* page, TableWordSizes sizes);
// Each table becomes a floating item with a zero rectangle (writers place it by its own).
void PlaceTablesAsFloating(nsPDFData::CTextPage* page);
// Gives every word of the table's cells the table's most frequent whole-number size.
void EvenTableFontSizes(nsPDFData::CLogicTable* table);

// Appends a floating item {object, rect, rotation 0}, made in the page's arena, holding `object`.
void AddFloatItem(nsPDFData::CTextPage* page, nsPDFData::CTextBase* object, const FlowRect& rect);

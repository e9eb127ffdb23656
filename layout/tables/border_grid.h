#pragma once
// A ruled table from the rules of one table area: the rules are snapped so that inner rules meet
// a perpendicular rule at both ends, row and column boundaries come from the rule positions, and
// grid slots that no rule separates merge into one spanning cell.
#include <list>
#include <memory>
#include <vector>

#include "layout/tables/rule_axis.h"
#include "model/page_model.h"

// Snap, grid and cells; null when the area's rules give no grid.
std::unique_ptr<nsPDFData::CLogicTable> BuildTableByBorders(CPageArea& area);
// Grid and cells from the area's rules as they stand (a user-marked area keeps its rules).
std::unique_ptr<nsPDFData::CLogicTable> BuildMarkedAreaTable(CPageArea& area);

void SnapAreaRules(CPageArea& area);
// Most grid slots a table may have (rows x columns): far above any real table (a dense page of
// cells has a few thousand), yet small enough that cells and their markup stay in the hundreds of
// megabytes. A mesh of rules beyond it stays drawings.
constexpr double kMaxGridSlots = 5.0e4;

// The positions of the rules in list order (x of vertical rules; the top edge of horizontal
// ones, each row then a whole number of twentieths of a point), a position within 4 of the
// previous rule's dropped.
std::vector<float> RuleBoundaries(const AreaRuleList& rules, RuleAxis axis);
// A table on the given ascending boundaries, its rectangle from the outer ones, no cells; null
// without two row and two column boundaries, with a boundary that is not finite, or with more
// than kMaxGridSlots slots.
std::unique_ptr<nsPDFData::CLogicTable> TableOnBoundaries(std::vector<float> rows,
                                                          std::vector<float> cols);
// Boundaries and rectangle, no cells; null without at least two row and two column boundaries,
// or with more than kMaxGridSlots slots.
std::unique_ptr<nsPDFData::CLogicTable> CreateTableGrid(const CPageArea& area);
// Covers every grid slot of the table with exactly one cell.
void CreateTableCells(nsPDFData::CLogicTable& table, CPageArea& area);

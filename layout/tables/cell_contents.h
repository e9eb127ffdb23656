#pragma once
// Moving the text that lies in the cells of an accepted table out of the page flow into the
// cells, and taking the cells' sides and backgrounds from the drawings.
#include <memory>
#include <vector>

#include "layout/tables/fill_map.h"
#include "layout/tables/rule_frames.h"
#include "model/page_model.h"

// The rectangle a cell covers between its boundaries.
RectF CellRect(const CLogicCell& cell, const nsPDFData::CLogicTable& table);

// Fills every cell: its text from the block views (words moved in are marked -1, duplicates -2;
// the cells' contents are made in the views' arena, which must be the page's), its sides from the
// area's attached rules, its background from the fill map (may be null).
void FillTableCells(nsPDFData::CLogicTable& table, BlockList& copies, const CPageArea& area,
                    std::vector<DrawGroup*>& shapes, const FillMap* fillMap,
                    const FillColourList& colours);

void CollectCellBlocks(const CLogicCell& cell, const nsPDFData::CLogicTable& table, RectF& cellRect,
                       BlockList& copies, BlockList& cellBlocks);
// The leading words of each line of the block's first paragraph whose centres lie at or left of
// the cell's right edge, moved into a new block made in `arena`; null when there are none.
nsPDFData::CTextLine* SplitBlockAtCellEdge(nsPDFData::NodeArena& arena, const RectF& cellRect,
                                           nsPDFData::CTextLine* block);
bool HasWordCentreLeftOf(const nsPDFData::CTextLine* block, const RectF& cellRect);
bool HasWordCentreRightOf(const nsPDFData::CTextLine* block, const RectF& cellRect);
// Merges repeated and continued cell blocks (MergeTextBlocks); blocks holding a nested table are
// left as they are and end the list.
void MergeCellBlocks(BlockList& cellBlocks);
void MergeTextBlocks(BlockList& cellBlocks);
// Marks every word of the block a duplicate; the caller drops the block view.
void DiscardCellBlock(nsPDFData::CTextBase* block);
// Moves the cell blocks into the cell, block groups on one line joined; `group` is room for a
// group that callers filling many cells keep (emptied first).
void AssembleCellText(CLogicCell& cell, BlockList& cellBlocks,
                      std::vector<nsPDFData::CTextBase*>& group);
void MarkLineWordsMoved(nsPDFData::CTextLine* line);

// Drops the views, then takes every marked word out of the page's blocks and removes the
// containers left empty.
void RemoveMovedWords(BlockList& copies, nsPDFData::NodeList& pageBlocks);
// Takes out of the page's blocks the blocks of the nested tables that the table's cells took in.
void RemoveNestedTableBlocks(const nsPDFData::CLogicTable& table, nsPDFData::NodeList& pageBlocks);

// For each of an area's attached rules, in list order, the farthest far edge (position across
// the rule plus its thickness) among it and the rules before it. Every cell side looks along these
// rules from the first that can reach it; the reach finds that rule by a binary search, so the
// cells of a table do not each walk the rules ending before them.
struct AttachedRuleReach {
  std::vector<float> h;
  std::vector<float> v;
};
AttachedRuleReach ReachOfAttachedRules(const CPageArea& area);

// `reach`: ReachOfAttachedRules(area).
void SetCellBordersAndFill(const nsPDFData::CLogicTable& table, CLogicCell& cell,
                           const CPageArea& area, const AttachedRuleReach& reach,
                           std::vector<DrawGroup*>& shapes, const FillMap* fillMap,
                           const FillColourList& colours);
// The piece of a rule (itself or one it absorbed) to take a cell side from at a position.
const DrawItem* RulePieceAtY(const DrawItem& rule, float y);
const DrawItem* RulePieceAtX(const DrawItem& rule, float x);

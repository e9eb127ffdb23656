// The individual-data grid builder. It shares the text rows and the channels with the
// data-structure builder but joins nothing: every two consecutive rows get a full-width row rule
// (a drawn rule between them is stretched over the width), and every channel free in all rows a
// full-height column rule (a drawn rule in it is stretched over the height). The table's
// boundaries are these positions as they stand, without merging near ones, so the grid is plain
// and only drawn rules that stop short make merged cells.
#include "layout/tables/individual_data_grid.h"

#include <algorithm>
#include <utility>

#include "layout/tables/border_grid.h"
#include "layout/tables/rule_axis.h"
#include "layout/tables/table_text_rows.h"

namespace {

// The first column position that lies in the channel, if any.
const float* PositionInChannel(const std::vector<float>& positions, const GapInterval& c) {
  for (const float& q : positions) {
    if (q < c.x - kGridPositionSlack) continue;
    if (q > c.Right() + kGridPositionSlack) break;
    return &q;
  }
  return nullptr;
}

}  // namespace

RowGapsAndPairs CollectRowGapsAndPairs(const BlockList& rowList, const CPageArea& area) {
  const std::vector<nsPDFData::CTextLine*> rows = RowsOf(rowList);
  std::vector<GapList> gaps;
  for (const nsPDFData::CTextLine* row : rows) gaps.push_back(RowGaps(*row, area.rect));
  RowGapsAndPairs found;
  found.channels = ChannelsFreeInEveryRow(gaps, area.rect);
  for (std::size_t k = 0; k + 1 < rows.size(); ++k)
    found.pairs.push_back(MakeRowPair(*rows[k], *rows[k + 1]));
  return found;
}

std::unique_ptr<nsPDFData::CLogicTable> BuildIndividualDataGrid(BlockList& rows, CPageArea& area,
                                                                const RowGapsAndPairs& found) {
  std::vector<float> columns = RuleBoundaries(area.vRules, RuleAxis::kVertical);
  std::vector<float> rowPositions = RuleBoundaries(area.hRules, RuleAxis::kHorizontal);
  rows.sort(nsPDFData::LessByTop);
  area.hRules.sort(LessByRuleTop);

  std::vector<float> newRows;
  for (const RowPair& pair : found.pairs) {
    bool isNew = false;
    const float y = PlaceRowRule(area, rowPositions, pair, isNew);
    if (isNew) newRows.push_back(y);
  }
  rowPositions.insert(rowPositions.end(), newRows.begin(), newRows.end());
  std::sort(rowPositions.begin(), rowPositions.end());
  area.vRules.sort(LessByRuleLeft);

  std::vector<float> newColumns;
  for (const GapInterval& channel : found.channels) {
    if (const float* q = PositionInChannel(columns, channel)) {
      StretchAreaRulesAt(area, RuleAxis::kVertical, *q);
    } else {
      const float x = channel.x + channel.width * 0.5f;
      newColumns.push_back(x);
      AppendNewRule(area.vRules, x, area.rect.y, kGridRuleThickness, area.rect.height);
    }
  }
  area.vRules.sort(LessByRuleLeft);
  columns.insert(columns.end(), newColumns.begin(), newColumns.end());
  std::sort(columns.begin(), columns.end());

  return TableOnBoundaries(std::move(rowPositions), std::move(columns));
}

std::unique_ptr<nsPDFData::CLogicTable> BuildTableByIndividualData(
    BlockList& copies, CPageArea& area, const nsPDFData::CTextPage& page) {
  SnapAreaRules(area);
  RowGapsAndPairs found;
  if (!copies.empty()) {
    MergeBlocksIntoRows(copies);
    MergeRowParagraphs(copies);
    SplitRowsAtLineGaps(copies, page.measureCallback);
    found = CollectRowGapsAndPairs(copies, area);
  }
  std::unique_ptr<nsPDFData::CLogicTable> table = BuildIndividualDataGrid(copies, area, found);
  if (table != nullptr) CreateTableCells(*table, area);
  return table;
}

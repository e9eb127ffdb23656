// The individual-data grid builder. It shares the text rows and the channels with the
// data-structure builder but joins nothing: every two consecutive rows get a full-width row rule
// (a drawn rule between them is stretched over the width), and every channel free in all rows a
// full-height column rule (a drawn rule in it is stretched over the height). The table's
// boundaries are these positions as they stand, without merging near ones, so the grid is plain
// and only drawn rules that stop short make merged cells.
#include "layout/tables/individual_data_grid.h"

#include <algorithm>
#include <cmath>

#include "layout/tables/border_grid.h"
#include "layout/tables/table_text_rows.h"

namespace {

// A drawn rule within this of a column position lies at that position, and a position within
// this of a channel lies in it.
constexpr float kPositionSlack = 4;
// Thickness of a synthesized rule.
constexpr float kRuleThickness = 1;

// Stretches the first vertical rule at x over the area's height and frees the others there.
void StretchColumnRule(CPageArea& area, float x) {
  DrawItem* kept = nullptr;
  for (auto it = area.vRules.begin(); it != area.vRules.end();) {
    DrawItem* rule = *it;
    if (std::fabs(rule->ruleRect.x - x) > kPositionSlack) {
      ++it;
    } else if (kept == nullptr) {
      kept = rule;
      SetRuleRect(*rule, {x, area.rect.y, kRuleThickness, area.rect.height});
      ++it;
    } else {
      it = area.vRules.erase(it);
      FreeAreaRule(area, rule);
    }
  }
}

// The first column position that lies in the channel, if any.
const float* PositionInChannel(const std::vector<float>& positions, const GapInterval& c) {
  for (const float& q : positions) {
    if (q < c.x - kPositionSlack) continue;
    if (q > c.Right() + kPositionSlack) break;
    return &q;
  }
  return nullptr;
}

bool UsableBounds(const std::vector<float>& bounds) {
  if (bounds.size() < 2) return false;
  return std::all_of(bounds.begin(), bounds.end(), [](float v) { return std::isfinite(v); });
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
  std::vector<float> columns = RuleBoundaries(area.vRules, false);
  std::vector<float> rowPositions = RuleBoundaries(area.hRules, true);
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
      StretchColumnRule(area, *q);
    } else {
      const float x = channel.x + channel.width * 0.5f;
      newColumns.push_back(x);
      AppendNewRule(area.vRules, x, area.rect.y, kRuleThickness, area.rect.height);
    }
  }
  area.vRules.sort(LessByRuleLeft);
  columns.insert(columns.end(), newColumns.begin(), newColumns.end());
  std::sort(columns.begin(), columns.end());

  if (!UsableBounds(rowPositions) || !UsableBounds(columns)) return nullptr;
  if (static_cast<double>(rowPositions.size() - 1) * static_cast<double>(columns.size() - 1) >
      kMaxGridSlots)
    return nullptr;
  auto table = std::make_unique<nsPDFData::CLogicTable>();
  table->rect = {columns.front(), rowPositions.front(), columns.back() - columns.front(),
                 rowPositions.back() - rowPositions.front()};
  table->rowBounds = std::move(rowPositions);
  table->colBounds = std::move(columns);
  return table;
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

// Reads the columns of a text table from the whole table. The free channels between cell texts
// decide the columns row by row; two things only the whole table shows: figures of neighbouring
// columns printed so close that one cell text holds both (they part where figures of other rows
// end, on a column's edge), and a heading printed from its column's left edge above figures
// printed to the right edge, which leaves a channel through the column (the two sides fill
// complementary rows, so the channel goes).
#include "layout/tables/text_grid_columns.h"

#include <algorithm>
#include <cmath>

#include "layout/tables/column_merging.h"
#include "layout/tables/number_columns.h"

namespace {

using nsPDFData::AsLine;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// The words of a cell text of one line, as a piece of text to read figures from.
GridPiece PieceOfCellText(const CTextBase& paragraph) {
  GridPiece piece;
  piece.rect = paragraph.rect;
  const CTextLine* text = AsLine(&paragraph);
  if (text != nullptr && text->words.empty() && text->children.size() == 1)
    text = AsLine(text->children.front());
  if (text == nullptr) return piece;
  GridLine line{text->rect, {}};
  for (const CTextBase* w : text->words) {
    if (const auto* word = nsPDFData::AsWord(w))
      line.words.push_back(GridWord{word->text, word->rect, word->format, 0, 0, 0});
  }
  if (!line.words.empty()) piece.lines.push_back(std::move(line));
  return piece;
}

}  // namespace

RowCells ReadRowCells(const std::vector<CTextLine*>& rows) {
  std::vector<GridPiece> pieces;
  std::vector<std::size_t> rowOf;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    for (const CTextBase* paragraph : rows[k]->children) {
      if (paragraph == nullptr) continue;
      pieces.push_back(PieceOfCellText(*paragraph));
      rowOf.push_back(k);
    }
  }
  const std::vector<FigureEdge> edges = FindFigureEdges(pieces);
  RowCells out;
  out.cells.resize(rows.size());
  out.figureGaps.resize(rows.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const GridPiece& piece = pieces[i];
    std::vector<RectF>& cells = out.cells[rowOf[i]];
    const std::vector<std::size_t> cuts = FigureCutsIn(piece, edges);
    if (cuts.empty()) {
      cells.push_back(piece.rect);
      continue;
    }
    const std::vector<GridWord>& words = piece.lines.front().words;
    float left = piece.rect.x;
    for (std::size_t w : cuts) {
      const float end = RightOf(words[w - 1].rect);
      const float start = words[w].rect.x;
      cells.push_back({left, piece.rect.y, end - left, piece.rect.height});
      out.figureGaps[rowOf[i]].push_back({end, start - end});
      out.cuts.push_back({end, piece.rect.y, start - end, piece.rect.height});
      left = start;
    }
    cells.push_back({left, piece.rect.y, RightOf(piece.rect) - left, piece.rect.height});
  }
  return out;
}

bool InFigureCut(const RowCells& cells, const RectF& paragraph, float x) {
  return std::any_of(cells.cuts.begin(), cells.cuts.end(), [&](const RectF& cut) {
    return cut.x <= x && x <= RightOf(cut) && OverlapHeight(cut, paragraph) > 0;
  });
}

GapList DropSplitChannels(const GapList& channels, const RowCells& cells,
                          const std::vector<float>& columnPositions, const RectF& area) {
  if (channels.empty()) return channels;
  std::vector<float> bounds{area.x - 1};
  for (const GapInterval& c : channels) bounds.push_back(c.x + c.width * 0.5f);
  bounds.push_back(RightOf(area) + 1);
  std::vector<PlacedPiece> placed;
  for (std::size_t k = 0; k < cells.cells.size(); ++k) {
    for (const RectF& cell : cells.cells[k]) {
      const float centre = cell.x + cell.width * 0.5f;
      const auto after = std::upper_bound(bounds.begin() + 1, bounds.end() - 1, centre);
      PlacedPiece piece;
      piece.rect = cell;
      piece.row = static_cast<int>(k) + 1;
      piece.column = static_cast<int>(after - bounds.begin());
      piece.alone = cells.cells[k].size() == 1;
      placed.push_back(piece);
    }
  }
  std::vector<float> kept = bounds;
  MergeSplitColumns(placed, kept);
  GapList out;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const GapInterval& c = channels[i];
    const bool ruled = std::any_of(columnPositions.begin(), columnPositions.end(), [&](float q) {
      return q >= c.x - kGridPositionSlack && q <= c.Right() + kGridPositionSlack;
    });
    if (ruled || std::find(kept.begin(), kept.end(), bounds[i + 1]) != kept.end()) out.push_back(c);
  }
  return out;
}

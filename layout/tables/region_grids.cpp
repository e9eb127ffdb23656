// Builds the data-structure sheet grid of a page table by table. The tables the table passes
// placed in the page's flow (ruled tables with the grid of their rules, tables ruled by
// horizontal rules only with the grid of their text) keep their rows and columns; runs of rows
// whose text lines up in short cells become tables of their own text. What lies outside every
// table is written line by line in the first column, in the page's reading order.
#include "layout/tables/region_grids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "layout/flow/lone_bullets.h"
#include "layout/tables/number_columns.h"
#include "layout/tables/rule_bands.h"
#include "layout/tables/sheet_grid.h"
#include "model/table_text.h"

namespace {

// A table needs at least two rows and two columns.
constexpr int kMinTableSlots = 2;
// A table read from the text is kept once this many of its cells hold text.
constexpr int kMinCellsWithText = 2;
// A list marker ("1.", "iv)") is at most this long.
constexpr std::size_t kMaxMarkerLength = 4;
// Cell contents and flow containers are looked into at most this many levels deep.
constexpr int kMaxContentDepth = 8;
// Rows of a run of aligned rows with more space between them than this many row heights are
// two runs: a paragraph's worth of space parts two tables.
constexpr float kMaxRowGapShare = 1.5f;
// A run of aligned rows needs at least this many rows cut into cells.
constexpr int kMinAlignedRows = 2;
// Two pieces share a row when they overlap vertically by more than this share of the lower one.
constexpr float kRowOverlapShare = 0.5f;
// Without rules around them, this share of a run's pieces must line up with a piece of a
// neighbouring row (left, right or centre): the middle pieces of justified prose, cut at its
// wide gaps, do not.
constexpr float kMinAlignedPieceShare = 0.75f;
// Edges this close line up.
constexpr float kAlignSlack = 1.5f;
// Without rules around them, cells hold at most this many words on average; lines of prose
// columns side by side hold more.
constexpr float kMaxWordsPerLooseCell = 4;
// Rows of a stacked grid are this far apart: their boundaries are made up, as for pages stacked
// into one sheet.
constexpr float kStackRowStep = 8.38f;
// A wrapped line starts within this of where the line above starts.
constexpr float kWrapIndentSlack = 2;
// A wrapped line lies under the line above with at most this share of its height between them.
constexpr float kWrapGapShare = 0.5f;

bool ValidCell(const CLogicCell& cell, const nsPDFData::CLogicTable& table) {
  const int rows = static_cast<int>(table.rowBounds.size()) - 1;
  const int columns = static_cast<int>(table.colBounds.size()) - 1;
  return cell.firstRow >= 1 && cell.firstCol >= 1 && cell.lastRow >= cell.firstRow &&
         cell.lastCol >= cell.firstCol && cell.lastRow <= rows && cell.lastCol <= columns;
}

// The lines of a cell's content in order, depth first; a line is an object with words. A table
// nested in the cell gives its cells' lines in their reading order.
void CollectContentLines(const nsPDFData::CTextBase& object, int depth,
                         std::vector<GridLine>& lines) {
  const auto* line = nsPDFData::AsLine(&object);
  if (line == nullptr || depth > kMaxContentDepth) return;
  if (const auto* nested = nsPDFData::AsTable(&object)) {
    for (const CLogicCell* cell : nsPDFData::CellsInReadingOrder(*nested))
      CollectContentLines(*cell->content.get(), depth + 1, lines);
    return;
  }
  if (!line->words.empty()) {
    GridLine copy{line->rect, {}};
    for (const nsPDFData::CTextBase* w : line->words) {
      if (const auto* word = nsPDFData::AsWord(w)) copy.words.push_back(GridWordOf(*word));
    }
    lines.push_back(std::move(copy));
    return;
  }
  for (const nsPDFData::CTextBase* child : line->children) {
    if (child != nullptr) CollectContentLines(*child, depth + 1, lines);
  }
}

int ShownCells(const GridTable& grid) {
  int shown = 0;
  for (const std::vector<int>& row : grid.grid) {
    shown += static_cast<int>(std::count_if(row.begin(), row.end(), [](int c) { return c > 0; }));
  }
  return shown;
}

bool LooksLikeTable(const GridTable& grid) {
  return grid.Rows() >= kMinTableSlots && grid.Columns() >= kMinTableSlots &&
         ShownCells(grid) >= kMinCellsWithText;
}

bool IsListMarker(const GridPiece& piece) {
  if (piece.lines.size() != 1 || piece.lines.front().words.size() != 1) return false;
  const WString& text = piece.lines.front().words.front().text;
  if (text.size() == 1) {
    const char16_t c = text[0];
    return c == 0x2022 || c == 0x25E6 || c == 0x25AA || c == 0x00B7 || c == u'-' || c == 0x2013 ||
           c == u'*' || c == 0xF0B7;
  }
  const char16_t last = text.back();
  return text.size() <= kMaxMarkerLength && (last == u'.' || last == u')');
}

// The share of the pieces whose left, right or centre lines up with a piece of a neighbouring
// row (the row above or below): in a table the cells of a column line up from row to row, while
// the pieces of prose cut at wide gaps meet an edge of the next row only by chance.
float AlignedShare(const std::vector<const GridPiece*>& pieces, const std::vector<int>& rowOf) {
  if (pieces.empty()) return 0;
  auto near = [](float a, float b) { return std::fabs(a - b) <= kAlignSlack; };
  int aligned = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const RectF& a = pieces[i]->rect;
    for (std::size_t j = 0; j < pieces.size(); ++j) {
      if (std::abs(rowOf[j] - rowOf[i]) != 1) continue;
      const RectF& b = pieces[j]->rect;
      if (near(a.x, b.x) || near(RightOf(a), RightOf(b)) ||
          near(a.x + a.width / 2, b.x + b.width / 2)) {
        ++aligned;
        break;
      }
    }
  }
  return static_cast<float>(aligned) / static_cast<float>(pieces.size());
}

// A piece whose words are all figures.
bool IsFigurePiece(const GridPiece& piece) {
  for (const GridLine& line : piece.lines) {
    for (const GridWord& word : line.words) {
      if (!IsFigureText(word.text)) return false;
    }
  }
  return true;
}

// One step of the page's reading order: a piece of a line, or a table the passes placed.
struct FlowItem {
  GridPiece piece;
  std::unique_ptr<GridTable> table;
  bool taken = false;    // its piece went into a table read from the text
  GridEdgeTable placed;  // a table the passes placed or one read from the text: where it stands
};

void AddLinePieces(const nsPDFData::CTextLine& line, std::vector<FlowItem>& items) {
  for (GridPiece& piece : SplitLineIntoPieces(line)) items.push_back({std::move(piece), {}});
}

void AddTable(const nsPDFData::CLogicTable& table, std::vector<FlowItem>& items) {
  auto grid = std::make_unique<GridTable>(GridFromLogicTable(table));
  const GridEdgeTable placed{table.rect, grid->Rows(), grid->Columns(), GridTableOrigin::kPlaced};
  items.push_back({GridPiece{table.rect, {}, false}, std::move(grid), false, placed});
}

// The flow's lines and tables in reading order, through blocks, columns and paragraphs.
void CollectFlow(const nsPDFData::CTextLine& container, int depth, std::vector<FlowItem>& items) {
  if (depth > kMaxContentDepth) return;
  for (const nsPDFData::CTextBase* child : container.children) {
    if (const auto* table = nsPDFData::AsTable(child)) {
      AddTable(*table, items);
    } else if (const auto* line = nsPDFData::AsLine(child)) {
      if (line->kind == nsPDFData::kTextLine) {
        AddLinePieces(*line, items);
      } else {
        CollectFlow(*line, depth + 1, items);
      }
    }
  }
}

// A floating object: its tables as tables, its other lines as one floating piece.
void CollectFloating(const nsPDFData::CTextLine& object, std::vector<FlowItem>& items) {
  if (const auto* table = nsPDFData::AsTable(&object)) {
    AddTable(*table, items);
    return;
  }
  if (object.kind == nsPDFData::kTextLine) {
    AddLinePieces(object, items);
    return;
  }
  GridPiece piece;
  piece.rect = object.rect;
  piece.floating = true;
  for (const nsPDFData::CTextBase* child : object.children) {
    if (const auto* table = nsPDFData::AsTable(child)) {
      AddTable(*table, items);
    } else if (child != nullptr) {
      CollectContentLines(*child, 0, piece.lines);
    }
  }
  if (!piece.lines.empty()) items.push_back({std::move(piece), {}});
}

std::vector<FlowItem> CollectPageFlow(const nsPDFData::CTextPage& page) {
  std::vector<FlowItem> items;
  for (const nsPDFData::CTextBase* block : page.blocks) {
    if (const auto* table = nsPDFData::AsTable(block)) {
      AddTable(*table, items);
    } else if (const auto* container = nsPDFData::AsLine(block)) {
      if (container->kind == nsPDFData::kTextLine) {
        AddLinePieces(*container, items);
      } else {
        CollectFlow(*container, 0, items);
      }
    }
  }
  for (const CFloatItem* item : page.floatItems) {
    const auto* object = item ? nsPDFData::AsLine(item->object.get()) : nullptr;
    if (object != nullptr) CollectFloating(*object, items);
  }
  // Only what lies on the page counts, as for the whole-page grid.
  std::vector<FlowItem> onPage;
  for (FlowItem& item : items) {
    if (item.table != nullptr || IsInRegion(page.rect, item.piece.rect)) {
      onPage.push_back(std::move(item));
    }
  }
  return onPage;
}

// Consecutive pieces of one page line (same top and height, left to right) as one piece. Which
// pieces join is settled first, from their rectangles alone, so that each joined line's words
// are moved once into room made for all of them: a line of thousands of one-glyph pieces would
// otherwise move its words over and over as their list grows.
std::vector<GridPiece> JoinLinePieces(std::vector<GridPiece> pieces) {
  // For each piece, the piece it joins (its own index when it starts a line), and the words of
  // each starting piece's joined line.
  std::vector<std::size_t> joins(pieces.size());
  std::vector<std::size_t> words(pieces.size(), 0);
  std::size_t start = 0;
  RectF joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const GridPiece& piece = pieces[i];
    const GridPiece& last = pieces[start];
    if (i > 0 && !piece.floating && !last.floating && piece.rect.y == joined.y &&
        piece.rect.height == joined.height && piece.rect.x >= RightOf(joined) &&
        !piece.lines.empty() && !last.lines.empty()) {
      joins[i] = start;
      words[start] += piece.lines.front().words.size();
      joined = UnionRect(joined, piece.rect);
      continue;
    }
    start = joins[i] = i;
    words[i] = piece.lines.empty() ? 0 : piece.lines.front().words.size();
    joined = piece.rect;
  }
  std::vector<GridPiece> lines;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    GridPiece& piece = pieces[i];
    if (joins[i] == i) {
      if (!piece.lines.empty()) piece.lines.front().words.reserve(words[i]);
      lines.push_back(std::move(piece));
      continue;
    }
    GridPiece& last = lines.back();
    GridLine& line = last.lines.front();
    line.rect = UnionRect(line.rect, piece.lines.front().rect);
    std::vector<GridWord>& moved = piece.lines.front().words;
    line.words.insert(line.words.end(), std::make_move_iterator(moved.begin()),
                      std::make_move_iterator(moved.end()));
    last.rect = UnionRect(last.rect, piece.rect);
  }
  return lines;
}

// Lines of text outside the tables as a table of one column, one line per row.
GridTable LinesTable(std::vector<GridPiece> lines) {
  GridTable table;
  float left = lines.front().rect.x, right = RightOf(lines.front().rect);
  for (const GridPiece& line : lines) {
    left = std::min(left, line.rect.x);
    right = std::max(right, RightOf(line.rect));
  }
  table.columnBounds = {left, right};
  table.rowBounds.push_back(lines.front().rect.y);
  for (GridPiece& line : lines) {
    table.rowBounds.push_back(std::max(table.rowBounds.back(), BottomOf(line.rect)));
    table.shown.push_back(std::move(line));
    table.grid.push_back({static_cast<int>(table.shown.size())});
  }
  return table;
}

// The parts one under the other, each column as wide as its widest part's; an empty row only
// between two tables that follow each other, so that they stay two tables. A line of text next
// to a table needs none: it is no row of the table either way.
GridTable StackParts(const std::vector<GridTable>& parts, const std::vector<bool>& isTable) {
  GridTable stacked;
  stacked.merged = true;
  std::size_t boundaries = 0;
  for (const GridTable& part : parts) boundaries = std::max(boundaries, part.columnBounds.size());
  stacked.columnBounds.assign(boundaries, 0.0f);
  for (std::size_t c = 1; c < boundaries; ++c) {
    float widest = 0;
    for (const GridTable& part : parts) {
      if (c < part.columnBounds.size())
        widest = std::max(widest, part.columnBounds[c] - part.columnBounds[c - 1]);
    }
    stacked.columnBounds[c] = stacked.columnBounds[c - 1] + widest;
  }
  const std::size_t columns = boundaries > 0 ? boundaries - 1 : 0;
  auto addRow = [&](std::vector<int> row) {
    stacked.rowBounds.push_back(
        stacked.rowBounds.empty() ? 0.0f : stacked.rowBounds.back() + kStackRowStep);
    stacked.grid.push_back(std::move(row));
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0 && isTable[i] && isTable[i - 1]) addRow(std::vector<int>(columns, kGridFillerCell));
    const int offset = static_cast<int>(stacked.shown.size());
    stacked.shown.insert(stacked.shown.end(), parts[i].shown.begin(), parts[i].shown.end());
    for (const std::vector<int>& partRow : parts[i].grid) {
      std::vector<int> row(columns, kGridFillerCell);
      for (std::size_t c = 0; c < partRow.size() && c < columns; ++c) {
        row[c] = partRow[c] > 0 ? partRow[c] + offset : partRow[c];
      }
      addRow(std::move(row));
    }
  }
  return stacked;
}

}  // namespace

GridTable GridFromLogicTable(const nsPDFData::CLogicTable& table) {
  GridTable grid;
  if (table.rowBounds.size() < 2 || table.colBounds.size() < 2) return grid;
  grid.rowBounds = table.rowBounds;
  grid.columnBounds = table.colBounds;
  grid.grid.assign(table.rowBounds.size() - 1,
                   std::vector<int>(table.colBounds.size() - 1, kGridEmptyCell));
  for (const auto& cell : table.cells) {
    if (cell == nullptr || !ValidCell(*cell, table) || cell->content.get() == nullptr) continue;
    GridPiece piece;
    CollectContentLines(*cell->content.get(), 0, piece.lines);
    if (piece.lines.empty()) continue;
    piece.rect = piece.lines.front().rect;
    for (const GridLine& line : piece.lines) piece.rect = UnionRect(piece.rect, line.rect);
    grid.shown.push_back(std::move(piece));
    grid.grid[static_cast<std::size_t>(cell->firstRow - 1)]
             [static_cast<std::size_t>(cell->firstCol - 1)] = static_cast<int>(grid.shown.size());
  }
  return grid;
}

std::vector<RectF> FindAlignedTextRegions(const std::vector<GridPiece>& pieces) {
  struct Row {
    RectF rect;
    std::vector<std::size_t> members;
    int words = 0;
  };
  std::vector<std::size_t> order(pieces.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return pieces[a].rect.y < pieces[b].rect.y;
  });
  std::vector<Row> rows;
  for (std::size_t i : order) {
    const RectF& r = pieces[i].rect;
    if (rows.empty() || !(OverlapHeight(rows.back().rect, r) >
                          kRowOverlapShare * std::min(r.height, rows.back().rect.height))) {
      rows.push_back({r, {}, 0});
    }
    rows.back().rect = UnionRect(rows.back().rect, r);
    rows.back().members.push_back(i);
  }
  for (Row& row : rows) {
    std::stable_sort(row.members.begin(), row.members.end(), [&](std::size_t a, std::size_t b) {
      return pieces[a].rect.x < pieces[b].rect.x;
    });
  }
  // A row is cut into cells when it has two pieces besides a leading list marker.
  auto cut = [&](std::size_t k) {
    const std::vector<std::size_t>& members = rows[k].members;
    const bool marker = !members.empty() && IsListMarker(pieces[members.front()]);
    return members.size() >= (marker ? 3u : 2u);
  };
  auto close = [&](std::size_t k) {
    return rows[k].rect.y - BottomOf(rows[k - 1].rect) <=
           kMaxRowGapShare * std::max(rows[k].rect.height, rows[k - 1].rect.height);
  };
  std::vector<RectF> regions;
  std::size_t k = 0;
  while (k < rows.size()) {
    if (!cut(k)) {
      ++k;
      continue;
    }
    std::size_t last = k;
    // A run goes on through rows cut into cells, and through one uncut row between two of them.
    while (last + 1 < rows.size() && close(last + 1)) {
      if (cut(last + 1)) {
        ++last;
      } else if (last + 2 < rows.size() && cut(last + 2) && close(last + 2)) {
        last += 2;
      } else {
        break;
      }
    }
    std::vector<PieceRow> run;
    std::vector<const GridPiece*> members;
    std::vector<int> rowOf;
    int cutRows = 0;
    RectF rect = rows[k].rect;
    for (std::size_t r = k; r <= last; ++r) {
      PieceRow row{rows[r].rect, static_cast<int>(rows[r].members.size()), 0};
      for (std::size_t m : rows[r].members) {
        for (const GridLine& line : pieces[m].lines)
          row.words += static_cast<int>(line.words.size());
        members.push_back(&pieces[m]);
        rowOf.push_back(static_cast<int>(r));
      }
      run.push_back(row);
      if (cut(r)) ++cutRows;
      rect = UnionRect(rect, rows[r].rect);
    }
    if (cutRows >= kMinAlignedRows && RowsLineUpInColumns(run, kMaxWordsPerLooseCell) &&
        AlignedShare(members, rowOf) >= kMinAlignedPieceShare) {
      regions.push_back(rect);
    }
    k = last + 1;
  }
  return regions;
}

void JoinWrappedRows(GridTable& table) {
  // Top down, so that a cell wrapped over three lines joins its second line first, then its
  // third into the joined row.
  for (std::size_t r = 1; r < table.grid.size();) {
    std::vector<int>& row = table.grid[r];
    const std::vector<int>& above = table.grid[r - 1];
    std::size_t filled = 0, filledAbove = 0;
    bool continues = true;
    for (std::size_t c = 0; c < row.size() && continues; ++c) {
      if (above[c] > 0) ++filledAbove;
      if (row[c] <= 0) continue;
      ++filled;
      if (above[c] <= 0) {
        continues = false;
        break;
      }
      const GridPiece& piece = table.shown[static_cast<std::size_t>(row[c] - 1)];
      const GridPiece& upper = table.shown[static_cast<std::size_t>(above[c] - 1)];
      if (piece.floating || upper.floating || piece.lines.empty() || upper.lines.empty() ||
          piece.lines.front().words.empty()) {
        continues = false;
        break;
      }
      const float gap = piece.rect.y - BottomOf(upper.rect);
      const bool under = gap <= kWrapGapShare * piece.rect.height;
      const bool indented = std::fabs(piece.rect.x - upper.lines.back().rect.x) <= kWrapIndentSlack;
      const WString& first = piece.lines.front().words.front().text;
      const bool lowerCase = !first.empty() && first[0] >= u'a' && first[0] <= u'z';
      // Figures do not wrap: right-aligned figures as wide as those above start where they do,
      // yet they are the next row's values (a row with an empty cell is no continuation). A
      // bullet opens the next item of a list set out in columns, never a wrapped line.
      if (!under || !(indented || lowerCase) || IsFigurePiece(piece) || IsLoneBulletGlyph(first))
        continues = false;
    }
    if (!continues || filled == 0 || filled >= filledAbove) {
      ++r;
      continue;
    }
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (row[c] <= 0) continue;
      GridPiece& piece = table.shown[static_cast<std::size_t>(row[c] - 1)];
      GridPiece& upper = table.shown[static_cast<std::size_t>(above[c] - 1)];
      upper.rect = UnionRect(upper.rect, piece.rect);
      upper.lines.insert(upper.lines.end(), piece.lines.begin(), piece.lines.end());
      piece.lines.clear();
    }
    table.grid.erase(table.grid.begin() + static_cast<std::ptrdiff_t>(r));
    if (r < table.rowBounds.size()) {
      table.rowBounds.erase(table.rowBounds.begin() + static_cast<std::ptrdiff_t>(r));
    }
  }
}

GridTable BuildRegionGrid(const nsPDFData::CTextPage& page) {
  std::vector<FlowItem> items = CollectPageFlow(page);
  if (items.empty()) return {};
  // Rule-less tables among the pieces outside the placed tables. The pieces move out of the
  // items for the search and back once it is done: a page of many thousands of words is not
  // copied for it.
  std::vector<std::size_t> pieceItems;
  std::vector<GridPiece> pieces;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].table != nullptr) continue;
    pieceItems.push_back(i);
    pieces.push_back(std::move(items[i].piece));
  }
  for (const RectF& region : FindAlignedTextRegions(pieces)) {
    std::vector<GridPiece> inside;
    std::vector<std::size_t> members;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      if (items[pieceItems[k]].taken || !IsInRegion(region, pieces[k].rect)) continue;
      inside.push_back(pieces[k]);
      members.push_back(pieceItems[k]);
    }
    if (inside.empty()) continue;
    GridTable grid = BuildTableFromPieces(std::move(inside));
    JoinWrappedRows(grid);
    if (!LooksLikeTable(grid)) continue;
    for (std::size_t m : members) items[m].taken = true;
    // The table stands where its first piece stood in the reading order.
    items[members.front()].placed =
        GridEdgeTable{region, grid.Rows(), grid.Columns(), GridTableOrigin::kReadFromText};
    items[members.front()].table = std::make_unique<GridTable>(std::move(grid));
  }
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    items[pieceItems[k]].piece = std::move(pieces[k]);
  }

  std::vector<GridTable> parts;
  std::vector<bool> isTable;
  std::vector<GridEdgeTable> placed;
  std::vector<GridPiece> lines;
  auto flushLines = [&] {
    if (!lines.empty()) {
      parts.push_back(LinesTable(JoinLinePieces(std::move(lines))));
      isTable.push_back(false);
      placed.emplace_back();
    }
    lines.clear();
  };
  for (FlowItem& item : items) {
    if (item.table != nullptr) {
      flushLines();
      if (!item.table->shown.empty()) {
        parts.push_back(std::move(*item.table));
        isTable.push_back(true);
        placed.push_back(item.placed);
      }
    } else if (!item.taken) {
      lines.push_back(std::move(item.piece));
    }
  }
  flushLines();
  if (parts.empty()) return {};
  GridTable grid = parts.size() == 1 ? std::move(parts.front()) : StackParts(parts, isTable);
  // The tables the grid begins and ends with, so that a table going on over a page break can be
  // joined on one sheet.
  grid.firstTable = placed.front();
  grid.lastTable = placed.back();
  return grid;
}

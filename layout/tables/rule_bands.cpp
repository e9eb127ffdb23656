// Finds tables drawn with horizontal rules only. The page's long horizontal rules are sorted
// top to bottom; two neighbouring rules of about the same extent enclose a gap, and the text in
// the gap decides what the gap is: nothing, rows cut into short cells (a table's rows), or
// anything else (prose, a boxed note, text sticking out past the rules). A run of rules whose
// gaps are all empty or tabular, at least one of them tabular, is a table from its first rule to
// its last; a prose gap ends the run, so two tables with a paragraph between stay two tables.
// Shorter rules lying within the run's span (under a group of column headings, over a total)
// belong to the table: the gaps are read from one rule of the table's width to the next.
#include "layout/tables/rule_bands.h"

#include <algorithm>
#include <cmath>

#include "layout/tables/number_columns.h"
#include "layout/tables/sheet_grid.h"

namespace {

// Rules shorter than this underline words or mark a signature line; a table's rules are longer.
constexpr float kMinBandRuleWidth = 72;
// Rules closer than this one under the other are one rule drawn double.
constexpr float kSameRuleDistance = 3;
// The rules of one table start and end within this share of the wider rule of each other.
constexpr float kExtentSlackShare = 0.1f;
// Text may stick out this far past the rules' ends and still lie between them.
constexpr float kTextOverhang = 6;
// At least this share of a gap's rows must be cut into two or more cells.
constexpr float kMinTabularRowShare = 0.5f;
// Pieces of more words than this on average are lines of prose columns, not cells.
constexpr float kMaxWordsPerCell = 5;
// Two pieces share a row when they overlap vertically by more than this share of the lower one.
constexpr float kRowOverlapShare = 0.5f;

struct BandRule {
  float left = 0;
  float right = 0;
  float y = 0;
};

enum class GapKind { kEmpty, kTabular, kOther };

int WordCount(const GridPiece& piece) {
  int words = 0;
  for (const GridLine& line : piece.lines) words += static_cast<int>(line.words.size());
  return words;
}

bool InsideAny(const RectF& rect, const std::vector<RectF>& taken) {
  return std::any_of(taken.begin(), taken.end(), [&](const RectF& t) {
    return OverlapWidth(rect, t) > 0 && rect.y >= t.y - kRuleEndSnap &&
           rect.y <= BottomOf(t) + kRuleEndSnap;
  });
}

// The long horizontal rules outside the tables already found, top first, double rules as one.
std::vector<BandRule> CollectBandRules(const RuleList& hRules, const std::vector<RectF>& taken) {
  std::vector<BandRule> rules;
  for (const DrawItem* rule : hRules) {
    const RectF& r = rule->ruleRect;
    if (!(r.width >= kMinBandRuleWidth) || InsideAny(r, taken)) continue;
    rules.push_back({r.x, RightOf(r), r.y + r.height / 2});
  }
  std::stable_sort(rules.begin(), rules.end(),
                   [](const BandRule& a, const BandRule& b) { return a.y < b.y; });
  std::vector<BandRule> merged;
  for (const BandRule& rule : rules) {
    if (!merged.empty() && rule.y - merged.back().y < kSameRuleDistance &&
        rule.left < merged.back().right && merged.back().left < rule.right) {
      merged.back().left = std::min(merged.back().left, rule.left);
      merged.back().right = std::max(merged.back().right, rule.right);
      continue;
    }
    merged.push_back(rule);
  }
  return merged;
}

bool SameExtent(const BandRule& a, const BandRule& b) {
  const float slack = kExtentSlackShare * std::max(a.right - a.left, b.right - b.left);
  return std::fabs(a.left - b.left) <= slack && std::fabs(a.right - b.right) <= slack;
}

// Whether `inner` is a shorter rule within the span of `outer`: a rule under a group of column
// headings or over a total, drawn inside the table rather than bounding it.
bool WithinExtent(const BandRule& outer, const BandRule& inner) {
  const float slack = kExtentSlackShare * (outer.right - outer.left);
  return inner.left >= outer.left - slack && inner.right <= outer.right + slack;
}

RectF Between(const BandRule& top, const BandRule& bottom) {
  const float left = std::min(top.left, bottom.left) - kTextOverhang;
  const float right = std::max(top.right, bottom.right) + kTextOverhang;
  return {left, top.y, right - left, bottom.y - top.y};
}

// What the text between two rules is. Text of the strip that reaches past the rules' ends makes
// the gap no table gap: the rules do not span it.
GapKind ClassifyGap(const nsPDFData::CTextPage& page, const BandRule& top, const BandRule& bottom,
                    const std::vector<RectF>& taken) {
  const RectF gap = Between(top, bottom);
  // Two rules around a table already found enclose it (a page's border): they are no rows of
  // another table.
  for (const RectF& t : taken) {
    if (OverlapWidth(t, gap) > 0 && OverlapHeight(t, gap) > 0) return GapKind::kOther;
  }
  const RectF strip{page.rect.x, gap.y, page.rect.width, gap.height};
  std::vector<GridPiece> pieces;
  for (GridPiece& piece : CollectPagePieces(page, strip)) {
    if (!(OverlapWidth(piece.rect, gap) > 0)) continue;  // beside the rules, in another column
    if (!IsInRegion(gap, piece.rect)) return GapKind::kOther;
    pieces.push_back(std::move(piece));
  }
  if (pieces.empty()) return GapKind::kEmpty;
  pieces = CutAtFigureColumns(std::move(pieces));
  return RowsLineUpInColumns(GroupPiecesIntoRows(pieces), kMaxWordsPerCell) ? GapKind::kTabular
                                                                            : GapKind::kOther;
}

}  // namespace

std::vector<PieceRow> GroupPiecesIntoRows(const std::vector<GridPiece>& pieces) {
  std::vector<const GridPiece*> sorted;
  for (const GridPiece& piece : pieces) sorted.push_back(&piece);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const GridPiece* a, const GridPiece* b) { return a->rect.y < b->rect.y; });
  std::vector<PieceRow> rows;
  for (const GridPiece* piece : sorted) {
    const RectF& r = piece->rect;
    const bool joins =
        !rows.empty() && OverlapHeight(rows.back().rect, r) >
                             kRowOverlapShare * std::min(r.height, rows.back().rect.height);
    if (!joins) rows.push_back({r, 0, 0});
    PieceRow& row = rows.back();
    row.rect = UnionRect(row.rect, r);
    ++row.pieces;
    row.words += WordCount(*piece);
  }
  return rows;
}

bool RowsLineUpInColumns(const std::vector<PieceRow>& rows, float maxWordsPerCell) {
  if (rows.empty()) return false;
  int cut = 0, pieces = 0, words = 0;
  for (const PieceRow& row : rows) {
    if (row.pieces >= 2) ++cut;
    pieces += row.pieces;
    words += row.words;
  }
  if (cut == 0 || static_cast<float>(cut) < kMinTabularRowShare * static_cast<float>(rows.size()))
    return false;
  return static_cast<float>(words) <= maxWordsPerCell * static_cast<float>(pieces);
}

std::vector<RectF> FindRuleBandTables(const RuleList& hRules, const nsPDFData::CTextPage& page,
                                      const std::vector<RectF>& taken) {
  const std::vector<BandRule> rules = CollectBandRules(hRules, taken);
  std::vector<RectF> bands;
  std::size_t first = 0;
  while (first + 1 < rules.size()) {
    std::size_t last = first;
    bool tabular = false;
    for (std::size_t next = first + 1; next < rules.size(); ++next) {
      if (!SameExtent(rules[first], rules[next])) {
        if (WithinExtent(rules[first], rules[next])) continue;  // a rule inside the table
        break;
      }
      const GapKind kind = ClassifyGap(page, rules[last], rules[next], taken);
      if (kind == GapKind::kOther) break;
      tabular = tabular || kind == GapKind::kTabular;
      last = next;
    }
    if (tabular) {
      const float left =
          std::min_element(rules.begin() + first, rules.begin() + last + 1, [](auto& a, auto& b) {
            return a.left < b.left;
          })->left;
      const float right =
          std::max_element(rules.begin() + first, rules.begin() + last + 1, [](auto& a, auto& b) {
            return a.right < b.right;
          })->right;
      bands.push_back({left, rules[first].y, right - left, rules[last].y - rules[first].y});
    }
    first = std::max(first + 1, last);
  }
  return bands;
}

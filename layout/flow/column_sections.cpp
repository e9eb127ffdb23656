// Column sections: a band (block) whose paragraphs stand side by side has gutters between them.
// Bands below whose gutters line up with the first band's, and whose text continues the text of
// the columns above, join it; the run becomes one block with one paragraph per column, so that
// the document flows the text down each column instead of across the page band by band.
#include "layout/flow/column_sections.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

#include "layout/flow/flow_measure.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

namespace {

using BlockIt = nsPDFData::NodeList::iterator;

CTextLine* L(CTextBase* b) { return static_cast<CTextLine*>(b); }

// The outer gutters reach past the page on both sides, so every paragraph lies between two.
constexpr float kLeftGutterStart = -10;
constexpr float kRightGutterBeyondPage = 100;
// Paragraphs this close (points) or overlapping form one column.
constexpr float kTouchingColumns = 1;
// A paragraph may reach this far (points) into the gutter on its right and still be in the column.
constexpr float kColumnRightTolerance = 2;
// A column's head stands apart from the band above it by at least this many of its heights more
// than from the columns below it (a section's gap above, the lines' own pitch below).
constexpr float kColumnHeadGapLines = 0.5f;
// Bands of more than this many gutters (two or more columns) are joined by continuing text.
constexpr std::size_t kMultiColumnGutters = 2;

float Middle(const FlowRect& g) { return g.x + g.width / 2; }

FlowRect MakeGutter(float x, float w) {
  FlowRect g{};
  g.x = x;
  g.width = w;
  return g;
}

void AddGutter(CTextLine* block, float x, float w) { block->gutters.push_back(MakeGutter(x, w)); }

// The column of a section that a stray paragraph lies nearest to, by horizontal centres.
std::size_t NearestColumn(const CTextLine* paragraph, const GutterList& gutters) {
  float centre = paragraph->rect.x + paragraph->rect.width / 2;
  std::size_t best = 1;
  float bestDistance = std::numeric_limits<float>::max();
  for (std::size_t i = 1; i < gutters.size(); ++i) {
    float columnCentre = (Middle(gutters[i - 1]) + Middle(gutters[i])) / 2;
    float distance = std::fabs(centre - columnCentre);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

// The gutters of a run and of the next band, paired where they overlap.
struct Pairing {
  std::size_t count = 0;    // how many pairs overlap
  std::size_t longest = 0;  // the larger of the two gutter counts
  GutterList overlaps;      // where a gutter of the run and one of the band overlap
};

Pairing PairGutters(const GutterList& run, const GutterList& next) {
  Pairing result;
  result.longest = std::max(run.size(), next.size());
  bool runOuter = run.size() >= next.size();
  const GutterList& outer = runOuter ? run : next;
  const GutterList& inner = runOuter ? next : run;
  for (const FlowRect& o : outer) {
    for (const FlowRect& i : inner) {
      const FlowRect& g = runOuter ? o : i;
      const FlowRect& b = runOuter ? i : o;
      if (OverlapWidth(g, b) > 0) result.overlaps.push_back(IntersectRect(b, g));
    }
  }
  result.count = result.overlaps.size();
  return result;
}

class SectionWalk {
 public:
  explicit SectionWalk(CTextPage* page) : page_(page) {}

  void Run() {
    auto& blocks = page_->blocks;
    if (blocks.empty()) return;
    Restart(blocks.begin());
    while (true) {
      BlockIt b = std::next(run_.back());
      if (b == blocks.end()) break;
      CTextLine* a = L(*run_.front());
      if (BlockHasTable(a)) {
        Restart(b);
        continue;
      }
      if (BlockHasTable(L(*b))) {
        Close();
        BlockIt after = std::next(b);
        if (after == blocks.end()) {
          Restart(b);
          break;
        }
        Restart(after);
        continue;
      }
      if (run_.size() == 1 && !setUp_) {
        gutters_ = GuttersOf(a);
        range_ = BlockItemRange(a);
        setUp_ = true;
      }
      if (gutters_.size() == kMultiColumnGutters && HeadsColumnOfNextBand(b)) {
        Close();
        Restart(b);
        continue;
      }
      if (Joins(L(*b))) {
        run_.push_back(b);
      } else {
        Close();
        Restart(b);
      }
    }
    Close();
  }

 private:
  void Restart(BlockIt at) {
    run_.assign(1, at);
    setUp_ = false;
    gutters_.clear();
  }

  bool Joins(CTextLine* b) {
    GutterList bGutters = GuttersOf(b);
    Pairing pairing = PairGutters(gutters_, bGutters);
    bool join = false;
    ItemRange bRange = BlockItemRange(b);
    if (pairing.count == pairing.longest && pairing.count > kMultiColumnGutters) {
      join = (bRange.lowest < range_.highest && bRange.highest > range_.lowest) ||
             ColumnsContinue(pairing.overlaps, RunBlocks(), b);
    } else if (pairing.count == kMultiColumnGutters && gutters_.size() == kMultiColumnGutters &&
               bGutters.size() == kMultiColumnGutters) {
      join = true;
    }
    if (join) {
      gutters_ = pairing.overlaps;
      FoldItemRange(range_, bRange);
    }
    return join;
  }

  // Block b, a band of one column below a run of one column, lies within one column of the band
  // after it, a band of several columns whose text in that column goes on from b's, and stands
  // apart from the run above by a clearly wider gap than from the band below: b is that column's
  // head, set a line or two above the other columns' tops (the next column of a report goes on
  // while the first opens a section below a gap), not more of the run above it.
  bool HeadsColumnOfNextBand(BlockIt b) const {
    const BlockIt after = std::next(b);
    if (after == page_->blocks.end()) return false;
    const CTextLine* above = L(*run_.back());
    CTextLine* band = L(*b);
    const CTextLine* next = L(*after);
    const float gapAbove = band->rect.y - BottomOf(above->rect);
    const float gapBelow = next->rect.y - BottomOf(band->rect);
    if (!(gapAbove - gapBelow > kColumnHeadGapLines * band->rect.height)) return false;
    const GutterList bandGutters = GuttersOf(band);
    const GutterList nextGutters = GuttersOf(next);
    if (bandGutters.size() != kMultiColumnGutters || nextGutters.size() <= kMultiColumnGutters ||
        BlockHasTable(band) || BlockHasTable(next)) {
      return false;
    }
    const Pairing pairing = PairGutters(bandGutters, nextGutters);
    return pairing.count == pairing.longest && ColumnsContinue(pairing.overlaps, {band}, next);
  }

  std::vector<CTextLine*> RunBlocks() const {
    std::vector<CTextLine*> blocks;
    for (BlockIt it : run_) blocks.push_back(L(*it));
    return blocks;
  }

  void Close() {
    if (run_.size() == 1) {
      MergeSingleLineFragments(L(*run_.front()));
    } else {
      BuildSection(page_, run_, gutters_);
    }
  }

  CTextPage* page_;
  std::vector<BlockIt> run_;
  bool setUp_ = false;
  GutterList gutters_;
  ItemRange range_ = EmptyItemRange();
};

}  // namespace

void BuildSection(CTextPage* page, const std::vector<nsPDFData::NodeList::iterator>& run,
                  const GutterList& gutters) {
  if (run.empty() || gutters.size() < 2) return;  // no column to hold the text
  // The run's blocks stay on the page until the section takes their place.
  CTextLine* section = page->arena.Make<CTextLine>(nsPDFData::kTextBlock);
  std::vector<CTextLine*> columns;
  columns.reserve(gutters.size() - 1);
  for (std::size_t i = 1; i < gutters.size(); ++i) {
    CTextLine* column = page->arena.Make<CTextLine>(nsPDFData::kTextParagraph);
    section->children.push_back(column);
    columns.push_back(column);
  }
  for (BlockIt it : run) {
    CTextLine* block = L(*it);
    std::vector<bool> placed(block->children.size(), false);
    for (std::size_t i = 1; i < gutters.size(); ++i) {
      float left = Middle(gutters[i - 1]);
      float right = Middle(gutters[i]);
      std::vector<CTextLine*> collected;
      std::size_t k = 0;
      for (CTextBase* p : block->children) {
        if (left < p->rect.x && RightOf(p->rect) < right + kColumnRightTolerance) {
          collected.push_back(L(p));
          placed[k] = true;
        }
        ++k;
      }
      MergeColumnList(collected, columns[i - 1]);
    }
    // A paragraph that fits no column goes into the nearest one rather than being lost.
    std::size_t k = 0;
    for (CTextBase* p : block->children) {
      if (!placed[k++] && !L(p)->children.empty() && !columns.empty()) {
        MergeColumnList({L(p)}, columns[NearestColumn(L(p), gutters) - 1]);
      }
    }
  }
  RecomputeBounds(section);
  // The blocks gave their paragraphs' lines to the columns; what is left of them goes.
  *run.front() = section;
  for (std::size_t i = 1; i < run.size(); ++i) page->blocks.erase(run[i]);
}

GutterList GuttersOf(const CTextLine* block) { return block->gutters; }

bool BlockHasTable(const CTextLine* block) {
  for (const CTextBase* p : block->children) {
    auto* paragraph = AsLine(p);
    if (!paragraph) continue;
    for (const CTextBase* child : paragraph->children) {
      if (IsTable(child)) return true;
    }
  }
  return false;
}

void ComputeGutters(CTextLine* block, float pageWidth) {
  auto& paragraphs = block->children;
  if (paragraphs.empty()) return;
  block->gutters.clear();
  paragraphs.sort(LessByLeft);
  AddGutter(block, kLeftGutterStart, paragraphs.front()->rect.x - kLeftGutterStart);
  BlockIt prev = paragraphs.begin();
  for (BlockIt it = std::next(prev); it != paragraphs.end();) {
    CTextLine* p = L(*prev);
    CTextLine* n = L(*it);
    float gap = n->rect.x - RightOf(p->rect);
    if (gap <= kTouchingColumns && !IsTable(FirstChild(p)) && !IsTable(FirstChild(n))) {
      MergeColumnInto(n, p);
      it = paragraphs.erase(it);
    } else {
      AddGutter(block, RightOf(p->rect), std::max(gap, 0.0f));
      prev = it++;
    }
  }
  float edge = RightOf((*prev)->rect);
  AddGutter(block, edge, std::max(pageWidth - edge + kRightGutterBeyondPage, 0.0f));
}

bool ColumnsContinue(const GutterList& gutters, const std::vector<CTextLine*>& runBlocks,
                     const CTextLine* block) {
  bool matched = false;
  for (std::size_t c = 1; c < gutters.size(); ++c) {
    float lo = Middle(gutters[c - 1]);
    float hi = Middle(gutters[c]);
    auto inColumn = [lo, hi](const CTextBase* p) {
      return p->rect.x > lo && RightOf(p->rect) < hi;
    };
    bool any = false;
    int highest = -1;
    for (const CTextLine* runBlock : runBlocks) {
      for (const CTextBase* p : runBlock->children) {
        if (!inColumn(p)) continue;
        any = true;
        highest = std::max(highest, ParagraphItemRange(p).highest);
      }
    }
    bool below = false;
    int lowest = EmptyItemRange().lowest;
    for (const CTextBase* p : block->children) {
      if (!inColumn(p)) continue;
      below = true;
      lowest = std::min(lowest, ParagraphItemRange(p).lowest);
    }
    if (any && below) {
      matched = true;
      if (highest + 1 != lowest) return false;
    }
  }
  return matched;
}

void BuildColumnSections(CTextPage* page) {
  for (CTextBase* b : page->blocks) ComputeGutters(L(b), page->rect.width);
  page->blocks.sort(LessByTop);
  SectionWalk(page).Run();
}

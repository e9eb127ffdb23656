// Ruled tables printed sideways. Text extraction sets turned text apart as floating lines, which
// the table passes never read, so a landscape table placed on a portrait page was lost as loose
// lines. Here every frame of crossing rules that holds turned lines (and no upright text) is
// turned a quarter about its own top-left corner, with its rules and the words of those lines, on
// a scratch page; the ordinary table search runs there; the tables it keeps join the page's table
// areas as they stand, so each reads upright with its rows as a reader of the turned page sees
// them, and the writers place it like any other table at the frame's corner (moved left as far as
// it must to end within the page, as a table turned upright is as wide as the frame was tall).
// The scratch page,
// which owns the table areas and the cell containers, is handed to the page's arena.
// The page's filled shapes in the frame turn with it and are the scratch page's shapes, so the
// cells read their backgrounds there as upright cells do; a shape a cell took as its background
// is then decoration of the page's table too, and leaves the drawings like an upright one.
// A table area the user marked over such text turns the same way, its own rules with it, and its
// table is built on the scratch page as marked tables are. The preview only asks whether a frame
// reads so, and gets the page back as it was; its re-reading of a marked area runs the chosen
// builder on the turned area and turns the rules it finds back onto the page.
#include "layout/tables/sideways_tables.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "layout/flow/flow_geometry.h"
#include "layout/tables/area_edits.h"
#include "layout/tables/border_grid.h"
#include "layout/tables/table_passes.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

// Text rising up the page (read from bottom to top) and text falling down it.
constexpr int kRisingAngle = 90;
constexpr int kFallingAngle = 270;
// Drawn pieces this far outside a frame still belong to its table: rule ends overshoot the
// corners they meet by about this much.
constexpr float kFrameSlack = kRuleEndSnap;

// A quarter turn about a frame's top-left corner that stands the frame's turned text upright;
// the frame's width and height exchange. A turned frame that would run past the page's right
// edge (a landscape table set sideways on a portrait page is wider upright than the frame was)
// moves left until it ends there, or to the page's left edge when it is wider than the page.
class QuarterTurn {
 public:
  QuarterTurn(const RectF& frame, int angle, float pageWidth)
      : frame_(frame),
        rising_(angle == kRisingAngle),
        left_(std::max(0.0f, std::min(frame.x, pageWidth - frame.height))) {}

  void Map(float& x, float& y) const {
    const float fx = frame_.x;
    const float fy = frame_.y;
    const float nx = rising_ ? left_ + (BottomOf(frame_) - y) : left_ + (y - fy);
    const float ny = rising_ ? fy + (x - fx) : fy + (RightOf(frame_) - x);
    x = nx;
    y = ny;
  }

  RectF Map(const RectF& r) const {
    return MapCorners(r, [this](float& x, float& y) { Map(x, y); });
  }

  // The page's rectangle that turns into `r`.
  RectF MapBack(const RectF& r) const {
    return MapCorners(r, [this](float& x, float& y) { Unmap(x, y); });
  }

  // The frame's rectangle once turned.
  RectF Turned() const { return {left_, frame_.y, frame_.height, frame_.width}; }

 private:
  template <class PointMap>
  static RectF MapCorners(const RectF& r, const PointMap& map) {
    float x0 = r.x, y0 = r.y, x1 = RightOf(r), y1 = BottomOf(r);
    map(x0, y0);
    map(x1, y1);
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
  }

  void Unmap(float& x, float& y) const {
    const float fx = frame_.x;
    const float fy = frame_.y;
    const float ox = rising_ ? fx + (y - fy) : RightOf(frame_) - (y - fy);
    const float oy = rising_ ? BottomOf(frame_) - (x - left_) : fy + (x - left_);
    x = ox;
    y = oy;
  }

  RectF frame_;
  bool rising_;
  float left_;  // the turned frame's left edge
};

bool IsTurned(const CFloatItem& item) {
  return item.rotation == kRisingAngle || item.rotation == kFallingAngle;
}

const CTextLine* TurnedLine(const CFloatItem& item) {
  const CTextLine* line = nsPDFData::AsLine(item.object.get());
  return line != nullptr && line->kind == nsPDFData::kTextLine && !line->words.empty() ? line
                                                                                       : nullptr;
}

RectF Expanded(const RectF& r, float by) {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

bool Inside(const RectF& box, const RectF& rect) {
  return box.x >= rect.x && box.y >= rect.y && RightOf(box) <= RightOf(rect) &&
         BottomOf(box) <= BottomOf(rect);
}

// Some upright block of the page lies mostly in the frame: its table is the ordinary passes'.
bool HoldsUprightText(const CTextPage& page, const RectF& frame) {
  for (const CTextBase* block : page.blocks) {
    if (LiesMostlyIn(block->rect, frame)) return true;
  }
  return false;
}

// A word's place before it was turned, to put it back when no table took it.
struct WordPlace {
  CTextWord* word = nullptr;
  RectF rect;
  std::vector<RectF> charRects;
};

// One turned line of the frame: its floating item and its words' places before the turn.
struct TurnedLineOf {
  CFloatItem* item = nullptr;
  std::vector<WordPlace> places;
};

// The turned floating lines of one angle that lie mostly in the frame.
std::vector<TurnedLineOf> TurnedLinesIn(const CTextPage& page, const RectF& frame, int angle) {
  std::vector<TurnedLineOf> lines;
  for (CFloatItem* item : page.floatItems) {
    if (item->rotation != angle) continue;
    const CTextLine* line = TurnedLine(*item);
    if (line == nullptr || !LiesMostlyIn(line->rect, frame)) continue;
    TurnedLineOf turned{item, {}};
    for (CTextBase* object : line->words) {
      CTextWord* word = nsPDFData::AsWord(object);
      if (word != nullptr) turned.places.push_back({word, word->rect, word->charRects});
    }
    lines.push_back(std::move(turned));
  }
  return lines;
}

// The angle most of the frame's turned lines share (0 when none lies in it).
int FrameAngle(const CTextPage& page, const RectF& frame) {
  int rising = 0, falling = 0;
  for (const CFloatItem* item : page.floatItems) {
    const CTextLine* line = IsTurned(*item) ? TurnedLine(*item) : nullptr;
    if (line == nullptr || !LiesMostlyIn(line->rect, frame)) continue;
    (item->rotation == kRisingAngle ? rising : falling) += 1;
  }
  if (rising == 0 && falling == 0) return 0;
  return rising >= falling ? kRisingAngle : kFallingAngle;
}

void TurnPiece(DrawItem& piece, const QuarterTurn& turn) {
  DrawPoints& p = piece.points;
  turn.Map(p.x0, p.y0);
  turn.Map(p.x1, p.y1);
  turn.Map(p.x2, p.y2);
  turn.Map(p.x3, p.y3);
  piece.bounds = turn.Map(piece.bounds);
  // The scratch page splits its rules afresh.
  piece.ruleRect = {};
  piece.absorbed.clear();
  piece.isAbsorbed = 0;
  piece.isHorizontal = 0;
  piece.mark = 0;
  piece.whollyUsed = 0;
  piece.usedIntervals.clear();
}

// The page's filled shapes that turned whole onto the scratch page, each with its copy there.
struct TurnedShapes {
  std::vector<DrawGroup*> copies;  // the scratch page's shapes, ordered by top
  std::vector<std::pair<DrawGroup*, const DrawGroup*>> pairs;  // page shape, its copy

  // A page shape whose copy a table of the scratch page took as a cell background.
  void CarryDecorationBack() const {
    for (const auto& [shape, copy] : pairs) {
      if (copy->usedForDecoration != 0) shape->usedForDecoration = 1;
    }
  }
};

// Turned copies of the page's drawn pieces that lie in the frame, grouped as on the page. The
// page's shapes (`shapes`) copied whole are the scratch page's shapes; one only partly in the
// frame is not, since a part would paint a background the page does not show there.
TurnedShapes AddTurnedDrawings(CTextPage& scratch, const CTextPage& page, const RectF& frame,
                               const QuarterTurn& turn, const std::vector<DrawGroup*>& shapes) {
  const std::unordered_set<const DrawGroup*> isShape(shapes.begin(), shapes.end());
  TurnedShapes turnedShapes;
  const RectF reach = Expanded(frame, kFrameSlack);
  for (DrawGroup* group : page.drawGroups) {
    if (OverlapWidth(group->bounds, reach) <= 0 || OverlapHeight(group->bounds, reach) <= 0)
      continue;
    DrawGroup* copy = nullptr;
    for (const auto& piece : group->items) {
      if (!Inside(piece->bounds, reach)) continue;
      if (copy == nullptr) {
        copy = scratch.arena.Make<DrawGroup>();
        copy->red = group->red;
        copy->green = group->green;
        copy->blue = group->blue;
        copy->alpha = group->alpha;
        copy->filled = group->filled;
        copy->visible = group->visible;
        copy->partlyPainted = group->partlyPainted;
        copy->displayItemNo = group->displayItemNo;
        copy->ordinal = group->ordinal;
      }
      auto turned = std::make_unique<DrawItem>(*piece);
      TurnPiece(*turned, turn);
      copy->bounds = copy->items.empty() ? turned->bounds : UnionRect(copy->bounds, turned->bounds);
      copy->items.push_back(std::move(turned));
    }
    if (copy == nullptr) continue;
    scratch.drawGroups.push_back(copy);
    if (isShape.count(group) != 0 && copy->items.size() == group->items.size()) {
      turnedShapes.copies.push_back(copy);
      turnedShapes.pairs.emplace_back(group, copy);
    }
  }
  std::stable_sort(turnedShapes.copies.begin(), turnedShapes.copies.end(), LessGroupByTop);
  return turnedShapes;
}

// Stands the lines' words upright and gives each line a block of its own on the scratch page,
// in top-to-bottom order as the table passes expect.
void AddTurnedText(CTextPage& scratch, std::vector<TurnedLineOf>& lines, const QuarterTurn& turn) {
  std::vector<CTextLine*> blocks;
  for (TurnedLineOf& turned : lines) {
    CTextLine* line = scratch.arena.Make<CTextLine>(nsPDFData::kTextLine);
    line->firstItemNo = nsPDFData::AsLine(turned.item->object.get())->firstItemNo;
    for (WordPlace& place : turned.places) {
      place.word->rect = turn.Map(place.rect);
      for (RectF& box : place.word->charRects) box = turn.Map(box);
      line->rect = line->words.empty() ? place.word->rect : UnionRect(line->rect, place.word->rect);
      line->words.push_back(place.word);
    }
    line->words.sort(nsPDFData::LessByLeft);
    CTextLine* paragraph = scratch.arena.Make<CTextLine>(nsPDFData::kTextParagraph);
    CTextLine* block = scratch.arena.Make<CTextLine>(nsPDFData::kTextBlock);
    paragraph->rect = block->rect = line->rect;
    paragraph->firstItemNo = block->firstItemNo = line->firstItemNo;
    paragraph->children.push_back(line);
    block->children.push_back(paragraph);
    blocks.push_back(block);
  }
  std::stable_sort(blocks.begin(), blocks.end(), nsPDFData::LessByTop);
  for (CTextLine* block : blocks) scratch.blocks.push_back(block);
}

// The words still in the scratch page's flow: those no table took.
std::unordered_set<const CTextBase*> WordsLeftInFlow(const CTextPage& scratch) {
  std::unordered_set<const CTextBase*> left;
  for (const CTextBase* block : scratch.blocks) {
    for (const CTextBase* paragraph : nsPDFData::AsLine(block)->children) {
      for (const CTextBase* line : nsPDFData::AsLine(paragraph)->children) {
        for (const CTextBase* word : nsPDFData::AsLine(line)->words) left.insert(word);
      }
    }
  }
  return left;
}

// Puts the words no table took back where they were. A floating line all of whose words went
// into a table leaves the page's floating items; one that lost some keeps the rest.
void SettleTurnedLines(CTextPage& page, const CTextPage& scratch,
                       std::vector<TurnedLineOf>& lines) {
  const std::unordered_set<const CTextBase*> left = WordsLeftInFlow(scratch);
  std::unordered_set<const CFloatItem*> taken;
  for (TurnedLineOf& turned : lines) {
    CTextLine* line = nsPDFData::AsLine(turned.item->object.get());
    std::size_t kept = 0;
    for (WordPlace& place : turned.places) {
      if (left.count(place.word) == 0) continue;
      place.word->rect = place.rect;
      place.word->charRects = std::move(place.charRects);
      ++kept;
    }
    if (kept == turned.places.size()) continue;
    if (kept == 0) {
      taken.insert(turned.item);
      continue;
    }
    line->words.remove_if([&left](const CTextBase* word) { return left.count(word) == 0; });
    line->rect = line->words.front()->rect;
    for (const CTextBase* word : line->words) line->rect = UnionRect(line->rect, word->rect);
    turned.item->rect = line->rect;
  }
  std::erase_if(page.floatItems,
                [&taken](const CFloatItem* item) { return taken.count(item) != 0; });
}

// Puts every word of the lines back where it was: the page is left as the read found it.
void PutBackTurnedLines(std::vector<TurnedLineOf>& lines) {
  for (TurnedLineOf& turned : lines) {
    for (WordPlace& place : turned.places) {
      place.word->rect = place.rect;
      place.word->charRects = std::move(place.charRects);
    }
  }
}

// Marks the page's rules that draw the frame as used by a table, so they are not drawn again.
void MarkFrameRules(const RuleList& rules, const CPageArea& frame) {
  const RectF reach = Expanded(frame.rect, kFrameSlack);
  for (DrawItem* rule : rules) {
    if (Inside(rule->ruleRect, reach)) MarkRuleUse(*rule, frame);
  }
}

// What a sideways read leaves: its tables kept in the page, or only looked for.
enum class SidewaysOutcome { kKeepTables, kPageAsItWas };

// Reads one frame's turned lines of `angle` upright: they and the frame's drawings go, turned, onto
// a scratch page, where `readTurned(scratch, turn, scratchShapes)` finds or builds the tables; the
// scratch shapes are the turned copies of the page's `shapes` in the frame. Kept, the tables join
// the page's table areas (printed at their place on the page), the lines they took leave the
// floating items and the shapes their cells took as backgrounds become decoration; otherwise every
// word goes back. True when a table resulted.
template <class ReadTurned>
bool ReadFrameSideways(CTextPage& page, const RectF& frame, int angle, SidewaysOutcome outcome,
                       const std::vector<DrawGroup*>& shapes, const ReadTurned& readTurned) {
  std::vector<TurnedLineOf> lines = TurnedLinesIn(page, frame, angle);
  if (lines.empty()) return false;
  const QuarterTurn turn(frame, angle, page.rect.width);
  auto scratch = std::make_unique<CTextPage>();
  const RectF turned = turn.Turned();
  scratch->rect = {0, 0, std::max(page.rect.width, RightOf(turned)),
                   std::max(page.rect.height, BottomOf(turned))};
  scratch->measureCallback = page.measureCallback;
  TurnedShapes turnedShapes = AddTurnedDrawings(*scratch, page, frame, turn, shapes);
  AddTurnedText(*scratch, lines, turn);
  readTurned(*scratch, turn, turnedShapes.copies);
  const bool found = !scratch->tableAreas.empty();
  if (outcome == SidewaysOutcome::kPageAsItWas) {
    PutBackTurnedLines(lines);
    return found;
  }
  SettleTurnedLines(page, *scratch, lines);
  turnedShapes.CarryDecorationBack();
  for (CPageArea* area : scratch->tableAreas) {
    area->printedRect = turn.MapBack(area->rect);
    page.tableAreas.push_back(area);
  }
  page.arena.Adopt(std::move(scratch));
  return found;
}

// The table search of the scratch page, as a conversion runs it.
auto SearchTurned(const TableGridOptions& grids) {
  return [&grids](CTextPage& scratch, const QuarterTurn&, std::vector<DrawGroup*>& shapes) {
    DetectTables(&scratch, shapes, grids);
  };
}

// The angle of the frame's turned text when the frame reads sideways: turned lines lie in it and
// no upright text does. 0 otherwise.
int SidewaysAngle(const CTextPage& page, const RectF& frame) {
  const int angle = FrameAngle(page, frame);
  return angle != 0 && !HoldsUprightText(page, frame) ? angle : 0;
}

// A copy of the area turned upright: its rectangle and its rules, a horizontal rule of the page
// becoming a vertical one.
std::unique_ptr<CPageArea> TurnedArea(const CPageArea& area, const QuarterTurn& turn) {
  auto turned = std::make_unique<CPageArea>();
  turned->rect = turn.Turned();
  turned->page = area.page;
  turned->kind = area.kind;
  std::vector<RectF> rules;
  for (const AreaRuleList* list : {&area.hRules, &area.vRules}) {
    for (const std::unique_ptr<DrawItem>& rule : *list) rules.push_back(turn.Map(rule->ruleRect));
  }
  AddAreaRuleLines(*turned, rules);
  return turned;
}

// Makes the page area's rule the border on the side of the area it lies nearer.
void KeepAsBorder(CPageArea& area, DrawItem* rule) {
  const RectF& r = rule->ruleRect;
  const RectF& a = area.rect;
  if (rule->isHorizontal != 0) {
    (r.y - a.y < BottomOf(a) - r.y ? area.topRule : area.bottomRule) = rule;
  } else {
    (r.x - a.x < RightOf(a) - r.x ? area.leftRule : area.rightRule) = rule;
  }
}

// The turned area's rules turned back onto the page area (whose rectangle is the frame): a row
// rule of the turned area is a column rule on the page and the other way round. Each rule's line
// turns back and keeps its thickness, so a rule stands where it was found whichever way the text
// runs, and a border stays a border, on the side it turns to.
void TurnRulesBack(const CPageArea& turned, const QuarterTurn& turn, CPageArea& area) {
  for (const bool rows : {true, false}) {
    for (const std::unique_ptr<DrawItem>& rule : rows ? turned.hRules : turned.vRules) {
      const RectF& r = rule->ruleRect;
      const RectF line =
          turn.MapBack(rows ? RectF{r.x, r.y, r.width, 0} : RectF{r.x, r.y, 0, r.height});
      DrawItem* back = rows ? AppendNewRule(area.vRules, line.x, line.y, r.height, line.height)
                            : AppendNewRule(area.hRules, line.x, line.y, line.width, r.width);
      back->isHorizontal = rows ? 0 : 1;
      const DrawItem* found = rule.get();
      if (found == turned.leftRule || found == turned.topRule || found == turned.rightRule ||
          found == turned.bottomRule)
        KeepAsBorder(area, back);
    }
  }
  area.hRules.sort(LessByRuleTop);
  area.vRules.sort(LessByRuleLeft);
}

}  // namespace

void DetectSidewaysTables(CTextPage* page, const RuleList& hRules, const RuleList& vRules,
                          const std::vector<DrawGroup*>& shapes, const TableGridOptions& grids) {
  const bool anyTurned = std::any_of(page->floatItems.begin(), page->floatItems.end(),
                                     [](const CFloatItem* item) { return IsTurned(*item); });
  if (!anyTurned || hRules.empty() || vRules.empty()) return;
  for (const std::unique_ptr<CPageArea>& frame :
       BuildTableFrames(hRules, vRules, page->drawGroups)) {
    const int angle = SidewaysAngle(*page, frame->rect);
    if (angle == 0) continue;
    const bool overlapsTable =
        std::any_of(page->tableAreas.begin(), page->tableAreas.end(), [&](const CPageArea* a) {
          return OverlapWidth(a->rect, frame->rect) > 0 && OverlapHeight(a->rect, frame->rect) > 0;
        });
    if (overlapsTable) continue;
    if (ReadFrameSideways(*page, frame->rect, angle, SidewaysOutcome::kKeepTables, shapes,
                          SearchTurned(grids))) {
      MarkFrameRules(hRules, *frame);
      MarkFrameRules(vRules, *frame);
    }
  }
}

bool ReadsAsSidewaysTable(CTextPage& page, const RectF& frame) {
  const int angle = SidewaysAngle(page, frame);
  const TableGridOptions byBorders;
  const std::vector<DrawGroup*> noShapes;
  return angle != 0 && ReadFrameSideways(page, frame, angle, SidewaysOutcome::kPageAsItWas,
                                         noShapes, SearchTurned(byBorders));
}

bool BuildSidewaysMarkedTable(CTextPage* page, const CPageArea& area, const RuleList& hRules,
                              const RuleList& vRules, const std::vector<DrawGroup*>& shapes) {
  const int angle = SidewaysAngle(*page, area.rect);
  if (angle == 0) return false;
  auto buildTurned = [&area](CTextPage& scratch, const QuarterTurn& turn,
                             std::vector<DrawGroup*>& scratchShapes) {
    const std::unique_ptr<CPageArea> turned = TurnedArea(area, turn);
    BuildMarkedTables(&scratch, scratchShapes, {turned.get()}, 0);
  };
  if (!ReadFrameSideways(*page, area.rect, angle, SidewaysOutcome::kKeepTables, shapes,
                         buildTurned))
    return false;
  MarkFrameRules(hRules, area);
  MarkFrameRules(vRules, area);
  return true;
}

bool AnalyzeSidewaysTableArea(CTextPage& page, CPageArea& area, const TableGridOptions& grids) {
  const int angle = SidewaysAngle(page, area.rect);
  if (angle == 0) return false;
  CPageArea back;
  back.rect = area.rect;
  back.page = area.page;
  back.kind = area.kind;
  auto analyzeTurned = [&back, &grids](CTextPage& scratch, const QuarterTurn& turn,
                                       std::vector<DrawGroup*>&) {
    CPageArea turned;
    turned.rect = turn.Turned();
    turned.page = back.page;
    turned.kind = back.kind;
    AnalyzeTableArea(&scratch, turned, grids);
    if (turned.table == nullptr) return;
    TurnRulesBack(turned, turn, back);
    back.table = BuildMarkedAreaTable(back);
  };
  const std::vector<DrawGroup*> noShapes;
  ReadFrameSideways(page, area.rect, angle, SidewaysOutcome::kPageAsItWas, noShapes, analyzeTurned);
  if (back.table == nullptr) return false;
  // The lists swap whole, so the border pointers into them stay good.
  area.DropRules();
  area.hRules.swap(back.hRules);
  area.vRules.swap(back.vRules);
  area.leftRule = back.leftRule;
  area.topRule = back.topRule;
  area.rightRule = back.rightRule;
  area.bottomRule = back.bottomRule;
  area.table = std::move(back.table);
  return true;
}

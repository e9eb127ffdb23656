#pragma once
// Page-level drivers of ruled-table analysis: finding tables among the drawn rules, building the
// tables of user-marked areas, and taking the drawings that became tables, decorations or cell
// fills out of the page.
#include <span>
#include <vector>

#include "layout/tables/fill_map.h"
#include "layout/tables/rule_frames.h"
#include "layout/tables/table_grid_options.h"
#include "model/page_model.h"

// Finds, accepts, fills and keeps the page's ruled tables (as table areas of the page); their
// text leaves the page flow. `shapes` is the shape list of CollectRuleShapes. The grids choose
// the builder of each frame's table: the individual-data builder, else the data-structure
// builder, else (neither chosen, as in conversions) the border builder. The page's fill map is
// painted in `fillMemory` when given (a map kept from page to page), else in a map of its own.
void DetectTables(nsPDFData::CTextPage* page, std::vector<DrawGroup*>& shapes,
                  const TableGridOptions& grids = {}, FillMap* fillMemory = nullptr);

// The preview's detection: the page's ruled tables by the border builder, each accepted as in
// DetectTables and appended to the page's table areas (numbered with the page's number), while
// the page's text, drawings and rules stay as they are. A frame whose turned text reads as a
// table printed sideways is appended too, as the frame with its border-built grid on the page.
// The page's rules are split once per page object into its cached rule lists.
void DetectPreviewTables(nsPDFData::CTextPage* page);

// Rebuilds the table of one area of a preview page: the area's rules are replaced by its borders
// and copies of the page's rules in it, then the builder the grids choose makes the table. The
// area ends with the new table, or none (also when its rectangle is not finite or off the page).
// By a text builder, an area over turned text and no upright text is read turned upright and
// keeps the grid found there turned back onto the page (AnalyzeSidewaysTableArea); when that
// makes no table, it is read upright.
void AnalyzeTableArea(nsPDFData::CTextPage* page, CPageArea& area, const TableGridOptions& grids);

// Builds and fills the tables of the user's marked areas (copied, never changed), rotated first
// by a rotation correction of 0, 90, 180 or 270, then moved with the page picture when its
// recognition turned it `straightenedDegrees` (clockwise) to straighten its lines. Areas whose
// rectangle or rules are not finite, or that lie outside the page, are passed over. An area over
// turned text and no upright text is read turned upright (BuildSidewaysMarkedTable).
void BuildMarkedTables(nsPDFData::CTextPage* page, std::vector<DrawGroup*>& shapes,
                       const std::vector<CPageArea*>& areas, int rotation,
                       float straightenedDegrees = 0);

// -1 when the cell covers more than 0.7 of the table both ways, 1 when one of the blocks (sorted
// by top; the page's own or views of them, of which only the rects are read) lies mostly in it,
// else 0.
int CellHasText(const CLogicCell& cell, const nsPDFData::CLogicTable& table,
                std::span<nsPDFData::CTextBase* const> blocks);

// A drawing the renderer must leave out of the picture crops: its box and display item number.
struct SkippedDrawing {
  RectF box;
  int displayItemNo = 0;
};

// Drops the groups used for decoration and the stretches of rules that tables used; reports each
// affected group in `skipped` for the renderer's skip list. New groups are made in `arena`.
void RemoveTableRuleShapes(nsPDFData::NodeArena& arena, std::vector<DrawGroup*>& groups,
                           std::vector<SkippedDrawing>& skipped);
// The union of the group's pieces' rectangles.
void RecomputeGroupBox(DrawGroup& group);
// Cuts the used stretches out of piece `index` of the group: the piece shrinks, is split (the
// part before a used middle goes into a new group made in `arena` and appended to `newGroups`) or
// is deleted. Returns false when the piece was deleted and removed from the group.
bool CutUsedStretch(nsPDFData::NodeArena& arena, DrawGroup& group, std::size_t index,
                    std::vector<DrawGroup*>& newGroups);

// Maps a marked area's rectangle and rule rectangles into the rendered page; for 90 and 270
// the rule lists exchange their roles.
void RotateMarkedArea(CPageArea& area, const RectF& pageRect, int rotation);
// Moves a marked area (its rectangle and rules) where its middle went when the page was turned
// `degrees` clockwise about the page's middle to straighten a scan's lines: the text the user
// marked went there with it. The area is moved, not turned: its text now stands straight in it.
void FollowStraightenedPage(CPageArea& area, const RectF& pageRect, float degrees);
// A rectangle of whole-point corners rotated into a page of the given (rotated) size.
RectF RotateRectInPage(float pageWidth, float pageHeight, int rotation, const RectF& rect);

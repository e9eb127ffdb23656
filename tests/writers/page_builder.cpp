/*
 * Builds page models in memory for tests: text blocks, tables, vector drawings, pictures and
 * floating text. Text nests as page, block, column, paragraph, line and word, and each Add
 * function appends its new node to the parent it is given and returns a reference, so a tree is
 * built from the outside in and details are set on the returned node. Nodes come from one shared
 * arena, while table cells and draw items are created with new and put straight into their table
 * or group. Geometry is taken from the caller as given; apart from simple word placement, nothing
 * is laid out or wrapped. Drawings start with neither fill nor stroke and get their look from a
 * later call.
 */
#include "writers/page_builder.h"

#include <algorithm>

#include "engine/render.h"
#include "foundation/text.h"

namespace fixture {

// The arena is created on the first call and then shared by every page built in the process.
// Nothing here resets it, so nodes of earlier pages stay allocated while later ones are built.
nsPDFData::NodeArena& BuilderArena() {
  static nsPDFData::NodeArena arena;
  return arena;
}

namespace {

// An empty paragraph of exactly `height` points.
CTextLine* NewSpacer(float height, float leftIndent) {
  auto* spacer = BuilderArena().Make<CTextLine>(nsPDFData::kTextFormattedParagraph);
  spacer->isSpacer = 1;
  spacer->lineRule = nsPDFData::kLineRuleExact;
  // The height is carried only by the exact line rule together with this value; no rect is
  // assigned to a spacer.
  spacer->lineSpacing = height;
  spacer->leftIndent = leftIndent;
  return spacer;
}

}  // namespace

std::unique_ptr<CTextPage> MakePage(float width, float height) {
  auto page = std::make_unique<CTextPage>();
  page->rect = Rect(0, 0, width, height);
  page->contentBox = Rect(0, 0, width, height);
  return page;
}

CTextLine& AddBlock(CTextPage& page, RectF rect) {
  auto* block = BuilderArena().Make<CTextLine>(nsPDFData::kTextBlock);
  block->rect = rect;
  page.blocks.push_back(block);
  return *block;
}

// The spacer goes directly into the page's blocks, with no block or column around it, unlike
// AddSpacer, which puts the same kind of node inside a column.
CTextLine& AddSpacerBlock(CTextPage& page, float height, float leftIndent) {
  CTextLine* spacer = NewSpacer(height, leftIndent);
  page.blocks.push_back(spacer);
  return *spacer;
}

CTextLine& AddColumn(CTextLine& block, RectF rect) {
  auto* column = BuilderArena().Make<CTextLine>(nsPDFData::kTextParagraph);
  column->rect = rect;
  block.children.push_back(column);
  return *column;
}

CTextLine& AddParagraph(CTextLine& column, RectF rect, int lineRule, float lineSpacing) {
  auto* paragraph = BuilderArena().Make<CTextLine>(nsPDFData::kTextFormattedParagraph);
  paragraph->rect = rect;
  paragraph->lineRule = static_cast<nsPDFData::LineRule>(lineRule);
  paragraph->lineSpacing = lineSpacing;
  column.children.push_back(paragraph);
  return *paragraph;
}

CTextLine& AddSpacer(CTextLine& column, float height, float leftIndent) {
  CTextLine* spacer = NewSpacer(height, leftIndent);
  column.children.push_back(spacer);
  return *spacer;
}

CTextLine& AddLine(CTextLine& paragraph, RectF rect) {
  auto* line = BuilderArena().Make<CTextLine>(nsPDFData::kTextLine);
  line->rect = rect;
  paragraph.children.push_back(line);
  return *line;
}

// Only the font, size and opacity get fixed defaults. The spacing after the word is left to the
// caller, which is why FillLine and the column fixtures set spacesAfter themselves.
CTextWord& AddWord(CTextLine& line, const std::string& utf8, RectF rect, float size) {
  auto* word = BuilderArena().Make<CTextWord>();
  word->rect = rect;
  word->text = Utf8ToWide(utf8);
  word->format.fontName = u"Arial";
  word->format.fontFamily = u"Arial";
  word->format.size = size;
  word->alpha = 255;
  line.words.push_back(word);
  return *word;
}

namespace {

// Runs of spaces give no empty words: " a  b" yields "a" and "b", and an empty text yields
// nothing, so FillLine then adds no words.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string current;
  for (char c : text) {
    if (c == ' ') {
      if (!current.empty()) words.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // The last word has no space behind it to trigger the push in the loop.
  if (!current.empty()) words.push_back(current);
  return words;
}

// Words of one line laid out left to right, about half the size wide per character.
void FillLine(CTextLine& line, const std::string& text, float size) {
  float x = line.rect.x;
  const std::vector<std::string> words = SplitWords(text);
  for (std::size_t i = 0; i < words.size(); ++i) {
    // With size 10, "ab" is 10 wide and the next word starts 12.5 further right, the extra 2.5
    // being the gap. The line's own width is not consulted, so long text runs past its right edge.
    const float width = size * 0.5f * static_cast<float>(words[i].size());
    CTextWord& word = AddWord(line, words[i], Rect(x, line.rect.y, width, size), size);
    word.spacesAfter = i + 1 < words.size() ? 1 : 0;
    x += width + size * 0.25f;
  }
}

}  // namespace

// Block and column share the given rect, and the text becomes a single line of height size at its
// top. The returned node is the paragraph, not the block, so callers can adjust paragraph
// properties directly.
CTextLine& AddTextBlock(CTextPage& page, RectF rect, const std::string& utf8, float size) {
  CTextLine& block = AddBlock(page, rect);
  CTextLine& column = AddColumn(block, rect);
  CTextLine& paragraph = AddParagraph(column, rect);
  paragraph.leftIndent = rect.x;
  CTextLine& line = AddLine(paragraph, Rect(rect.x, rect.y, rect.width, size));
  FillLine(line, utf8, size);
  return paragraph;
}

// One paragraph runs across two columns: it belongs to the left column, but its second line lies
// at x 320, inside the right one, and is flagged as opening the next column. The right column's
// own paragraph starts at y 120, below that carried line, which ends at 112.
void AddHeadingAndRunningColumns(CTextPage& page) {
  AddTextBlock(page, Rect(72, 60, 200, 12), "Heading");
  CTextLine& block = AddBlock(page, Rect(72, 100, 448, 40));
  block.framesColumns = 1;
  CTextLine& left = AddColumn(block, Rect(72, 100, 200, 40));
  CTextLine& right = AddColumn(block, Rect(320, 100, 200, 40));
  CTextLine& running = AddParagraph(left, Rect(72, 100, 200, 40));
  running.alignment = nsPDFData::kAlignJustify;
  AddWord(AddLine(running, Rect(72, 100, 200, 12)), "foot", Rect(72, 100, 40, 12)).spacesAfter = 0;
  CTextLine& carried = AddLine(running, Rect(320, 100, 200, 12));
  carried.opensNextColumn = 1;
  AddWord(carried, "top", Rect(320, 100, 30, 12)).spacesAfter = 0;
  CTextLine& next = AddParagraph(right, Rect(320, 120, 200, 12));
  AddWord(AddLine(next, Rect(320, 120, 200, 12)), "next", Rect(320, 120, 40, 12)).spacesAfter = 0;
}

void AddRunningColumnsAndTableBelow(CTextPage& page) {
  AddHeadingAndRunningColumns(page);
  CTextLine& block = AddBlock(page, Rect(100, 200, 300, 40));
  // The bounds match the block's rect: columns span 100 to 400 and rows 200 to 240, giving a grid
  // of two by two cells.
  FillGrid(AddTable(AddColumn(block, Rect(100, 200, 300, 40)), {200, 220, 240}, {100, 250, 400}));
}

// Both bound lists must be non-empty and ascending, since the table's rect is taken from their
// first and last entries. The table is wrapped in a paragraph of the same rect, as columns hold
// paragraphs.
CLogicTable& AddTable(CTextLine& column, std::vector<float> rowBounds,
                      std::vector<float> colBounds) {
  auto* table = BuilderArena().Make<CLogicTable>();
  table->rowBounds = std::move(rowBounds);
  table->colBounds = std::move(colBounds);
  // Read the bounds from the table here, because the parameters have already been moved from.
  table->rect = Rect(table->colBounds.front(), table->rowBounds.front(),
                     table->colBounds.back() - table->colBounds.front(),
                     table->rowBounds.back() - table->rowBounds.front());
  CTextLine& paragraph = AddParagraph(column, table->rect);
  paragraph.children.push_back(table);
  return *table;
}

// Rows and columns count from 1 and the last ones are inclusive, so a larger lastRow or lastCol
// makes a merged cell. With row bounds 200, 220, 240 and column bounds 100, 250, 400, the cell at
// row 2, column 1 starts at x 100, y 220 and is 150 wide and 20 high.
CLogicCell& AddCell(CLogicTable& table, int firstRow, int firstCol, int lastRow, int lastCol,
                    const std::string& utf8) {
  auto* cell = new CLogicCell();
  cell->firstRow = firstRow;
  cell->firstCol = firstCol;
  cell->lastRow = lastRow;
  cell->lastCol = lastCol;
  // An empty text creates no content node at all, rather than an empty paragraph.
  if (!utf8.empty()) {
    const float x = table.colBounds[firstCol - 1];
    const float y = table.rowBounds[firstRow - 1];
    const float w = table.colBounds[lastCol] - x;
    auto* content = BuilderArena().Make<CTextLine>(nsPDFData::kTextParagraph);
    content->rect = Rect(x, y, w, table.rowBounds[lastRow] - y);
    cell->content = content;
    CTextLine& paragraph = AddParagraph(*content, content->rect);
    CTextLine& line = AddLine(paragraph, Rect(x, y, w, 10));
    FillLine(line, utf8, 10);
  }
  table.cells.emplace_back(cell);
  return *cell;
}

// The side is used directly as an index into the three border arrays, and dash must be the number
// of a DashClass value.
void SetBorder(CLogicCell& cell, int side, double red, double green, double blue, int dash,
               float width) {
  cell.borders.colors[side] = RgbaColor{red, green, blue, 255};
  cell.borders.dashes[side] = static_cast<DashClass>(dash);
  cell.borders.widths[side] = width;
}

// Adds one unmerged cell per grid position, row by row, with its position as text, such as "r2c1".
// N bounds enclose N - 1 rows or columns.
void FillGrid(CLogicTable& table) {
  const int rows = static_cast<int>(table.rowBounds.size()) - 1;
  const int columns = static_cast<int>(table.colBounds.size()) - 1;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      AddCell(table, r, c, r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
    }
  }
}

// The width is that of one column, not of the table, and the result has one entry more than there
// are columns: left 100, width 50 and 3 columns give 100, 150, 200, 250.
std::vector<float> EvenColumnBounds(float left, float width, int columns) {
  std::vector<float> bounds;
  for (int c = 0; c <= columns; ++c) bounds.push_back(left + width * static_cast<float>(c));
  return bounds;
}

namespace {

DrawGroup& NewGroup(CTextPage& page, int drawingOrder) {
  auto* group = BuilderArena().Make<DrawGroup>();
  group->displayItemNo = drawingOrder;
  group->filled = 0;
  group->alpha = 0;
  page.drawGroups.push_back(group);
  return *group;
}

// All four points of each item count, control points included, so the bounds of a curve can be
// larger than the curve itself. A group without items keeps its bounds unchanged.
void UpdateBounds(DrawGroup& group) {
  std::vector<float> xs, ys;
  for (const auto& item : group.items) {
    const DrawPoints& p = item->points;
    xs.insert(xs.end(), {p.x0, p.x1, p.x2, p.x3});
    ys.insert(ys.end(), {p.y0, p.y1, p.y2, p.y3});
  }
  if (xs.empty()) return;
  const auto [xMin, xMax] = std::minmax_element(xs.begin(), xs.end());
  const auto [yMin, yMax] = std::minmax_element(ys.begin(), ys.end());
  group.bounds = Rect(*xMin, *yMin, *xMax - *xMin, *yMax - *yMin);
}

}  // namespace

// Takes x and y alternating and makes one item per pair of neighbouring points, so three points
// give two segments. The path is not closed; repeat the first point at the end for that. Fewer
// than two points give an empty group.
DrawGroup& AddPolyline(CTextPage& page, const std::vector<float>& xy, int drawingOrder) {
  DrawGroup& group = NewGroup(page, drawingOrder);
  for (std::size_t i = 0; i + 3 < xy.size(); i += 2) {
    auto* item = new DrawItem();
    // The unused control points repeat the start point, so they cannot widen the bounds that
    // UpdateBounds computes.
    item->points =
        DrawPoints{xy[i], xy[i + 1], xy[i + 2], xy[i + 3], xy[i], xy[i + 1], xy[i], xy[i + 1]};
    item->isStroked = 0;
    group.items.emplace_back(item);
  }
  UpdateBounds(group);
  return group;
}

DrawGroup& AddCurve(CTextPage& page, float x0, float y0, float x1, float y1, float cx1, float cy1,
                    float cx2, float cy2, int drawingOrder) {
  DrawGroup& group = NewGroup(page, drawingOrder);
  auto* item = new DrawItem();
  item->points = DrawPoints{x0, y0, x1, y1, cx1, cy1, cx2, cy2};
  item->isCurve = 1;
  item->isStroked = 0;
  group.items.emplace_back(item);
  UpdateBounds(group);
  return group;
}

// Stroke settings live on the items, so only segments already in the group are affected. Fill
// lives on the group, so a drawing can have both.
void StrokeGroup(DrawGroup& group, double red, double green, double blue, float width, int dash) {
  for (const auto& item : group.items) {
    item->isStroked = 1;
    item->alpha = 255;
    item->red = red;
    item->green = green;
    item->blue = blue;
    item->lineWidth = width;
    item->dash = static_cast<DashClass>(dash);
  }
}

void FillGroup(DrawGroup& group, double red, double green, double blue) {
  group.filled = 1;
  group.alpha = 255;
  group.red = red;
  group.green = green;
  group.blue = blue;
}

ImageItem& AddPicture(CTextPage& page, RectF rect, const std::vector<std::uint8_t>& jpeg,
                      int drawingOrder) {
  auto* image = BuilderArena().Make<ImageItem>();
  image->rect = rect;
  image->displayItemNo = drawingOrder;
  AssignImageData(*image, jpeg.data(), jpeg.size());
  page.images.push_back(image);
  return *image;
}

// The words are placed left to right as if unrotated; rotation is only recorded on the item and
// does not alter any rect.
CFloatItem& AddTextBox(CTextPage& page, RectF rect, const std::string& utf8, int rotation,
                       float size) {
  auto* item = BuilderArena().Make<CFloatItem>();
  item->rect = rect;
  item->rotation = rotation;
  auto* object = BuilderArena().Make<CTextLine>(nsPDFData::kTextParagraph);
  object->rect = rect;
  item->object = object;
  CTextLine& paragraph = AddParagraph(*object, rect);
  CTextLine& line = AddLine(paragraph, Rect(rect.x, rect.y, rect.width, size));
  FillLine(line, utf8, size);
  page.floatItems.push_back(item);
  return *item;
}

// The line itself is the floating object, with no paragraph around it. The list must not be empty,
// because the first word's box seeds the bounds.
CFloatItem& AddUprightLine(CTextPage& page, const std::vector<std::pair<std::string, RectF>>& words,
                           int rotation) {
  auto* line = BuilderArena().Make<CTextLine>(nsPDFData::kTextLine);
  RectF bounds = words.front().second;
  for (const auto& [text, box] : words) {
    AddWord(*line, text, box, 10);
    // Only the vertical extent grows; x and width stay those of the first word. Boxes at y 100
    // with height 30 and y 135 with height 20 give y 100 and height 55. Both edges are computed
    // before bounds changes, since the old bottom depends on the old y.
    const float top = std::min(bounds.y, box.y);
    const float bottom = std::max(bounds.y + bounds.height, box.y + box.height);
    bounds.y = top;
    bounds.height = bottom - top;
  }
  line->rect = bounds;
  auto* item = BuilderArena().Make<CFloatItem>();
  item->rect = bounds;
  item->rotation = rotation;
  item->object = line;
  page.floatItems.push_back(item);
  return *item;
}

std::vector<std::uint8_t> MakeJpeg(int width, int height, std::uint8_t red, std::uint8_t green,
                                   std::uint8_t blue) {
  // Three bytes per pixel, all in one colour; the cast makes the product be computed in size_t
  // rather than int.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = red;
    rgb[i + 1] = green;
    rgb[i + 2] = blue;
  }
  std::vector<std::uint8_t> bytes;
  std::string message;
  EncodeJpeg(rgb.data(), width, height, bytes, message);
  return bytes;
}

}  // namespace fixture

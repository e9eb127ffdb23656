// Word markup of pages read by OCR. The page's blocks are written top to bottom as sections; the
// gap above a multi-column block becomes a spacer section of its own, and inside a column each
// unit (a recognised line, or a table) is placed by spacer paragraphs for the gap above it and an
// exact or proportional line height that reaches down to the next unit, so that every line
// stands where the scan had it. Inside a line the gaps between words are the blanks or tabs the
// placement chose, and a line wider than its room is condensed by the placement's scale.
#include "writers/docx/ocr_page_markup.h"

#include <algorithm>
#include <cmath>

#include "writers/docx/docx_lines.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/table_markup.h"

using docx::Dec;
using docx::Twips;
using docx::UnsignedTwips;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Gaps up to this size (points) between blocks or units are not worth a spacer.
constexpr float kNegligibleGap = 0.95f;
// A gap up to this size (points) above a line becomes the paragraph's space before.
constexpr float kSpaceBeforeGap = 4;
// Spacer paragraphs are at most this tall (points): taller ones are cut in such pieces.
constexpr float kSpacerPiece = 10;
// The spacer above a multi-column block is shortened by this (points) before rounding.
constexpr float kBlockGapAllowance = 10;
// A unit whose box is taller than its measured line by more than this (points) shrinks to it.
constexpr float kShrinkSlack = 2;
// Columns after the first start this much (points) lower, below their column-break paragraph.
constexpr float kColumnBreakHeight = 0.95f;
// Below a line's lines are set proportionally when the next line is this close (times the
// largest size).
constexpr float kCrowdedLineFactor = 1.1f;
// A table is followed by a spacer of this fraction of its height (single-column flow only).
constexpr float kTableSpacerFraction = 0.01f;
// A condensed line is written with its scale only below this percentage.
constexpr int kMaxCondensedScale = 99;
// Word takes horizontal scales of 1 to 600 percent.
constexpr int kMinScale = 1;
constexpr int kMaxScale = 600;
// A unit whose words cannot be measured stands this tall at least (points): Word refuses exact
// line heights of 0.
constexpr float kMinLineHeight = 0.05f;
// OCR text boxes start this far (points) left of their text and are wider and taller by these
// factors, so that Word's slightly different metrics do not cut their text.
constexpr float kBoxLeftAllowance = 2;
constexpr float kBoxWidthGrowth = 1.2f;
constexpr float kBoxHeightGrowth = 1.1f;
constexpr float kTableBoxHeightGrowth = 1.01f;
// A floating line taller than its measured height by more than kShrinkSlack keeps this much
// (points) above the measured height.
constexpr float kFloatLineAllowance = 1;
// A filled group of this colour (each channel) is a white background and goes first.
constexpr int kWhite = 255;
// Drawing-order key of white background areas: before everything the page painted.
constexpr int kBackgroundKey = 1;

bool IsTableUnit(const CTextLine& unit) { return unit.kind == nsPDFData::kTextTable; }

std::string SpacingXml(const OcrLineSpacing& spacing, float exactBefore) {
  return XmlLine<char>(docx::kPropertyDepth) +
         Utf8XmlElement("w:spacing")
             .Attr("w:before", exactBefore > 0 ? UnsignedTwips(exactBefore) : std::string("0"))
             .Attr("w:after", "0")
             .Attr("w:line", Twips(std::max(spacing.value, kMinLineHeight)))
             .Attr("w:lineRule", spacing.rule == OcrLineRule::kExact ? "exact" : "auto")
             .Empty();
}

std::string IndentXml(float left) {
  return XmlLine<char>(docx::kPropertyDepth) +
         Utf8XmlElement("w:ind").Attr("w:left", Twips(left)).Attr("w:right", "0").Empty();
}

std::string TabsXml(const std::vector<int>& stops) {
  if (stops.empty()) return std::string();
  std::string tabs;
  for (int stop : stops) {
    tabs += XmlLine<char>(docx::kSubPropertyDepth) +
            Utf8XmlElement("w:tab").Attr("w:val", "left").Attr("w:pos", stop).Empty();
  }
  return docx::LinesAround(docx::kPropertyDepth, Utf8XmlElement("w:tabs"), tabs);
}

// The section break that closes a spacer section: page size, no margins.
std::string SpacerSectionBreakXml(bool continuous, float width, float height) {
  std::string parts;
  if (continuous) {
    parts += XmlLine<char>(docx::kSubPropertyDepth) +
             Utf8XmlElement("w:type").Attr("w:val", "continuous").Empty();
  }
  parts += XmlLine<char>(docx::kSubPropertyDepth) +
           Utf8XmlElement("w:pgSz").Attr("w:w", Twips(width)).Attr("w:h", Twips(height)).Empty();
  parts += XmlLine<char>(docx::kSubPropertyDepth) + Utf8XmlElement("w:pgMar")
                                                        .Attr("w:header", "0")
                                                        .Attr("w:footer", "0")
                                                        .Attr("w:top", "0")
                                                        .Attr("w:bottom", "0")
                                                        .Attr("w:left", "0")
                                                        .Attr("w:right", "0")
                                                        .Attr("w:gutter", "0")
                                                        .Empty();
  return docx::ParagraphXml(
      docx::LinesAround(docx::kPropertyDepth, Utf8XmlElement("w:sectPr"), parts), std::string());
}

std::vector<DocxZOrderItem> SortedOcrDrawings(const nsPDFData::CTextPage& page) {
  std::vector<DocxZOrderItem> items = SortedDrawings(page);
  for (DocxZOrderItem& item : items) {
    const DrawGroup* g = item.group;
    if (g == nullptr || !g->filled || g->items.empty() || g->items.front()->isStroked) continue;
    if (static_cast<int>(g->red) == kWhite && static_cast<int>(g->green) == kWhite &&
        static_cast<int>(g->blue) == kWhite) {
      item.key = kBackgroundKey;
    }
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const DocxZOrderItem& a, const DocxZOrderItem& b) { return a.key < b.key; });
  return items;
}

// What a run of an OCR page shows of a word: its first font name, size, emphasis, colours and
// decorations; no spacing (OCR lines are fitted by their scale only).
void CopyRunLook(const CTextWord& word, CTextWord& run) {
  run.format = word.format;
  run.format.fontFamily = word.format.fontName;
  run.red = word.red;
  run.green = word.green;
  run.blue = word.blue;
  run.highlighted = word.highlighted;
  run.highlightRed = word.highlightRed;
  run.highlightGreen = word.highlightGreen;
  run.highlightBlue = word.highlightBlue;
}

}  // namespace

float Up20(float value) { return (1 - std::trunc(-20 * value)) / 20; }

float RecognisedLineHeight(const CTextLine& unit) {
  if (IsTableUnit(unit)) return unit.rect.height;
  return unit.recognised.textHeight > 0 ? unit.recognised.textHeight : -1;
}

float MaxFontSize(const CTextLine& line) {
  float size = -1;
  for (const CTextBase* item : line.words) {
    if (const auto* word = nsPDFData::AsWord(item)) size = std::max(size, word->format.size);
  }
  return size;
}

float ComputeOcrLineSpacing(const CTextLine& unit, float nextTop, float height, bool multiColumn,
                            OcrLineSpacing& spacing) {
  if (IsTableUnit(unit)) {
    spacing = {OcrLineRule::kExact, height};
    const float bottom = unit.rect.y + unit.rect.height;
    return multiColumn ? bottom : bottom + kTableSpacerFraction * unit.rect.height;
  }
  const float distance = nextTop - unit.rect.y;
  if (height <= distance) {
    spacing = {OcrLineRule::kExact, Up20(height)};
    return unit.rect.y + spacing.value;
  }
  if (distance > 0 && distance < kCrowdedLineFactor * MaxFontSize(unit)) {
    const float twelfths = static_cast<float>(12 * distance / height);
    spacing = {OcrLineRule::kAuto, Up20(twelfths)};
    return unit.rect.y + height * spacing.value / 12;
  }
  // A follower at or above this line's top: the line keeps its own height.
  spacing = {OcrLineRule::kExact, Up20(distance > 0 ? distance : height)};
  return unit.rect.y + spacing.value;
}

std::string BuildOcrSpacerParagraphXml(float height, int count, float indent, bool columnBreak,
                                       bool bookmark, int position) {
  if (count <= 0) return std::string();
  const std::string properties = docx::ExactSpacingXml(Twips(std::max(height, kMinLineHeight))) +
                                 IndentXml(std::max(indent, 0.0f));
  const std::string content = (columnBreak ? docx::ColumnBreakXml() : std::string()) +
                              (bookmark ? PageBookmarkXml(position) : std::string());
  std::string xml;
  for (int i = 0; i < count; ++i) xml += docx::ParagraphXml(properties, content);
  return xml;
}

std::string BuildOcrColumnBreakXml(float indent, float height) {
  return docx::ParagraphXml(docx::ExactSpacingXml(Twips(height)) + IndentXml(indent),
                            docx::ColumnBreakXml());
}

float OcrColumnBreakIndent(const std::vector<const CTextLine*>& columns, std::size_t index,
                           float pageWidth) {
  if (index == 0 || index >= columns.size()) return 0;
  const CTextLine& previous = *columns[index - 1];
  const CTextLine& current = *columns[index];
  if (previous.children.empty()) return 0;
  const float start = index == 1 ? 0 : previous.rect.x;
  const float end = index + 1 < columns.size() ? columns[index + 1]->rect.x : pageWidth;
  const float indent = previous.children.back()->rect.x - start;
  return end - current.rect.x > indent ? indent : 0;
}

std::string DocxOcrPageMarkup::BuildOcrPageXml(nsPDFData::CTextPage& page, bool isFirst,
                                               bool isLast, int position) {
  const float width = page.rect.width;
  const float height = page.rect.height;
  const std::vector<RectF> lineRects = TextLineRects(page);
  std::vector<std::string> drawings;
  for (const DocxZOrderItem& item : SortedOcrDrawings(page)) {
    if (item.isShape) {
      std::string shape =
          BuildOcrShapeXml(*item.group, IntersectsAnyRect(lineRects, item.group->bounds));
      if (!shape.empty()) drawings.push_back(std::move(shape));
    } else {
      bool written = true;
      drawings.push_back(base_.BuildPictureXml(
          *item.picture, IntersectsAnyRect(lineRects, item.picture->rect), written));
    }
  }
  for (CFloatItem* item : page.floatItems) {
    if (item == nullptr) continue;
    std::string box = BuildOcrFloatItemXml(*item, position);
    if (!box.empty()) drawings.push_back(std::move(box));
  }
  // Drawings and boxes stand in one carrier paragraph ahead of the text, as on other pages.
  std::string xml = BuildCarrierParagraph(std::string(), drawings);

  std::vector<CTextLine*> blocks;
  for (CTextBase* item : page.blocks) {
    if (auto* block = nsPDFData::AsLine(item)) blocks.push_back(block);
  }
  if (blocks.empty()) return xml + BuildPageSectPrXml(position, width, height, !isLast);

  float pageBottom = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    CTextLine& block = *blocks[i];
    const float topOffset = pageBottom;
    bool continuous = i > 0 || isFirst;
    const bool notLastOfDocument = !(isLast && i + 1 == blocks.size());
    bool bookmark = i == 0;
    bool gapWritten = false;
    float offset = 0;
    xml += BuildOcrBlockGapXml(block, topOffset, continuous, bookmark, position, width, height,
                               gapWritten, offset);
    if (gapWritten) {
      continuous = true;
      bookmark = false;
    }
    const float nextTop = i + 1 < blocks.size() ? blocks[i + 1]->rect.y : height;
    xml += BuildOcrSectionXml(continuous, notLastOfDocument, block, block.rect.y - offset, nextTop,
                              pageBottom, bookmark, position, width, height);
  }
  return xml;
}

std::string DocxOcrPageMarkup::BuildOcrBlockGapXml(const CTextLine& block, float topOffset,
                                                   bool continuous, bool bookmark, int position,
                                                   float width, float height, bool& gapWritten,
                                                   float& offset) {
  const float gap = block.rect.y - topOffset;
  if (gap <= kNegligibleGap || block.children.size() == 1) {
    gapWritten = false;
    offset = gap;
    return std::string();
  }
  gapWritten = true;
  const float rest = gap - kBlockGapAllowance;
  offset = rest <= 0 ? 0 : rest - Up20(rest);
  return BuildOcrSpacerParagraphXml(gap, 1, block.rect.x, false, bookmark, position) +
         SpacerSectionBreakXml(continuous, width, height);
}

std::string DocxOcrPageMarkup::BuildOcrSectionXml(bool continuous, bool notLastOfDocument,
                                                  CTextLine& block, float top, float nextTop,
                                                  float& pageBottom, bool bookmark, int position,
                                                  float width, float height) {
  if (block.children.empty()) return std::string();
  std::vector<const CTextLine*> columns;
  for (const CTextBase* child : block.children) {
    if (const auto* column = nsPDFData::AsLine(child)) columns.push_back(column);
  }
  const bool multiColumn = columns.size() > 1;
  const float bottom = multiColumn ? nextTop - kNegligibleGap : nextTop;
  float run = 0;
  std::string xml;
  for (std::size_t j = 0; j < columns.size(); ++j) {
    auto& column = const_cast<CTextLine&>(*columns[j]);
    if (j == 0) {
      xml += BuildOcrParagraphsXml(column, 0, top, bottom, run, 0, false, bookmark, position, false,
                                   multiColumn);
    } else {
      xml += BuildOcrParagraphsXml(column, column.rect.x, top, bottom, run,
                                   OcrColumnBreakIndent(columns, j, width), true, false, position,
                                   false, multiColumn);
    }
    if (multiColumn && j + 1 < columns.size()) run += kColumnBreakHeight;
    pageBottom = std::max(pageBottom, run);
  }
  return xml + BuildOcrSectionPropertiesXml(block, continuous, notLastOfDocument, width, height);
}

std::string DocxOcrPageMarkup::BuildOcrParagraphsXml(CTextLine& container, float left, float top,
                                                     float bottom, float& endY, float breakIndent,
                                                     bool columnBreak, bool bookmark, int position,
                                                     bool inTextBox, bool multiColumn) {
  std::vector<CTextLine*> units;
  for (CTextBase* child : container.children) {
    if (auto* unit = nsPDFData::AsLine(child)) units.push_back(unit);
  }
  if (container.children.empty()) units.push_back(&container);
  const float indent = container.rect.x - left;
  float y = top;
  float exactBefore = -1;
  std::string xml;
  for (std::size_t i = 0; i < units.size(); ++i) {
    CTextLine& unit = *units[i];
    RectF& box = unit.rect;
    const bool table = IsTableUnit(unit);
    bool exact = false;
    float lineHeight = RecognisedLineHeight(unit);
    // A unit without measurable words keeps its own box as its line.
    if (lineHeight <= 0) lineHeight = std::max(box.height, kMinLineHeight);
    if (lineHeight + kShrinkSlack < box.height) {
      box.y += box.height - lineHeight;
      box.height = lineHeight;
    }
    if (i == 0 && columnBreak) y += kColumnBreakHeight;
    float gap = box.y - y;
    if (gap < 0 && !table) {
      box.y -= gap;
      box.height += gap;
      gap = 0;
    } else if (gap > 0) {
      if (!table) {
        const float rounded = Up20(gap);
        if (rounded - gap > 0) {
          box.y += rounded - gap;
          box.height -= rounded - gap;
        }
        gap = rounded;
      }
      if (gap <= kSpaceBeforeGap) {
        exact = true;
        exactBefore = gap;
        gap = 0;
      }
    }
    if (i == 0 && columnBreak) xml += BuildOcrColumnBreakXml(breakIndent, kColumnBreakHeight);
    const int pieces = gap > 0.01f ? static_cast<int>(gap) / static_cast<int>(kSpacerPiece) : 0;
    const float nextTop = i + 1 < units.size() ? units[i + 1]->rect.y : bottom;
    OcrLineSpacing spacing;
    const float below = ComputeOcrLineSpacing(unit, nextTop, lineHeight, multiColumn, spacing);
    endY = below;
    if (pieces >= 2) {
      xml += BuildOcrSpacerParagraphXml(kSpacerPiece, pieces - 1, indent, false, false, position);
      xml += BuildOcrSpacerParagraphXml(gap - kSpacerPiece * static_cast<float>(pieces - 1), 1,
                                        indent, false, false, position);
    } else if (gap > 0) {
      xml += BuildOcrSpacerParagraphXml(gap, 1, indent, false, false, position);
    }
    xml += BuildOcrParagraphXml(unit, left, position, spacing, exact ? exactBefore : -1, inTextBox,
                                multiColumn, bookmark && i == 0);
    y = below;
  }
  if (units.empty()) endY = y;
  return xml;
}

std::string DocxOcrPageMarkup::BuildOcrParagraphXml(CTextLine& unit, float left, int position,
                                                    const OcrLineSpacing& spacing,
                                                    float exactBefore, bool inTextBox,
                                                    bool multiColumn, bool bookmark) {
  if (auto* table = nsPDFData::AsTable(&unit)) {
    std::string xml = BuildOcrTableXml(*table, position, inTextBox);
    if (!multiColumn) {
      xml += BuildOcrSpacerParagraphXml(kTableSpacerFraction * unit.rect.height, 1, 0, false,
                                        bookmark, position);
    }
    return xml;
  }
  std::vector<int> tabStops;
  const std::string runs = BuildOcrLineRunsXml(unit, tabStops, left, bookmark, position);
  const std::string properties =
      TabsXml(tabStops) + SpacingXml(spacing, exactBefore) + IndentXml(unit.rect.x - left);
  return docx::ParagraphXml(properties, runs);
}

std::string DocxOcrPageMarkup::BuildOcrTableXml(CLogicTable& table, int position, bool inTextBox) {
  const int rows = static_cast<int>(table.rowBounds.size()) - 1;
  const int columns = static_cast<int>(table.colBounds.size()) - 1;
  if (rows < 1 || columns < 1) return std::string();
  DocxTableTextGrid grid(rows, columns);
  for (const auto& cell : table.cells) {
    if (cell == nullptr || cell->firstRow < 1 || cell->firstCol < 1 || cell->lastRow > rows ||
        cell->lastCol > columns) {
      continue;
    }
    std::string content;
    if (auto* text = nsPDFData::AsLine(cell->content.get())) {
      const float left = table.colBounds[cell->firstCol - 1] + cell->borders.widths[kSideLeft];
      const float top = table.rowBounds[cell->firstRow - 1] + cell->borders.widths[kSideTop];
      float endY = 0;
      content = BuildOcrParagraphsXml(*text, left, top, table.rowBounds[cell->lastRow], endY, 0,
                                      false, false, position, false, false);
    }
    // Word refuses a cell without a paragraph.
    if (content.empty()) content = docx::EmptyParagraphXml();
    BuildTableCellXml(*cell, grid, content, table.colBounds, table.rowBounds);
  }
  return base_.BuildTableXml(grid, inTextBox, table.colBounds);
}

std::string DocxOcrPageMarkup::BuildOcrLineRunsXml(CTextLine& line, std::vector<int>& tabStops,
                                                   float left, bool bookmark, int position) {
  const int scale = line.recognised.scale;
  const int s = scale <= kMaxCondensedScale ? std::clamp(scale, kMinScale, kMaxScale) : 100;
  std::string xml;
  CTextWord* previous = nullptr;
  for (CTextBase* item : line.words) {
    auto* word = nsPDFData::AsWord(item);
    if (word == nullptr) continue;
    if (previous != nullptr) {
      // The placement left blanks, at least one, between the words of a line and a tab only
      // in the gap between columns or cells.
      const int count = previous->spacesAfter;
      if (count < 0) {
        tabStops.push_back(PointsToTwips(word->rect.x - left));
        xml += BuildTabRunXml();
      } else {
        // The blanks take the word's font and size, its decorations where both words share
        // them, and the line's scale; never its emphasis.
        CTextWord blanks;
        CopyRunLook(*previous, blanks);
        blanks.format.bold = 0;
        blanks.format.italic = 0;
        blanks.scalePercentAlt = s;
        blanks.spacesAfter = std::max(count, 1);
        xml += BuildGapRunXml(blanks, word);
      }
    } else if (bookmark) {
      xml += PageBookmarkXml(position);
    }
    xml += BuildOcrRunXml(*word, s);
    previous = word;
  }
  if (previous == nullptr && bookmark) xml += PageBookmarkXml(position);
  return xml;
}

std::string DocxOcrPageMarkup::BuildOcrRunXml(const CTextWord& word, int scale) {
  CTextWord run;
  CopyRunLook(word, run);
  run.text = word.text;
  run.linkKind = word.linkKind;
  run.linkText = word.linkText;
  run.scalePercent = scale;
  return base_.BuildRunXml(run);
}

std::string DocxOcrPageMarkup::BuildOcrTextBoxXml(CTextLine& object, int position) {
  const RectF rect = object.rect;
  RectF box{rect.x - kBoxLeftAllowance, rect.y, rect.width * kBoxWidthGrowth,
            rect.height * kBoxHeightGrowth};
  if (IsTableUnit(object)) box = {rect.x, rect.y, rect.width, rect.height * kTableBoxHeightGrowth};
  float endY = 0;
  std::string content = BuildOcrParagraphsXml(object, rect.x, rect.y, rect.y + rect.height, endY, 0,
                                              false, false, position, true, false);
  return DocxPageMarkup::BuildPlacedTextBoxXml(box, content);
}

std::string DocxOcrPageMarkup::BuildOcrFloatItemXml(CFloatItem& item, int position) {
  auto* object = nsPDFData::AsLine(item.object.get());
  if (object == nullptr) return std::string();
  if (item.rotation != 0) return base_.BuildVerticalTextBoxXml(item);
  const float lineHeight = RecognisedLineHeight(*object);
  if (lineHeight > 0 && lineHeight + kShrinkSlack < item.rect.height) {
    item.rect.y += item.rect.height - lineHeight;
    item.rect.height = lineHeight + kFloatLineAllowance;
    object->rect.y = item.rect.y;
    object->rect.height = item.rect.height;
  }
  return BuildOcrTextBoxXml(*object, position);
}

std::string BuildDocxOcrPageXml(const DocxJobContext& job, DocxRelationshipList& relationships,
                                nsPDFData::CTextPage& page, bool isLast, int position,
                                bool* picturesWritten) {
  // Pages read by OCR keep the page edge as their left: their columns reach from edge to edge.
  DocxPageMarkup base(job, relationships);
  DocxOcrPageMarkup markup(base);
  std::string xml = markup.BuildOcrPageXml(page, position == 1, isLast, position);
  if (picturesWritten != nullptr && !base.PicturesWritten()) *picturesWritten = false;
  return xml;
}

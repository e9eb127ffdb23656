// Word markup of pages read by OCR. The page's blocks are written top to bottom as sections; the
// gap above a multi-column block becomes a spacer section of its own, and inside a column each
// unit (a recognised line, or a table) is written with the spacer paragraphs, space before and
// line height the layout's vertical placement gave it, so that every line stands where the scan
// had it. Inside a line the gaps between words are the blanks or tabs the placement chose, and a
// line wider than its room is condensed by the placement's scale.
#include "writers/docx/ocr_page_markup.h"

#include <algorithm>
#include <cmath>

#include "model/table_bands.h"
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

// A condensed line is written with its scale only below this percentage.
constexpr int kMaxCondensedScale = 99;
// Word takes horizontal scales of 1 to 600 percent.
constexpr int kMinScale = 1;
constexpr int kMaxScale = 600;
// Word refuses exact line heights of 0: a line is at least this tall (points).
constexpr float kMinLineHeight = 0.05f;
// A filled group of this colour (each channel) is a white background and goes first.
constexpr int kWhite = 255;
// Drawing-order key of white background areas: before everything the page painted.
constexpr int kBackgroundKey = 1;

std::string SpacingXml(const RecognisedVerticalPlacement& placement) {
  const float before = placement.spaceBefore;
  return Utf8XmlElement("w:spacing")
      .Attr("w:before", before > 0 ? UnsignedTwips(before) : std::string("0"))
      .Attr("w:after", "0")
      .Attr("w:line", Twips(std::max(placement.lineValue, kMinLineHeight)))
      .Attr("w:lineRule", placement.lineRule == RecognisedLineRule::kExact ? "exact" : "auto")
      .Empty();
}

std::string IndentXml(float left) {
  return Utf8XmlElement("w:ind").Attr("w:left", Twips(left)).Attr("w:right", "0").Empty();
}

std::string TabsXml(const std::vector<int>& stops) {
  if (stops.empty()) return std::string();
  std::string tabs;
  for (int stop : stops) {
    tabs += Utf8XmlElement("w:tab").Attr("w:val", "left").Attr("w:pos", stop).Empty();
  }
  return Utf8XmlElement("w:tabs").Wrap(tabs);
}

// The section break that closes a spacer section: page size, no margins.
std::string SpacerSectionBreakXml(bool continuous, float width, float height) {
  std::string parts;
  if (continuous) {
    parts += Utf8XmlElement("w:type").Attr("w:val", "continuous").Empty();
  }
  parts += Utf8XmlElement("w:pgSz").Attr("w:w", Twips(width)).Attr("w:h", Twips(height)).Empty();
  parts += Utf8XmlElement("w:pgMar")
               .Attr("w:header", "0")
               .Attr("w:footer", "0")
               .Attr("w:top", "0")
               .Attr("w:bottom", "0")
               .Attr("w:left", "0")
               .Attr("w:right", "0")
               .Attr("w:gutter", "0")
               .Empty();
  return docx::ParagraphXml(Utf8XmlElement("w:sectPr").Wrap(parts), std::string());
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

std::string BuildOcrSpacerParagraphXml(float height, int count, float indent, PageBookmark bookmark,
                                       int position) {
  if (count <= 0) return std::string();
  const std::string properties = docx::ExactSpacingXml(Twips(std::max(height, kMinLineHeight))) +
                                 IndentXml(std::max(indent, 0.0f));
  const std::string content =
      bookmark == PageBookmark::kHere ? PageBookmarkXml(position) : std::string();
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
          BuildOcrShapeXml(*item.group, IntersectsAnyRect(lineRects, item.group->bounds)
                                            ? ShapeLayer::kBehindText
                                            : ShapeLayer::kInFrontOfText);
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

  for (std::size_t i = 0; i < blocks.size(); ++i) {
    CTextLine& block = *blocks[i];
    bool continuous = i > 0 || isFirst;
    const bool notLastOfDocument = !(isLast && i + 1 == blocks.size());
    PageBookmark bookmark = i == 0 ? PageBookmark::kHere : PageBookmark::kElsewhere;
    const std::string gap =
        BuildOcrBlockGapXml(block, continuous, bookmark, position, width, height);
    if (!gap.empty()) {
      xml += gap;
      continuous = true;
      bookmark = PageBookmark::kElsewhere;
    }
    xml +=
        BuildOcrSectionXml(continuous, notLastOfDocument, block, bookmark, position, width, height);
  }
  return xml;
}

std::string DocxOcrPageMarkup::BuildOcrBlockGapXml(const CTextLine& block, bool continuous,
                                                   PageBookmark bookmark, int position, float width,
                                                   float height) {
  const float spacer = block.recognised.vertical.sectionSpacer;
  if (spacer < 0) return std::string();
  return BuildOcrSpacerParagraphXml(spacer, 1, block.rect.x, bookmark, position) +
         SpacerSectionBreakXml(continuous, width, height);
}

std::string DocxOcrPageMarkup::BuildOcrSectionXml(bool continuous, bool notLastOfDocument,
                                                  CTextLine& block, PageBookmark bookmark,
                                                  int position, float width, float height) {
  if (block.children.empty()) return std::string();
  std::vector<const CTextLine*> columns;
  for (const CTextBase* child : block.children) {
    if (const auto* column = nsPDFData::AsLine(child)) columns.push_back(column);
  }
  std::string xml;
  for (std::size_t j = 0; j < columns.size(); ++j) {
    auto& column = const_cast<CTextLine&>(*columns[j]);
    if (j == 0) {
      xml += BuildOcrParagraphsXml(column, 0, 0, bookmark, position, TextHolder::kPageFlow);
    } else {
      xml += BuildOcrParagraphsXml(column, column.rect.x, OcrColumnBreakIndent(columns, j, width),
                                   PageBookmark::kElsewhere, position, TextHolder::kPageFlow);
    }
  }
  return xml + BuildOcrSectionPropertiesXml(block, continuous, notLastOfDocument, width, height);
}

std::string DocxOcrPageMarkup::BuildOcrParagraphsXml(CTextLine& container, float left,
                                                     float breakIndent, PageBookmark bookmark,
                                                     int position, TextHolder holder) {
  std::vector<CTextLine*> units;
  for (CTextBase* child : container.children) {
    if (auto* unit = nsPDFData::AsLine(child)) units.push_back(unit);
  }
  if (container.children.empty()) units.push_back(&container);
  const float indent = container.rect.x - left;
  std::string xml;
  for (std::size_t i = 0; i < units.size(); ++i) {
    CTextLine& unit = *units[i];
    const RecognisedVerticalPlacement& placement = unit.recognised.vertical;
    if (placement.columnBreakHeight > 0)
      xml += BuildOcrColumnBreakXml(breakIndent, placement.columnBreakHeight);
    for (float spacer : placement.spacers)
      xml += BuildOcrSpacerParagraphXml(spacer, 1, indent, PageBookmark::kElsewhere, position);
    xml += BuildOcrParagraphXml(unit, left, position, holder,
                                i == 0 ? bookmark : PageBookmark::kElsewhere);
  }
  return xml;
}

std::string DocxOcrPageMarkup::BuildOcrParagraphXml(CTextLine& unit, float left, int position,
                                                    TextHolder holder, PageBookmark bookmark) {
  const RecognisedVerticalPlacement& placement = unit.recognised.vertical;
  if (auto* table = nsPDFData::AsTable(&unit)) {
    std::string xml = BuildOcrTableXml(*table, position, holder);
    if (placement.spacerBelow >= 0)
      xml += BuildOcrSpacerParagraphXml(placement.spacerBelow, 1, 0, bookmark, position);
    return xml;
  }
  std::vector<int> tabStops;
  const std::string runs = BuildOcrLineRunsXml(unit, tabStops, left, bookmark, position);
  const std::string properties =
      TabsXml(tabStops) + SpacingXml(placement) + IndentXml(unit.rect.x - left);
  return docx::ParagraphXml(properties, runs);
}

std::string DocxOcrPageMarkup::BuildOcrTableXml(CLogicTable& table, int position,
                                                TextHolder holder) {
  // A table wider than Word takes goes in as bands of its columns, as a table of text does.
  if (NeedsColumnBands(table)) {
    std::string xml;
    const auto bands = SplitIntoColumnBands(table);
    for (std::size_t i = 0; i < bands.size(); ++i) {
      if (i > 0) xml += docx::EmptyParagraphXml();
      xml += BuildOcrTableXml(*bands[i], position, holder);
    }
    return xml;
  }
  DocxTableTextGrid grid(table);
  const int rows = grid.rows, columns = grid.columns;
  if (rows < 1 || columns < 1) return std::string();
  for (const auto& cell : table.cells) {
    if (cell == nullptr || cell->firstRow < 1 || cell->firstCol < 1 || cell->lastRow > rows ||
        cell->lastCol > columns) {
      continue;
    }
    std::string content;
    if (auto* text = nsPDFData::AsLine(cell->content.get())) {
      const float left = table.colBounds[cell->firstCol - 1] + cell->borders.widths[kSideLeft];
      content = BuildOcrParagraphsXml(*text, left, 0, PageBookmark::kElsewhere, position,
                                      TextHolder::kPageFlow);
    }
    // Word refuses a cell without a paragraph.
    if (content.empty()) content = docx::EmptyParagraphXml();
    BuildTableCellXml(*cell, grid, content, table.colBounds, table.rowBounds);
  }
  return base_.BuildTableXml(grid, holder, table.colBounds);
}

std::string DocxOcrPageMarkup::BuildOcrLineRunsXml(CTextLine& line, std::vector<int>& tabStops,
                                                   float left, PageBookmark bookmark,
                                                   int position) {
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
    } else if (bookmark == PageBookmark::kHere) {
      xml += PageBookmarkXml(position);
    }
    xml += BuildOcrRunXml(*word, s);
    previous = word;
  }
  if (previous == nullptr && bookmark == PageBookmark::kHere) xml += PageBookmarkXml(position);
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
  // A table wider than Word takes goes in as bands of its columns, each in a box of its own
  // where its columns stand, as on pages of text.
  const RectF& box = object.recognised.vertical.textBox;
  if (auto* table = nsPDFData::AsTable(&object); table != nullptr && NeedsColumnBands(*table)) {
    std::string xml;
    for (const auto& band : SplitIntoColumnBands(*table)) {
      const RectF bandBox{box.x + (band->rect.x - table->rect.x), box.y, band->rect.width,
                          box.height};
      xml += DocxPageMarkup::BuildPlacedTextBoxXml(
          bandBox, BuildOcrTableXml(*band, position, TextHolder::kTextBox));
    }
    return xml;
  }
  const std::string content = BuildOcrParagraphsXml(
      object, object.rect.x, 0, PageBookmark::kElsewhere, position, TextHolder::kTextBox);
  return DocxPageMarkup::BuildPlacedTextBoxXml(box, content);
}

std::string DocxOcrPageMarkup::BuildOcrFloatItemXml(CFloatItem& item, int position) {
  auto* object = nsPDFData::AsLine(item.object.get());
  if (object == nullptr) return std::string();
  if (item.rotation != 0) return base_.BuildVerticalTextBoxXml(item);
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

// Ruled tables as RTF rows: one row definition per grid row with an exact height, the cell
// definitions of the row (borders, fill, vertical merge marks) and then the cell texts. A cell
// spanning columns is one cell up to its last column's edge; a cell spanning rows appears in
// each of them, merged downward. Grid positions no cell covers get empty filler cells, so that
// every row keeps the table's column edges.
//
// The cells are written in the table's order of cells, since their text adds fonts and colours to
// the document's tables in that order; a row's definition comes before its cells' texts, so the
// texts wait in one buffer of the table, and the definitions in another, until their row is
// written.
#include <string_view>
#include <utility>
#include <vector>

#include "model/table_bands.h"
#include "writers/rtf/rtf_numbers.h"
#include "writers/rtf/rtf_writer.h"

namespace {

// Border sides in the order they are written, and the order their colours are looked up.
constexpr CellSide kWrittenSides[] = {kSideLeft, kSideTop, kSideRight, kSideBottom};
constexpr const char* kSideWords[] = {"\\clbrdrl", "\\clbrdrr", "\\clbrdrt", "\\clbrdrb"};

// A new paragraph in a cell of a table `depth` tables deep, and the blank after its words.
void AppendCellParagraphStart(std::string& out, int depth) {
  out += "\\pard\\intbl";
  if (depth > 1) AppendRtfControl(out, "\\itap", depth);
  out += ' ';
}

// Where a cell's definition or text stands in its table's buffer.
struct BufferSpan {
  std::size_t start = 0;
  std::size_t size = 0;
};

// A cell's definition in one of its rows: the merge mark of that row (none when the cell spans
// one row), then what all its rows share.
struct CellDefinition {
  std::string_view mergeMark;
  BufferSpan shared;
};

void AppendSpan(std::string& out, const std::string& buffer, BufferSpan span) {
  out.append(buffer, span.start, span.size);
}

// A length in twips (pages from text) after its control word.
void AppendTwips(std::string& out, const char* word, float points) {
  AppendRtfControl(out, word, RtfTwips(points, RtfTwipsRule::kNudged));
}

// Whether a table stands among the content's paragraphs or in one of them.
bool HoldsTable(const nsPDFData::CTextLine& content) {
  for (const nsPDFData::CTextBase* child : content.children) {
    if (nsPDFData::AsTable(child) != nullptr) return true;
    const nsPDFData::CTextLine* paragraph = nsPDFData::AsLine(child);
    if (paragraph == nullptr) continue;
    for (const nsPDFData::CTextBase* grandchild : paragraph->children) {
      if (nsPDFData::AsTable(grandchild) != nullptr) return true;
    }
  }
  return false;
}

bool CellInGrid(const CLogicCell& cell, int rows, int columns) {
  return cell.firstRow >= 1 && cell.firstCol >= 1 && cell.firstRow <= cell.lastRow &&
         cell.firstCol <= cell.lastCol && cell.lastRow <= rows && cell.lastCol <= columns;
}

}  // namespace

std::string CRtfWriter::BuildTableRtf(const nsPDFData::CLogicTable& table, TextHolder holder,
                                      float leftOffset) {
  std::string text;
  AppendTableRows(text, table, holder, leftOffset, RtfPageSource::kText, nullptr, 1);
  return text;
}

std::string CRtfWriter::BuildOcrTableRtf(const nsPDFData::CLogicTable& table, TextHolder holder,
                                         float leftOffset, int& topBorderCarry) {
  std::string text;
  AppendTableRows(text, table, holder, leftOffset, RtfPageSource::kRecognised, &topBorderCarry, 1);
  return text;
}

void CRtfWriter::AppendTableRows(std::string& out, const nsPDFData::CLogicTable& table,
                                 TextHolder holder, float leftOffset, RtfPageSource source,
                                 int* topBorderCarry, int depth) {
  const int rows = static_cast<int>(table.rowBounds.size()) - 1;
  const int columns = static_cast<int>(table.colBounds.size()) - 1;
  if (rows < 1 || columns < 1) return;
  // A table wider than Word takes goes in as bands of its columns, one below another, with an
  // empty paragraph between them that keeps readers from joining their rows into one table.
  if (NeedsColumnBands(table)) {
    const auto bands = SplitIntoColumnBands(table);
    for (std::size_t i = 0; i < bands.size(); ++i) {
      if (i > 0) out += "\\par";
      AppendTableRows(out, *bands[i], holder, leftOffset, source, topBorderCarry, depth);
    }
    return;
  }
  // Readers place the table's first column boundary half its leading border's width left of the
  // row's stated left edge, and every cell edge with it: all are stated that much further right.
  leftOffset -= table.LeadingBorderWidth() / 2;
  const bool recognised = source == RtfPageSource::kRecognised;
  const RtfTwipsRule rule = recognised ? RtfTwipsRule::kPlain : RtfTwipsRule::kNudged;
  const auto slot = [columns](int row, int column) {
    return static_cast<std::size_t>((row - 1) * columns + (column - 1));
  };
  // Per grid position: the definition of the cell that starts there in that row, its text, and
  // whether any cell covers the position. An empty definition marks a position no cell starts.
  std::string definitions;
  std::string texts;
  std::vector<CellDefinition> cellDefinitions(static_cast<std::size_t>(rows * columns));
  std::vector<BufferSpan> textSpans(cellDefinitions.size());
  std::vector<bool> covered(cellDefinitions.size(), false);
  // Rows with a table nested in a cell: their own row definition is given again at their end,
  // after the nested table's.
  std::vector<bool> rowHoldsTable(static_cast<std::size_t>(rows) + 1, false);
  for (const auto& cellPointer : table.cells) {
    const CLogicCell& cell = *cellPointer;
    int colors[4];
    for (CellSide side : kWrittenSides) {
      const RgbaColor& c = cell.borders.colors[side];
      colors[side] =
          document_->FindOrAddColor(CRtfDocument::ColorRange::kChannels, c.red, c.green, c.blue) +
          1;
    }
    const int fill = document_->FindOrAddColor(CRtfDocument::ColorRange::kChannels, cell.fillRed,
                                               cell.fillGreen, cell.fillBlue) +
                     1;
    if (!CellInGrid(cell, rows, columns)) continue;
    bool overlaps = false;
    for (int i = cell.firstRow; i <= cell.lastRow; ++i)
      for (int j = cell.firstCol; j <= cell.lastCol; ++j)
        overlaps = overlaps || covered[slot(i, j)];
    if (overlaps) continue;
    BufferSpan text{texts.size(), 0};
    if (const nsPDFData::CTextLine* content = nsPDFData::AsLine(cell.content.get())) {
      if (recognised) {
        OcrFrame frame;
        frame.top = table.rowBounds[static_cast<std::size_t>(cell.firstRow - 1)] +
                    cell.borders.widths[kSideTop];
        frame.left = table.colBounds[static_cast<std::size_t>(cell.firstCol - 1)];
        frame.bottom = table.rowBounds[static_cast<std::size_t>(cell.lastRow)];
        frame.inTable = true;
        texts += WriteOcrColumn(*content, frame);
        if (topBorderCarry != nullptr)
          *topBorderCarry = TruncateToInt(cell.borders.widths[kSideTop]);
      } else {
        // A table nested in the cell counts its edges from the cell's left side.
        const float cellLeft = table.colBounds[static_cast<std::size_t>(cell.firstCol - 1)];
        AppendContainer(texts, *content, {depth, cellLeft}, holder);
        if (HoldsTable(*content)) rowHoldsTable[static_cast<std::size_t>(cell.firstRow)] = true;
      }
    }
    text.size = texts.size() - text.start;
    // The cell's definition, the same in every row it spans but for the merge mark.
    BufferSpan definition{definitions.size(), 0};
    definitions += "\n\\clvertalt";
    bool firstBorder = true;
    for (CellSide side : kWrittenSides) {
      if (cell.borders.colors[side].alpha == 0) continue;
      if (!firstBorder) definitions += '\n';
      firstBorder = false;
      definitions += kSideWords[side];
      AppendRtfControl(definitions, "\\brdrs\\brdrcf", colors[side]);
      AppendRtfControl(definitions, "\\brdrw", RtfTwips(cell.borders.widths[side], rule));
    }
    if (static_cast<float>(cell.fillAlpha) != 0) AppendRtfControl(definitions, "\n\\clcbpat", fill);
    const float right = table.colBounds[static_cast<std::size_t>(cell.lastCol)] - leftOffset;
    AppendTwips(definitions, "\n\\cltxlrtb\\cellx", right);
    definition.size = definitions.size() - definition.start;
    for (int i = cell.firstRow; i <= cell.lastRow; ++i) {
      std::string_view mergeMark;
      if (cell.lastRow > cell.firstRow)
        mergeMark = i == cell.firstRow ? "\n\\clvmgf" : "\n\\clvmrg";
      cellDefinitions[slot(i, cell.firstCol)] = {mergeMark, definition};
      // The text stands in the first row only: readers join the text of merged rows into it.
      if (i == cell.firstRow) textSpans[slot(i, cell.firstCol)] = text;
      for (int j = cell.firstCol; j <= cell.lastCol; ++j) covered[slot(i, j)] = true;
    }
  }
  const bool nested = depth > 1;
  const std::string_view cellEnd = nested ? "\\nestcell" : recognised ? " \\cell" : "\\cell";
  const auto appendCellTexts = [&](int i) {
    AppendCellParagraphStart(out, depth);
    for (int j = 1; j <= columns; ++j) {
      const std::size_t k = slot(i, j);
      const bool starts = cellDefinitions[k].shared.size != 0;
      if (starts) AppendSpan(out, texts, textSpans[k]);
      if (starts || !covered[k]) out += cellEnd;
    }
  };
  // The row's definition: its height, its left edge, and its cells' definitions.
  const auto appendRowDefinition = [&](int i) {
    const float height = table.rowBounds[static_cast<std::size_t>(i)] -
                         table.rowBounds[static_cast<std::size_t>(i - 1)];
    AppendRtfControl(out, "\n\\trowd\\irow", i - 1);
    AppendTwips(out, "\\trgaph0\\trrh-", height);
    out += "\\trql";
    if (holder == TextHolder::kPageFlow || nested)
      AppendTwips(out, "\\trleft", table.rect.x - leftOffset);
    for (int j = 1; j <= columns; ++j) {
      const std::size_t k = slot(i, j);
      if (cellDefinitions[k].shared.size != 0) {
        out += cellDefinitions[k].mergeMark;
        AppendSpan(out, definitions, cellDefinitions[k].shared);
      } else if (!covered[k]) {
        AppendTwips(out, "\n\\clvertalt\\cltxlrtb\\cellx",
                    table.colBounds[static_cast<std::size_t>(j)] - leftOffset);
      }
    }
  };
  for (int i = 1; i <= rows; ++i) {
    if (nested) {
      // A nested row: its cells first, then its definition in the nested-table group that
      // readers without nested tables skip, then the paragraph they show instead.
      appendCellTexts(i);
      out += "{\\*\\nesttableprops";
      appendRowDefinition(i);
      out += "\\nestrow}{\\nonesttables\\par}";
    } else {
      appendRowDefinition(i);
      out += ' ';
      appendCellTexts(i);
      if (rowHoldsTable[static_cast<std::size_t>(i)]) appendRowDefinition(i);
      out += "\\row";
    }
  }
  // Back in the cell around a nested table, so that text after it (or the cell's end) closes a
  // paragraph of that cell.
  if (nested) {
    AppendCellParagraphStart(out, depth - 1);
  } else {
    out += "\\pard";
  }
}

// Ruled tables as RTF rows: one row definition per grid row with an exact height, the cell
// definitions of the row (borders, fill, vertical merge marks) and then the cell texts. A cell
// spanning columns is one cell up to its last column's edge; a cell spanning rows appears in
// each of them, merged downward. Grid positions no cell covers get empty filler cells, so that
// every row keeps the table's column edges.
#include <string_view>
#include <utility>
#include <vector>

#include "writers/rtf/rtf_numbers.h"
#include "writers/rtf/rtf_writer.h"

namespace {

// Border sides in the order they are written, and the order their colours are looked up.
constexpr CellSide kWrittenSides[] = {kSideLeft, kSideTop, kSideRight, kSideBottom};
constexpr const char* kSideWords[] = {"\\clbrdrl", "\\clbrdrr", "\\clbrdrt", "\\clbrdrb"};

// A new paragraph in a cell of a table `depth` tables deep.
std::string CellParagraphStart(int depth) {
  return "\\pard\\intbl" + (depth > 1 ? "\\itap" + RtfInt(depth) : std::string());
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
  return TableRows(table, holder, leftOffset, RtfPageSource::kText, nullptr, 1);
}

std::string CRtfWriter::BuildOcrTableRtf(const nsPDFData::CLogicTable& table, TextHolder holder,
                                         float leftOffset, int& topBorderCarry) {
  return TableRows(table, holder, leftOffset, RtfPageSource::kRecognised, &topBorderCarry, 1);
}

std::string CRtfWriter::TableRows(const nsPDFData::CLogicTable& table, TextHolder holder,
                                  float leftOffset, RtfPageSource source, int* topBorderCarry,
                                  int depth) {
  const int rows = static_cast<int>(table.rowBounds.size()) - 1;
  const int columns = static_cast<int>(table.colBounds.size()) - 1;
  if (rows < 1 || columns < 1) return std::string();
  const bool recognised = source == RtfPageSource::kRecognised;
  const RtfTwipsRule rule = recognised ? RtfTwipsRule::kPlain : RtfTwipsRule::kNudged;
  const auto twips = [](float points) { return RtfInt(RtfTwips(points, RtfTwipsRule::kNudged)); };
  const auto slot = [columns](int row, int column) {
    return static_cast<std::size_t>((row - 1) * columns + (column - 1));
  };
  // Per grid position: the definition of the cell that starts there in that row, its text, and
  // whether any cell covers the position.
  std::vector<std::string> definitions(static_cast<std::size_t>(rows * columns));
  std::vector<std::string> texts(definitions.size());
  std::vector<bool> covered(definitions.size(), false);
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
    std::string text;
    if (const nsPDFData::CTextLine* content = nsPDFData::AsLine(cell.content.get())) {
      if (recognised) {
        OcrFrame frame;
        frame.top = table.rowBounds[static_cast<std::size_t>(cell.firstRow - 1)] +
                    cell.borders.widths[kSideTop];
        frame.left = table.colBounds[static_cast<std::size_t>(cell.firstCol - 1)];
        frame.bottom = table.rowBounds[static_cast<std::size_t>(cell.lastRow)];
        frame.inTable = true;
        text = WriteOcrColumn(*content, frame);
        if (topBorderCarry != nullptr)
          *topBorderCarry = TruncateToInt(cell.borders.widths[kSideTop]);
      } else {
        // A table nested in the cell counts its edges from the cell's left side.
        const float cellLeft = table.colBounds[static_cast<std::size_t>(cell.firstCol - 1)];
        text = WriteContainer(*content, {depth, cellLeft}, holder);
        if (HoldsTable(*content)) rowHoldsTable[static_cast<std::size_t>(cell.firstRow)] = true;
      }
    }
    std::string borders;
    for (CellSide side : kWrittenSides) {
      if (cell.borders.colors[side].alpha == 0) continue;
      if (!borders.empty()) borders += "\n";
      borders += std::string(kSideWords[side]) + "\\brdrs\\brdrcf" + RtfInt(colors[side]) +
                 "\\brdrw" + RtfInt(RtfTwips(cell.borders.widths[side], rule));
    }
    const float right = table.colBounds[static_cast<std::size_t>(cell.lastCol)] - leftOffset;
    for (int i = cell.firstRow; i <= cell.lastRow; ++i) {
      std::string definition;
      if (cell.lastRow > cell.firstRow)
        definition += i == cell.firstRow ? "\n\\clvmgf" : "\n\\clvmrg";
      definition += "\n\\clvertalt" + borders;
      if (static_cast<float>(cell.fillAlpha) != 0) definition += "\n\\clcbpat" + RtfInt(fill);
      definition += "\n\\cltxlrtb\\cellx" + twips(right);
      definitions[slot(i, cell.firstCol)] = definition;
      // The text stands in the first row only: readers join the text of merged rows into it.
      if (i == cell.firstRow) texts[slot(i, cell.firstCol)] = std::move(text);
      for (int j = cell.firstCol; j <= cell.lastCol; ++j) covered[slot(i, j)] = true;
    }
  }
  const bool nested = depth > 1;
  const std::string_view cellEnd = nested ? "\\nestcell" : recognised ? " \\cell" : "\\cell";
  // The rows go straight into one buffer: a cell's text is copied once, into it.
  std::string result;
  std::string row;
  const auto appendCellTexts = [&](int i) {
    result += CellParagraphStart(depth);
    result += ' ';
    for (int j = 1; j <= columns; ++j) {
      const std::size_t k = slot(i, j);
      if (!definitions[k].empty()) result += texts[k];
      if (!definitions[k].empty() || !covered[k]) result += cellEnd;
    }
  };
  for (int i = 1; i <= rows; ++i) {
    const float height = table.rowBounds[static_cast<std::size_t>(i)] -
                         table.rowBounds[static_cast<std::size_t>(i - 1)];
    row = "\n\\trowd\\irow" + RtfInt(i - 1) + "\\trgaph0\\trrh-" + twips(height) + "\\trql";
    if (holder == TextHolder::kPageFlow || nested)
      row += "\\trleft" + twips(table.rect.x - leftOffset);
    for (int j = 1; j <= columns; ++j) {
      const std::size_t k = slot(i, j);
      if (!definitions[k].empty()) {
        row += definitions[k];
      } else if (!covered[k]) {
        row += "\n\\clvertalt\\cltxlrtb\\cellx" +
               twips(table.colBounds[static_cast<std::size_t>(j)] - leftOffset);
      }
    }
    if (nested) {
      // A nested row: its cells first, then its definition in the nested-table group that
      // readers without nested tables skip, then the paragraph they show instead.
      appendCellTexts(i);
      result += "{\\*\\nesttableprops";
      result += row;
      result += "\\nestrow}{\\nonesttables\\par}";
    } else {
      result += row;
      result += ' ';
      appendCellTexts(i);
      if (rowHoldsTable[static_cast<std::size_t>(i)]) result += row;
      result += "\\row";
    }
  }
  // Back in the cell around a nested table, so that text after it (or the cell's end) closes a
  // paragraph of that cell.
  if (nested) {
    result += CellParagraphStart(depth - 1);
    result += ' ';
  } else {
    result += "\\pard";
  }
  return result;
}

// CSV output of the table path. Every field ends with its own ",", every row with a line feed;
// a table row keeps one field per column (a merged cell's text in its first slot, "," in the
// others), and a blank row "," follows every table and every paragraph. The page's floating
// tables follow its blocks, then the lines of its floating text. In one file for the
// document, a table marked to go on from the table above follows it without that blank row and
// without the header rows it repeats.
#include "writers/xlsx/csv_table_writer.h"

#include <cerrno>

#include <algorithm>

#include "foundation/files.h"
#include "foundation/text.h"
#include "model/run_joining.h"
#include "writers/xlsx/cell_lines.h"

namespace {

constexpr char kEmptyRow[] = ",\n";

// A formula can do harm only through a call ("HYPERLINK(", "WEBSERVICE("), a link to another
// program ("cmd|") or a reference to another sheet or file ("!"): what a field opening with a
// sign holds without them (an option such as "-c", a dash before a note, a signed number) shows
// at worst as an error, and stays as the document has it.
bool HoldsACallOrLink(const std::string& text) {
  return text.find_first_of("(|!") != std::string::npos;
}

// A spreadsheet opening the file reads a field that starts with "=" as a formula, and one that
// starts with "+", "-" or "@" too (some skip a leading tab or carriage return first); a formula
// can fetch addresses or start programs, and text taken from a document must stay text.
bool ReadsAsFormula(const std::string& text) {
  if (text.empty()) return false;
  switch (text.front()) {
    case '=': return true;
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r': return HoldsACallOrLink(text);
    default: return false;
  }
}

std::string DoubleQuotes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out;
}

// Cell contents and flow containers are looked into at most this many levels deep.
constexpr int kMaxDepth = 8;

// The table of the flow marked to go on from the page before, if any.
const nsPDFData::CLogicTable* MarkedTable(const nsPDFData::CTextBase* object, int depth) {
  const auto* line = nsPDFData::AsLine(object);
  if (line == nullptr || depth > kMaxDepth) return nullptr;
  if (const auto* table = nsPDFData::AsTable(object)) {
    return table->continuation.join == SheetJoin::kContinuesAbove ? table : nullptr;
  }
  for (const nsPDFData::CTextBase* child : line->children) {
    if (const auto* table = MarkedTable(child, depth + 1)) return table;
  }
  return nullptr;
}

const nsPDFData::CLogicTable* ContinuingTable(const nsPDFData::CTextPage& page) {
  for (const nsPDFData::CTextBase* block : page.blocks) {
    if (const auto* table = MarkedTable(block, 0)) return table;
  }
  return nullptr;
}

}  // namespace

std::string CsvField(const std::string& text, CsvLinePlace place) {
  // The apostrophe a spreadsheet's user types before such a value to keep it text.
  const bool opensField = !place.multi || place.first;
  const std::string quoted = (opensField && ReadsAsFormula(text) ? "'" : "") + DoubleQuotes(text);
  if (place.multi) {
    if (place.first) return "\"" + quoted + "\n";
    if (place.last) return quoted + "\",";
    return quoted + "\n";
  }
  if (quoted.empty()) return ",";
  return "\"" + quoted + "\",";
}

CCsvTableWriter::CCsvTableWriter(const TableSheetOptions& options, TextMeasureCallback measure,
                                 int pageCount, WString outputFolder)
    : options_(options),
      runContext_{measure, options.breakBetweenLines, options.padFirstWord},
      pageCount_(pageCount),
      outputFolder_(std::move(outputFolder)) {}

void CCsvTableWriter::AddPage(const nsPDFData::CTextPage& page, int position) {
  std::string text;
  for (const nsPDFData::CTextBase* block : page.blocks) {
    const auto* container = nsPDFData::AsLine(block);
    if (!container) continue;
    for (const nsPDFData::CTextBase* child : container->children) {
      if (const auto* table = nsPDFData::AsTable(child)) {
        text += TableText(*table) + kEmptyRow;
      } else if (const auto* paragraph = nsPDFData::AsLine(child)) {
        text += ContainerText(*paragraph);
      }
    }
  }
  for (const nsPDFData::CLogicTable* table : FloatingTables(page)) {
    text += TableText(*table) + kEmptyRow;
  }
  // Text the layout set apart from the flow (text boxes, lines turned upright): each item's
  // lines as rows, and a blank row after them, as a paragraph's.
  if (options_.allContent) {
    for (const auto& lines : FloatingTextLines(page)) {
      for (const nsPDFData::CTextLine* line : lines)
        text += CsvField(LineText(*line, line->rect.x), CsvLinePlace{}) + "\n";
      text += kEmptyRow;
    }
  }
  if (options_.oneSheet) {
    JoinContinuedTable(page, text);
    sheetText_ += text;
    return;
  }
  if (position < 1) return;
  if (pageTexts_.size() < static_cast<std::size_t>(position)) {
    pageTexts_.resize(static_cast<std::size_t>(position));
  }
  pageTexts_[static_cast<std::size_t>(position) - 1] = text;
}

std::string CCsvTableWriter::CellText(const nsPDFData::CTextLine& container) const {
  // A line break the page made by wrapping a paragraph becomes a blank; two paragraphs of the
  // cell stay on lines of their own.
  std::string text;
  for (const auto& paragraph : CollectCellParagraphs(container)) {
    if (!text.empty()) text += '\n';
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
      if (i > 0) text += ' ';
      text += LineText(*paragraph[i], container.rect.x);
    }
  }
  return CsvField(text, {});
}

std::string CCsvTableWriter::ContainerText(const nsPDFData::CTextLine& container) const {
  std::string out;
  bool separated = false;
  for (const nsPDFData::CTextBase* child : container.children) {
    if (const auto* table = nsPDFData::AsTable(child)) {
      out += TableText(*table) + kEmptyRow;
      continue;
    }
    const auto* line = nsPDFData::AsLine(child);
    if (!line) continue;
    if (line->words.empty() && !line->children.empty()) {
      // A column or paragraph inside the container: its lines and its own blank row.
      out += ContainerText(*line);
      separated = true;
    } else if (options_.allContent) {
      out += CsvField(LineText(*line, container.rect.x), CsvLinePlace{}) + "\n";
    }
  }
  if (!separated && options_.allContent) out += kEmptyRow;
  return out;
}

std::string CCsvTableWriter::LineText(const nsPDFData::CTextLine& line, float x0) const {
  std::string out;
  const nsPDFData::CTextWord* firstWord = nullptr;
  const nsPDFData::CTextWord* previous = nullptr;
  float prev = x0;
  // Runs in reading order stand apart from their neighbours on the page: the blanks the ordering
  // kept go between them, and no gap pads the first.
  const bool readingOrder = nsPDFData::ReadsInLogicalOrder(line);
  for (const nsPDFData::CTextBase* object : line.words) {
    const auto* word = nsPDFData::AsWord(object);
    if (!word) continue;
    const bool isFirst = firstWord == nullptr;
    if (isFirst) firstWord = word;
    if (readingOrder) {
      if (previous != nullptr && nsPDFData::BlankBetweenRuns(line, *previous, *word)) out += ' ';
    } else if (!isFirst || runContext_.padFirstWord) {
      const float spaceWidth =
          MeasureRunText(runContext_, u" ", firstWord->format.fontFamily, firstWord->format.size,
                         firstWord->format.bold != 0, firstWord->format.italic != 0)
              .width;
      float gap = 0;
      const std::string pad = GapToSpaces(word->rect.x, prev, spaceWidth, gap);
      // Pieces of one word (kerning, small capitals) touch: no blank between them.
      if (previous == nullptr || !nsPDFData::RunsTouch(*previous, *word)) out += pad;
    }
    out += WideToUtf8(word->text);
    prev = word->rect.x + word->rect.width;
    previous = word;
  }
  return out;
}

void CCsvTableWriter::JoinContinuedTable(const nsPDFData::CTextPage& page, std::string& text) {
  const nsPDFData::CLogicTable* table = ContinuingTable(page);
  if (table == nullptr || sheetText_.empty()) return;
  // The marked table opens the page's text and the table it goes on from closed the file so far:
  // its blank rows go, and the rows follow without the header rows they repeat.
  const std::string whole = TableText(*table);
  if (whole.empty() || text.compare(0, whole.size(), whole) != 0) return;
  text.replace(0, whole.size(), TableText(*table, table->continuation.repeatedHeaderRows));
  const std::size_t blank = sizeof kEmptyRow - 1;
  while (sheetText_.size() > blank &&
         sheetText_.compare(sheetText_.size() - blank, blank, kEmptyRow) == 0 &&
         sheetText_[sheetText_.size() - blank - 1] == '\n')
    sheetText_.resize(sheetText_.size() - blank);
}

std::string CCsvTableWriter::TableText(const nsPDFData::CLogicTable& table, int skippedRows) const {
  if (table.rowBounds.size() < 2 || table.colBounds.size() < 2) return {};
  const std::size_t rows = table.rowBounds.size() - 1;
  const std::size_t columns = table.colBounds.size() - 1;
  const std::size_t skipped = std::min(static_cast<std::size_t>(std::max(skippedRows, 0)), rows);
  std::vector<std::string> slots(rows * columns);
  for (const auto& cell : table.cells) {
    if (!cell || cell->firstRow < 1 || static_cast<std::size_t>(cell->firstRow) <= skipped ||
        cell->firstCol < 1 || static_cast<std::size_t>(cell->lastRow) > rows ||
        static_cast<std::size_t>(cell->lastCol) > columns || cell->firstRow > cell->lastRow ||
        cell->firstCol > cell->lastCol) {
      continue;
    }
    const bool merged = cell->lastRow > cell->firstRow || cell->lastCol > cell->firstCol;
    std::string text;
    if (const auto* content = nsPDFData::AsLine(cell->content.get())) {
      text = CellText(*content);
    }
    // A cell whose content gives no text still keeps its field, so the row keeps its columns.
    if (text.empty()) text.push_back(',');
    for (int r = cell->firstRow; r <= cell->lastRow; ++r) {
      for (int c = cell->firstCol; c <= cell->lastCol; ++c) {
        const bool topLeft = r == cell->firstRow && c == cell->firstCol;
        slots[static_cast<std::size_t>(r - 1) * columns + static_cast<std::size_t>(c - 1)] =
            topLeft || !merged ? text : std::string(",");
      }
    }
  }
  std::string out;
  for (std::size_t r = skipped; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) out += slots[r * columns + c];
    out += "\n";
  }
  return out;
}

bool CCsvTableWriter::WriteFile(int index, const std::string& text) const {
  const WString name =
      options_.oneSheet ? WString(u"sheet.csv") : u"Page" + IntToWString(10, index) + u".csv";
  return WriteUtf8FileWithBom(outputFolder_ + u"/" + name, text.empty() ? std::string(",") : text);
}

bool CCsvTableWriter::WriteFiles() const {
  if (options_.oneSheet) return WriteFile(0, sheetText_);
  // Every page of the job gets its file, also one whose page never came.
  const std::size_t count =
      std::max(pageTexts_.size(), static_cast<std::size_t>(std::max(pageCount_, 1)));
  bool all = true;
  int firstError = 0;  // the reason of the first file that failed, for the job's sentence
  for (std::size_t i = 0; i < count; ++i) {
    const std::string text = i < pageTexts_.size() ? pageTexts_[i] : std::string();
    if (WriteFile(static_cast<int>(i) + 1, text)) continue;
    if (all) firstError = errno;
    all = false;
  }
  if (!all) errno = firstError;
  return all;
}

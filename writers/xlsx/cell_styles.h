#pragma once
// The fonts, fills, borders and cell formats of a table-path workbook, each registered once and
// known by its index, and the styles part content made from them.
#include <memory>
#include <string>
#include <vector>

#include "foundation/wstring.h"
#include "model/logic_table.h"

// Whether a cell format wraps its text onto more lines within the column's width.
enum class CellTextWrap { kNone, kWrap };

struct CellFormatRecord {
  int fillId = 0;
  int borderId = 0;
  std::string vertical;
  std::string horizontal;
  bool wrapText = false;
  int fontId = 0;
  int numFmtId = 0;  // 0: the general format
};

struct FontKey {
  WString name;      // as the page names it
  std::string size;  // whole points as decimal text
};

// A border side's style name for its dash class and width in points.
std::string BorderStyleName(DashClass dash, float width);

class CCellStyleRegistry {
 public:
  // Font 0 Verdana 10, fills "none" and "gray125", border 0 (none) and 1 (thin black on all
  // sides), cell format 0 (left, centred vertically).
  CCellStyleRegistry();

  int AddFont(const WString& name, int size);
  // Colour channels 0..255; alpha 0 gives fill 0.
  int AddFill(double red, double green, double blue, double alpha);
  // A set without any side gives border 0.
  int AddBorder(const CellBorderSet& set);
  int AddCellXf(int borderId, int fillId, const std::string& vertical,
                const std::string& horizontal, int fontId, CellTextWrap wrap);

  // The id of a number format code: a built-in id where the code has one, else a format of the
  // workbook's own (ids from 164), each code registered once.
  int AddNumberFormat(const std::string& code);
  // The cell format equal to `cellXf` but for its number format.
  int WithNumberFormat(int cellXf, int numFmtId);

  // numFmts (when any), fonts, fills, borders, cellStyleXfs and cellXfs, ready for the
  // styleSheet element.
  std::string BuildStyleContent() const;

 private:
  std::vector<std::string> fillKeys_;
  std::string fillsXml_;
  std::vector<CellBorderSet> borderSets_;
  std::string bordersXml_;
  std::vector<CellFormatRecord> cellFormats_;
  std::vector<std::string> numberFormatCodes_;  // the workbook's own, id 164 + index
  // Registers the record unless an equal one is there; its index.
  int AddRecord(CellFormatRecord record);
  std::string cellXfsXml_;
  std::vector<FontKey> fontKeys_;
  std::string fontsXml_;
};

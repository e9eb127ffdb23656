#pragma once
// The conversion options of one file of the list: the output format and the options of each
// format, as the option dialogs edit them and the conversion job copies them.
#include <string>

#include "app/core/output_format.h"
#include "foundation/wstring.h"
#include "model/layout_mode.h"

// How the spreadsheet outputs find tables; the numbers are the stored "Table Detect Method".
enum TableMethod : int {
  kTablesByBorders = 1,        // by their drawn borders; the only method that takes marked areas
  kTablesByDataStructure = 2,  // by the positions of their text
};

// The Excel and the CSV options.
struct SheetOptions {
  TableMethod method = kTablesByDataStructure;
  bool oneSheet = false;
  bool keepFormatting = false;
  bool tablesOnly = false;
};

struct ConversionOptions {
  OutputFormat format = kFormatDocx;
  LayoutMode layoutMode = LayoutMode::kFlowing;
  SheetOptions excel;
  SheetOptions csv;
  bool epubBlankLine = true;
  bool epubKeepImages = true;
  bool epubTablesAsImages = true;
  int imageDpi = 96;
  bool showPageNumbers = false;
  bool ocr = false;
  int ocrLanguage = 1;
  WString fontOverride;
  bool autoDetect = true;  // the file's automatic table detection switch
};

// The OCR language code of a language index ("nld", "eng", "fra", "deu", "ita", "pol", "por",
// "rus", "spa", "swe"); "eng" for an index outside the list.
const char* OcrLanguageCode(int index);
// The English name of an OCR language code ("German" for "deu"); the code itself for one outside
// the list.
std::string OcrLanguageName(const std::string& code);

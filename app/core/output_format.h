#pragma once
// The word shown for each output format in a ready row, its file name extension, and the status
// codes of a row in the file list.
#include <optional>
#include <string_view>

#include "foundation/wstring.h"
#include "model/output_format.h"

// "docx", "pptx", "xlsx", "csv", "txt", "epub", "Html", "image", "rtf", "doc"; empty for any
// other code.
WString GetFormatName(int format);
// ".docx", ".pptx", ".xlsx", ".txt", ".epub", ".rtf", ".doc"; empty for the folder outputs
// and for unknown codes.
WString GetOutputExtension(int format);
// CSV, HTML and JPEG pictures write a folder rather than a file.
bool IsFolderOutput(int format);
// The code of a command-line format word ("docx", "doc", "rtf", "pptx", "xlsx", "csv", "epub",
// "txt", "jpeg"), or nothing.
std::optional<OutputFormat> FormatFromWord(std::string_view word);

enum EntryStatus : int {
  kStatusReady = 1,
  kStatusWaiting = 2,
  kStatusSkipped = 3,
  kStatusConverting = 5,
  kStatusDone = 6,
  kStatusFailed = 7,
};

// String-table numbers of the fixed status texts (resolved by the interface language).
enum StatusString : int {
  kStringWaiting = 415,
  kStringSkipped = 416,
  kStringConverting = 417,
  kStringFailed = 418,
  kStringAllPages = 447,
};

// The English text of a status string number; empty for others.
WString StatusStringText(int stringNumber);

#pragma once
// The names of the output formats: the word shown in a ready row, the file name extension, the
// command-line word, and whether the output is a folder.
#include <optional>
#include <string_view>

#include "app/core/output_format.h"
#include "foundation/wstring.h"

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

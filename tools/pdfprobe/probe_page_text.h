#pragma once
// Shared by pdfprobe words and links: a processor set up as a conversion sets it up (installed
// fonts, coverage, measuring), a page converted without flow passes, and JSON text.
#include <string>

#include "engine/doc_processor.h"

// Opens `path` for word output, with `password` as user and owner password; prints the reason and
// returns false on failure.
bool OpenForText(CDocProcessor& processor, const std::string& path, int pageNumber,
                 const std::string& password = "");
// Sets the processor up to recognise its pages in `language` (a three-letter code) with the
// program's tessdata folder.
void PrepareOcr(CDocProcessor& processor, const std::string& language);
// "text" with JSON escapes, quotes included.
std::string JsonString(const WString& text);
// Parses a 1-based page number; false when it is not one.
bool ParsePageNumber(const std::string& text, int& pageNumber);

#pragma once
// A small PDF whose first page's content stream inflates to a gigabyte of operators that draw
// nothing: reading the page keeps the PDF library busy for a long time while memory stays flat.
// Made for the checks that a page can be stopped while the library reads it.
#include <filesystem>

// Writes the file: the inflating page first, then `plainPages` pages that each draw one line.
void WriteInflatingPagePdf(const std::filesystem::path& path, int plainPages = 0);

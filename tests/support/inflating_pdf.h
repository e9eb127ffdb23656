#pragma once
// A small PDF whose first page's content stream inflates to a gigabyte of operators that draw
// nothing: reading the page keeps the PDF library busy for a long time while memory stays flat.
// Made for the checks that a page can be stopped while the library reads it.
#include <filesystem>
#include <string>
#include <vector>

// A part of an inflating stream: `text` written `copies` times.
struct RepeatedPart {
  std::string text;
  long long copies = 1;
};

// A zlib stream (as /FlateDecode reads it) that inflates to the parts one after another, made
// without compressing what it inflates to: a few kilobytes per gigabyte of a repeated text.
std::string RepeatedZlib(const std::vector<RepeatedPart>& parts);

// Writes the file: the inflating page first, then `plainPages` pages that each draw one line.
void WriteInflatingPagePdf(const std::filesystem::path& path, int plainPages = 0);

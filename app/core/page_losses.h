#pragma once
// The pages a done job could not read and why: carried with its result to the list's row, the
// batch's summary and the command line, each of which words it in its own language.
#include <chrono>
#include <vector>

#include "foundation/wstring.h"

// Why a page was given up and an empty page (or a blank picture) stands in for it.
enum class PageLossCause {
  kTimedOut,       // the page outlived its time limit
  kOutOfMemory,    // the page needed more memory than there is
  kUnreadable,     // the PDF library could not convert it
  kNotRecognised,  // text recognition could not read it
  kNotRendered,    // its picture could not be drawn
  kNoise,          // its picture is speckle noise, not text, and was not recognised
};

// The pages (in the document, ascending) given up for one cause.
struct PageLosses {
  PageLossCause cause = PageLossCause::kUnreadable;
  std::vector<int> pages;
};

// "2–4, 7, 9" for ascending page numbers; after a dozen ranges the rest is said as "…".
WString PageRangesText(const std::vector<int>& pages);
// The English words of a cause, for a page limit of `pageTimeLimit`.
WString PageLossCauseText(PageLossCause cause, std::chrono::milliseconds pageTimeLimit);

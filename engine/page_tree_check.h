#pragma once
// A look at the whole page tree as a document opens, under the opening's time limit: a tree
// that lists the same page objects over and over (a million references to one page, in a file
// of a few megabytes) claims pages the file does not hold, and converting them would run for
// as long as a million real pages.
struct fz_context;
struct pdf_document;
class PageStop;

enum class PageTreeCheck {
  kSound,    // each page listed once, or nearly so
  kRepeats,  // the tree lists its pages (or its nodes) again and again
  kStopped,  // the stop was raised while the tree was walked
};

// Walks the document's page tree. Never throws: the library's errors end the walk as sound (the
// pages that cannot be loaded fail on their own later).
PageTreeCheck CheckPageTree(fz_context* ctx, pdf_document* doc, const PageStop* stop);

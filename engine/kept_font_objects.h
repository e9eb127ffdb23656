#pragma once
// The parsed font objects of the last page read, held past the point where the document forgets
// a page's objects: the next page most often shows the same fonts, and parsing a font's
// dictionary again (its width table is hundreds of numbers) costs more than anything else the
// page asks of those objects. At most one page's fonts are held, so a job's memory stays the same
// however many pages it has.
#include <vector>

struct pdf_obj;

struct KeptFontObjects {
  // Each held by one reference of ours, let go of by ReleaseKeptFontObjects before the document
  // goes (without a context they cannot be, so there is no destructor to do it).
  std::vector<pdf_obj*> objects;
};

#pragma once
// Area template files: the marked areas of a file's pages, with the rules and cells of their
// table areas, kept in a small XML document so that they can be laid on another file of the same
// layout. A template is outside input: the reader checks every element and number and refuses
// the whole file, changing nothing, when anything is malformed, out of range or oversized.
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "foundation/wstring.h"
#include "layout/areas/area_pages.h"
#include "model/page_model.h"

// The areas of one page of a template, in the order they were stored.
struct AreaTemplatePage {
  int page = 0;  // the page of the file the template was made from
  std::vector<std::unique_ptr<CPageArea>> areas;
};

// Why reading a template failed.
enum class AreaTemplateProblem {
  kNone,
  kUnreadable,    // missing, unreadable, not a regular file or not XML
  kMalformed,     // an element or a number where the format has none
  kOutOfRange,    // a non-finite or off-page rectangle, or a cell outside its table
  kTooLarge,      // more pages, areas, rules or cells than a template may hold
  kFileTooLarge,  // the file is larger than any template; refused before it is parsed
};

// An English sentence for the problem, shown in the refusal message.
const char* AreaTemplateProblemText(AreaTemplateProblem problem);

// Writes the areas of `page` (page < 1: of every page from 1 to pageCount) to `path`, replacing
// it atomically. `areasOf` gives a page's list. False when the file could not be written.
bool SaveAreaTemplate(const WString& path, int pageCount, int page,
                      const std::function<const AreaList&(int)>& areasOf);

// The page's rectangle in points (origin top left) for the range checks; an empty one when the
// size is not known, which checks against the largest page a PDF may have.
using PageBoxLookup = std::function<RectF(int page)>;

// Reads every page element of the template up to page number `lastPage` (others are ignored);
// each area carries the page number it was stored with and a table built from its rules and
// cells. `boxOf` answers for the page number the areas will be laid on (`targetPage` when it is
// 1 or more, else each stored page). On failure the pages are empty and the problem is set.
AreaTemplateProblem ReadAreaTemplate(const WString& path, int lastPage, int targetPage,
                                     const PageBoxLookup& boxOf,
                                     std::vector<AreaTemplatePage>& pages);

// Lays read template pages on a file's lists: `page` < 1 puts each template page on its own page
// (every page from 1 to pageCount loses its automatic detection), else the lowest template page
// with areas goes on `page` (which loses its automatic detection). A target page's table areas
// are replaced by copies of the template's areas; its picture areas stay.
void ApplyAreaTemplate(const std::vector<AreaTemplatePage>& read, const AreaPages& pages, int page);

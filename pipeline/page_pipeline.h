#pragma once
// The page pipeline: turns one page of the processor's open document into the page model by
// running the engine's capture and words, then the layout's table passes and flow. It sits above
// both the engine and the layout, so that neither needs the other. A job's run of pages goes
// through a conversion session (pipeline/conversion_session.h); the preview's pages are built
// here on their own.
#include <memory>

#include "layout/tables/table_grid_options.h"
#include "model/page_model.h"

class CDocProcessor;

struct FillMap;

// How a page's tables are found.
struct TableSearch {
  bool detect = false;  // look for tables at all (marked areas or the automatic detection)
  TableGridOptions grids;
  // The fill map kept from page to page by a run of pages (see KeptTableMemory); null: each page
  // paints one of its own. A map is about a megabyte per page, and fresh memory costs more to
  // touch than painting it does.
  std::shared_ptr<FillMap> fillMemory;
};

// Memory the table passes keep from one page to the next, for a TableSearch's `fillMemory`.
// One search's pages run one after another: it is not shared between threads.
std::shared_ptr<FillMap> KeptTableMemory();

// The page built up to its words, drawings and decorations (underline and strike-through) for the
// analysis of a marked table area, or with automatic table detection added; null when the page
// cannot be built (no open document, a page number out of range, a page the PDF library cannot
// load or run). Both measure text with MeasureText, whatever the processor's measure is (it is
// given back afterwards), and the page's measureCallback is that function.
// The page belongs to the caller. Each page is captured with its own capture session, so a
// preview may run on one thread while another converts.
std::unique_ptr<nsPDFData::CTextPage> PreparePreviewPage(CDocProcessor& processor, int pageNumber);
// As PreparePreviewPage, with the page's ruled tables found by the border builder: each detected
// table is a CPageArea in the page's `tableAreas` with its table, its own rules and `page` set to
// pageNumber. The page's arena owns these areas and frees them with the page; they hold no
// pointer into the page, so a caller keeps them by copying each with CPageArea::CopyForPage
// before the page goes.
std::unique_ptr<nsPDFData::CTextPage> DetectTablesPreview(CDocProcessor& processor, int pageNumber);

// Rebuilds the table of one table area of page pageNumber (the area's rectangle in page points)
// from the page's rules and text, with the builder the grids choose: the individual-data
// builder, else the data-structure builder, else the border builder. The new rules and table are
// built apart and replace the area's own only when a table results; otherwise the area is left
// as it was. False when the page cannot be built, the area's rectangle is not finite or lies off
// the page, or no table results.
bool AnalyzePreviewTableArea(CDocProcessor& processor, int pageNumber, CPageArea& area,
                             const TableGridOptions& grids);

#pragma once
// The page pipeline: turns one page of the processor's open document into the page model by
// running the engine's capture and words, then the layout's table passes and flow. It sits above
// both the engine and the layout, so that neither needs the other.
#include <memory>

#include "layout/tables/table_grid_options.h"
#include "model/page_model.h"

class CDocProcessor;

// How a page's tables are found.
struct TableSearch {
  bool detect = false;  // look for tables at all (marked areas or the automatic detection)
  TableGridOptions grids;
};

// Converts page pageNumber (1-based) as the processor's settings ask: a recognised page picture
// for OCR, a page picture for picture outputs, else words, drawings, tables, links, flow and
// picture crops. The page belongs to the processor and stays valid until the next ProcessPage
// or Close; null when the page could not be converted or was stopped (a cancel, or the page
// outlived the settings' time limit: the processor's CurrentPageStop says which).
nsPDFData::CTextPage* ProcessPage(CDocProcessor& processor, int pageNumber,
                                  const TableSearch& tables);

// The page built up to its words, drawings and decorations for the analysis of a marked table
// area, or with automatic table detection added; null when the page cannot be built.
std::unique_ptr<nsPDFData::CTextPage> PreparePreviewPage(CDocProcessor& processor, int pageNumber);
std::unique_ptr<nsPDFData::CTextPage> DetectTablesPreview(CDocProcessor& processor, int pageNumber);

#pragma once
// The drawings and pictures of one page on their own: record the page, run the capture render at
// the default capture resolution, and build the drawing groups and picture placements. For the
// developer tool and for checks; conversions run the same steps inside the page pipeline.
#include "model/page_model.h"

struct fz_context;
struct fz_document;

// Fills the page's rectangle, drawing groups and pictures. False when the page cannot be loaded
// or run (the library prints why).
bool CapturePageDrawings(fz_context* ctx, fz_document* doc, int pageNumber,
                         nsPDFData::CTextPage& page);

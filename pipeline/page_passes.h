#pragma once
// The passes of one page, for the conversion session's page loop (pipeline/conversion_session.cpp)
// and no one else: each fills a new page from page pageNumber of the processor's open document,
// numbering its pictures and links in `job`, the state its run of pages shares.
#include <memory>

#include "model/page_model.h"
#include "pipeline/page_pipeline.h"

class CDocProcessor;
class PageCapture;
struct JobPageState;

// A text page: capture, words, decorations and tables, pictures, links, flow and crops. False
// when the page could not be loaded, a pass failed or the page was stopped before its text was
// complete; true means the page's text is whole, though a picture whose render failed (or was
// stopped) is left out of it. When the settings let the page's pictures overlap the next page, its
// capture comes back in `inFlight` with the pictures still being painted.
bool ConvertTextPage(CDocProcessor& processor, JobPageState& job, nsPDFData::CTextPage& page,
                     int pageNumber, const TableSearch& tables,
                     std::unique_ptr<PageCapture>& inFlight);
// An OCR page: a recognised page picture, with the marked tables and the OCR flow of the output.
// False when the recognition was cancelled or given up at its time limit: the page has nothing to
// keep.
bool ConvertOcrPage(CDocProcessor& processor, JobPageState& job, nsPDFData::CTextPage& page,
                    int pageNumber, const TableSearch& tables);
// A page of a picture output: the page picture at the job's resolution.
void ConvertPicturePage(CDocProcessor& processor, JobPageState& job, nsPDFData::CTextPage& page,
                        int pageNumber);

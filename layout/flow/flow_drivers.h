#pragma once
// The flow drivers: turn a page's raw blocks (one line each) into bands, column sections and
// floating items, in the order every Word-like and slide output expects.
#include "layout/flow/flow_geometry.h"
#include "layout/flow/table_placement.h"

// Word, RTF, DOC and plain text: tables join the flow.
void BuildWordFlow(nsPDFData::CTextPage* page);
// Presentations (tables floating) and spreadsheets (tables in the flow).
void BuildSlideFlow(nsPDFData::CTextPage* page, TableHome tables);
// Recognised text for Word-like documents: tables join the flow with evened sizes, and font
// sizes are evened over runs of lines instead of the tidying.
void BuildOcrWordFlow(nsPDFData::CTextPage* page);
// The last step of both drivers: blocks top to bottom, paragraphs left to right, lines top to
// bottom; empty lines and containers go, tables of later paragraphs float.
void TidyFlow(nsPDFData::CTextPage* page);

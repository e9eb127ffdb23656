#pragma once
// The flow passes a converted page runs for the kind of document its output is, in one call each
// for the page pipeline: the content branch and the OCR branch's Word-like sequence.
#include "model/flow_target.h"
#include "model/layout_mode.h"
#include "model/page_model.h"

// Word-like pages run the Word flow when `layoutMode` asks for flowing pages; slides and sheets run
// the slide flow, plain text the reading order and its paragraphs; e-books run their own flow and
// join wrapped lines into paragraphs. Pages without a flow target run nothing here.
void RunPageFlow(nsPDFData::CTextPage* page, FlowTarget target, LayoutMode layoutMode);

// The OCR sequence for Word-like pages: merging, tables in the flow with evened sizes, columns,
// then evened font sizes over runs of lines, and last the placement of the recognised lines that
// their writers read. Other targets run nothing here.
void RunOcrWordFlow(nsPDFData::CTextPage* page, FlowTarget target);

// The OCR sequence for slides (tables float) and sheets (tables stay in the flow): blocks joined
// by their columns, tables in paragraphs of their own, evened font sizes; on slides the sizes
// then fit the line pitch and the page is laid out as formatted paragraphs like those of text
// pages. Other targets run nothing here.
void RunOcrSlideFlow(nsPDFData::CTextPage* page, FlowTarget target);

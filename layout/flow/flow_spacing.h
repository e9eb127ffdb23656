#pragma once
// The last layout pass of Word, RTF, DOC and presentation pages: each column's lines become
// paragraphs with line rules, indents and space before; vertical gaps become spacer paragraphs;
// columns and blocks get their rectangles; every line is fitted to its PDF width; floating items
// take the flow's shape.
#include "layout/flow/flow_geometry.h"
#include "model/flow_target.h"

// `target` is kWord or kSlide.
void LayoutFlowSpacing(nsPDFData::CTextPage* page, FlowTarget target);

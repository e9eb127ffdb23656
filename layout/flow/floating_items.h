#pragma once
// Floating items (drop caps, outsized lines, tables out of the flow, vertical text) take the
// shape of the flow for the writers: a container holding a paragraph holding the object, with a
// line rule that keeps the text box's height and words fitted to its length.
#include "layout/flow/line_measure.h"
#include "layout/flow/spacers.h"
#include "model/flow_target.h"

// The new containers are made in `arena`, the page's.
void LayoutFloatingItem(nsPDFData::NodeArena& arena, CFloatItem* item, MismatchFonts& fonts,
                        FlowTarget target, TextMeasureCallback callback, SpacerBudget& budget);
// Line fitting for a floating line, horizontal or (rotation 90 or 270) vertical.
void FitFloatingLine(int rotation, nsPDFData::CTextLine* line, TextMeasureCallback callback,
                     FlowTarget target);

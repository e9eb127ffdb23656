#pragma once
// Stable ordering of page-model objects by the top of their rectangles, for the engine's own
// passes (the layout passes have their comparators in the flow helpers).
#include <list>

#include "engine/model/text_base.h"

// True when a's rect.y is smaller than b's (strict, so equal tops keep their order).
bool ObjectLessByTop(const nsPDFData::CTextBase* a, const nsPDFData::CTextBase* b);
// Stable sort of a container list by ObjectLessByTop.
void SortByTop(std::list<nsPDFData::CTextBase*>& objects);

/*
 * Orders page objects by top; sorting relinks list nodes, keeping iterators valid.
 */
#include "engine/block_order.h"

bool ObjectLessByTop(const nsPDFData::CTextBase* a, const nsPDFData::CTextBase* b) { return a->rect.y < b->rect.y; }

void SortByTop(std::list<nsPDFData::CTextBase*>& objects) { objects.sort(ObjectLessByTop); }

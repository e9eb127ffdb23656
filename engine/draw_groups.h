#pragma once
// The page's drawing groups and picture placements, made from what the capture device recorded.
#include <vector>

#include "model/page_model.h"

struct fz_device;

// Consumes the device's captured paths and appends the kept groups to the page's drawing groups.
void BuildDrawGroups(fz_device* captureDevice, nsPDFData::CTextPage& page);
// Consumes the device's picture placements and appends them to the page's pictures, except those
// a marked image area of the page covers much.
void CollectPageImages(fz_device* captureDevice, nsPDFData::CTextPage& page);

// The page's shapes that hide text painted before them: visible fills of a plain box, opaque and
// painted whole (no clip cuts them, nothing shows through them).
std::vector<const DrawGroup*> TextHidingShapes(const nsPDFData::CTextPage& page);

// Keep the group? Clips the items and box of line groups that stick out of the page.
bool AcceptDrawGroup(const nsPDFData::CTextPage& page, DrawGroup& group);
// Replaces the group's single thick line by the four sides of the rectangle it covers.
void OutlineThickLine(DrawGroup& group);

#pragma once
// Helpers of the shape markup shared with the tests.
#include "foundation/wstring.h"
#include "writers/docx/docx_model.h"

// One coordinate of a cubic Bezier curve: controls are the two control values, ends the start
// and end values; single precision.
float EvalCubicBezier(const float controls[2], const float ends[2], float t);

// The shape of a drawing group with the given z-index ("-10" behind text, "0" in front).
WString BuildShapeWithZIndex(const DrawGroup& group, const WString& zIndex);


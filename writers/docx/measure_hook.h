#pragma once
// The measuring function that the writers share: set by each writer's begin, read while markup
// is built (spaces between OCR words, line heights of text boxes).
#include "foundation/measure.h"

struct TextMeasureHook {
  TextMeasureCallback measure = nullptr;
};

// The process-wide record, made on first use.
TextMeasureHook& GetTextMeasureHook();

#pragma once
// Settings of a processor under test, changed a choice or two at a time.
#include "engine/doc_processor.h"
#include "engine/processor_state.h"

// Applies `change` to a copy of the processor's settings and hands the copy back to it.
template <typename Change>
void ChangeSettings(CDocProcessor& processor, Change change) {
  ProcessorSettings settings = processor.Settings();
  change(settings);
  processor.SetSettings(settings);
}

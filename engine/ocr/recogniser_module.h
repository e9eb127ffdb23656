#pragma once
// Loads the recogniser's module, once per process, from the folder of the running program.
#include <memory>
#include <string>

#include "engine/ocr/recogniser.h"

// The module's entry point as loaded from `folder`: null when the module is missing, is no
// loadable module, or lacks the entry point, with the reason in `error`. A module loaded stays
// loaded for the process.
NewOcrRecogniserFunction LoadOcrModule(const std::string& folder, std::string& error);

// A new recogniser from the module in the program's folder; null when the module cannot be loaded
// or makes none, with the reason in `error`. The first call loads the module; it stays loaded for
// the process.
std::unique_ptr<OcrRecogniser> NewOcrRecogniser(std::string& error);

// The same as a StoppableRecogniser: a stop or time limit answered within a bound, a new
// recogniser from the module in place of each one left to finish in the background.
std::unique_ptr<OcrRecogniser> NewStoppableOcrRecogniser(std::string& error);

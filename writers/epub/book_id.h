#pragma once
// The unique identifier of an e-book.
#include <string>

// A new random UUID (version 4) in upper-case hexadecimal, groups of 8-4-4-4-12.
std::string NewBookId();

#pragma once
// The version rule of the update check: versions are dot-separated decimal fields compared as
// numbers, field by field (10.0.0.0 is newer than 6.1.1.0; missing fields count as 0).
#include <string>

#include "foundation/wstring.h"

// The program's own version, from the build.
const std::string& ProgramVersion();

// Negative, 0 or positive as `a` is older than, the same as, or newer than `b`. A text that is
// not a version (empty, or a field that is not a number) sorts below every version.
int CompareVersions(const std::string& a, const std::string& b);

// True when `offered` is a version newer than `own`.
bool IsNewerVersion(const std::string& own, const std::string& offered);

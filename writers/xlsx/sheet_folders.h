#pragma once
// Creating the folders the table path writes into.
#include "foundation/wstring.h"

// Creates the folder and any missing folders above it; true when it exists afterwards.
bool MakeFolderPath(const WString& path);

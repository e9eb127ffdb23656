#pragma once
// The private folder the update check keeps its downloads in: $XDG_CACHE_HOME/Tolvane Software/
// updates (default ~/.cache/...), mode 0700. It outlives the program, because an installer is
// still being started from it while the program quits.
#include <string>

// Makes the folder when missing and takes group and other permissions away from it. Empty when
// it cannot be made or is not a real folder of this user (a symbolic link is refused).
std::string PrepareUpdateFolder();

// The same for a folder given by its path (the tests use their own).
bool MakePrivateFolder(const std::string& path);

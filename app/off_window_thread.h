#pragma once
// Work too long for the window's thread (reading a large file, say) runs on a thread of its own
// while the window's thread keeps painting. Input is held back until the work ends, so nothing the
// work reads or the caller relies on changes meanwhile, and the pointer shows that the program is
// busy.
#include <functional>

// Runs `work` on another thread and returns once it has ended. The window keeps painting; clicks
// and keys wait until then. `work` must not touch the window or anything it shows.
void RunOffWindowThread(const std::function<void()>& work);

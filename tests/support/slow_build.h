#pragma once
// How many times longer a test's time bounds are in a thread-sanitizer build: the checks slow the
// code under test many times over (an opening stopped in 7-8 s on a busy machine against 0.1 s in
// a normal build), and a bound that holds with room in the normal build would fail there on
// timing alone.
#include "foundation/sanitizers.h"

#if defined(BREVIK_THREAD_SANITIZER)
inline constexpr int kSlowBuildFactor = 10;
#else
inline constexpr int kSlowBuildFactor = 1;
#endif

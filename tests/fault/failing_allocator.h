#pragma once
// This test program's own operator new and delete: on request, the nth allocation of the
// calling thread fails as a full memory would (std::bad_alloc, or null for the non-throwing
// forms), so a test can make memory run out at every point of a conversion in turn. Other
// threads, and the calling thread when nothing is asked, allocate as usual.

// Fails the nth allocation of the calling thread from now (1: the next one), as a large request
// that does not fit would; those after it succeed again. n of 0 or less fails none.
void FailAllocation(long n);
// Ends the failing (and the counting) of the calling thread.
void StopFailingAllocations();
// Starts counting the calling thread's allocations from zero.
void StartCountingAllocations();
// The allocations counted since StartCountingAllocations or FailAllocation.
long CountedAllocations();
// Whether the allocation asked for has failed.
bool AnAllocationFailed();

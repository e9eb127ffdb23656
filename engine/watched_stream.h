#pragma once
// A library stream over an open file that looks at a stop flag before every block it reads.
// Opening a large damaged file makes the library read and repair all of it, which takes many
// seconds per gigabyte and checks no cancel of its own; through this stream a cancel or a spent
// time budget ends the reading at the next block, and the library's open fails at once.
// Pages read through it too, so a stream that inflates to gigabytes from the file ends at its
// next block once its page is stopped.
#include <cstdio>

struct fz_context;
struct fz_stream;
class PageStop;

// Which stop the stream obeys; owned by the caller, who may point it at a stop while a step
// must be stoppable and at nothing otherwise. Must outlive every stream made over it.
struct StreamWatch {
  const PageStop* stop = nullptr;
};

// A stream reading `file` from its current position (not closed by the stream, and its own
// position not moved: blocks are read by offset). Throws like the library's own file streams.
// Each read throws an abort error while watch.stop has its abort raised.
fz_stream* OpenWatchedFileStream(fz_context* ctx, std::FILE* file, const StreamWatch& watch);

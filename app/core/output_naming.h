#pragma once
// Where a conversion writes: the output folder + the PDF's name without its last four
// characters + the format's extension, with "(1)", "(2)", ... added until the name is free.
// An existing file or folder is never replaced.
#include "foundation/wstring.h"

struct OutputTarget {
  WString base;     // folder + "/" + stem
  WString ext;      // the format's extension (empty for folder outputs)
  WString path;     // the chosen name
  int counter = 0;  // the n of path's "(n)"; 0 without one
};

// The file name without its last four characters ("report.pdf" -> "report", "A.PDF" -> "A").
// A name of four characters or fewer is kept whole, so the output never becomes a bare
// extension.
WString OutputStem(const WString& fileName);

// base and ext for one file; path = base + ext, not yet checked. A stem too long for the file
// system's 255-byte names with the extension and any "(n)" is shortened at a whole character.
OutputTarget MakeOutputTarget(const WString& outputFolder, const WString& fileName, int format);

// Picks the first free name (base + ext, then base + "(n)" + ext); nothing is made under it.
// False when no name could be had (for a folder output also when the output folder does not
// take new entries).
bool ReserveOutputName(OutputTarget& target, int format);

// A hidden name in the same folder as target.path for writing the output (a file or a working
// folder) before it is published; nothing exists under it yet. It carries the process's tag, so
// what a killed process left under it is removed by a later run.
WString PartialOutputPath(const WString& finalPath);

// Moves the finished file or folder at `partialPath` to target.path without replacing anything:
// when that name was taken in the meantime the next "(n)" name is used and stored in target.path.
// False (and the partial file left as it is) when the move fails.
bool PublishOutputFile(const WString& partialPath, OutputTarget& target);

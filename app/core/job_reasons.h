#pragma once
// The one plain sentence a job's result carries: why it failed, or what a done job lost. Each
// names the file or folder concerned and, where the system gave one, its reason, so that the
// user can act on it without looking anywhere else.
#include <cstddef>

#include "engine/page_stop.h"
#include "foundation/wstring.h"

// Why the source could not be opened. `openResult` is the engine's DocOpenResult; `stop` says
// whether a cancel or the time budget ended the opening.
WString OpenFailureReason(const WString& sourcePath, int openResult, PageStopReason stop,
                          int openTimeLimitSeconds, bool passwordGiven);
// The output folder (or the folder the output goes into) cannot take files.
WString OutputFolderReason(const WString& folder, int error);
// No output name could be claimed in the folder.
WString OutputNameReason(const WString& folder, int error);
// The writer could not make its working folder below the temporary folder.
WString WorkingFolderReason(const WString& tempFolder, int error);
// The program's Resource folder (or the part of it the format needs) is missing.
WString ResourceFolderReason(const WString& folder);
// An e-book needs at least one page.
WString NoPagesForBookReason(const WString& sourcePath);
// The finished output could not be written or moved to its name.
WString OutputWriteReason(const WString& outputPath, int error);
// The job needed more memory than the system gave it.
WString OutOfMemoryReason(const WString& sourcePath);
// The job's PDF library work needed more than its memory budget of `budgetBytes`.
WString MemoryBudgetReason(const WString& sourcePath, std::size_t budgetBytes);
// No writer is built for the job's format.
WString NoWriterReason();
// A done job that left out `count` pictures too large to decode.
WString PicturesLeftOutReason(int count);
// Characters of the text that could not be read and were left out.
WString UnreadableCharsReason(int count);
// The source became shorter while the job read it (another program cut or rewrote it).
WString SourceCutShortReason(const WString& sourcePath);
// The source was rewritten in place while the job read it, at the same size or larger.
WString SourceChangedReason(const WString& sourcePath);
// A row that was skipped because its file needs a password nobody typed.
WString PasswordMissingReason(const WString& sourcePath);

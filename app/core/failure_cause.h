#pragma once
// The short cause a failed row shows after "Failed" in the file list ("Failed: folder is
// read-only"), read back from the one sentence a job's result carries. The sentence stays the
// whole story (in the row's tooltip and the end-of-batch summary); the cause is the few words
// that fit the Status column, in the interface language.
#include "foundation/wstring.h"

enum class FailureCause {
  kUnknown,  // nothing short to say: the row shows "Failed" alone
  kNoPassword,
  kWrongPassword,
  kDamaged,
  kSourceMissing,
  kSourceUnreadable,
  kOpenTooSlow,
  kOutOfMemory,
  kFolderReadOnly,
  kNoPermission,
  kDiskFull,
  kFolderMissing,
  kCannotWrite,
  kTemporaryFolder,
  kProgramIncomplete,
  kNoPages,
  kSourceChanged,
  kNoWriter,
  kPagesGivenUp,  // too many pages could not be read, and the job was stopped
};

// The cause of a job result's sentence (as the job reasons word it).
FailureCause CauseOfReason(const WString& sentence);
// The English words of a cause; empty for kUnknown.
WString FailureCauseText(FailureCause cause);
// The string-table key of a cause's words ("cause.readonly"); null for kUnknown.
const char* FailureCauseKey(FailureCause cause);

// Reads the cause back from a result's sentence by the fixed words each kind of sentence is
// built with (job_reasons.cpp), and for sentences that end in the system's reason, by that
// reason. The failure cause test runs every sentence builder through it, so the two cannot drift
// apart unnoticed.
#include "app/core/failure_cause.h"

#include <cerrno>
#include <string>

#include "foundation/text.h"
#include "foundation/write_failure.h"

namespace {

bool Has(const std::string& text, const char* words) {
  return text.find(words) != std::string::npos;
}

bool StartsWith(const std::string& text, const char* words) { return text.rfind(words, 0) == 0; }

// The system reason a sentence ends in (": <reason>."), or 0.
int EndingError(const std::string& text) {
  for (int error : {EROFS, EACCES, ENOSPC, EDQUOT, ENOENT}) {
    if (Has(text, (": " + SystemErrorPhrase(error) + ".").c_str())) return error;
  }
  return 0;
}

// What a sentence about writing is about: the folder itself (a folder that refuses new files
// reads as read-only), or a file in it.
enum class WriteSubject { kFolder, kFile };

// A sentence about writing into a folder or a file, by the system's reason.
FailureCause WriteCause(int error, WriteSubject subject, FailureCause otherwise) {
  switch (error) {
    case EROFS: return FailureCause::kFolderReadOnly;
    case EACCES:
      return subject == WriteSubject::kFolder ? FailureCause::kFolderReadOnly
                                              : FailureCause::kNoPermission;
    case ENOSPC:
    case EDQUOT: return FailureCause::kDiskFull;
    case ENOENT: return FailureCause::kFolderMissing;
    default: return otherwise;
  }
}

struct CauseWords {
  FailureCause cause;
  const char* key;
  const char16_t* english;
};

constexpr CauseWords kCauseWords[] = {
    {FailureCause::kNoPassword, "cause.nopassword", u"no password given"},
    {FailureCause::kWrongPassword, "cause.wrongpassword", u"wrong password"},
    {FailureCause::kDamaged, "cause.damaged", u"file is damaged"},
    {FailureCause::kSourceMissing, "cause.sourcemissing", u"file not found"},
    {FailureCause::kSourceUnreadable, "cause.unreadable", u"file cannot be read"},
    {FailureCause::kOpenTooSlow, "cause.tooslow", u"opening took too long"},
    {FailureCause::kOutOfMemory, "cause.memory", u"not enough memory"},
    {FailureCause::kFolderReadOnly, "cause.readonly", u"folder is read-only"},
    {FailureCause::kNoPermission, "cause.permission", u"permission denied"},
    {FailureCause::kDiskFull, "cause.diskfull", u"disk is full"},
    {FailureCause::kFolderMissing, "cause.foldermissing", u"folder not found"},
    {FailureCause::kCannotWrite, "cause.cannotwrite", u"output could not be written"},
    {FailureCause::kTemporaryFolder, "cause.tempfolder", u"temporary folder unusable"},
    {FailureCause::kProgramIncomplete, "cause.incomplete", u"program files missing"},
    {FailureCause::kNoPages, "cause.nopages", u"no pages"},
    {FailureCause::kSourceChanged, "cause.changed", u"file changed while read"},
    {FailureCause::kNoWriter, "cause.nowriter", u"format not available"},
    {FailureCause::kPagesGivenUp, "cause.pagesgivenup", u"pages could not be read"},
};

const CauseWords* WordsOf(FailureCause cause) {
  for (const CauseWords& words : kCauseWords) {
    if (words.cause == cause) return &words;
  }
  return nullptr;
}

}  // namespace

FailureCause CauseOfReason(const WString& sentence) {
  const std::string text = WideToUtf8(sentence);
  // Sentences with the system's reason at their end first: the reason decides.
  if (Has(text, " cannot take new files") || StartsWith(text, "No output name could be made"))
    return WriteCause(EndingError(text), WriteSubject::kFolder, FailureCause::kCannotWrite);
  if (StartsWith(text, "Could not make a working folder"))
    return WriteCause(EndingError(text), WriteSubject::kFolder, FailureCause::kTemporaryFolder);
  if (StartsWith(text, "Could not write "))
    return WriteCause(EndingError(text), WriteSubject::kFile, FailureCause::kCannotWrite);
  if (StartsWith(text, "Opening ") && Has(text, " took longer than "))
    return FailureCause::kOpenTooSlow;
  if (Has(text, " is locked by a password")) return FailureCause::kNoPassword;
  if (StartsWith(text, "The password for ")) return FailureCause::kWrongPassword;
  if (Has(text, " is damaged or is not a PDF file")) return FailureCause::kDamaged;
  if (Has(text, "Resource folder is missing")) return FailureCause::kProgramIncomplete;
  if (Has(text, " does not exist.")) return FailureCause::kSourceMissing;
  if (Has(text, " is not a regular file") || Has(text, " has a name that cannot be used") ||
      StartsWith(text, "Cannot read ") || StartsWith(text, "Cannot open "))
    return FailureCause::kSourceUnreadable;
  if (Has(text, "memory")) return FailureCause::kOutOfMemory;
  // A job stopped for the pages it gave up (job_page_budget.cpp); pages lost to memory read as
  // memory above.
  if (Has(text, ", so the conversion was stopped.")) return FailureCause::kPagesGivenUp;
  if (Has(text, " has no pages")) return FailureCause::kNoPages;
  if (Has(text, " was cut short by another program")) return FailureCause::kSourceChanged;
  if (Has(text, " no writer for ")) return FailureCause::kNoWriter;
  return FailureCause::kUnknown;
}

WString FailureCauseText(FailureCause cause) {
  const CauseWords* words = WordsOf(cause);
  return words ? WString(words->english) : WString();
}

const char* FailureCauseKey(FailureCause cause) {
  const CauseWords* words = WordsOf(cause);
  return words ? words->key : nullptr;
}

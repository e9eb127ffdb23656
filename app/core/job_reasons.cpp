// The sentences of job results. Paths are shown whole: the user must see which of several
// files with one name was meant.
#include "app/core/job_reasons.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/doc_open_result.h"
#include "foundation/paths.h"
#include "foundation/regular_file.h"
#include "foundation/text.h"
#include "foundation/write_failure.h"

namespace {

// The sentences are put together as UTF-8 and converted once, here.
WString Sentence(const std::string& text) { return Utf8ToWide(text); }

// The path as people read it: bytes of the name that are not text shown as \xE9.
std::string Quoted(const WString& path) { return "\"" + ReadablePath(path) + "\""; }

// ": reason" for a sentence that goes on with the system's reason, or nothing without one.
std::string Because(int error) { return error != 0 ? ": " + SystemErrorPhrase(error) : ""; }

// Why the file at `path` cannot be read, asked of the file system again: the engine only says
// that it could not open it.
std::string UnreadableSourceReason(const WString& sourcePath) {
  std::string native;
  // Without a native form of the path there is nothing to ask the file system about, so the name
  // itself is the reason.
  if (!NativePath(sourcePath, native))
    return Quoted(sourcePath) + " has a name that cannot be used.";
  RegularFileStatus status = RegularFileStatus::kOk;
  // Cleared first, so that an error left by an earlier call is not taken for this one's; if it
  // stays 0, Because adds nothing.
  errno = 0;
  const int fd = OpenRegularFileForReading(native, status);
  // Saved before close, which may change errno.
  const int error = errno;
  // The file is opened just to learn the reason, so a descriptor that was obtained is given back
  // at once.
  if (fd >= 0) ::close(fd);
  switch (status) {
    case RegularFileStatus::kMissing: return Quoted(sourcePath) + " does not exist.";
    case RegularFileStatus::kNotRegular:
      return Quoted(sourcePath) + " is not a regular file (a folder, named pipe or device).";
    // Other states, including an open that works this time, get the general sentence below with
    // whatever error was saved.
    default: break;
  }
  return "Cannot read " + Quoted(sourcePath) + Because(error) + ".";
}

}  // namespace

WString OpenFailureReason(const WString& sourcePath, int openResult, PageStopReason stop,
                          int openTimeLimitSeconds, bool passwordGiven) {
  // The time limit is checked before the engine's result, so a timed-out opening is reported as
  // such whatever code came with it. Other stop reasons are not told apart here and fall through
  // to the result code.
  if (stop == PageStopReason::kTimedOut) {
    return Sentence("Opening " + Quoted(sourcePath) + " took longer than " +
                    std::to_string(openTimeLimitSeconds) +
                    (openTimeLimitSeconds == 1 ? " second" : " seconds") +
                    " and was given up; the file is probably damaged.");
  }
  switch (openResult) {
    case kOpenBadPassword:
      // The engine has one code for both cases; passwordGiven separates a missing password from a
      // wrong one.
      if (!passwordGiven)
        return Sentence(Quoted(sourcePath) + " is locked by a password, and none was given.");
      return Sentence("The password for " + Quoted(sourcePath) + " is wrong.");
    case kOpenDamaged: return Sentence(Quoted(sourcePath) + " is damaged or is not a PDF file.");
    case kOpenBadPath:
    // Neither code says what is wrong with the file, so the file system is asked again. The answer
    // describes the file as it is now, which may differ from the moment the opening failed.
    case kOpenFileError: return Sentence(UnreadableSourceReason(sourcePath));
    case kOpenNoContext:
      return Sentence("The PDF library could not start: there is not enough memory.");
    case kOpenOverBudget:
      return Sentence(Quoted(sourcePath) +
                      " needs more memory to open than a conversion may use; it is probably "
                      "damaged or made to exhaust memory.");
    // Result codes not listed above end in the general sentence, so the user still gets one that
    // names the file.
    default: break;
  }
  return Sentence("Cannot open " + Quoted(sourcePath) + ".");
}

// `error` is an errno value, here and in the other functions that take one. It must be saved right
// after the failing call; 0 means no known cause, and the sentence then ends without the part
// after the colon.
WString OutputFolderReason(const WString& folder, int error) {
  return Sentence("The output folder " + Quoted(folder) + " cannot take new files" +
                  Because(error) + ".");
}

WString OutputNameReason(const WString& folder, int error) {
  return Sentence("No output name could be made in " + Quoted(folder) + Because(error) + ".");
}

WString WorkingFolderReason(const WString& tempFolder, int error) {
  return Sentence("Could not make a working folder in " + Quoted(tempFolder) + Because(error) +
                  ".");
}

// Takes the caller's word that the folder is missing; nothing is checked here.
WString ResourceFolderReason(const WString& folder) {
  return Sentence("The program's Resource folder is missing or incomplete: " + Quoted(folder) +
                  " does not exist. Reinstall the program.");
}

WString NoPagesForBookReason(const WString& sourcePath) {
  return Sentence(Quoted(sourcePath) + " has no pages, and an e-book needs at least one.");
}

WString OutputWriteReason(const WString& outputPath, int error) {
  return Sentence("Could not write " + Quoted(outputPath) + Because(error) + ".");
}

// For memory the system refused. A job that passed its own limit is worded by MemoryBudgetReason,
// which can name the figure.
WString OutOfMemoryReason(const WString& sourcePath) {
  return Sentence("Converting " + Quoted(sourcePath) +
                  " needed more memory than the system could give.");
}

WString MemoryBudgetReason(const WString& sourcePath, std::size_t budgetBytes) {
  // Rounds up to whole units of 1,048,576 bytes, so a small budget does not read as 0 MB: 1 byte
  // gives 1, exactly 1,048,576 bytes also gives 1, and one byte more gives 2.
  const std::size_t mebibytes = (budgetBytes + (std::size_t(1) << 20) - 1) >> 20;
  return Sentence("Converting " + Quoted(sourcePath) + " was given up because it needed more " +
                  "than the " + std::to_string(mebibytes) +
                  " MB of memory a conversion may use; the file is probably damaged or made to "
                  "exhaust memory.");
}

WString NoWriterReason() {
  return Sentence("This program has no writer for the chosen output format.");
}

WString PicturesLeftOutReason(int count) {
  // Anything but 1 takes the plural, so a count of 0 would read "0 pictures were too large";
  // callers should ask only when something was left out. UnreadableCharsReason works the same way.
  return Sentence(count == 1 ? "1 picture was too large to decode and was left out."
                             : std::to_string(count) +
                                   " pictures were too large to decode and were left out.");
}

WString UnreadableCharsReason(int count) {
  return Sentence(count == 1
                      ? "1 character could not be read and was left out."
                      : std::to_string(count) + " characters could not be read and were left out.");
}

// The loss here is the pages past the cut. SourceChangedReason covers a file that was rewritten
// without becoming shorter, where the advice is to convert it again.
WString SourceCutShortReason(const WString& sourcePath) {
  return Sentence(Quoted(sourcePath) +
                  " was cut short by another program while it was converted; its remaining "
                  "pages could not be read.");
}

WString SourceChangedReason(const WString& sourcePath) {
  return Sentence(Quoted(sourcePath) +
                  " was changed by another program while it was converted; convert it again "
                  "once it is saved.");
}

// For a row that was skipped without a password, so it tells the user what to do next;
// OpenFailureReason words the same lack after an opening was tried.
WString PasswordMissingReason(const WString& sourcePath) {
  return Sentence(Quoted(sourcePath) +
                  " is locked by a password; type the password before converting it.");
}

// Keeps the first failed write of a job and words it as one sentence for the user.
#include "foundation/write_failure.h"

#include <cerrno>
#include <cstring>

#include "foundation/text.h"

void WriteFailureLog::Note(const WString& path, int error) {
  if (failed_) return;
  failed_ = true;
  path_ = path;
  error_ = error;
}

void WriteFailureLog::Note(const std::string& path, int error) { Note(Utf8ToWide(path), error); }

WString WriteFailureLog::Sentence() const {
  if (!failed_) return {};
  std::string text = "Could not write \"" + WideToUtf8(path_) + "\"";
  if (error_ != 0) text += ": " + SystemErrorPhrase(error_);
  text += ".";
  return Utf8ToWide(text);
}

std::string SystemErrorPhrase(int error) {
  // The common ones in the words a user knows; the system's own text for the rest.
  switch (error) {
    case ENOSPC: return "no space left on the device";
    case EDQUOT: return "the disk quota is used up";
    case EFBIG: return "the file is too large for the file system or the process's limit";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "the file system is read-only";
    case ENAMETOOLONG: return "the name is too long";
    case ENOENT: return "no such file or folder";
    case EIO: return "an input/output error";
    default: break;
  }
  char buffer[256];
  // The GNU strerror_r returns its text, possibly not in buffer.
  const char* text = strerror_r(error, buffer, sizeof buffer);
  std::string phrase = text ? text : "unknown error";
  if (!phrase.empty() && phrase[0] >= 'A' && phrase[0] <= 'Z' &&
      !(phrase.size() > 1 && phrase[1] >= 'A' && phrase[1] <= 'Z'))
    phrase[0] = static_cast<char>(phrase[0] - 'A' + 'a');
  return phrase;
}

#include "foundation/paths.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "foundation/files.h"
#include "foundation/leftovers.h"
#include "foundation/text.h"

namespace {

std::string ReadProgramFolder() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::string();
    if (static_cast<std::size_t>(n) < buffer.size()) {
      std::string exe(buffer.data(), static_cast<std::size_t>(n));
      const std::size_t slash = exe.rfind('/');
      if (slash == std::string::npos) return std::string();
      return slash == 0 ? std::string("/") : exe.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);  // truncated: try a larger buffer
  }
}

std::string TempParent() {
  const char* env = std::getenv("TMPDIR");
  struct stat st;
  if (env && env[0] == '/' && stat(env, &st) == 0 && S_ISDIR(st.st_mode)) return env;
  return "/tmp";
}

struct TempFolderState {
  std::mutex lock;
  std::string path;
  pid_t owner = 0;
};

TempFolderState& TempState() {
  static TempFolderState state;
  return state;
}

// Runs at exit. A forked child that exits must not remove its parent's folder.
void RemoveTempFolder() {
  TempFolderState& state = TempState();
  std::lock_guard<std::mutex> guard(state.lock);
  if (state.path.empty() || state.owner != getpid()) return;
  DeleteFolderTree(state.path);
  state.path.clear();
}

}  // namespace

const std::string& ProgramFolder() {
  static const std::string folder = ReadProgramFolder();
  return folder;
}

WString ProgramFolderW() { return Utf8ToWide(ProgramFolder()); }

std::string SystemTempFolder() {
  TempFolderState& state = TempState();
  std::lock_guard<std::mutex> guard(state.lock);
  if (state.path.empty()) {
    std::string pattern = TempParent();
    if (pattern.back() != '/') pattern += '/';
    // Named by the process's tag, so a later run can tell the folder of a killed process.
    pattern += ProcessWorkTag() + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return std::string();
    state.path = buffer.data();
    if (state.owner == 0) std::atexit(RemoveTempFolder);
    state.owner = getpid();
  }
  return state.path;
}

WString SystemTempFolderW() { return Utf8ToWide(SystemTempFolder()); }

void RemoveSystemTempFolder() { RemoveTempFolder(); }

void RemoveTemporaryFoldersOfEndedRuns() { RemoveTemporaryLeftovers(TempParent()); }

namespace {

// A byte of a name that is not part of well-formed UTF-8 is kept as the lone low surrogate
// U+DC00 + byte: no UTF-8 text decodes to one, so the name goes back to its bytes unchanged.
constexpr char16_t kKeptByteBase = 0xDC00;

bool IsKeptByte(char16_t unit) {
  return unit >= kKeptByteBase + 0x80 && unit <= kKeptByteBase + 0xFF;
}

// Bytes of the UTF-8 sequence a lead byte opens; 0 for a byte no sequence starts with.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

WString PathFromNative(const std::string& bytes) {
  WString path;
  path.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0';) {
    const std::size_t length = SequenceLength(static_cast<unsigned char>(bytes[i]));
    if (length > 0 && i + length <= bytes.size()) {
      const std::string sequence = bytes.substr(i, length);
      if (IsValidUtf8(sequence)) {
        path += Utf8ToWide(sequence);
        i += length;
        continue;
      }
    }
    path += static_cast<char16_t>(kKeptByteBase + static_cast<unsigned char>(bytes[i]));
    ++i;
  }
  return path;
}

std::string ReadablePath(const WString& path) {
  std::string text;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !IsKeptByte(path[i])) continue;
    text += WideToUtf8(path.substr(from, i - from));
    if (i < path.size()) {
      static const char kHex[] = "0123456789ABCDEF";
      const unsigned byte = path[i] - kKeptByteBase;
      text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    }
    from = i + 1;
  }
  return text;
}

bool NativePath(const WString& path, std::string& out) {
  out.clear();
  if (path.empty() || path.find(u'\0') != WString::npos) return false;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    const char16_t unit = i < path.size() ? path[i] : 0;
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < path.size() && path[i + 1] >= 0xDC00 && path[i + 1] <= 0xDFFF) {
      ++i;  // a pair: one character
      continue;
    }
    if (i < path.size() && !high && !low) continue;
    out += WideToUtf8(path.substr(from, i - from));
    if (i == path.size()) break;
    // Any other lone surrogate has no bytes: the path names no file.
    if (!IsKeptByte(unit)) {
      out.clear();
      return false;
    }
    out += static_cast<char>(unit - kKeptByteBase);
    from = i + 1;
  }
  return !out.empty();
}

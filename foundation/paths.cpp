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

void RemoveTemporaryFoldersOfEndedRuns() { RemoveTemporaryLeftovers(TempParent()); }

bool NativePath(const WString& path, std::string& out) {
  out.clear();
  if (path.empty() || path.find(u'\0') != WString::npos) return false;
  out = WideToUtf8(path);
  return !out.empty();
}

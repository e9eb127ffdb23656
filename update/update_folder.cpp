// The private download folder of the update check. Nothing in it is named after anything from
// the network: the advert picture and the installer get names of ours.
#include "update/update_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr mode_t kPrivateMode = 0700;

bool MakeOne(const std::string& path) {
  if (mkdir(path.c_str(), kPrivateMode) == 0) return true;
  return errno == EEXIST;
}

}  // namespace

bool MakePrivateFolder(const std::string& path) {
  if (path.empty() || !MakeOne(path)) return false;
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
    return false;
  }
  if ((info.st_mode & 0777) != kPrivateMode && chmod(path.c_str(), kPrivateMode) != 0) return false;
  return true;
}

std::string PrepareUpdateFolder() {
  std::string base;
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') {
    base = cache;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::string(home) + "/.cache";
    if (!MakeOne(base)) return {};
  } else {
    return {};
  }
  const std::string maker = base + "/Tolvane Software";
  if (!MakeOne(maker)) return {};
  const std::string folder = maker + "/updates";
  return MakePrivateFolder(folder) ? folder : std::string();
}

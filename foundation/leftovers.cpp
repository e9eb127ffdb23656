#include "foundation/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <vector>

#include "foundation/files.h"

namespace {

constexpr std::string_view kTagStart = "brevik-";
constexpr std::string_view kPartEnd = ".part";
constexpr std::size_t kHalfMachineDigits = 8;  // hex digits of the host hash and of the boot id
// Field 22 of /proc/<pid>/stat, counted from the first field after the command's ")" (field 3).
constexpr int kStartTimeField = 22 - 3;

struct TagOwner {
  std::string_view machine;
  long long pid = 0;
  unsigned long long start = 0;
};

std::string Hex32(unsigned value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// 32-bit FNV-1a: stable from run to run, unlike std::hash.
unsigned HashName(std::string_view text) {
  unsigned hash = 2166136261u;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string HostPart() {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return Hex32(HashName(host));
}

std::string BootPart() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id, digits;
  std::getline(in, id);
  for (char c : id) {
    if (digits.size() == kHalfMachineDigits) break;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) digits.push_back(c);
  }
  return digits.size() == kHalfMachineDigits ? digits : std::string(kHalfMachineDigits, '0');
}

const std::string& MachinePart() {
  static const std::string machine = HostPart() + BootPart();
  return machine;
}

// The start time of the process `pid`; false when there is no such process.
bool ProcessStartTime(long long pid, unsigned long long& start) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  // The command may hold spaces and parentheses; the fields go on after its last ")".
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::size_t at = close + 1;
  for (int field = 0; field <= kStartTimeField; ++field) {
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (field == kStartTimeField) {
      const auto parsed = std::from_chars(line.data() + at, line.data() + end, start);
      return parsed.ec == std::errc() && parsed.ptr == line.data() + end;
    }
    at = end;
  }
  return false;
}

bool AllHex(std::string_view text) {
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool AllAlnum(std::string_view text) {
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
}

// "brevik-<machine>-<pid>-<start>-<unique>", exactly.
bool ParseTag(std::string_view tag, TagOwner& owner) {
  if (tag.substr(0, kTagStart.size()) != kTagStart) return false;
  tag.remove_prefix(kTagStart.size());
  std::string_view parts[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t dash = i < 3 ? tag.find('-') : tag.size();
    if (dash == std::string_view::npos) return false;
    parts[i] = tag.substr(0, dash);
    tag.remove_prefix(std::min(tag.size(), dash + 1));
  }
  owner.machine = parts[0];
  return owner.machine.size() == 2 * kHalfMachineDigits && AllHex(owner.machine) &&
         ParseNumber(parts[1], owner.pid) && owner.pid > 0 && ParseNumber(parts[2], owner.start) &&
         !parts[3].empty() && AllAlnum(parts[3]);
}

bool OwnerEnded(const TagOwner& owner) {
  const std::string& machine = MachinePart();
  // Another host's process may well be running.
  if (owner.machine.substr(0, kHalfMachineDigits) !=
      std::string_view(machine).substr(0, kHalfMachineDigits))
    return false;
  // Written before this machine last started.
  if (owner.machine != machine) return true;
  unsigned long long start = 0;
  return !ProcessStartTime(owner.pid, start) || start != owner.start;
}

// The tag inside a name: the whole name for a temporary folder, the part between the last dot
// and ".part" for a hidden working file or folder.
std::string_view TagOfName(std::string_view name) {
  if (name.substr(0, kTagStart.size()) == kTagStart) return name;
  if (name.size() <= kPartEnd.size() + 1 || name.front() != '.' ||
      name.substr(name.size() - kPartEnd.size()) != kPartEnd)
    return {};
  name.remove_suffix(kPartEnd.size());
  return name.substr(name.rfind('.') + 1);
}

// Removes the leftovers of ended processes among the entries of `folder` whose names begin
// with `wantedStart`, unless `keep` holds for them: a folder with everything in it, anything
// else (a link too) as the entry itself.
template <typename Keep>
void SweepFolder(const std::string& folder, std::string_view wantedStart, Keep keep) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, wantedStart.size()) == wantedStart && IsLeftoverOfEndedProcess(name))
      names.emplace_back(name);
  }
  const int fd = dirfd(dir);
  for (const std::string& name : names) {
    struct stat info;
    if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || keep(info)) continue;
    if (S_ISDIR(info.st_mode)) {
      DeleteFolderTree(folder + "/" + name);
    } else {
      unlinkat(fd, name.c_str(), 0);
    }
  }
  closedir(dir);
}

}  // namespace

std::string ProcessWorkTag() {
  static std::mutex lock;
  static pid_t cachedPid = 0;
  static std::string cached;
  std::lock_guard<std::mutex> guard(lock);
  // Made again in a forked child: its names must not pass for its parent's.
  if (cachedPid != getpid()) {
    unsigned long long start = 0;
    ProcessStartTime(getpid(), start);
    cachedPid = getpid();
    cached = std::string(kTagStart) + MachinePart() + "-" + std::to_string(cachedPid) + "-" +
             std::to_string(start);
  }
  return cached;
}

std::string UniqueWorkTag() {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937 random{std::random_device{}()};
  const unsigned unique = random() ^ (counter.fetch_add(1) << 20);
  return ProcessWorkTag() + "-" + Hex32(unique);
}

bool IsLeftoverOfEndedProcess(std::string_view name) {
  TagOwner owner;
  return ParseTag(TagOfName(name), owner) && OwnerEnded(owner);
}

void RemoveLeftovers(const std::string& folder) {
  SweepFolder(folder, ".", [](const struct stat&) { return false; });
}

void RemoveLeftoversOnce(const std::string& folder) {
  static std::mutex lock;
  static std::set<std::string> swept;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (!swept.insert(folder).second) return;
  }
  RemoveLeftovers(folder);
}

void RemoveTemporaryLeftovers(const std::string& parent) {
  // Only this user's folders: the temporary folders' parent is shared by everyone.
  const uid_t user = geteuid();
  SweepFolder(parent, kTagStart, [user](const struct stat& info) {
    return !S_ISDIR(info.st_mode) || info.st_uid != user;
  });
}

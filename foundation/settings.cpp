#include "foundation/settings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/atomic_write.h"
#include "foundation/regular_file.h"
#include "foundation/text.h"

namespace {

constexpr const char* kFolderName = "Tolvane Software";
constexpr const char* kFileName = "Quellan.conf";
constexpr const char* kFileHeader =
    "# Quellan settings: one name=value per line; \\\\ \\n \\r \\= \\xHH are escapes.";

std::string ConfigHome() {
  // The XDG rules: a relative XDG_CONFIG_HOME is invalid and ignored.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config";
  struct passwd pw {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return std::string(found->pw_dir) + "/.config";
  }
  return {};
}

std::string SettingsFolder() {
  const std::string home = ConfigHome();
  return home.empty() ? std::string() : home + "/" + kFolderName;
}

// mkdir -p with owner-only permissions for what it creates, as the XDG rules ask.
bool MakeFolders(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) {
    return false;
  }
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The largest settings file read. A real one holds a few dozen short values, a few kilobytes;
// one of a megabyte or more is damaged (or something else put in its place) and is not read.
constexpr std::int64_t kMaxSettingsBytes = 1024 * 1024;

// Says on stderr why the settings file is not used, once for each file and problem, so a
// damaged file is noticed without a line for every one of the many reads.
void WarnOnceUnusable(const std::string& path, RegularFileStatus status) {
  static std::mutex lock;
  static std::string lastWarned;  // path and problem of the last warning
  const std::string warning = path + '\n' + std::to_string(static_cast<int>(status));
  {
    const std::lock_guard<std::mutex> guard(lock);
    if (warning == lastWarned) return;
    lastWarned = warning;
  }
  if (status == RegularFileStatus::kNotRegular) {
    std::fprintf(stderr,
                 "The settings file %s is not a regular file; the default settings are used and "
                 "it is left as it is.\n",
                 path.c_str());
  } else {
    std::fprintf(stderr,
                 "The settings file %s is larger than %lld KiB and looks damaged; the default "
                 "settings are used and it is left as it is.\n",
                 path.c_str(), static_cast<long long>(kMaxSettingsBytes / 1024));
  }
}

// False when the file exists but can't be used: unreadable, not a regular file (a named pipe
// would block, a device would never end) or too large to be real settings.
bool ReadFile(const std::string& path, std::string& bytes, bool& missing) {
  const RegularFileStatus status = ReadRegularFileCapped(path, kMaxSettingsBytes, bytes);
  missing = status == RegularFileStatus::kMissing;
  if (status == RegularFileStatus::kNotRegular || status == RegularFileStatus::kTooLarge) {
    WarnOnceUnusable(path, status);
  }
  return status == RegularFileStatus::kOk || missing;
}

// ---- the line format ----

const char kHex[] = "0123456789ABCDEF";

// A name also escapes what would end it ('=') or make the line a comment or a group header.
enum class LinePart { kName, kValue };

void AppendEscaped(std::string& out, const std::string& text, LinePart part) {
  const bool isName = part == LinePart::kName;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (isName && (c == '=' || (i == 0 && (c == '#' || c == ';' || c == '[')))) {
      // '=' ends a name; a leading # ; [ would read as a comment or section line.
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(c);
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Unescapes text[from, to) of one line.
std::string Unescape(const std::string& line, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (line[i] != '\\' || i + 1 >= to) {
      out += line[i];
      continue;
    }
    const char e = line[++i];
    if (e == 'n') {
      out += '\n';
    } else if (e == 'r') {
      out += '\r';
    } else if (e == 't') {
      out += '\t';
    } else if (e == 'x' && i + 2 < to && HexDigit(line[i + 1]) >= 0 && HexDigit(line[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2]));
      i += 2;
    } else {
      out += e;
    }
  }
  return out;
}

struct Line {
  std::string raw;  // kept as read for lines that hold no value
  bool isValue = false;
  std::string name;   // unescaped UTF-8
  std::string value;  // unescaped UTF-8
};

std::vector<Line> ParseLines(const std::string& bytes) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    Line line;
    line.raw = bytes.substr(start, end - start);
    if (!line.raw.empty() && line.raw.back() == '\r') line.raw.pop_back();  // edited elsewhere
    start = end + 1;
    const std::string& raw = line.raw;
    if (!raw.empty() && raw[0] != '#' && raw[0] != ';' && raw[0] != '[') {
      for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\') {
          ++i;
        } else if (raw[i] == '=') {
          line.isValue = true;
          line.name = Unescape(raw, 0, i);
          line.value = Unescape(raw, i + 1, raw.size());
          break;
        }
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Value names, like the registry's, don't care about letter case.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string Serialise(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& line : lines) {
    if (line.isValue) {
      AppendEscaped(out, line.name, LinePart::kName);
      out += '=';
      AppendEscaped(out, line.value, LinePart::kValue);
    } else {
      out += line.raw;
    }
    out += '\n';
  }
  return out;
}

// Serialises writers of this process; the folder lock serialises other processes.
std::mutex& WriteMutex() {
  static std::mutex m;
  return m;
}

class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    int rc;
    do rc = ::flock(fd_, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    locked_ = rc == 0;
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool locked() const { return locked_; }

 private:
  int fd_;
  bool locked_ = false;
};

}  // namespace

bool IsRunningOnWow64() { return false; }

std::string SettingsFilePath() {
  const std::string folder = SettingsFolder();
  return folder.empty() ? std::string() : folder + "/" + kFileName;
}

WString ReadSettingString(const WString& name, bool /*wow64View*/) {
  try {
    const std::string path = SettingsFilePath();
    std::string bytes;
    bool missing = false;
    if (path.empty() || !ReadFile(path, bytes, missing) || missing) return WString();
    const std::string key = WideToUtf8(name);
    for (const Line& line : ParseLines(bytes)) {
      if (line.isValue && SameName(line.name, key)) return Utf8ToWide(line.value);
    }
  } catch (...) {
  }
  return WString();
}

bool WriteSettingString(bool wow64View, const WString& name, const WChar* chars,
                        std::size_t count) {
  if (!chars && count > 0) return false;
  std::size_t length = 0;
  while (length < count && chars[length] != 0) ++length;
  try {
    return WriteSettingString(wow64View, name, WString(chars ? chars : u"", length));
  } catch (...) {
    return false;
  }
}

bool WriteSettingString(bool /*wow64View*/, const WString& name, const WString& value) {
  try {
    const std::string folder = SettingsFolder();
    if (folder.empty() || !MakeFolders(folder)) return false;
    const std::string path = folder + "/" + kFileName;

    std::lock_guard<std::mutex> guard(WriteMutex());
    FolderLock lock(folder);
    if (!lock.locked()) return false;

    std::string bytes;
    bool missing = false;
    // A file that exists but can't be read is not rewritten: that would lose the other values.
    if (!ReadFile(path, bytes, missing)) return false;
    std::vector<Line> lines = ParseLines(bytes);
    if (missing) lines.push_back(Line{kFileHeader, false, {}, {}});

    const std::string key = WideToUtf8(name);
    const std::string text = WideToUtf8(value);
    bool stored = false;
    for (auto it = lines.begin(); it != lines.end();) {
      if (it->isValue && SameName(it->name, key)) {
        if (stored) {  // a duplicate written by hand: the first one is the one that's read
          it = lines.erase(it);
          continue;
        }
        it->value = text;
        stored = true;
      }
      ++it;
    }
    if (!stored) lines.push_back(Line{{}, true, key, text});
    return WriteFileAtomically(path, Serialise(lines), 0600, FileModeRule::kExact);
  } catch (...) {
    return false;
  }
}

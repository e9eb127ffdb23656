/*
 * Checks where the program finds its own folder, how its temporary folder is made, shared and
 * removed, and how paths pass between UTF-16 and the bytes the system uses. Removal happens at
 * process exit and cannot be seen from inside the exiting process, so one test starts this same
 * executable again and looks at what is left. That child is steered by two environment variables
 * and does its work during static initialization, before the test runner starts.
 */
#include "foundation/paths.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/text.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr char kReportVariable[] = "BREVIK_TEMP_CHILD_REPORT";
constexpr char kTargetVariable[] = "BREVIK_TEMP_CHILD_TARGET";

// Started again as a child by SystemTempFolder.MadeUnderTmpdirAndRemovedAtExit, this program makes
// its temporary folder, fills it (with a link to a folder outside), reports its path and exits
// before any test runs.
const bool kRunAsTempFolderChild = [] {
  const char* report = std::getenv(kReportVariable);
  const char* target = std::getenv(kTargetVariable);
  // An ordinary run has neither variable set and goes on to the tests; both are needed for the
  // child's role.
  if (!report || !target) return false;
  const fs::path folder = SystemTempFolder();
  std::error_code ec;
  // The error code form is used because an exception thrown during static initialization would end
  // the process abnormally.
  fs::create_directories(folder / "work" / "word", ec);
  std::ofstream(folder / "work" / "word" / "document.xml") << "x";
  fs::create_directory_symlink(target, folder / "work" / "link", ec);
  // The stream is a temporary, so the report is flushed and closed by the end of this statement,
  // before the exit.
  std::ofstream(report) << folder.string();
  // A normal exit runs the exit handlers, which the parent's checks on the removed folder depend
  // on. It also keeps the child from running the tests and starting children in turn.
  std::exit(0);
}();

}  // namespace

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
  const fs::path exe = fs::canonical("/proc/self/exe");
  EXPECT_EQ(ProgramFolder(), exe.parent_path().string());
  EXPECT_EQ(ProgramFolderW(), Utf8ToWide(exe.parent_path().string()));
  // Equal addresses show that one string is kept and returned by reference, not built anew on each
  // call.
  EXPECT_EQ(&ProgramFolder(), &ProgramFolder());
}

TEST(SystemTempFolder, IsOnePrivateFolderForEveryThread) {
  std::vector<std::string> seen(8);
  std::vector<std::thread> threads;
  // Each thread writes its own element, so no lock is needed, and the joins come before the first
  // read.
  for (std::string& s : seen) threads.emplace_back([&s] { s = SystemTempFolder(); });
  for (std::thread& t : threads) t.join();
  const std::string folder = seen[0];
  ASSERT_FALSE(folder.empty());
  for (const std::string& s : seen) EXPECT_EQ(s, folder);
  EXPECT_EQ(SystemTempFolder(), folder);
  EXPECT_EQ(SystemTempFolderW(), Utf8ToWide(folder));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::path(folder).filename().string().rfind("brevik-", 0), 0u);
}

TEST(SystemTempFolder, MadeUnderTmpdirAndRemovedAtExit) {
  TempDir dir;
  const fs::path tmpdir = dir / "tmp";
  const fs::path outside = dir / "outside";
  fs::create_directories(tmpdir);
  fs::create_directories(outside);
  std::ofstream(outside / "keep.txt") << "keep";
  const fs::path report = dir / "report";

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // An inherited TMPDIR is dropped, since with two entries of that name it would be unclear
    // which one the child sees.
    if (entry.rfind("TMPDIR=", 0) != 0) env.push_back(entry);
  }
  env.push_back("TMPDIR=" + tmpdir.string());
  env.push_back(std::string(kReportVariable) + "=" + report.string());
  env.push_back(std::string(kTargetVariable) + "=" + outside.string());
  // These pointers lead into the strings of env, so the list must be complete first: a later
  // push_back could move the strings and leave the pointers dangling. The array ends with a null
  // pointer, as the spawn call requires.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char name[] = "temp-folder-child";
  char* argv[] = {name, nullptr};

  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const fs::path made = ReadBytes(report);
  EXPECT_EQ(made.parent_path(), tmpdir);
  EXPECT_EQ(made.filename().string().rfind("brevik-", 0), 0u);
  // The status is taken without following links, so even a dangling link left under that name
  // would count as existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(made)));
  EXPECT_TRUE(fs::is_empty(tmpdir));
  // The child's folder held a link to this one; removal must delete the link itself and not go
  // through it.
  EXPECT_EQ(ReadBytes(outside / "keep.txt"), "keep");
}

TEST(SystemTempFolder, AForkedChildLeavesItsParentsFolder) {
  // The folder is made before the child starts, so the child inherits a process that already has
  // one.
  const std::string folder = SystemTempFolder();
  ASSERT_FALSE(folder.empty());
  const int status = child_process::Run([&] {
    std::exit(SystemTempFolder() == folder ? 0 : 1);  // exit handlers run, as in a real exit
    return 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST(NativePath, IsUtf8AndRefusesEmptyOrNulPaths) {
  std::string out;
  EXPECT_TRUE(NativePath(u"/tmp/r\u00e9sum\u00e9 \u4e2d.docx", out));
  EXPECT_EQ(out, "/tmp/r\xC3\xA9sum\xC3\xA9 \xE4\xB8\xAD.docx");
  EXPECT_FALSE(NativePath(u"", out));
  EXPECT_TRUE(out.empty());
  // The NUL is appended by itself because a literal read through a pointer would end there. Passed
  // on to the system, such a path would be cut to /tmp/a and name another file.
  WString withNul = u"/tmp/a";
  withNul += u'\0';
  withNul += u"b";
  EXPECT_FALSE(NativePath(withNul, out));
  EXPECT_TRUE(out.empty());
}

TEST(NativePath, AnyNameTheSystemAllowsGoesBackToItsBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* readable;
  };
  // Bytes that are not valid UTF-8 are carried one by one and shown as \x escapes. The bytes ED B3
  // A9 would decode to the surrogate U+DCE9 if that were let through; kept as three separate
  // bytes, they come back unchanged.
  const Case cases[] = {
      {"utf8", "/tmp/r\xC3\xA9sum\xC3\xA9.pdf", "/tmp/r\xC3\xA9sum\xC3\xA9.pdf"},
      {"latin1", "/tmp/bad\xE9name.pdf", "/tmp/bad\\xE9name.pdf"},
      {"cut short", "/tmp/\xE4\xB8.pdf", "/tmp/\\xE4\\xB8.pdf"},
      {"overlong", "/tmp/\xC0\xAF", "/tmp/\\xC0\\xAF"},
      {"encoded surrogate", "/tmp/\xED\xB3\xA9", "/tmp/\\xED\\xB3\\xA9"},
      {"every high byte",
       [] {
         std::string all = "/";
         // The counter is an int so that it can pass 0xFF and end the loop.
         for (int b = 0x80; b <= 0xFF; ++b) all += static_cast<char>(b);
         return all;
       }(),
       nullptr},
  };
  for (const Case& c : cases) {
    const WString path = PathFromNative(c.bytes);
    std::string back;
    ASSERT_TRUE(NativePath(path, back)) << c.name;
    EXPECT_EQ(back, c.bytes) << c.name;
    if (c.readable != nullptr) {
      EXPECT_EQ(ReadablePath(path), c.readable) << c.name;
    }
  }
  // A lone surrogate that stands for no byte names no file.
  std::string out;
  EXPECT_FALSE(NativePath(WString(u"/tmp/") + char16_t(0xDC41), out));
  EXPECT_FALSE(NativePath(WString(u"/tmp/") + char16_t(0xD800), out));
}

TEST(NativePath, AFileWithANameThatIsNotUtf8IsFoundAndMade) {
  TempDir dir;
  const std::string name = dir.str() + "/bad\xE9name.txt";
  const WString path = PathFromNative(name);
  std::string native;
  ASSERT_TRUE(NativePath(path + u".copy", native));
  std::ofstream(native) << "kept";
  // The check uses the raw bytes, not the converted path, so an error in the conversion cannot
  // hide itself.
  EXPECT_TRUE(fs::exists(name + ".copy"));
}

#include "foundation/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "foundation/text.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Points the settings at a fresh folder for one test and puts the environment back after.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_) {
      ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ignored;
    fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::path folder() const { return dir_ / "config" / "Tolvane Software"; }
  fs::path file() const { return folder() / "Quellan.conf"; }
  std::string FileText() const {
    std::ifstream in(file(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static bool Write(const WString& name, const WString& value) {
    return WriteSettingString(false, name, value);
  }

  TempDir dir_;
  std::string old_;
  bool hadOld_ = false;
};

TEST_F(SettingsTest, FileLivesInTheXdgConfigFolder) {
  EXPECT_EQ(SettingsFilePath(), file().string());
  ::setenv("XDG_CONFIG_HOME", "relative/path", 1);  // invalid by the XDG rules: ignored
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') {
    EXPECT_EQ(SettingsFilePath(), std::string(home) + "/.config/Tolvane Software/Quellan.conf");
  }
}

TEST_F(SettingsTest, MissingFileOrFolderReadsEmptyAndWriteCreatesThem) {
  EXPECT_EQ(ReadSettingString(u"OutputDir"), u"");
  EXPECT_FALSE(fs::exists(dir_ / "config"));  // reading creates nothing
  ASSERT_TRUE(Write(u"OutputDir", u"/a b"));
  EXPECT_EQ(ReadSettingString(u"OutputDir"), u"/a b");
  EXPECT_EQ(ReadSettingString(u"Language"), u"");

  struct stat st {};
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(::stat(folder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);  // the folder we made is private
}

TEST_F(SettingsTest, ValuesRoundTripWhateverTheyHold) {
  const WString values[] = {
      u"",
      u"a=b=c",
      u"line1\nline2\r\nline3",
      u"  padded  ",
      u"back\\slash \\n not a newline",
      u"Größe 中文 \U0001F600",
      u"#not a comment",
      u"[not a section]",
      u"tab\there \u0001\u007f",
      WString(300, u'x'),  // no length cap
  };
  int i = 0;
  for (const WString& value : values) {
    const WString name = u"Value " + IntToWString(10, i++);
    ASSERT_TRUE(Write(name, value));
    EXPECT_EQ(ReadSettingString(name), value) << WideToUtf8(value);
  }
  // All of them are still there after the later writes.
  i = 0;
  for (const WString& value : values) {
    EXPECT_EQ(ReadSettingString(u"Value " + IntToWString(10, i++)), value);
  }
}

TEST_F(SettingsTest, NamesAreEscapedTooAndMatchIgnoringCase) {
  const WString names[] = {u"a=b", u"#x", u";y", u"[z]", u"two\nlines", u"Table Detect Method",
                           u""};
  for (const WString& name : names) ASSERT_TRUE(Write(name, u"v:" + name));
  for (const WString& name : names) EXPECT_EQ(ReadSettingString(name), u"v:" + name);
  EXPECT_EQ(ReadSettingString(u"table detect METHOD"), u"v:Table Detect Method");
  ASSERT_TRUE(Write(u"TABLE DETECT METHOD", u"2"));
  EXPECT_EQ(ReadSettingString(u"Table Detect Method"), u"2");
  EXPECT_EQ(ReadSettingString(u"a"), u"");
}

TEST_F(SettingsTest, AValueCannotPlantAnotherName) {
  ASSERT_TRUE(Write(u"OutputDir", u"/safe"));
  ASSERT_TRUE(Write(u"Language", u"x\nOutputDir=/evil\n[section]\nSkip Version=9"));
  EXPECT_EQ(ReadSettingString(u"OutputDir"), u"/safe");
  EXPECT_EQ(ReadSettingString(u"Skip Version"), u"");
  // Each stored value is exactly one line of the file (plus the heading comment).
  const std::string text = FileText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST_F(SettingsTest, CountStopsAtTheFirstNul) {
  const WChar padded[6] = {u'e', u'n', 0, 0, u'x', 0};
  ASSERT_TRUE(WriteSettingString(false, u"Language", padded, 6));
  EXPECT_EQ(ReadSettingString(u"Language"), u"en");
  const WChar one[4] = {u'1', 0, 0, 0};
  ASSERT_TRUE(WriteSettingString(false, u"Show Modify Tips", one, 4));
  EXPECT_EQ(ReadSettingString(u"Show Modify Tips"), u"1");
  ASSERT_TRUE(WriteSettingString(false, u"Cut", u"abcdef", 3));
  EXPECT_EQ(ReadSettingString(u"Cut"), u"abc");
  EXPECT_FALSE(WriteSettingString(false, u"Null", nullptr, 3));
  EXPECT_TRUE(WriteSettingString(false, u"Null", nullptr, 0));
  EXPECT_EQ(ReadSettingString(u"Null"), u"");
}

TEST_F(SettingsTest, HandEditedLinesAreKept) {
  fs::create_directories(folder());
  std::ofstream(file(), std::ios::binary)
      << "; my note\r\nOutputDir=/x\r\n\ngarbage line\nOutputDir=/dup\n";
  EXPECT_EQ(ReadSettingString(u"OutputDir"), u"/x");
  ASSERT_TRUE(Write(u"OutputDir", u"/y"));
  EXPECT_EQ(ReadSettingString(u"OutputDir"), u"/y");
  EXPECT_EQ(FileText(), "; my note\nOutputDir=/y\n\ngarbage line\n");
}

TEST_F(SettingsTest, UnwritableOrUnreadableKeepsWhatWasStored) {
  ASSERT_TRUE(Write(u"OutputDir", u"/kept"));
  // As an ordinary user: root ignores file permissions. Failures are reported from the child.
  const int status = child_process::RunUnprivileged(dir_.path(), [&] {
    fs::permissions(folder(), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(Write(u"OutputDir", u"/lost"));
    EXPECT_EQ(ReadSettingString(u"OutputDir"), u"/kept");
    fs::permissions(folder(), fs::perms::owner_write, fs::perm_options::add);

    // A file we can't read isn't overwritten: that would throw away every other value.
    fs::permissions(file(), fs::perms::none);
    EXPECT_FALSE(Write(u"Language", u"en"));
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadSettingString(u"OutputDir"), u"/kept");
    return HasFailure() ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(SettingsTest, FolderThatCannotBeMade) {
  // A file stands where a folder of the path should be.
  ASSERT_TRUE(Write(u"OutputDir", u"/kept"));
  ::setenv("XDG_CONFIG_HOME", (file() / "x").c_str(), 1);
  EXPECT_FALSE(Write(u"OutputDir", u"/nowhere"));
  EXPECT_EQ(ReadSettingString(u"OutputDir"), u"");
  // A folder where nothing may be made, whoever runs the test.
  ::setenv("XDG_CONFIG_HOME", "/proc/self", 1);
  EXPECT_FALSE(Write(u"OutputDir", u"/nowhere"));
  EXPECT_EQ(ReadSettingString(u"OutputDir"), u"");
  // The settings file itself replaced by a folder: reading gives nothing, writing fails.
  ::setenv("XDG_CONFIG_HOME", (dir_ / "other").c_str(), 1);
  fs::create_directories(dir_ / "other" / "Tolvane Software" / "Quellan.conf");
  EXPECT_EQ(ReadSettingString(u"OutputDir"), u"");
  EXPECT_FALSE(Write(u"OutputDir", u"/x"));
}

TEST_F(SettingsTest, APipeDeviceOrHugeFileIsNeitherReadNorRewritten) {
  // A real settings file is a few kilobytes; this one starts with a value but is megabytes long.
  const std::string huge = "OutputDir=/x\n" + std::string(3 * 1024 * 1024, '#');
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"megabytes", [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << huge; }},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder());
    fs::create_directories(folder());
    c.make(file());
    const auto before = fs::symlink_status(file()).type();
    // In a child of its own, so that a read that blocks ends as a failure; the many reads of one
    // unusable file say so once.
    const int status = child_process::Run([&] {
      constexpr unsigned kHangSeconds = 20;  // every case answers at once; this is a hang
      ::alarm(kHangSeconds);
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(ReadSettingString(u"OutputDir"), u"") << c.name;
      EXPECT_FALSE(Write(u"OutputDir", u"/y")) << c.name;
      EXPECT_EQ(ReadSettingString(u"OutputDir"), u"") << c.name;
      const std::string said = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.name << ": " << said;
      EXPECT_NE(said.find(file().string()), std::string::npos) << c.name << ": " << said;
      return HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(status, 0) << c.name;
    // Left as it was, not replaced by a fresh file.
    EXPECT_EQ(fs::symlink_status(file()).type(), before) << c.name;
  }
  EXPECT_EQ(fs::file_size(file()), huge.size());
}

TEST_F(SettingsTest, ConcurrentWritersLoseNothing) {
  constexpr int kWrites = 40;
  auto writer = [](const WString& name) {
    for (int i = 0; i < kWrites; ++i) {
      EXPECT_TRUE(WriteSettingString(false, name + IntToWString(10, i % 4), IntToWString(10, i)));
    }
  };
  std::thread a(writer, u"A");
  std::thread b(writer, u"B");
  for (int i = 0; i < kWrites; ++i) ReadSettingString(u"A0");  // readers never see a torn file
  a.join();
  b.join();
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(ReadSettingString(u"A" + IntToWString(10, k)), IntToWString(10, kWrites - 4 + k));
    EXPECT_EQ(ReadSettingString(u"B" + IntToWString(10, k)), IntToWString(10, kWrites - 4 + k));
  }
  // No temporary files left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Wow64, AlwaysFalse) { EXPECT_FALSE(IsRunningOnWow64()); }

}  // namespace

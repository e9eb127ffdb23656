// Opening outside files: only regular files are opened, nothing blocks on a named pipe, and the
// size cap holds before and while reading.
#include "foundation/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(RegularFile, OnlyRegularFilesAreOpenedAndTheCapHolds) {
  TempDir dir;
  std::ofstream(dir / "small", std::ios::binary) << "twelve bytes";
  std::ofstream(dir / "large", std::ios::binary) << std::string(100, 'x');
  fs::create_directory(dir / "folder");
  // Nothing has the pipe open for writing, so an ordinary blocking open for reading would wait
  // here forever. A regression would therefore show as a hung test.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink(dir / "small", dir / "link");
  // The cap lies between the two files: 12 bytes fit under 50, while 100 bytes must give
  // kTooLarge.
  constexpr std::int64_t kCap = 50;
  const struct {
    std::string path;
    RegularFileStatus status;
    bool nonRegular;
  } cases[] = {
      {(dir / "small").string(), RegularFileStatus::kOk, false},
      {(dir / "link").string(), RegularFileStatus::kOk, false},
      {(dir / "large").string(), RegularFileStatus::kTooLarge, false},
      {(dir / "missing").string(), RegularFileStatus::kMissing, false},
      {(dir / "folder").string(), RegularFileStatus::kNotRegular, true},
      {(dir / "pipe").string(), RegularFileStatus::kNotRegular, true},
      {"/dev/zero", RegularFileStatus::kNotRegular, true},
  };
  for (const auto& c : cases) {
    // Old content makes a failed read visible: for each status but kOk the buffer must come back
    // empty, not merely unfilled.
    std::string bytes = "stale";
    EXPECT_EQ(ReadRegularFileCapped(c.path, kCap, bytes), c.status) << c.path;
    EXPECT_EQ(bytes, c.status == RegularFileStatus::kOk ? "twelve bytes" : "") << c.path;
    EXPECT_EQ(IsNonRegularFile(c.path), c.nonRegular) << c.path;
  }
  // Starts at a failure value, so the kOk checked below must have been set by the call.
  RegularFileStatus status = RegularFileStatus::kUnreadable;
  const int fd = OpenRegularFileForReading((dir / "small").string(), status);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(status, RegularFileStatus::kOk);
  char first = 0;
  // Reading 't', the first byte of "twelve bytes", shows that the descriptor is handed over still
  // at offset 0.
  EXPECT_EQ(::read(fd, &first, 1), 1);
  EXPECT_EQ(first, 't');
  ::close(fd);
}

}  // namespace

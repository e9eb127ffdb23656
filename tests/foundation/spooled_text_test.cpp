#include "foundation/spooled_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/text.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Pieces whose sum passes the size that sends the text to the scratch file several times over,
// one of them alone larger than it.
std::string AppendPieces(SpooledText& spool) {
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    const std::string piece(100000 + i, static_cast<char>('a' + i % 26));
    spool.Append(piece);
    expected += piece;
  }
  const std::string large(3 << 20, 'z');
  spool.Append(large);
  expected += large;
  spool.Append("end");
  return expected + "end";
}

}  // namespace

TEST(SpooledText, SavesHeadEverythingAppendedAndTailInOrder) {
  TempDir dir;
  struct Case {
    bool large;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    const fs::path out = dir / (c.large ? "large.txt" : "small.txt");
    std::string expected;
    {
      SpooledText spool(Utf8ToWide(out.string()));
      if (c.large) {
        expected = AppendPieces(spool);
      } else {
        spool.Append("one ");
        spool.Append("two");
        expected = "one two";
      }
      ASSERT_TRUE(spool.Save("<head>", "<tail>"));
    }
    EXPECT_EQ(ReadBytes(out), "<head>" + expected + "<tail>") << c.large;
  }
  // The scratch file was unlinked as it was made: the folder holds the outputs only.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(SpooledText, NothingIsWrittenUnlessSaved) {
  TempDir dir;
  const fs::path out = dir / "out.txt";
  {
    SpooledText spool(Utf8ToWide(out.string()));
    AppendPieces(spool);
  }
  EXPECT_FALSE(fs::exists(out));
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

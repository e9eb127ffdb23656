// The shared strings part is streamed: items go out as they come, the counts are filled in last.
#include "writers/xlsx/shared_string_stream.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/text.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The stream takes its path as a wide string, so the path's narrow bytes are read as UTF-8 on the
// way.
WString W(const fs::path& path) { return Utf8ToWide(path.string()); }

TEST(SharedStringStream, ItemsFollowATagWhoseCountsAreFilledInLast) {
  TempDir dir;
  CSharedStringStream stream(W(dir / "xl" / "sharedStrings.xml"));
  stream.Add("<t>a</t>");
  stream.Add("<t>M\u00fcller &amp; b</t>");
  // Close takes the number of distinct items first and the total of uses second: 2 and 5 come out
  // as uniqueCount 2 and count 5.
  ASSERT_TRUE(stream.Close(2, 5));
  const std::string part = ReadBytes(dir / "xl" / "sharedStrings.xml");
  EXPECT_NE(part.find(" count=\"5\" uniqueCount=\"2\""), std::string::npos);
  // Add puts its argument inside an si element as it stands, so the caller escapes the text: &amp;
  // goes in and comes out unchanged.
  EXPECT_NE(part.find("<si><t>a</t></si><si><t>M\xC3\xBCller &amp; b</t></si></sst>"),
            std::string::npos);
}

TEST(SharedStringStream, AnEmptyPartIsStillWhole) {
  TempDir dir;
  CSharedStringStream stream(W(dir / "sharedStrings.xml"));
  ASSERT_TRUE(stream.Close(0, 0));
  const std::string part = ReadBytes(dir / "sharedStrings.xml");
  EXPECT_NE(part.find("count=\"0\" uniqueCount=\"0\""), std::string::npos);
  EXPECT_EQ(part.substr(part.size() - 6), "</sst>");
}

TEST(SharedStringStream, APartThatCannotBeWrittenReportsFailure) {
  TempDir dir;
  // A plain file stands where the part's folder would have to be, so the path below it cannot be
  // opened. Add still accepts an item, and the failure shows in what Close returns.
  WriteBytes(dir / "file", "x");
  CSharedStringStream stream(W(dir / "file" / "sharedStrings.xml"));
  stream.Add("<t>a</t>");
  EXPECT_FALSE(stream.Close(1, 1));
}

}  // namespace

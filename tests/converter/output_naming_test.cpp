/*
 * Checks how an output gets its name on disk, using real files in a temporary folder.
 * MakeOutputTarget joins folder, source name and format; ReserveOutputName then settles on a free
 * name, counting up (1), (2) and so on past taken ones. The content is written under the name from
 * PartialOutputPath, and PublishOutputFile moves it to its final name. The order matters:
 * publishing may choose another name if the reserved one was taken in between, so target.path is
 * final only after it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "app/core/format_names.h"
#include "app/core/output_format.h"
#include "app/core/output_naming.h"
#include "foundation/text.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Replaces the content of a file that already exists. The default of one byte is what the file
// size check on "pics" relies on.
void Touch(const fs::path& path, const std::string& content = "x") {
  std::ofstream(path, std::ios::binary) << content;
}

std::string Reserve(const TempDir& dir, const std::string& name, int format) {
  OutputTarget target = MakeOutputTarget(Utf8ToWide(dir.str()), Utf8ToWide(name), format);
  if (!ReserveOutputName(target, format)) return "<none>";
  return fs::path(WideToUtf8(target.path)).filename().string();
}

TEST(OutputNaming, StemDropsLastFourCharacters) {
  EXPECT_EQ(OutputStem(u"report.pdf"), u"report");
  EXPECT_EQ(OutputStem(u"A.PDF"), u"A");
  // Four characters go whatever they are, so a longer extension leaves its dot behind. A name of
  // just four would end up empty and is kept whole.
  EXPECT_EQ(OutputStem(u"scan.xyzw"), u"scan.");
  EXPECT_EQ(OutputStem(u".pdf"), u".pdf");  // never a bare extension
}

TEST(OutputNaming, FileOutputsCountPastEveryExistingName) {
  TempDir dir;
  EXPECT_EQ(Reserve(dir, "report.pdf", kFormatDocx), "report.docx");
  Touch(dir / "report.docx");
  Touch(dir / "report(1).docx");
  EXPECT_EQ(Reserve(dir, "report.pdf", kFormatDocx), "report(2).docx");
  // A folder of the name takes it too.
  fs::create_directory(dir / "report(2).docx");
  EXPECT_EQ(Reserve(dir, "report.pdf", kFormatDocx), "report(3).docx");
  // The counter starts again for the next file.
  EXPECT_EQ(Reserve(dir, "other.pdf", kFormatDocx), "other.docx");
}

TEST(OutputNaming, FolderOutputsTakeAFreeNameAndMakeNothingYet) {
  TempDir dir;
  EXPECT_EQ(Reserve(dir, "data.pdf", kFormatCsv), "data");
  // The folder is written under a hidden name and moved there when complete.
  EXPECT_FALSE(fs::exists(dir / "data"));
  fs::create_directory(dir / "data");
  EXPECT_EQ(Reserve(dir, "data.pdf", kFormatCsv), "data(1)");
  // A plain file of the name also takes it: the folder could not be made there.
  Touch(dir / "pics");
  EXPECT_EQ(Reserve(dir, "pics.pdf", kFormatJpeg), "pics(1)");
  // Still the one byte from Touch, so finding the name taken did not overwrite the file.
  EXPECT_EQ(fs::file_size(dir / "pics"), 1u);
}

TEST(OutputNaming, FolderThatCannotBeCreatedFails) {
  TempDir dir;
  fs::create_directory(dir / "locked");
  // As an ordinary user: root ignores folder permissions.
  const int status = child_process::RunUnprivileged(dir.path(), [&] {
    // Mode 0500 lets the owner list and enter the folder but create nothing in it.
    chmod((dir / "locked").c_str(), 0500);
    OutputTarget target =
        MakeOutputTarget(Utf8ToWide((dir / "locked").string()), u"a.pdf", kFormatCsv);
    return ReserveOutputName(target, kFormatCsv) ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
  // A parent folder that does not exist is refused too, and not created on the way.
  OutputTarget missing =
      MakeOutputTarget(Utf8ToWide((dir / "nope").string()), u"a.pdf", kFormatJpeg);
  EXPECT_FALSE(ReserveOutputName(missing, kFormatJpeg));
}

TEST(OutputNaming, PublishNeverReplacesAFileThatAppearedMeanwhile) {
  TempDir dir;
  OutputTarget target = MakeOutputTarget(Utf8ToWide(dir.str()), u"f.pdf", kFormatTxt);
  ASSERT_TRUE(ReserveOutputName(target, kFormatTxt));
  const WString partial = PartialOutputPath(target.path);
  // Asking for the partial name creates nothing. It lies in the output's own folder, as the next
  // check shows.
  EXPECT_FALSE(fs::exists(WideToUtf8(partial)));
  EXPECT_EQ(fs::path(WideToUtf8(partial)).parent_path(), dir.path());
  Touch(WideToUtf8(partial), "new");
  // The user saves a file under the chosen name while the conversion runs.
  Touch(dir / "f.txt", "mine");
  // The name f.txt was free when reserved but is taken by now, so publishing moves on to f(1).txt
  // and writes that back into the target.
  ASSERT_TRUE(PublishOutputFile(partial, target));
  EXPECT_EQ(fs::path(WideToUtf8(target.path)).filename(), "f(1).txt");
  std::ifstream mine(dir / "f.txt");
  std::string text;
  mine >> text;
  EXPECT_EQ(text, "mine");
  EXPECT_FALSE(fs::exists(WideToUtf8(partial)));
}

TEST(OutputNaming, NamesNearTheFileSystemLimitPublish) {
  TempDir dir;
  // The output name has 246 + 5 = 251 bytes, which fits in 255 and must not be shortened. The
  // partial name has to fit as well, with only four bytes to spare over the final one.
  OutputTarget target = MakeOutputTarget(Utf8ToWide(dir.str()),
                                         Utf8ToWide(std::string(246, 'n') + ".pdf"), kFormatDocx);
  ASSERT_TRUE(ReserveOutputName(target, kFormatDocx));
  const WString partial = PartialOutputPath(target.path);
  Touch(WideToUtf8(partial), "new");
  ASSERT_TRUE(PublishOutputFile(partial, target));
  EXPECT_EQ(fs::path(WideToUtf8(target.path)).filename().string(), std::string(246, 'n') + ".docx");
}

TEST(OutputNaming, LongAndUnicodePathsHaveNoLengthCap) {
  TempDir dir;
  const std::string longName = std::string(200, 'n') + "\xC3\xA9\xE6\x96\x87.pdf";
  fs::path deep = dir.path();
  for (int i = 0; i < 3; ++i) deep /= std::string(100, 'd');
  fs::create_directories(deep);
  OutputTarget target =
      MakeOutputTarget(Utf8ToWide(deep.string()), Utf8ToWide(longName), kFormatDocx);
  ASSERT_TRUE(ReserveOutputName(target, kFormatDocx));
  // The three nested folders alone, with their separators, make 303 characters.
  EXPECT_GT(target.path.size(), 260u);
  EXPECT_EQ(fs::path(WideToUtf8(target.path)).filename().string(),
            std::string(200, 'n') + "\xC3\xA9\xE6\x96\x87.docx");
}

}  // namespace

namespace {

// A source name at the file system's 255-byte limit still gives an output, and its "(1)" copy
// too: the stem is shortened at a whole character, never split inside one.
TEST(OutputNaming, StemsTooLongForTheLimitAreShortenedToFit) {
  struct Case {
    std::string stem;
    int format;
  };
  const std::string accented = "\xC3\xA9";  // two bytes
  const std::string wide = "\xE6\x96\x87";  // three bytes
  // A stem of 251 bytes fits with ".pdf" (255) but not with ".docx" (256). The accented stem is
  // 125 * 2 + 1 = 251 bytes; its "(1)" copy with ".epub" would have 259, and cutting exactly four
  // bytes would split an accented letter, so at least five must go.
  const std::vector<Case> cases = {
      {std::string(251, 'n'), kFormatDocx},
      {std::string(251, 'n'), kFormatXlsx},
      {std::string(251, 'n'), kFormatCsv},
      {std::string(120, 'a') +
           [&] {
             std::string s;
             for (int i = 0; i < 40; ++i) s += wide;
             return s;
           }(),
       kFormatTxt},
      {[&] {
         std::string s;
         for (int i = 0; i < 125; ++i) s += accented;
         return s;
       }() +
           "x",
       kFormatEpub},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // Both rounds share one folder. The first output is published there, which forces the second
    // round to take a copy name.
    for (int copy = 0; copy < 2; ++copy) {
      OutputTarget target =
          MakeOutputTarget(Utf8ToWide(dir.str()), Utf8ToWide(c.stem + ".pdf"), c.format);
      ASSERT_TRUE(ReserveOutputName(target, c.format)) << c.stem;
      const std::string name = fs::path(WideToUtf8(target.path)).filename().string();
      EXPECT_LE(name.size(), 255u);
      // The name is valid UTF-8 that round-trips, so no character was cut in two.
      EXPECT_EQ(WideToUtf8(Utf8ToWide(name)), name);
      // The first ten bytes match the source, so shortening takes from the end of the stem.
      EXPECT_EQ(name.compare(0, 10, c.stem, 0, 10), 0);
      const WString partial = PartialOutputPath(target.path);
      EXPECT_LE(fs::path(WideToUtf8(partial)).filename().string().size(), 255u);
      // Publishing moves whatever stands under the partial name, so a folder format needs a
      // directory there and the others a file.
      if (IsFolderOutput(c.format)) {
        fs::create_directory(WideToUtf8(partial));
      } else {
        Touch(WideToUtf8(partial), "new");
      }
      ASSERT_TRUE(PublishOutputFile(partial, target)) << name;
      EXPECT_TRUE(fs::exists(WideToUtf8(target.path)));
    }
  }
}

}  // namespace

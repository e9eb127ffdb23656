/*
 * Packs folders into ZIP archives, first in one call with ZipFolderToFile and then with
 * StreamedZip, which takes files by name while the folder is still being filled. A test builds a
 * small folder, packs it and reads the result back with minizip, so the writer is not judged by
 * its own code. Tests of failures check the returned code, then that an earlier output kept its
 * bytes and that the folder listing shows no leftovers. Cases that need missing rights or a file
 * size limit run their callback through the child_process helpers. A streamed archive goes through
 * Start, Append and then Finish or Cancel, or is simply destroyed.
 */
#include "foundation/zip.h"
#include "foundation/zip_stream.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string name;
  // No ZIP method is -1, while 0 means stored, so an entry that was not filled in cannot pass for
  // a stored one.
  int method = -1;
  // The general purpose bits of the entry's header; bit 11 says that the name is UTF-8.
  unsigned long flag = 0;
  std::string data;
};

// The entries of an archive in the order of its central directory, each read back in full (which
// checks its CRC); `ok` is false when the archive does not read back.
struct Archive {
  bool ok = false;
  std::vector<Entry> entries;
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Entry& e : entries) names.push_back(e.name);
    return names;
  }
};

// Walks the central directory and reads each entry to its end. Entries read before a failure stay
// in the result, so a caller has to look at `ok` before trusting the list to be whole.
Archive ReadArchive(const fs::path& path) {
  Archive archive;
  unzFile zip = unzOpen64(path.c_str());
  if (!zip) return archive;
  int err = unzGoToFirstFile(zip);
  while (err == UNZ_OK) {
    unz_file_info64 info;
    char name[4096];
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
      break;
    Entry entry{name, static_cast<int>(info.compression_method), info.flag, {}};
    // The entry must be read until nothing is left, because minizip compares the checksum on
    // closing only when the whole entry has been read.
    if (unzOpenCurrentFile(zip) != UNZ_OK) break;
    char buffer[8192];
    int n;
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) entry.data.append(buffer, n);
    // Closing checks the CRC of what was read.
    if (n < 0 || unzCloseCurrentFile(zip) != UNZ_OK) break;
    archive.entries.push_back(entry);
    err = unzGoToNextFile(zip);
  }
  // A break out of the loop leaves `err` at UNZ_OK, and a failed step leaves an error code. Only
  // running off the end of the list gives this value, so a partly readable archive is not taken
  // for a good one.
  archive.ok = err == UNZ_END_OF_LIST_OF_FILE;
  unzClose(zip);
  return archive;
}

WString W(const fs::path& path) { return Utf8ToWide(path.string()); }

// Nothing but `expected` may be left in the output folder: no temporary file of a failed run.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // The order of a directory_iterator is unspecified, so the names are sorted before they are
  // compared with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// The folder of the acceptance check: a/b/c.xml and mimetype.
fs::path MakePackageFolder(const TempDir& dir) {
  const fs::path work = dir / "work";
  fs::create_directories(work / "a" / "b");
  WriteBytes(work / "a" / "b" / "c.xml", "<c>" + std::string(500, 'x') + "</c>");
  WriteBytes(work / "mimetype", "application/epub+zip");
  return work;
}

constexpr int kStored = 0;
// zlib's constant has the same value, 8, as the method number that ZIP headers use for DEFLATE.
constexpr int kDeflated = Z_DEFLATED;

}  // namespace

TEST(ZipFolderToFile, EmptyFolderGivesAValidEmptyArchive) {
  TempDir dir;
  fs::create_directory(dir / "work");
  EXPECT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(dir / "work")), ZipResult::kOk);
  // Just the end record, with no entries and an empty central directory at offset 0. (The reader
  // used elsewhere here refuses an archive that small.)
  EXPECT_EQ(ReadBytes(dir / "out.zip"), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

TEST(ZipFolderToFile, FoldersComeAsEntriesFollowedByTheirContents) {
  TempDir dir;
  const fs::path work = MakePackageFolder(dir);
  ASSERT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(work)), ZipResult::kOk);
  const Archive archive = ReadArchive(dir / "out.zip");
  ASSERT_TRUE(archive.ok);
  EXPECT_EQ(archive.Names(), (std::vector<std::string>{"a/", "a/b/", "a/b/c.xml", "mimetype"}));
  // In entry order: the two folders are stored and both files deflated. Without a first entry
  // argument, "mimetype" gets no special treatment.
  const int methods[] = {kStored, kStored, kDeflated, kDeflated};
  for (std::size_t i = 0; i < archive.entries.size(); ++i) {
    EXPECT_EQ(archive.entries[i].method, methods[i]) << archive.entries[i].name;
    // The UTF-8 bit is expected on folders and on plain ASCII names as well.
    EXPECT_TRUE(archive.entries[i].flag & (1u << 11)) << archive.entries[i].name;
  }
  EXPECT_EQ(archive.entries[2].data, ReadBytes(work / "a" / "b" / "c.xml"));
  EXPECT_EQ(archive.entries[3].data, "application/epub+zip");
}

TEST(ZipFolderToFile, FirstEntryComesFirstStoredWithoutExtraField) {
  TempDir dir;
  const fs::path work = MakePackageFolder(dir);
  ASSERT_EQ(ZipFolderToFile(W(dir / "book.epub"), W(work), u"mimetype"), ZipResult::kOk);
  const Archive archive = ReadArchive(dir / "book.epub");
  ASSERT_TRUE(archive.ok);
  // The first entry moves ahead of the sorted ones and does not appear a second time in its usual
  // place at the end.
  EXPECT_EQ(archive.Names(), (std::vector<std::string>{"mimetype", "a/", "a/b/", "a/b/c.xml"}));
  EXPECT_EQ(archive.entries[0].method, kStored);
  EXPECT_EQ(archive.entries[3].method, kDeflated);
  // Readers of books find the type at a fixed place: right after a 30-byte header and the name.
  const std::string bytes = ReadBytes(dir / "book.epub");
  // The 8 bytes of "mimetype" end at offset 38 and the 20 bytes of content follow at once, 28 in
  // all. An extra field would sit between the two, and compressed data would not be readable text.
  EXPECT_EQ(bytes.substr(30, 28), "mimetypeapplication/epub+zip");
}

TEST(ZipFolderToFile, FirstEntryThatIsNotAFileInTheFolderIsRefused) {
  TempDir dir;
  const fs::path work = MakePackageFolder(dir);
  WriteBytes(dir / "out.zip", "old");
  // The first entry must be a file directly in the folder. These are a name that does not exist, a
  // subfolder, a file one level too deep and the parent folder.
  for (const WString& first :
       {WString(u"missing"), WString(u"a"), WString(u"a/b/c.xml"), WString(u"..")}) {
    EXPECT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(work), first), ZipResult::kBadArgument);
  }
  EXPECT_EQ(ReadBytes(dir / "out.zip"), "old");
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"out.zip", "work"}));
}

TEST(ZipFolderToFile, EachFoldersEntriesSortIgnoringCase) {
  TempDir dir;
  const fs::path work = dir / "work";
  fs::create_directories(work / "docProps");
  // The byte value of "_" lies between the capitals and the small letters, so comparing in lower
  // case would put "_rels" first. "x" and "X" are equal but for case, and the tie goes to "X",
  // whose byte is smaller. The test needs a file system that keeps these two apart.
  for (const char* name : {"b", "B2", "A", "a.txt", "_rels", "x", "X", "docProps/z", "docProps/Y"})
    WriteBytes(work / name, name);
  ASSERT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(work)), ZipResult::kOk);
  // Letters compare as capitals, so "_" sorts after them; names equal but for case go by bytes.
  EXPECT_EQ(ReadArchive(dir / "out.zip").Names(),
            (std::vector<std::string>{"A", "a.txt", "b", "B2", "docProps/", "docProps/Y",
                                      "docProps/z", "X", "x", "_rels"}));
}

TEST(ZipFolderToFile, CompressedKindsAreStoredEverythingElseDeflated) {
  TempDir dir;
  const fs::path work = dir / "work";
  fs::create_directory(work);
  // Each name comes with the method expected for it. The whole extension has to match, in either
  // case: ".zipx" is not ".zip", and "gz" or "jpg" without a dot is a plain name.
  struct Case {
    const char* name;
    int method;
  } cases[] = {
      {"image.gz", kStored},     {"a.Z", kStored},      {"b.z", kStored},
      {"c.ZIP", kStored},        {"d.zoo", kStored},    {"e.Arc", kStored},
      {"f.lzh", kStored},        {"g.arj", kStored},    {"h.TGZ", kStored},
      {"picture.jpeg", kStored}, {"k.JPG", kStored},    {"l.png", kStored},
      {"mimetype", kDeflated},   {"gz", kDeflated},     {"i.gzip", kDeflated},
      {"j.zipx", kDeflated},     {"m.pngx", kDeflated}, {"jpg", kDeflated},
  };
  // 300 equal bytes shrink well, so a stored entry here is a choice made by name and not a result
  // of data that would not compress.
  for (const Case& c : cases) WriteBytes(work / c.name, std::string(300, 'q'));
  ASSERT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(work)), ZipResult::kOk);
  const Archive archive = ReadArchive(dir / "out.zip");
  ASSERT_TRUE(archive.ok);
  ASSERT_EQ(archive.entries.size(), std::size(cases));
  for (const Case& c : cases) {
    // The archive is sorted and the table is not, so entries are looked up by name instead of by
    // index.
    const auto it = std::find_if(archive.entries.begin(), archive.entries.end(),
                                 [&](const Entry& e) { return e.name == c.name; });
    ASSERT_NE(it, archive.entries.end()) << c.name;
    EXPECT_EQ(it->method, c.method) << c.name;
    EXPECT_EQ(it->data, std::string(300, 'q')) << c.name;
  }
}

TEST(ZipFolderToFile, LargeFilesRoundTrip) {
  TempDir dir;
  const fs::path work = dir / "work";
  fs::create_directories(work / "media");
  // The sequence of mt19937 for a given seed is fixed by the C++ standard, so each run packs the
  // same bytes.
  std::mt19937 random(7);
  std::string noise(1500 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  WriteBytes(work / "media" / "noise.bin", noise);
  WriteBytes(work / "media" / "zeros.bin", std::string(3 * 1024 * 1024, '\0'));
  ASSERT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(work)), ZipResult::kOk);
  const Archive archive = ReadArchive(dir / "out.zip");
  ASSERT_TRUE(archive.ok);
  // The third entry is "media/" itself, at index 0, so the two files are at 1 and 2.
  ASSERT_EQ(archive.entries.size(), 3u);
  EXPECT_EQ(archive.entries[1].data, noise);
  EXPECT_EQ(archive.entries[2].data.size(), 3u * 1024 * 1024);
  // Noise cannot shrink, so the archive is about as large as that file. The 64 KiB of slack covers
  // headers and the compressed zeros; 3 MiB of zeros stored as they are would go far beyond it.
  EXPECT_LT(fs::file_size(dir / "out.zip"), noise.size() + 64 * 1024);
}

// The archive is written through a window of its newest bytes, and each entry's header is
// filled in after its data: entries that end inside the window, cross its end or are larger
// than it must all read back whole with their checksums.
TEST(ZipFolderToFile, EntriesOfEverySizeAroundTheWriteWindowRoundTrip) {
  TempDir dir;
  const fs::path work = dir / "work";
  fs::create_directory(work);
  // Several sizes lie just below, at or well above 256 KiB. The tiny ones near the end follow
  // entries of 1 MiB and more, so a small entry also gets written after much data has passed
  // through.
  const std::size_t sizes[] = {1,          300,        70 * 1024,   250 * 1024, 256 * 1024 - 40,
                               256 * 1024, 700 * 1024, 1024 * 1024, 5,          2100 * 1024,
                               17};
  std::mt19937 random(11);
  std::vector<std::string> written;
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    std::string noise(sizes[i], '\0');
    for (char& c : noise) c = static_cast<char>(random());
    written.push_back(noise);
    // Numbering from 10 keeps two digits for all eleven names, e10 to e20. Sorted order then
    // equals the order of the array, which the comparison by index below relies on; e1 to e11
    // would sort differently.
    WriteBytes(work / ("e" + std::to_string(10 + i) + ".bin"), noise);
  }
  ASSERT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(work)), ZipResult::kOk);
  const Archive archive = ReadArchive(dir / "out.zip");
  ASSERT_TRUE(archive.ok);
  ASSERT_EQ(archive.entries.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(archive.entries[i].data, written[i]) << archive.entries[i].name;
  }
}

TEST(ZipFolderToFile, NamesAreUtf8AndOthersAreRefused) {
  TempDir dir;
  const fs::path work = dir / "work";
  fs::create_directory(work);
  // The two escaped bytes are "é" in UTF-8, and the name has to come back byte for byte.
  WriteBytes(work / "r\xC3\xA9sum\xC3\xA9.xml", "x");
  ASSERT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(work)), ZipResult::kOk);
  EXPECT_EQ(ReadArchive(dir / "out.zip").Names(),
            (std::vector<std::string>{"r\xC3\xA9sum\xC3\xA9.xml"}));

  WriteBytes(work / "bad\xFF.xml", "x");  // a name that is not UTF-8 cannot be flagged as such
  const std::string before = ReadBytes(dir / "out.zip");
  // One unusable name refuses the whole run. The file is not quietly skipped, as links are,
  // although the other file could have been packed.
  EXPECT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(work)), ZipResult::kBadArgument);
  EXPECT_EQ(ReadBytes(dir / "out.zip"), before);
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"out.zip", "work"}));
}

TEST(ZipFolderToFile, ExistingOutputIsReplaced) {
  TempDir dir;
  const fs::path work = MakePackageFolder(dir);
  // This is much larger than the new archive. If the old tail were left behind it, the end record
  // would lie more than 64 KiB from the end of the file, where minizip does not look for it.
  WriteBytes(dir / "out.zip", std::string(100000, 'g'));
  ASSERT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(work)), ZipResult::kOk);
  EXPECT_EQ(ReadArchive(dir / "out.zip").entries.size(), 4u);
  fs::remove_all(work / "a");
  ASSERT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(work)), ZipResult::kOk);
  // The second run builds the archive anew from what the folder holds now, so entries of the
  // deleted subfolder are gone instead of being carried over.
  EXPECT_EQ(ReadArchive(dir / "out.zip").Names(), (std::vector<std::string>{"mimetype"}));
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"out.zip", "work"}));
}

TEST(ZipFolderToFile, OutputInsideTheFolderIsNotPackedIntoItself) {
  TempDir dir;
  const fs::path work = MakePackageFolder(dir);
  WriteBytes(work / "out.zip", "previous");
  ASSERT_EQ(ZipFolderToFile(W(work / "out.zip"), W(work)), ZipResult::kOk);
  // Neither the previous archive nor a temporary file of this run may show up among the entries,
  // even though the output lies in the folder being packed.
  EXPECT_EQ(ReadArchive(work / "out.zip").Names(),
            (std::vector<std::string>{"a/", "a/b/", "a/b/c.xml", "mimetype"}));
}

TEST(ZipFolderToFile, LinksAndSpecialFilesAreLeftOut) {
  TempDir dir;
  const fs::path work = dir / "work";
  fs::create_directory(work);
  fs::create_directory(dir / "secret");
  WriteBytes(dir / "secret" / "key", "private");
  WriteBytes(work / "real.xml", "x");
  fs::create_symlink(dir / "secret" / "key", work / "file-link");
  fs::create_directory_symlink(dir / "secret", work / "folder-link");
  ASSERT_EQ(mkfifo((work / "pipe").c_str(), 0600), 0);  // reading it would block forever
  // Leaving these out does not count as a failure: the run reports kOk and the archive holds just
  // the regular file. Following either link would have packed the key from outside the folder.
  ASSERT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(work)), ZipResult::kOk);
  EXPECT_EQ(ReadArchive(dir / "out.zip").Names(), (std::vector<std::string>{"real.xml"}));
}

TEST(ZipFolderToFile, MissingParentFolderGivesPathNotFound) {
  TempDir dir;
  const fs::path work = MakePackageFolder(dir);
  // A regular file in the place of the parent folder has to give the same result as a parent that
  // does not exist.
  WriteBytes(dir / "file", "x");
  EXPECT_EQ(ZipFolderToFile(W(dir / "missing" / "out.zip"), W(work)), ZipResult::kPathNotFound);
  EXPECT_EQ(ZipFolderToFile(W(dir / "file" / "out.zip"), W(work)), ZipResult::kPathNotFound);
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"file", "work"}));
}

TEST(ZipFolderToFile, OutputThatIsAFolderIsNotTouched) {
  TempDir dir;
  const fs::path work = MakePackageFolder(dir);
  fs::create_directory(dir / "out.zip");
  WriteBytes(dir / "out.zip" / "inside", "x");
  // The result here is a plain errno value and not one of the ZipResult constants, so a caller has
  // to be ready for both kinds.
  EXPECT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(work)), EISDIR);
  EXPECT_EQ(ReadBytes(dir / "out.zip" / "inside"), "x");
}

TEST(ZipFolderToFile, MissingSourceFolderKeepsTheExistingOutput) {
  TempDir dir;
  WriteBytes(dir / "out.zip", "old");
  // The source has to be found missing before the output is touched: the first call must keep the
  // old archive and the second must not leave a new, empty one.
  EXPECT_EQ(ZipFolderToFile(W(dir / "out.zip"), W(dir / "missing")), ZipResult::kCannotCreate);
  EXPECT_EQ(ZipFolderToFile(W(dir / "new.zip"), W(dir / "missing")), ZipResult::kCannotCreate);
  EXPECT_EQ(ReadBytes(dir / "out.zip"), "old");
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"out.zip"}));
}

TEST(ZipFolderToFile, EmptyPathsAreRefused) {
  TempDir dir;
  const fs::path work = MakePackageFolder(dir);
  EXPECT_EQ(ZipFolderToFile(u"", W(work)), ZipResult::kCannotCreate);
  EXPECT_EQ(ZipFolderToFile(W(dir / "out.zip"), u""), ZipResult::kCannotCreate);
  EXPECT_FALSE(fs::exists(dir / "out.zip"));
}

TEST(ZipFolderToFile, UnreadableFileFailsAndKeepsTheExistingOutput) {
  TempDir dir;
  const fs::path work = MakePackageFolder(dir);
  WriteBytes(dir / "out.zip", "old");
  const fs::path hidden = work / "a" / "b" / "c.xml";
  // Permission bits do not stop root from reading a file, so the check means something only
  // without those rights. The callback reports its verdict as a number: 0 for the expected result
  // and 1 for another.
  const int result = child_process::RunUnprivileged(dir.path(), [&] {
    chmod(hidden.c_str(), 0);
    return ZipFolderToFile(W(dir / "out.zip"), W(work)) == ZipResult::kReadError ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(dir / "out.zip"), "old");
}

TEST(ZipFolderToFile, OutputInAnUnwritableFolder) {
  TempDir dir;
  const fs::path work = MakePackageFolder(dir);
  const fs::path locked = dir / "locked";
  fs::create_directory(locked);
  WriteBytes(locked / "old.zip", "old");
  const int result = child_process::RunUnprivileged(dir.path(), [&] {
    // Mode 0555 allows listing and entering the folder but not adding, renaming or deleting names
    // in it. The two calls must report this differently: EACCES when an output already exists,
    // kCannotCreate when it does not.
    chmod(locked.c_str(), 0555);
    // The existing output could not be deleted; a new one could not be created.
    const bool replaced = ZipFolderToFile(W(locked / "old.zip"), W(work)) == EACCES;
    const bool created =
        ZipFolderToFile(W(locked / "new.zip"), W(work)) == ZipResult::kCannotCreate;
    return replaced && created ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(locked / "old.zip"), "old");
  EXPECT_EQ(FolderNames(locked), (std::vector<std::string>{"old.zip"}));
}

TEST(ZipFolderToFile, WriteProtectedOutputIsKept) {
  TempDir dir;
  const fs::path work = MakePackageFolder(dir);
  WriteBytes(dir / "out.zip", "old");
  const int result = child_process::RunUnprivileged(dir.path(), [&] {
    // Deleting a file or renaming another over it depends on the rights of the folder, not on the
    // mode of the file. The read-only mode alone would not stop a replacement, so the packing code
    // has to respect it itself.
    chmod((dir / "out.zip").c_str(), 0444);
    return ZipFolderToFile(W(dir / "out.zip"), W(work)) == EACCES ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(dir / "out.zip"), "old");
}

TEST(ZipFolderToFile, FullDiskFailsAndKeepsTheExistingOutput) {
  TempDir dir;
  const fs::path work = dir / "work";
  fs::create_directory(work);
  std::mt19937 random(3);
  std::string noise(200 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  WriteBytes(work / "noise.bin", noise);
  WriteBytes(dir / "out.zip", "old");
  // The size limit stands in for a full disk. The 200 KiB of noise cannot be squeezed under 64
  // KiB, so writing must fail partway, after the temporary output has been started.
  const int result = child_process::RunWithFileSizeLimit(64 * 1024, [&] {
    return ZipFolderToFile(W(dir / "out.zip"), W(work)) == ZipResult::kWriteError ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(dir / "out.zip"), "old");
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"out.zip", "work"}));
}

namespace {

// A folder of a book being written: the first entry, parts in folders, pictures to stream.
fs::path MakeBookFolder(const TempDir& dir) {
  const fs::path work = MakePackageFolder(dir);
  fs::create_directories(work / "OEBPS" / "Images");
  WriteBytes(work / "OEBPS" / "Images" / "1.jpg", std::string(3000, '1'));
  WriteBytes(work / "OEBPS" / "Images" / "2.jpg", std::string(5000, '2'));
  WriteBytes(work / "OEBPS" / "book.opf", "<package/>");
  return work;
}

// The entries by name, for comparing archives whose order may differ.
std::map<std::string, Entry> ByName(const Archive& archive) {
  std::map<std::string, Entry> entries;
  // Entries with the same name collapse into the last one, so a caller that cares about duplicates
  // must also compare the sizes of the entry lists.
  for (const Entry& e : archive.entries) entries[e.name] = e;
  return entries;
}

// Random bytes that DEFLATE cannot shrink.
std::string Noise(std::size_t size) {
  // The generator starts afresh with the same seed on each call, so calls with the same size
  // return identical bytes.
  std::mt19937 random(7);
  std::string noise(size, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  return noise;
}

// `count` incompressible pictures of `size` bytes in the book folder; their names below it.
std::vector<std::string> AddNoisePictures(const fs::path& work, int count, std::size_t size) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    // Numbering starts at 11 so that the pictures 1.jpg and 2.jpg of the book folder are not
    // overwritten. The same relative path serves as the file's place on disk and as the name
    // handed to Append.
    names.push_back("OEBPS/Images/" + std::to_string(10 + i) + ".jpg");
    WriteBytes(work / names.back(), Noise(size));
  }
  return names;
}

}  // namespace

TEST(StreamedZip, HoldsWhatTheFolderZipHoldsWithStreamedFilesEarly) {
  TempDir dir;
  const fs::path work = MakeBookFolder(dir);
  StreamedZip stream;
  ASSERT_EQ(stream.Start(W(dir / "streamed.zip"), W(work), u"mimetype"), ZipResult::kOk);
  // Picture 2 goes in before picture 1, so the order found later can only come from the calls and
  // not from sorting.
  stream.Append("OEBPS/Images/2.jpg");
  stream.Append("OEBPS/Images/1.jpg");
  stream.Append("OEBPS/Images/2.jpg");  // handed in twice
  stream.Append("OEBPS/Images/9.jpg");  // never written
  // Parts written after the streaming started still get in at the end.
  WriteBytes(work / "OEBPS" / "late.xml", "<late/>");
  // Append returns nothing to check here, so the result of the whole stream is read from Finish.
  // Neither the repeated name nor the one without a file may turn it into a failure.
  ASSERT_EQ(stream.Finish(), ZipResult::kOk);
  ASSERT_EQ(ZipFolderToFile(W(dir / "folder.zip"), W(work), u"mimetype"), ZipResult::kOk);

  const Archive streamed = ReadArchive(dir / "streamed.zip");
  const Archive folder = ReadArchive(dir / "folder.zip");
  ASSERT_TRUE(streamed.ok);
  ASSERT_TRUE(folder.ok);
  std::vector<std::string> early = streamed.Names();
  // Cuts the list to what was streamed: the first entry, the two parent folders that must precede
  // the pictures, and the pictures. A list that is too short gets padded with empty names and
  // fails the comparison instead of being read past its end.
  early.resize(5);
  EXPECT_EQ(early, (std::vector<std::string>{"mimetype", "OEBPS/", "OEBPS/Images/",
                                             "OEBPS/Images/2.jpg", "OEBPS/Images/1.jpg"}));
  const auto a = ByName(streamed);
  const auto b = ByName(folder);
  ASSERT_EQ(a.size(), b.size());
  // The maps hide repeated names, so this comparison is the one that catches 2.jpg being packed
  // twice.
  ASSERT_EQ(streamed.entries.size(), folder.entries.size());
  for (const auto& [name, entry] : b) {
    ASSERT_EQ(a.count(name), 1u) << name;
    EXPECT_EQ(a.at(name).data, entry.data) << name;
    EXPECT_EQ(a.at(name).method, entry.method) << name;
    // Data, method and flags must match, but not the position, which is where the two archives are
    // allowed to differ.
    EXPECT_EQ(a.at(name).flag, entry.flag) << name;
  }
  EXPECT_EQ(FolderNames(dir.path()),
            (std::vector<std::string>{"folder.zip", "streamed.zip", "work"}));
}

TEST(StreamedZip, FullDiskMidWayFailsAndKeepsTheExistingOutput) {
  TempDir dir;
  const fs::path work = MakeBookFolder(dir);
  const std::vector<std::string> pictures = AddNoisePictures(work, 4, 40 * 1024);
  WriteBytes(dir / "out.zip", "old");
  // The four pictures come to 160 KiB and are stored as they are, so the limit of 64 KiB is
  // reached during the second one, well before Finish packs the rest.
  const int result = child_process::RunWithFileSizeLimit(64 * 1024, [&] {
    StreamedZip stream;
    // The value 2 tells a stream that did not start from one that finished with the wrong result,
    // which gives 1.
    if (stream.Start(W(dir / "out.zip"), W(work), u"mimetype") != ZipResult::kOk) return 2;
    for (const std::string& name : pictures) stream.Append(name);
    // Cleared first so that an EFBIG seen afterwards must have been set by Finish and is not left
    // over from an earlier call.
    errno = 0;
    const ZipFolderResult finished = stream.Finish();
    // The caller learns why, as from a write on its own thread.
    return finished == ZipResult::kWriteError && errno == EFBIG ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(dir / "out.zip"), "old");
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"out.zip", "work"}));
}

TEST(StreamedZip, CancelledOrAbandonedArchiveLeavesNothingBehind) {
  TempDir dir;
  const fs::path work = MakeBookFolder(dir);
  // These come to 2 MiB, enough that writing may still be under way when the stream is cancelled
  // or destroyed.
  const std::vector<std::string> pictures = AddNoisePictures(work, 8, 256 * 1024);
  WriteBytes(dir / "out.zip", "old");
  for (const bool cancel : {true, false}) {
    {
      // The inner block ends the stream's life before the folder is checked. When `cancel` is
      // false, the destructor alone has to stop the work and remove the unfinished file.
      StreamedZip stream;
      ASSERT_EQ(stream.Start(W(dir / "out.zip"), W(work), u"mimetype"), ZipResult::kOk);
      for (const std::string& name : pictures) stream.Append(name);
      if (cancel) {
        stream.Cancel();
        EXPECT_FALSE(stream.IsStarted());
        // After Cancel there is no archive left to complete, so Finish must report a failure and
        // must not produce an output.
        EXPECT_EQ(stream.Finish(), ZipResult::kCannotCreate);
      }
    }
    EXPECT_EQ(ReadBytes(dir / "out.zip"), "old") << cancel;
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"out.zip", "work"})) << cancel;
  }
}

TEST(StreamedZip, RefusesWhatTheFolderZipRefuses) {
  TempDir dir;
  const fs::path work = MakeBookFolder(dir);
  fs::create_directory(dir / "taken");
  // One object takes all five refused starts in turn, so a refusal must leave it ready for another
  // Start and not half started.
  StreamedZip stream;
  EXPECT_EQ(stream.Start(W(dir / "out.zip"), W(work), u"absent"), ZipResult::kBadArgument);
  EXPECT_EQ(stream.Start(W(dir / "out.zip"), W(work), u"a/b"), ZipResult::kBadArgument);
  EXPECT_EQ(stream.Start(W(dir / "missing" / "out.zip"), W(work), u""), ZipResult::kPathNotFound);
  EXPECT_EQ(stream.Start(W(dir / "taken"), W(work), u""), EISDIR);
  EXPECT_EQ(stream.Start(W(dir / "out.zip"), W(dir / "none"), u""), ZipResult::kCannotCreate);
  EXPECT_FALSE(stream.IsStarted());
  // None of the refusals may leave an output or a temporary file, nor create the "missing" folder.
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"taken", "work"}));
}

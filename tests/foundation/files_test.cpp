/*
 * Runs the file helpers on real files and folders, mostly inside a TempDir, and checks the outcome
 * through std::filesystem and the support functions rather than through the helpers themselves.
 * Paths usually go in as UTF-16 by way of W, with the narrow overloads tried beside them. Cases
 * that need a file size limit or a process without privileges run their calls through
 * child_process and check the value that comes back. Much of the weight lies on failures: what
 * must return false, and what must still be on disk afterwards.
 */
#include "foundation/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Takes the path's bytes as UTF-8 and widens them for the overloads that want a WString.
WString W(const fs::path& path) { return Utf8ToWide(path.string()); }

const std::string kBom = "\xEF\xBB\xBF";

}  // namespace

TEST(FileExists, FilesFoldersLinksAndEmptyPaths) {
  TempDir dir;
  WriteBytes(dir / "file", "x");
  fs::create_directory(dir / "folder");
  // The link's target does not exist. The table below still expects true, so the link itself
  // counts as something present at that path; a check that follows links would say false.
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  struct Case {
    std::string path;
    bool exists;
  } cases[] = {
      {(dir / "file").string(), true},     {(dir / "folder").string(), true},
      {(dir / "folder/").string(), true},  {(dir / "dangling").string(), true},
      {(dir / "missing").string(), false}, {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
    // The narrow and the wide overload must agree on each path.
    EXPECT_EQ(FileExists(Utf8ToWide(c.path)), c.exists) << c.path;
  }
}

TEST(FileExists, PathWithNulIsNotCutShort) {
  TempDir dir;
  WriteBytes(dir / "a", "x");
  WString path = W(dir / "a");
  // A system call reads a path only up to its first NUL, so without a check this one would be
  // taken for "a", which exists.
  path += u'\0';
  path += u"b";
  EXPECT_FALSE(FileExists(path));
}

TEST(WriteUtf8File, WritesUtf8WithoutByteOrderMarkAndTruncates) {
  TempDir dir;
  const fs::path file = dir / "part.xml";
  // Longer than the 16 bytes written next, so a file that was not truncated would still end in
  // z's.
  WriteBytes(file, std::string(100, 'z'));
  EXPECT_TRUE(WriteUtf8File(W(file), u"<a>\u00e9\u20ac\U0001F600</a>"));
  // The accented letter takes two bytes, the euro sign three, and the last character, a surrogate
  // pair in UTF-16, becomes one sequence of four.
  EXPECT_EQ(ReadBytes(file), "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>");
}

TEST(WriteUtf8File, EmptyTextLeavesExistingFileAlone) {
  TempDir dir;
  const fs::path file = dir / "keep.xml";
  WriteBytes(file, "old");
  // Empty text counts as a failure and must be turned down before the file is opened for writing,
  // or the old content would be lost. For the same reason no new file appears below.
  EXPECT_FALSE(WriteUtf8File(W(file), u""));
  EXPECT_EQ(ReadBytes(file), "old");
  EXPECT_FALSE(WriteUtf8File(W(dir / "new.xml"), u""));
  EXPECT_FALSE(fs::exists(dir / "new.xml"));
}

// Text built as UTF-8 goes out as it is, under the same rules as UTF-16 text.
TEST(WriteUtf8File, Utf8TextIsWrittenWithoutConversion) {
  TempDir dir;
  const fs::path part = dir / "part.xml";
  const std::string utf8 = "<a>\xC3\xA9\xF0\x9F\x98\x80</a>";
  EXPECT_TRUE(WriteUtf8File(W(part), std::string_view(utf8)));
  EXPECT_EQ(ReadBytes(part), utf8);
  // A default string_view has a null data pointer as well as a length of zero.
  EXPECT_FALSE(WriteUtf8File(W(part), std::string_view()));
  EXPECT_EQ(ReadBytes(part), utf8);
  const fs::path csv = dir / "t.csv";
  EXPECT_TRUE(WriteUtf8FileWithBom(W(csv), std::string_view("\xC3\x85se")));
  EXPECT_EQ(ReadBytes(csv), kBom + "\xC3\x85se");
  // Unlike WriteUtf8File, the form with the mark accepts empty text: the file is replaced and
  // holds just the three bytes of the mark.
  EXPECT_TRUE(WriteUtf8FileWithBom(W(csv), std::string_view()));
  EXPECT_EQ(ReadBytes(csv), kBom);
  EXPECT_FALSE(WriteUtf8FileWithBom(u"", std::string_view("x")));
}

TEST(WriteStringFile, BytesGoOutUnchanged) {
  TempDir dir;
  // The length is given because the literal holds a NUL, at which the string would otherwise end
  // after its first byte.
  const std::string bytes("a\0b\r\n\xFF", 6);
  EXPECT_TRUE(WriteStringFile(W(dir / "c.xhtml"), bytes));
  EXPECT_EQ(ReadBytes(dir / "c.xhtml"), bytes);
  EXPECT_FALSE(WriteStringFile(W(dir / "empty"), ""));
  EXPECT_FALSE(fs::exists(dir / "empty"));
}

TEST(WriteUtf8FileWithBom, MarkThenTextReplacingTheFile) {
  TempDir dir;
  const fs::path file = dir / "t.csv";
  WriteBytes(file, "previous content that is longer");
  EXPECT_TRUE(WriteUtf8FileWithBom(W(file), u"\u00c5se;\u0141\u00f3d\u017a"));
  // The literal is split before the d, which is a hex digit and would otherwise be read as part of
  // the escape \xB3.
  EXPECT_EQ(ReadBytes(file), kBom +
                                 "\xC3\x85se;\xC5\x81\xC3\xB3"
                                 "d\xC5\xBA");
  EXPECT_TRUE(WriteUtf8FileWithBom(W(file), u""));
  EXPECT_EQ(ReadBytes(file), kBom);
  EXPECT_FALSE(WriteUtf8FileWithBom(u"", u"x"));
}

TEST(WriteBufferFile, WritesBytesAndZeroCountGivesEmptyFile) {
  TempDir dir;
  const unsigned char jpeg[] = {0xFF, 0xD8, 0x00, 0xFF, 0xD9};
  EXPECT_TRUE(WriteBufferFile(W(dir / "1.jpg"), jpeg, sizeof jpeg));
  EXPECT_EQ(ReadBytes(dir / "1.jpg"), std::string("\xFF\xD8\x00\xFF\xD9", 5));
  // A count of zero is a success here and creates the file, in contrast to the text and string
  // writers, which refuse empty input.
  EXPECT_TRUE(WriteBufferFile(W(dir / "empty.jpg"), jpeg, 0));
  EXPECT_TRUE(fs::exists(dir / "empty.jpg"));
  EXPECT_EQ(fs::file_size(dir / "empty.jpg"), 0u);
  EXPECT_TRUE(WriteBufferFile(W(dir / "null.jpg"), nullptr, 0));
  // A null pointer is accepted only together with a count of zero.
  EXPECT_FALSE(WriteBufferFile(W(dir / "bad.jpg"), nullptr, 4));
}

// Every writer, for the paths it cannot write: a missing folder, a path that names a folder, a
// path cut short by a NUL.
TEST(FileWriters, FailOnPathsTheyCannotWrite) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  WString withNul = W(dir / "nul");
  withNul += u'\0';
  withNul += u"tail";
  // The empty path stands beside the three kinds named above.
  const WString paths[] = {W(dir / "missing" / "f.xml"), W(dir / "folder"), withNul, u""};
  const unsigned char byte = 1;
  for (const WString& p : paths) {
    EXPECT_FALSE(WriteUtf8File(p, u"x"));
    EXPECT_FALSE(WriteStringFile(p, "x"));
    EXPECT_FALSE(WriteUtf8FileWithBom(p, u"x"));
    EXPECT_FALSE(WriteBufferFile(p, &byte, 1));
  }
  // A writer that passed the path on as far as the NUL would have created this file.
  EXPECT_FALSE(fs::exists(dir / "nul"));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

TEST(FileWriters, ReportAFullDisk) {
  // On Linux this device opens normally and fails each write with "no space left". If a writer
  // buffers its single byte, the error appears only at the flush or close, so that result has to
  // be checked too.
  const WString full = u"/dev/full";
  const unsigned char byte = 1;
  EXPECT_FALSE(WriteUtf8File(full, u"x"));
  EXPECT_FALSE(WriteStringFile(full, "x"));
  EXPECT_FALSE(WriteUtf8FileWithBom(full, u"x"));
  EXPECT_FALSE(WriteBufferFile(full, &byte, 1));
}

TEST(FileWriters, ReportAWriteCutShortByTheFileSizeLimit) {
  TempDir dir;
  // 64 KiB against a limit of 1024 bytes: the file opens and its beginning may be written, so a
  // writer must notice the failure part of the way through.
  const std::string big(64 * 1024, 'x');
  const WString path = W(dir / "big");
  EXPECT_EQ(child_process::RunWithFileSizeLimit(1024,
                                                [&] {
                                                  // Each result is false, or 0, when the writer
                                                  // reports the failure, so the sum is 0 only if all
                                                  // three do. Adding them, unlike joining them with
                                                  // ||, runs every writer whatever the earlier ones
                                                  // returned.
                                                  return WriteStringFile(path, big) +
                                                         WriteBufferFile(path, big.data(),
                                                                         big.size()) +
                                                         WriteUtf8File(path, Utf8ToWide(big));
                                                }),
            0);
}

TEST(FileWriters, FailInAnUnwritableFolder) {
  TempDir dir;
  const fs::path locked = dir / "locked";
  fs::create_directory(locked);
  WriteBytes(locked / "old.xml", "old");
  // Root passes over permission bits, so the writes have to run without privileges to be refused.
  // The number that comes back counts the writes that succeeded, which is why 0 is expected.
  const int failures = child_process::RunUnprivileged(dir.path(), [&] {
    // The folder's mode stops new entries from being made, and the file's own mode stops the
    // existing file from being opened for writing.
    chmod(locked.c_str(), 0555);
    chmod((locked / "old.xml").c_str(), 0444);
    int wrote = 0;
    wrote += WriteUtf8File(W(locked / "new.xml"), u"x");
    wrote += WriteUtf8File(W(locked / "old.xml"), u"new");
    return wrote;
  });
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(fs::exists(locked / "new.xml"));
  EXPECT_EQ(ReadBytes(locked / "old.xml"), "old");
}

TEST(DeleteFolderTree, RemovesNestedFoldersDepthFirst) {
  TempDir dir;
  const fs::path work = dir / "work";
  fs::create_directories(work / "word" / "media");
  fs::create_directories(work / "_rels");
  fs::create_directories(work / "empty");
  WriteBytes(work / "[Content_Types].xml", "x");
  WriteBytes(work / "word" / "document.xml", "x");
  WriteBytes(work / "word" / "media" / "image1.jpeg", "x");
  // Removing a file needs write permission on its folder, not on the file, so a read-only part
  // must not stop the deletion.
  chmod((work / "word" / "document.xml").c_str(), 0444);
  DeleteFolderTree(W(work));
  EXPECT_FALSE(fs::exists(work));
  EXPECT_TRUE(fs::exists(dir.path()));
}

TEST(DeleteFolderTree, AcceptsTrailingSlashAndNarrowPath) {
  TempDir dir;
  fs::create_directories(dir / "a" / "b");
  fs::create_directories(dir / "c" / "d");
  // One slash on the wide overload, two on the narrow one: any number of them still names the
  // folder.
  DeleteFolderTree(W(dir / "a") + u"/");
  DeleteFolderTree((dir / "c").string() + "//");
  EXPECT_FALSE(fs::exists(dir / "a"));
  EXPECT_FALSE(fs::exists(dir / "c"));
}

TEST(DeleteFolderTree, NeverFollowsSymbolicLinks) {
  TempDir dir;
  const fs::path outside = dir / "outside";
  fs::create_directories(outside / "sub");
  WriteBytes(outside / "keep.txt", "keep");
  WriteBytes(outside / "sub" / "keep2.txt", "keep");
  const fs::path work = dir / "work";
  fs::create_directories(work / "inner");
  // Links at two depths and one to a file, so that both the top level and the recursion are tried.
  // The links have to go with the folder, while everything they point to stays.
  fs::create_directory_symlink(outside, work / "folder-link");
  fs::create_directory_symlink(outside, work / "inner" / "deeper-link");
  fs::create_symlink(outside / "keep.txt", work / "file-link");

  DeleteFolderTree(W(work));
  EXPECT_FALSE(fs::exists(fs::symlink_status(work)));
  EXPECT_EQ(ReadBytes(outside / "keep.txt"), "keep");
  EXPECT_EQ(ReadBytes(outside / "sub" / "keep2.txt"), "keep");
}

TEST(DeleteFolderTree, ALinkNamedAsTheFolderIsLeftAlone) {
  TempDir dir;
  fs::create_directory(dir / "target");
  WriteBytes(dir / "target" / "keep.txt", "keep");
  fs::create_directory_symlink(dir / "target", dir / "link");
  DeleteFolderTree(W(dir / "link"));
  // With a trailing slash the system resolves the link to its target, so the slash has to be
  // dropped before the path is tested for being a link. Otherwise the target's content would be
  // deleted.
  DeleteFolderTree(W(dir / "link") + u"/");
  EXPECT_EQ(ReadBytes(dir / "target" / "keep.txt"), "keep");
}

TEST(DeleteFolderTree, MissingEmptyAndRootPathsDoNothing) {
  TempDir dir;
  DeleteFolderTree(W(dir / "missing"));
  // An empty path must not turn into the root or the current folder once slashes are handled.
  DeleteFolderTree(WString());
  DeleteFolderTree(std::string());
  WriteBytes(dir / "file", "x");
  DeleteFolderTree(W(dir / "file"));  // not a folder
  EXPECT_TRUE(fs::exists(dir / "file"));
}

TEST(DeleteFolderTree, LeavesWhatCannotBeRemovedWithTheFoldersHoldingIt) {
  TempDir dir;
  const fs::path work = dir / "work";
  fs::create_directories(work / "locked");
  fs::create_directories(work / "free" / "sub");
  WriteBytes(work / "locked" / "stuck.xml", "x");
  WriteBytes(work / "free" / "sub" / "gone.xml", "x");
  const int status = child_process::RunUnprivileged(dir.path(), [&] {
    // With the folder read-only, stuck.xml cannot be unlinked, so neither "locked" nor "work"
    // becomes empty enough to remove.
    chmod((work / "locked").c_str(), 0555);
    DeleteFolderTree(W(work));
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fs::exists(work / "locked" / "stuck.xml"));
  // One failure must not end the walk: the sibling folder is removed whether it is visited before
  // or after the locked one.
  EXPECT_FALSE(fs::exists(work / "free"));
}

TEST(CopyFileContents, CopyTakesTheUsersPermissionsNotThePrivateSources) {
  TempDir dir;
  const fs::path source = dir / "private.jpg";
  // The length of 18 carries the bytes after the NUL into the file, so a copy that stopped at a
  // NUL would differ.
  WriteBytes(source, std::string("\xFF\xD8 picture \0 bytes", 18));
  fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write);
  // Fixes the mask so that the expected mode does not depend on who runs the test: 0666 without
  // 022 is 0644.
  const mode_t old = umask(022);
  const bool copied = CopyFileContents(source.string(), (dir / "1.jpeg").string());
  // Restored before the first assertion, since a failing ASSERT returns at once and would leave
  // the mask changed for the tests that follow.
  umask(old);
  ASSERT_TRUE(copied);
  EXPECT_EQ(ReadBytes(dir / "1.jpeg"), ReadBytes(source));
  struct stat st {};
  ASSERT_EQ(stat((dir / "1.jpeg").c_str(), &st), 0);
  // The source is 0600, so a copy that carried its mode over would fail here.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(CopyFileContents, NeverReplacesAndLeavesNothingOnFailure) {
  TempDir dir;
  WriteBytes(dir / "source", "new");
  WriteBytes(dir / "taken", "precious");
  EXPECT_FALSE(CopyFileContents((dir / "source").string(), (dir / "taken").string()));
  EXPECT_EQ(ReadBytes(dir / "taken"), "precious");
  EXPECT_FALSE(CopyFileContents((dir / "missing").string(), (dir / "copy").string()));
  EXPECT_FALSE(fs::exists(dir / "copy"));
  // /dev/full is a device, not a folder, so nothing can be created below it.
  EXPECT_FALSE(CopyFileContents((dir / "source").string(), "/dev/full/copy"));
}

TEST(MakeFolderAndCopyFileReplacing, MakeFoldersAndReplaceFiles) {
  TempDir dir;
  EXPECT_TRUE(MakeFolder(W(dir / "made")));
  EXPECT_TRUE(MakeFolder(W(dir / "made")));  // already there
  // Missing parents are made along the way.
  EXPECT_TRUE(MakeFolder(W(dir / "new" / "parent")));
  EXPECT_TRUE(fs::is_directory(dir / "new" / "parent"));
  WriteBytes(dir / "file", "x");
  // An existing folder counts as success, but a file of that name does not.
  EXPECT_FALSE(MakeFolder(W(dir / "file")));
  WriteBytes(dir / "made" / "old", "old");
  // Here an existing destination is overwritten, where CopyFileContents refuses it.
  EXPECT_TRUE(CopyFileReplacing(W(dir / "file"), W(dir / "made" / "old")));
  EXPECT_EQ(ReadBytes(dir / "made" / "old"), "x");
  EXPECT_FALSE(CopyFileReplacing(W(dir / "missing"), W(dir / "made" / "old")));
  // The failed copy before this must leave the destination whole, so the source has to be found
  // readable before the old file is given up.
  EXPECT_EQ(ReadBytes(dir / "made" / "old"), "x");
}

TEST(CopyFolderTree, CopiesNestedFoldersAndReplacesFiles) {
  TempDir dir;
  const fs::path source = dir / "template";
  fs::create_directories(source / "ppt" / "slideLayouts" / "_rels");
  fs::create_directories(source / "empty");
  WriteBytes(source / "[Content_Types].xml", "types");
  WriteBytes(source / "ppt" / "slideLayouts" / "_rels" / "slideLayout1.xml.rels", "rels");
  const fs::path work = dir / "work";
  fs::create_directories(work);
  // The destination already exists and holds a file of the same name: the copy merges into the
  // folder and replaces the file.
  WriteBytes(work / "[Content_Types].xml", "old");

  EXPECT_TRUE(CopyFolderTree(W(source), W(work)));
  EXPECT_EQ(ReadBytes(work / "[Content_Types].xml"), "types");
  EXPECT_EQ(ReadBytes(work / "ppt" / "slideLayouts" / "_rels" / "slideLayout1.xml.rels"), "rels");
  EXPECT_TRUE(fs::is_directory(work / "empty"));
  // This time the destination does not exist yet and has to be created.
  EXPECT_TRUE(CopyFolderTree((dir / "template").string(), (dir / "fresh").string()));
  EXPECT_EQ(ReadBytes(dir / "fresh" / "[Content_Types].xml"), "types");
}

TEST(CopyFolderTree, NeverFollowsOrCopiesSymbolicLinks) {
  TempDir dir;
  const fs::path outside = dir / "outside";
  fs::create_directories(outside);
  WriteBytes(outside / "secret.txt", "secret");
  const fs::path source = dir / "template";
  fs::create_directories(source);
  WriteBytes(source / "part.xml", "part");
  fs::create_symlink(outside / "secret.txt", source / "file-link");
  fs::create_directory_symlink(outside, source / "folder-link");

  // Skipped links do not make the copy a failure.
  EXPECT_TRUE(CopyFolderTree(W(source), W(dir / "work")));
  EXPECT_EQ(ReadBytes(dir / "work" / "part.xml"), "part");
  // symlink_status looks at the entry itself, so a link that had been copied would be found even
  // if its target were missing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "work" / "file-link")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "work" / "folder-link")));
  // A link given as the source itself is not entered either.
  EXPECT_FALSE(CopyFolderTree(W(source / "folder-link"), W(dir / "other")));
}

TEST(CopyFolderTree, MissingSourceOrUnwritableDestinationFails) {
  TempDir dir;
  EXPECT_FALSE(CopyFolderTree(W(dir / "missing"), W(dir / "work")));
  // An empty source path fails instead of standing for some default folder.
  EXPECT_FALSE(CopyFolderTree(WString(), W(dir / "work")));
  fs::create_directories(dir / "template");
  WriteBytes(dir / "template" / "a.xml", "a");
  WriteBytes(dir / "file", "x");
  // The destination lies below a regular file, so its folder cannot be made.
  EXPECT_FALSE(CopyFolderTree(W(dir / "template"), W(dir / "file" / "below")));
}

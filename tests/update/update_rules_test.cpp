// The rules of the update check that need no network: versions, the description, the progress
// figures, the signature and digest checks, file names and the private folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "signing_key.h"
#include "support/temp_dir.h"
#include "update/download_figures.h"
#include "update/installer_fetch.h"
#include "update/update_description.h"
#include "update/update_folder.h"
#include "update/update_signature.h"
#include "update/version_rule.h"

namespace {

// Offers are compared with 6.1.1.0. Fields that are missing count as 0, so 6.1.1 is the same
// version, while 6.1.1.0.1 is newer by its fifth field. Text that is not a proper version is not
// newer: a letter, an empty field, a sign, or a number as large as 99999999999.
TEST(VersionRule, ComparesNumbersFieldByField) {
  const struct {
    const char* offered;
    bool newer;
  } cases[] = {
      {"6.1.2.0", true},   {"6.1.1.0", false}, {"6.10.0.0", true},  {"10.0.0.0", true},
      {"6.1.0.9", false},  {"6.1.1", false},   {"6.1.1.0.1", true}, {"", false},
      {"6.1.1.0a", false}, {"7..0", false},    {"-7.0", false},     {"99999999999.0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNewerVersion("6.1.1.0", c.offered), c.newer) << c.offered;
  }
  // Only the sign of the result has a meaning, so the checks do not ask for -1 or 1.
  EXPECT_LT(CompareVersions("6.1.9.0", "6.2.0.0"), 0);
  EXPECT_EQ(CompareVersions("6.2", "6.2.0.0"), 0);
  EXPECT_GT(CompareVersions("0.0.0.1", "0.0.0.0"), 0);
  EXPECT_FALSE(ProgramVersion().empty());
  EXPECT_FALSE(IsNewerVersion(ProgramVersion(), ProgramVersion()));
}

// The first description covers what the reader puts up with: a namespace prefix on the elements, a
// blank before a number, and a digest in capitals, which comes back in lower case. newCount is 3,
// so the fourth line is left out although it is there.
TEST(UpdateDescription, ReadsElementsAndChecksAddresses) {
  const std::string xml =
      "<?xml version=\"1.0\"?><q:Update xmlns:q=\"urn:x\"><q:Version>7.0.0.0</q:Version>"
      "<Product>Brevik</Product><newCount> 3</newCount><new1>a</new1><new2>b</new2>"
      "<new3>c</new3><new4>d</new4><url>https://example.org/get/setup.deb</url>"
      "<sha256>" +
      std::string(64, 'A') +
      "</sha256>"
      "<installerName>brevik_7.0.0_amd64.deb</installerName>"
      "<installerSize>52428800</installerSize>"
      "<PictureR>https://example.org/ad/pic.png</PictureR><WebURLR>http://example.org/</WebURLR>"
      "<imagesizeR>1234</imagesizeR></q:Update>";
  UpdateDescription d;
  ASSERT_TRUE(ParseUpdateDescription(xml, d));
  EXPECT_EQ(d.version, "7.0.0.0");
  EXPECT_EQ(d.product, "Brevik");
  EXPECT_EQ(d.newLines, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(d.installerUrl, "https://example.org/get/setup.deb");
  EXPECT_EQ(d.installerSha256, std::string(64, 'a'));
  EXPECT_EQ(d.installerName, "brevik_7.0.0_amd64.deb");
  EXPECT_EQ(d.installerSize, 52428800);
  EXPECT_EQ(d.pictureUrl, "https://example.org/ad/pic.png");
  EXPECT_EQ(d.pictureLink, "http://example.org/");
  EXPECT_EQ(d.pictureSize, 1234);

  // Parsed into the same d on purpose. The fields are full from the first description, so the
  // empty and zero values below also show that nothing old is carried over.
  const std::string unsafe =
      "<u><newCount>2147483647000</newCount><url>http://example.org/setup.deb</url>"
      "<sha256>xyz</sha256><PictureR>file:///etc/passwd</PictureR>"
      "<WebURLR>javascript:alert(1)</WebURLR><imagesizeR>99999999999</imagesizeR>"
      "<installerSize>99999999999</installerSize></u>";
  ASSERT_TRUE(ParseUpdateDescription(unsafe, d));
  // The huge count is cut to the limit before lines are gathered. There are no line elements here,
  // yet the list has the full kMaxNewLines entries.
  EXPECT_EQ(d.newLines.size(), static_cast<std::size_t>(kMaxNewLines));
  EXPECT_TRUE(d.installerUrl.empty());
  EXPECT_TRUE(d.installerSha256.empty());
  EXPECT_TRUE(d.pictureUrl.empty());
  EXPECT_TRUE(d.pictureLink.empty());
  // A size out of range becomes 0 and is not cut to a maximum. The 52428800 above is still
  // accepted.
  EXPECT_EQ(d.pictureSize, 0);
  EXPECT_EQ(d.installerSize, 0);

  // The count decides, not the elements: with 0 the line that is present is ignored.
  ASSERT_TRUE(ParseUpdateDescription("<u><newCount>0</newCount><new1>x</new1></u>", d));
  EXPECT_TRUE(d.newLines.empty());
  EXPECT_FALSE(ParseUpdateDescription("not xml", d));
}

// Every address that passes as https passes as a web address too; plain http passes only as the
// latter. The scheme may be in capitals. A host is required, so an address with only a user or
// only a port is refused, and so is one with a blank in it.
TEST(UpdateDescription, AddressChecks) {
  const struct {
    const char* url;
    bool https;
    bool web;
  } cases[] = {
      {"https://example.org/x", true, true}, {"HTTPS://example.org", true, true},
      {"http://example.org/x", false, true}, {"https:///x", false, false},
      {"https://user@/x", false, false},     {"ftp://example.org/x", false, false},
      {"https://a b/x", false, false},       {"example.org/x", false, false},
      {"https://:443/x", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsHttpsAddress(c.url), c.https) << c.url;
    EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;
  }
  // The query has to be cut off before the last slash is looked for, or the slash in "x=/y" would
  // make the name start at "y".
  EXPECT_EQ(LastPathSegment("https://h/a/b/pic.png?x=/y#z"), "pic.png");
}

// Kilobytes and seconds are rounded up: 500 bytes show as 1 KB, 1000000 as 977, and 500 bytes left
// at 2048 a second as 1 second. With nothing received there is no percentage; without a speed or a
// length there is no remaining time. An unknown length of -1 makes the total follow what has been
// received. The last case is beyond 32 bits: 2147483648 bytes left at 1048576 a second give 2048
// seconds.
TEST(DownloadFigures, PercentSpeedAndRemainingTime) {
  const struct {
    std::int64_t received, length, speed;
    std::optional<int> percent;
    std::int64_t speedKb;
    std::optional<std::int64_t> remaining;
    std::int64_t receivedKb, totalKb;
  } cases[] = {
      {0, 1000, 0, std::nullopt, 0, std::nullopt, 0, 1},
      {500, 1000, 2048, 50, 2, 1, 1, 1},
      {500, 1000, 1, 50, 1, 500, 1, 1},
      {0, 1000000, 10000, std::nullopt, 10, 100, 0, 977},
      {3000, -1, 5000, std::nullopt, 5, std::nullopt, 3, 3},
      {std::int64_t{3} << 31, std::int64_t{4} << 31, 1 << 20, 75, 1024, 2048, 6291456, 8388608},
  };
  for (const auto& c : cases) {
    const ProgressFigures f = ComputeProgressFigures(c.received, c.length, c.speed);
    EXPECT_EQ(f.percent, c.percent) << c.received << "/" << c.length;
    EXPECT_EQ(f.speedKb, c.speedKb) << c.received << "/" << c.length;
    EXPECT_EQ(f.remainingSecs, c.remaining) << c.received << "/" << c.length;
    EXPECT_EQ(f.receivedKb, c.receivedKb) << c.received << "/" << c.length;
    EXPECT_EQ(f.totalKb, c.totalKb) << c.received << "/" << c.length;
  }
}

// Changes one thing at a time from a signature that verifies: a byte added to the message, one bit
// flipped, another key, a signature of 63 bytes, and the program's own key.
TEST(UpdateSignature, AcceptsOnlyTheKeysOwnSignatureOfTheExactBytes) {
  const SigningKey key;
  const SigningKey other;
  const std::string message = "<u><Version>9.0</Version></u>";
  const std::string signature = key.Sign(message);
  ASSERT_EQ(signature.size(), 64u);
  EXPECT_TRUE(VerifyEd25519(message, signature, key.PublicKey()));
  EXPECT_FALSE(VerifyEd25519(message + " ", signature, key.PublicKey()));
  std::string flipped = signature;
  flipped[10] ^= 1;
  EXPECT_FALSE(VerifyEd25519(message, flipped, key.PublicKey()));
  EXPECT_FALSE(VerifyEd25519(message, signature, other.PublicKey()));
  EXPECT_FALSE(VerifyEd25519(message, signature.substr(1), key.PublicKey()));
  EXPECT_FALSE(VerifyEd25519(message, signature, BuiltInUpdateKey()));
  EXPECT_EQ(BuiltInUpdateKey().size(), 32u);
}

// "abc" is a standard test input for SHA-256, so the expected digest does not come from the code
// under test. A missing file gives an empty string, which can never equal a digest of 64 digits.
TEST(UpdateSignature, Sha256OfFile) {
  TempDir dir;
  std::ofstream(dir / "abc", std::ios::binary) << "abc";
  EXPECT_EQ(Sha256OfFile((dir / "abc").string()),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256OfFile((dir / "missing").string()), "");
  EXPECT_TRUE(IsSha256Hex(std::string(64, 'F')));
  EXPECT_FALSE(IsSha256Hex(std::string(63, 'f')));
  EXPECT_FALSE(IsSha256Hex(std::string(64, 'g')));
}

TEST(InstallerFetch, FileNameIsTheSignedOneWhenItIsAPackageAndPlain) {
  // Sized around the limit: with ".deb" the name has exactly kMaxInstallerNameBytes, without its
  // first letter one less, and with one more "a" it is one too long and refused.
  const std::string longStem(kMaxInstallerNameBytes - 4, 'a');
  // Characters outside the plain set become underscores byte by byte, so the two bytes of the
  // accented letter give "br__vik". Path separators, a leading dot and control characters are not
  // replaced but refuse the whole name. The ending has to be lower case.
  const struct {
    std::string name;
    const char* saved;  // empty: refused
  } cases[] = {
      {"brevik_7.0.0_amd64.deb", "brevik_7.0.0_amd64.deb"},
      {"brevik 7.0 (new)\"$x\".deb", "brevik_7.0__new___x_.deb"},
      {"br\xc3\xa9vik.deb", "br__vik.deb"},
      {longStem + ".deb", nullptr},
      {longStem.substr(1) + ".deb", nullptr},
      // Refused: no package this system installs.
      {"brevik.exe", ""},
      {"brevik.AppImage", ""},
      {"brevik.tar.gz", ""},
      {"brevik.deb.sh", ""},
      {"brevik.DEB", ""},
      {".deb", ""},
      {"", ""},
      // Refused: a path, a hidden file, a control character or a name of no real length.
      {"../brevik.deb", ""},
      {"sub/brevik.deb", ""},
      {"sub\\brevik.deb", ""},
      {".brevik.deb", ""},
      {"brevik\n.deb", ""},
      {longStem + "a.deb", ""},
  };
  for (const auto& c : cases) {
    // nullptr: accepted as it is.
    const std::string expected = c.saved == nullptr ? c.name : c.saved;
    EXPECT_EQ(InstallerFileName(c.name), expected) << c.name;
  }
}

TEST(UpdateFolder, PrivateModeAndNoSymbolicLinks) {
  TempDir dir;
  const std::string folder = (dir / "updates").string();
  ASSERT_TRUE(MakePrivateFolder(folder));
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  // The mask drops the file type bits, which stat returns in the same field.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Loosens the folder to show that an existing one is brought back to 0700 and not just accepted
  // as found.
  chmod(folder.c_str(), 0755);
  ASSERT_TRUE(MakePrivateFolder(folder));
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The link points to a folder that would pass by itself, so the refusal is for the link alone.
  std::filesystem::create_directory_symlink(folder, dir / "link");
  EXPECT_FALSE(MakePrivateFolder((dir / "link").string()));

  // Moves the cache location into the test's folder, so the user's real cache is not touched. It
  // is unset at the end because the environment is shared with the tests that run later in this
  // process.
  setenv("XDG_CACHE_HOME", dir.str().c_str(), 1);
  EXPECT_EQ(PrepareUpdateFolder(), dir.str() + "/Tolvane Software/updates");
  unsetenv("XDG_CACHE_HOME");
}

}  // namespace

#include "foundation/spooled_pieces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Pieces whose sum passes the size that sends them to the scratch file several times over, one
// of them alone larger than it, and an empty one.
std::vector<std::string> ManyPieces() {
  std::vector<std::string> pieces;
  for (int i = 0; i < 40; ++i) pieces.emplace_back(100000 + i, static_cast<char>('a' + i % 26));
  pieces.emplace_back();
  pieces.emplace_back(3 << 20, 'z');
  pieces.emplace_back("end");
  return pieces;
}

void ExpectReadBack(const SpooledPieces& spool, const std::vector<std::string>& pieces) {
  ASSERT_EQ(spool.Count(), pieces.size());
  std::string read;
  // Out of order: a piece is found wherever it lies.
  for (std::size_t i = pieces.size(); i-- > 0;) {
    ASSERT_TRUE(spool.Read(i, read)) << i;
    EXPECT_EQ(read, pieces[i]) << i;
  }
}

}  // namespace

TEST(SpooledPieces, ReadsBackEveryPieceAsAdded) {
  TempDir dir;
  struct Case {
    std::vector<std::string> pieces;
  } cases[] = {{{"one", "", "two"}}, {ManyPieces()}};
  for (const Case& c : cases) {
    SpooledPieces spool(Utf8ToWide((dir / "pages").string()));
    for (const std::string& piece : c.pieces) spool.Add(piece);
    ExpectReadBack(spool, c.pieces);
  }
  // The scratch file was unlinked as it was made: the folder stays empty.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(SpooledPieces, KeepsPiecesInMemoryWithoutAScratchFolder) {
  const std::vector<std::string> pieces = ManyPieces();
  SpooledPieces spool(u"/nonexistent-folder-for-scratch/pages");
  for (const std::string& piece : pieces) spool.Add(piece);
  ExpectReadBack(spool, pieces);
}

TEST(SpooledPieces, ResetForgetsEverything) {
  TempDir dir;
  SpooledPieces spool(Utf8ToWide((dir / "pages").string()));
  for (const std::string& piece : ManyPieces()) spool.Add(piece);
  spool.Reset(Utf8ToWide((dir / "again").string()));
  EXPECT_EQ(spool.Count(), 0u);
  std::string read;
  EXPECT_FALSE(spool.Read(0, read));
  const std::vector<std::string> pieces = {"after", "reset"};
  for (const std::string& piece : pieces) spool.Add(piece);
  ExpectReadBack(spool, pieces);
}

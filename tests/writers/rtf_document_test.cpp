// The RTF document's body goes through a scratch file: a long body comes out whole and in order
// after the head, and nothing but the output is left in its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/text.h"
#include "support/temp_dir.h"
#include "writers/rtf/rtf_document.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RtfDocumentBody, LongBodiesComeOutWholeAfterTheHead) {
  struct Case {
    const char* name;
    std::size_t pieces;
    std::size_t pieceSize;
  };
  // Short enough to stay in memory; several times the part kept in memory; one huge piece.
  const Case cases[] = {{"short", 3, 10}, {"long", 400, 9000}, {"one piece", 1, 5u << 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::filesystem::path path = dir / "out.rtf";
    CRtfDocument document(Utf8ToWide(path.string()));
    const int font = document.FindOrAddFont(u"Arial");
    document.AppendDocumentFormat("\\paperw12240");
    std::string body = " ";
    for (std::size_t i = 0; i < c.pieces; ++i) {
      const std::string piece = "\\f" + std::to_string(font) + " " +
                                std::string(c.pieceSize, static_cast<char>('a' + i % 26)) + "\\par";
      document.AppendBody(piece);
      body += piece;
    }
    ASSERT_TRUE(document.Save(false));
    EXPECT_EQ(ReadAll(path), document.Head(false) + body + "}");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

}  // namespace

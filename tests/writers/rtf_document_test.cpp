// The RTF document's body goes through a scratch file: a long body comes out whole and in order
// after the head, nothing but the output is left in its folder, and a failed write keeps its
// reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/text.h"
#include "support/child_process.h"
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
    ASSERT_TRUE(document.Save(CRtfDocument::Stylesheet::kWithout));
    EXPECT_EQ(ReadAll(path), document.Head(CRtfDocument::Stylesheet::kWithout) + body + "}");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

// A disk that fills while the body goes to the scratch file, or while the output is written:
// Save fails with the system's reason (here a file-size limit, which fails writes as a full
// disk does) and leaves nothing in the folder.
TEST(RtfDocumentBody, AFailedWriteKeepsItsReason) {
  // The smaller limit stops the scratch file, the larger one the output after it.
  for (const std::size_t limit : {std::size_t(64) << 10, std::size_t(1536) << 10}) {
    SCOPED_TRACE(limit);
    TempDir dir;
    const int status = child_process::RunWithFileSizeLimit(limit, [&] {
      CRtfDocument document(Utf8ToWide((dir / "out.rtf").string()));
      // 1.2 MB go to the scratch file, 0.6 MB more stay in memory until the end.
      for (int i = 0; i < 3; ++i) document.AppendBody(std::string(600 << 10, 'x'));
      errno = 0;
      if (document.Save(CRtfDocument::Stylesheet::kWithout)) return 1;
      return errno == EFBIG ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

}  // namespace

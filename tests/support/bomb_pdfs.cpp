// The hostile files. Their large streams come from RepeatedZlib, so making one takes a few
// milliseconds; only the nested picture compresses a few megabytes once more.
#include "support/bomb_pdfs.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/inflating_pdf.h"
#include "support/pdf_fixture.h"

namespace {

constexpr std::size_t kMebibyte = std::size_t(1) << 20;

// Builds a stream object's body. /Length counts the data alone, not the line break before
// endstream, and comes from the string's size, so data may hold zero bytes.
std::string Stream(const std::string& dictionary, const std::string& data) {
  return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

// Binary mode keeps every byte as it is, which the /Length values and offsets in the text rely on.
// A failed open or write goes unreported.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The whole of `data` compressed once more as a zlib stream.
std::string Zlib(const std::string& data) {
  // size goes in as the room in out, the worst case for this input, and comes back as the bytes
  // really written, to which out is then cut.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                9) != Z_OK)
    throw std::runtime_error("compress2 failed");
  out.resize(size);
  return out;
}

// Serves as object 2, so a writer that uses it must make its page object 3.
const char* const kOnePageTree = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";

}  // namespace

void WriteFontBombPdf(const std::filesystem::path& path) {
  // 2048 copies of one mebibyte of zeros inflate to 2 GiB, yet only one mebibyte is compressed
  // here.
  const std::string font = RepeatedZlib({{std::string(kMebibyte, '\0'), 2048}});
  WriteText(path, RawPdfText({
                      "<< /Type /Catalog /Pages 2 0 R >>",
                      kOnePageTree,
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
                      "<< /F1 5 0 R >> >> /Contents 4 0 R >>",
                      Stream("", "BT /F1 24 Tf 72 700 Td (Bomb) Tj ET"),
                      "<< /Type /Font /Subtype /TrueType /BaseFont /Bomb /FontDescriptor 6 0 R >>",
                      "<< /Type /FontDescriptor /FontName /Bomb /Flags 32 /FontBBox [0 -200 1000 "
                      "800] /ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 "
                      "/FontFile2 7 0 R >>",
                      Stream("/Filter /FlateDecode", font),
                  }));
}

void WriteNestedImageBombPdf(const std::filesystem::path& path) {
  constexpr long long kSide = 35000;
  const long long sampleBytes = kSide * kSide * 3;
  // Rounded up so that the data does not fall short of the picture: 3,675,000,000 bytes need 3505
  // copies, 258,880 bytes more than the samples take. kSide is long long because the product
  // exceeds a 32-bit int.
  const long long copies = (sampleBytes + kMebibyte - 1) / kMebibyte;
  // The result is itself very repetitive, so Zlib shrinks it again below; the picture names
  // FlateDecode twice to undo both.
  const std::string once = RepeatedZlib({{std::string(kMebibyte, '\0'), copies}});
  const std::string side = std::to_string(kSide);
  WriteText(path, RawPdfText({
                      "<< /Type /Catalog /Pages 2 0 R >>",
                      kOnePageTree,
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
                      "<< /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> /XObject "
                      "<< /Im1 5 0 R >> >> /Contents 4 0 R >>",
                      Stream("",
                             "q 500 0 0 500 50 150 cm /Im1 Do Q BT /F1 12 Tf 72 720 Td "
                             "(Picture) Tj ET"),
                      Stream("/Type /XObject /Subtype /Image /Width " + side + " /Height " + side +
                                 " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter "
                                 "[/FlateDecode /FlateDecode]",
                             Zlib(once)),
                  }));
}

void WriteFormTimeBombPdf(const std::filesystem::path& path) {
  constexpr int kLevels = 10;
  constexpr int kDrawsPerLevel = 10;
  // Objects 1-4: catalog, pages, page, page content; forms from object 5 on.
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", kOnePageTree,
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /X 5 0 R "
      ">> >> /Contents 4 0 R >>",
      Stream("", "/X Do")};
  // Level n becomes object 5 + n and names object 6 + n as its /X, so each form finds the next
  // under the same name. A form runs ten times as often as the one before it: object 5 once,
  // object 6 ten times, object 14 a thousand million times.
  for (int level = 0; level < kLevels; ++level) {
    const bool last = level + 1 == kLevels;
    std::string content;
    for (int i = 0; i < kDrawsPerLevel; ++i) content += last ? "0 0 m 600 780 l S\n" : "/X Do\n";
    const std::string resources =
        last ? "" : " /Resources << /XObject << /X " + std::to_string(6 + level) + " 0 R >> >>";
    objects.push_back(
        Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792]" + resources, content));
  }
  WriteText(path, RawPdfText(objects));
}

void WriteObjectStreamBombPdf(const std::filesystem::path& path) {
  constexpr long long kPaddingMebibytes = 1024;
  // The object stream's index: object 1 and its offset, counted from /First. The offset,
  // 1073741824, equals the length of the spaces, so the catalog is found just behind them; /First
  // is this header's own length, 13.
  const std::string header = "1 " + std::to_string(kPaddingMebibytes * kMebibyte) + " ";
  const std::string packed = RepeatedZlib({{header, 1},
                                           {std::string(kMebibyte, ' '), kPaddingMebibytes},
                                           {"<< /Type /Catalog /Pages 2 0 R >>", 1}});
  // Objects 2-4 as they are, the catalog (1) inside the object stream (4), found through a
  // cross-reference stream (5).
  std::string file = "%PDF-1.5\n";
  std::vector<std::size_t> offsets(6, 0);
  const std::vector<std::string> bodies = {
      kOnePageTree, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
      Stream("/Type /ObjStm /N 1 /First " + std::to_string(header.size()) + " /Filter /FlateDecode",
             packed)};
  for (int number = 2; number <= 4; ++number) {
    offsets[number] = file.size();
    file += std::to_string(number) + " 0 obj\n" + bodies[number - 2] + "\nendobj\n";
  }
  // The cross-reference stream lists itself too, so its offset must be known before the entries
  // are built.
  offsets[5] = file.size();
  std::string entries;
  // Appends one entry of 7 bytes, high byte first, to match /W [1 4 2]: the type, four bytes of
  // field2, two of field3. An offset of 300 is written as 0, 0, 1, 44.
  auto entry = [&](int type, std::size_t field2, int field3) {
    entries += static_cast<char>(type);
    for (int shift = 24; shift >= 0; shift -= 8)
      entries += static_cast<char>((field2 >> shift) & 0xff);
    entries += static_cast<char>((field3 >> 8) & 0xff);
    entries += static_cast<char>(field3 & 0xff);
  };
  entry(0, 0, 0xffff);
  // Type 2: object 1 lies in object stream 4 at index 0 and has no file offset of its own.
  entry(2, 4, 0);
  for (int number = 2; number <= 5; ++number) entry(1, offsets[number], 0);
  file += "5 0 obj\n" + Stream("/Type /XRef /Size 6 /W [1 4 2] /Root 1 0 R", entries) +
          "\nendobj\nstartxref\n" + std::to_string(offsets[5]) + "\n%%EOF\n";
  WriteText(path, file);
}

void WriteHugePageTreePdf(const std::filesystem::path& path) {
  constexpr int kLevels = 6;
  constexpr int kKidsPerNode = 10;
  // Object 2 is the root node, 3..7 the lower levels, 8 the one page every path ends at.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
  long long count = 1;
  // The root claims all 1,000,000 pages and each level below a tenth of the one above, down to 10
  // in object 7, whose kids are ten references to page 8.
  for (int level = 0; level < kLevels; ++level) count *= kKidsPerNode;
  for (int level = 0; level < kLevels; ++level) {
    const int kid = 3 + level;
    std::string kids;
    for (int i = 0; i < kKidsPerNode; ++i) kids += std::to_string(kid) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) +
                      ">>");
    count /= kKidsPerNode;
  }
  objects.push_back("<< /Type /Page /MediaBox [0 0 612 792] >>");
  WriteText(path, RawPdfText(objects));
}

namespace {

// A mebibyte of "q Q" operators: nothing drawn, but every one of them interpreted.
std::string SaveRestoreBlock() {
  // Each pair is balanced, so copies can follow one another without the state stack growing. Four
  // bytes divide a mebibyte evenly, so the block is filled exactly.
  std::string block;
  block.reserve(kMebibyte);
  while (block.size() + 4 <= kMebibyte) block += "q Q\n";
  return block;
}

}  // namespace

void WriteInflatingPagesPdf(const std::filesystem::path& path, int pages) {
  constexpr long long kContentMebibytes = 1024;
  // Objects 1-2: catalog and pages; 3: the shared content; the pages from 4 on.
  std::string kids;
  // Page i is object 4 + i, which holds only while the pages are pushed straight after the three
  // fixed objects.
  for (int i = 0; i < pages; ++i) kids += std::to_string(4 + i) + " 0 R ";
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>",
      Stream("/Filter /FlateDecode", RepeatedZlib({{SaveRestoreBlock(), kContentMebibytes}}))};
  for (int i = 0; i < pages; ++i)
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R >>");
  WriteText(path, RawPdfText(objects));
}

void WriteRepeatedPageReferencesPdf(const std::filesystem::path& path, int references) {
  std::string kids;
  // Each reference takes six characters. The cast comes before the product so that a large count
  // is not multiplied as an int.
  kids.reserve(static_cast<std::size_t>(references) * 6);
  for (int i = 0; i < references; ++i) kids += "3 0 R ";
  WriteText(path, RawPdfText({"<< /Type /Catalog /Pages 2 0 R >>",
                              "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                  std::to_string(references) + " >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"}));
}

// Streams of gigabytes are built without compressing a gigabyte: each part (one mebibyte of
// "q Q", say) is deflated once and ended with a full flush, which leaves a byte-aligned run of
// blocks that needs no history; repeating those bytes gives a valid stream of many gigabytes,
// closed by an empty final block and the checksum of the whole, combined from the checksums of
// the parts.
#include "support/inflating_pdf.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One run of the inflating page's content before it is deflated.
constexpr std::size_t kRunBytes = 1 << 20;
// Runs in the page's stream: a gibibyte of content from a few hundred kilobytes of file.
constexpr int kRuns = 1024;

// Raw deflate of `data` ended with a full flush: a byte-aligned run of blocks that refers to
// nothing before it, so runs can be put one after another.
std::string DeflateRun(const std::string& data) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  std::vector<unsigned char> out(deflateBound(&z, data.size()) + 64);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&z, Z_FULL_FLUSH);
  const std::size_t written = out.size() - z.avail_out;
  deflateEnd(&z);
  if (status != Z_OK || z.avail_in != 0) throw std::runtime_error("deflate failed");
  return std::string(reinterpret_cast<const char*>(out.data()), written);
}

}  // namespace

std::string RepeatedZlib(const std::vector<RepeatedPart>& parts) {
  uLong sum = adler32(0, nullptr, 0);
  std::string stream = "\x78\x9c";
  for (const RepeatedPart& part : parts) {
    if (part.copies <= 0 || part.text.empty()) continue;
    const std::string block = DeflateRun(part.text);
    const uLong partSum =
        adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(part.text.data()),
                static_cast<uInt>(part.text.size()));
    for (long long i = 0; i < part.copies; ++i) {
      stream += block;
      sum = adler32_combine(sum, partSum, static_cast<z_off_t>(part.text.size()));
    }
  }
  stream += std::string("\x03\x00", 2);  // an empty final block
  for (int shift = 24; shift >= 0; shift -= 8) stream += static_cast<char>((sum >> shift) & 0xff);
  return stream;
}

void WriteInflatingPagePdf(const std::filesystem::path& path, int plainPages) {
  std::string run;
  while (run.size() < kRunBytes) run += "q Q\n";
  const std::string bomb = RepeatedZlib({{run, kRuns}});
  const std::string line = "10 10 m 300 300 l S\n";
  std::vector<std::string> objects;
  std::string kids;
  for (int page = 0; page <= plainPages; ++page) {
    const int pageObject = 3 + 2 * page;
    kids += std::to_string(pageObject) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                      std::to_string(pageObject + 1) + " 0 R >>");
    const std::string& content = page == 0 ? bomb : line;
    objects.push_back("<< /Length " + std::to_string(content.size()) +
                      (page == 0 ? " /Filter /FlateDecode" : "") + " >>\nstream\n" + content +
                      "\nendstream");
  }
  objects.insert(objects.begin(), "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                      std::to_string(plainPages + 1) + " >>");
  objects.insert(objects.begin(), "<< /Type /Catalog /Pages 2 0 R >>");

  std::string file = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = file.size();
  file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    std::string number = std::to_string(offset);
    file += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
          " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  std::ofstream(path, std::ios::binary) << file;
}

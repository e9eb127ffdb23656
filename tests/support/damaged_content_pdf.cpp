/*
 * Builds a small PDF by hand, one page for each state its content can be in, from sound to absent.
 * Objects are numbered by their place in one list, so a page and the objects it owns are pushed
 * together, and references to them are worked out from the list's length beforehand. The page
 * tree's slot is held empty from the start and filled last, once all pages are known. Pages must
 * be added in the order of the DamagedContentPage values.
 */
#include "support/damaged_content_pdf.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include "support/pdf_fixture.h"

namespace {

std::string Compressed(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("cannot compress a fixture stream");
  }
  out.resize(size);
  return out;
}

std::string FlateStream(const std::string& data) {
  return "<< /Length " + std::to_string(data.size()) + " /Filter /FlateDecode >>\nstream\n" + data +
         "\nendstream";
}

std::string PlainStream(const std::string& text) {
  return "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream";
}

// The text goes into a PDF string as it stands, so it must hold no backslash or unbalanced
// parenthesis.
std::string Line(const std::string& text, int y, int x = 72, int size = 12) {
  return "BT /F1 " + std::to_string(size) + " Tf " + std::to_string(x) + " " + std::to_string(y) +
         " Td (" + text + ") Tj ET\n";
}

// The stream's compressed data with bytes no decoder takes written into it six tenths of the
// way: what lies before the damage still decodes.
std::string BrokenOff(const std::string& text) {
  std::string data = Compressed(text);
  // Inserted, not overwritten: 1000 compressed bytes become 1016, with the damage at 600. The
  // callers' /Length counts the inserted bytes too.
  data.insert(data.size() * 6 / 10, std::string(16, '\xff'));
  return data;
}

// The lines in five columns of 64 below the page's first line.
std::string ManyLines() {
  std::string text;
  for (int i = 0; i < kBrokenStreamLines; ++i)
    text += Line("Line " + std::to_string(i) + " reads on", 700 - 10 * (i % 64),
                 36 + 110 * (i / 64), 8);
  return text;
}

std::string Page(const std::string& contents, const std::string& resources) {
  return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]" + contents + " /Resources " +
         resources + " >>";
}

}  // namespace

void WriteDamagedContentPdf(const std::filesystem::path& path) {
  const std::string font = "<< /Font << /F1 3 0 R >> >>";
  // Objects 1-3: catalog, page tree, font; each page then takes its own from 4 on.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string kids;
  const auto next = [&objects] { return std::to_string(objects.size() + 1) + " 0 R"; };
  // Adds a page followed by the objects it names (their references are the page's plus one on).
  const auto addPage = [&](const std::string& contents, const std::string& resources,
                           const std::vector<std::string>& own) {
    kids += next() + " ";
    objects.push_back(Page(contents, resources));
    for (const std::string& object : own) objects.push_back(object);
  };
  // Right only while the page is not yet pushed, as in addPage's arguments. With three objects in
  // the list the page becomes 4 and ownRef(1) gives 5.
  const auto ownRef = [&objects](int offset) {
    return std::to_string(objects.size() + 1 + offset) + " 0 R";
  };
  const std::string missing = "999 0 R";

  addPage(" /Contents " + ownRef(1), font, {PlainStream(Line("Sound page", 720))});
  addPage(" /Contents " + ownRef(1), font, {FlateStream(BrokenOff(ManyLines()))});
  addPage(" /Contents " + missing, font, {});
  addPage(" /Contents [" + ownRef(1) + " " + missing + "]", font,
          {PlainStream(Line("First part", 720))});
  addPage(" /Contents " + ownRef(1),
          "<< /Font << /F1 3 0 R >> /XObject << /Fm " + ownRef(2) + " >> >>",
          {PlainStream(Line("Before the form", 720) + "/Fm Do"),
           "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources " + font + " /Length " +
               std::to_string(BrokenOff(ManyLines()).size()) +
               " /Filter /FlateDecode >>\nstream\n" + BrokenOff(ManyLines()) + "\nendstream"});
  addPage(" /Contents " + ownRef(1), "<< /Font << /F1 " + missing + " >> >>",
          {PlainStream(Line("Font missing", 720))});
  {
    std::string whole = Compressed(Line("Checksum missing", 720));
    // The last four bytes of a zlib stream are its Adler-32 checksum. /Length is taken after the
    // cut, so it agrees with the shortened data.
    whole.resize(whole.size() - 4);
    addPage(" /Contents " + ownRef(1), font, {FlateStream(whole)});
  }
  addPage("", font, {});

  // kDamagedContentPages must equal the number of addPage calls, or /Count disagrees with /Kids.
  objects[1] =
      "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kDamagedContentPages) + " >>";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string text = RawPdfText(objects);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

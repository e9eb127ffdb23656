// pdfprobe render FILE PAGE DPI OUT.jpg: renders one page as the JPEG-image output does and
// prints the picture's pixel size.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/doc_processor.h"
#include "engine/processor_state.h"
#include "engine/render.h"
#include "foundation/text.h"
#include "probe_command.h"

namespace {

// Renders one page to a picture file through RenderPageToImage, copies that file to the path the
// user gave and deletes the first one. The pixel size printed at the end is the one the render put
// in size.
constexpr char kUsage[] = "render FILE PAGE DPI OUT.jpg";

// from_chars must consume the whole text: "150" passes, while "150dpi", "+150", " 150" and numbers
// too large for an int fail, as does 0.
bool ParsePositive(const std::string& text, int& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value > 0;
}

int RunRender(const std::vector<std::string>& args) {
  int page = 0, dpi = 0;
  if (args.size() != 4 || !ParsePositive(args[1], page) || !ParsePositive(args[2], dpi))
    return ProbeUsage(kUsage);
  CDocProcessor processor(WithoutFontManager{});
  const int pages = processor.Open(Utf8ToWide(args[0]), "", "");
  if (pages < 0) {
    std::fprintf(stderr, "pdfprobe: cannot open %s (%d)\n", args[0].c_str(), pages);
    return 1;
  }
  PageImageRecord record;
  PictureSize size;
  const ProcessorState& doc = processor.State();
  const WString picture = RenderPageToImage(record, page, dpi, PagePictureUse::kShown, doc.context,
                                            doc.document, size, nullptr);
  // An empty path means that the render failed.
  if (picture.empty()) {
    std::fprintf(stderr, "pdfprobe: cannot render page %d\n", page);
    return 1;
  }
  const std::filesystem::path from(WideToUtf8(picture));
  std::error_code ec;
  // With ec a failed copy does not throw, so the removal below is reached either way before the
  // error is reported.
  std::filesystem::copy_file(from, args[3], std::filesystem::copy_options::overwrite_existing, ec);
  std::filesystem::remove(from);
  if (ec) {
    std::fprintf(stderr, "pdfprobe: cannot write %s: %s\n", args[3].c_str(), ec.message().c_str());
    return 1;
  }
  std::printf("%d %d\n", size.width, size.height);
  return 0;
}

const ProbeCommandRegistration registration{"render", kUsage, RunRender};

}  // namespace

// pdfprobe draw FILE PAGE: the drawing groups and pictures the capture render finds on a page, as
// JSON.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/doc_processor.h"
#include "engine/draw_capture.h"
#include "engine/processor_state.h"
#include "foundation/text.h"
#include "probe_command.h"

namespace {

// Checks the arguments, opens the file without a font manager, runs the drawing capture on one
// page and prints what it collected. CapturePageDrawings fills a local CTextPage; RunDraw then
// writes the page size, the groups through PrintGroup and the pictures through PrintPicture as one
// JSON object. Bad arguments give exit status 2, and a failed open, page range or capture gives 1,
// in each case before any JSON goes out.
const char kUsage[] = "draw FILE PAGE";

void PrintGroup(const DrawGroup& g) {
  std::printf(
      "{\"filled\": %d, \"clipped\": %d, \"visible\": %d, \"displayItemNo\": %d, \"ordinal\": %d, "
      "\"rgb\": [%.1f, %.1f, %.1f], \"bounds\": [%.3f, %.3f, %.3f, %.3f], \"items\": [",
      g.filled, g.clipped, g.visible, g.displayItemNo, g.ordinal, g.red, g.green, g.blue,
      g.bounds.x, g.bounds.y, g.bounds.width, g.bounds.height);
  for (std::size_t i = 0; i < g.items.size(); ++i) {
    const DrawItem& it = *g.items[i];
    std::printf(
        "%s{\"x0\": %.3f, \"y0\": %.3f, \"x1\": %.3f, \"y1\": %.3f, \"lineWidth\": %.3f, "
        "\"isStroked\": %d, "
        "\"isCurve\": %d, \"dash\": %d, \"rgb\": [%.1f, %.1f, %.1f]}",
        i == 0 ? "" : ", ", it.points.x0, it.points.y0, it.points.x1, it.points.y1, it.lineWidth,
        it.isStroked, it.isCurve, it.dash, it.red, it.green, it.blue);
  }
  std::printf("]}");
}

void PrintPicture(const ImageItem& p) {
  std::printf(
      "{\"x\": %.3f, \"y\": %.3f, \"w\": %.3f, \"h\": %.3f, \"pixelW\": %.1f, \"pixelH\": %.1f, "
      "\"displayItemNo\": %d, \"ordinal\": %d, \"insideClip\": %d}",
      p.rect.x, p.rect.y, p.rect.width, p.rect.height, p.pixelWidth, p.pixelHeight, p.displayItemNo,
      p.ordinal, p.insideClip);
}

int RunDraw(const std::vector<std::string>& args) {
  if (args.size() != 2) return ProbeUsage(kUsage);
  char* end = nullptr;
  const long pageNumber = std::strtol(args[1].c_str(), &end, 10);
  // The whole argument must be a number: "3x" leaves end on the x and an empty string leaves it at
  // the start, so both get the usage text.
  if (end == args[1].c_str() || *end != '\0' || pageNumber < 1) return ProbeUsage(kUsage);

  CDocProcessor processor(WithoutFontManager{});
  const int pages = processor.Open(Utf8ToWide(args[0]), "", "");
  if (pages < 0) {
    std::fprintf(stderr, "cannot open %s (%d)\n", args[0].c_str(), pages);
    return 1;
  }
  // This check also makes the cast to int below lossless, since pages is an int; an overlong
  // number, which strtol clamps to LONG_MAX, stops here too.
  if (pageNumber > pages) {
    std::fprintf(stderr, "page %ld out of range 1..%d\n", pageNumber, pages);
    return 1;
  }
  nsPDFData::CTextPage page;
  const ProcessorState& doc = processor.State();
  if (!CapturePageDrawings(doc.context, doc.document, static_cast<int>(pageNumber), page)) return 1;

  std::printf("{\"page\": [%.3f, %.3f], \"groups\": [", page.rect.width, page.rect.height);
  for (std::size_t i = 0; i < page.drawGroups.size(); ++i) {
    // The comma goes before each group but the first, so an empty list still gives valid JSON.
    std::printf("%s\n  ", i == 0 ? "" : ",");
    PrintGroup(*page.drawGroups[i]);
  }
  std::printf("],\n\"pictures\": [");
  bool first = true;
  for (const ImageItem* picture : page.images) {
    std::printf("%s\n  ", first ? "" : ",");
    first = false;
    PrintPicture(*picture);
  }
  std::printf("]}\n");
  return 0;
}

const ProbeCommandRegistration reg{"draw", kUsage, RunDraw};

}  // namespace

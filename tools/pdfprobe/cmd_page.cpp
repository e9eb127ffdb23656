// pdfprobe page FILE PAGE --format FMT: the page tree after the whole pipeline of a format, with
// the layout fields the flow passes set, as JSON.
#include <cstdio>
#include <string>
#include <vector>

#include "app/core/format_names.h"
#include "app/core/writer_table.h"
#include "engine/doc_processor.h"
#include "layout/flow/page_tree_json.h"
#include "pipeline/conversion_session.h"
#include "probe_command.h"
#include "probe_page_text.h"

namespace {

const char kUsage[] = "page FILE PAGE --format docx|doc|rtf|pptx|xlsx|csv|epub|txt [--ocr LANG]";

int RunPage(const std::vector<std::string>& args) {
  int pageNumber = 0;
  const bool ocr = args.size() == 6 && args[4] == "--ocr";
  if ((args.size() != 4 && !ocr) || args[2] != "--format" ||
      !ParsePageNumber(args[1], pageNumber)) {
    return ProbeUsage(kUsage);
  }
  const std::optional<OutputFormat> format = FormatFromWord(args[3]);
  if (!format || *format == kFormatJpeg) return ProbeUsage(kUsage);

  CDocProcessor processor;
  if (!OpenForText(processor, args[0], pageNumber)) return 1;
  ProcessorSettings settings = processor.Settings();
  settings.output = OutputProfileOfFormat(*format);
  settings.layoutMode = LayoutMode::kFlowing;  // as every conversion job sets it
  processor.SetSettings(settings);
  if (ocr) PrepareOcr(processor, args[5]);
  // Tables are detected as a conversion by table borders detects them.
  ConversionSession session(processor);
  const nsPDFData::CTextPage* page = session.ProcessPage(pageNumber, TableSearch{.detect = true});
  if (page == nullptr) {
    std::fprintf(stderr, "page %d could not be converted\n", pageNumber);
    return 1;
  }
  std::printf("%s\n", PageTreeJson(*page).c_str());
  return 0;
}

const ProbeCommandRegistration reg{"page", kUsage, RunPage};

}  // namespace

/*
 * Sets up a document processor for reading page text, and converts page numbers and JSON strings.
 * Both set-up functions read the current settings, change a few fields and write them back, so
 * each keeps what the other chose. OpenForText checks only the upper page bound; ParsePageNumber
 * supplies the lower one.
 */
#include "probe_page_text.h"

#include <cstdio>
#include <cstdlib>

#include "app/core/convert_driver.h"
#include "app/core/writer_table.h"
#include "foundation/font_service.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "pipeline/processor_fonts.h"

bool OpenForText(CDocProcessor& processor, const std::string& path, int pageNumber,
                 const std::string& password) {
  PrepareProcessorFonts(processor, FontService::Instance().InstalledFamilies());
  ProcessorSettings settings = processor.Settings();
  // Word, without the flow passes: the page keeps its lines.
  settings.output = OutputProfileOfFormat(kFormatDocx);
  settings.layoutMode = LayoutMode::kAsExtracted;
  processor.SetSettings(settings);
  const int pages = processor.Open(Utf8ToWide(path), password, password);
  if (pages < 0) {
    std::fprintf(stderr, "cannot open %s (%d)\n", path.c_str(), pages);
    return false;
  }
  // A document of zero pages is refused here too, since page 1 is already past its end.
  if (pageNumber > pages) {
    std::fprintf(stderr, "page %d out of range 1..%d\n", pageNumber, pages);
    return false;
  }
  return true;
}

void PrepareOcr(CDocProcessor& processor, const std::string& language) {
  processor.SetTessdataFolder(DocumentDriver::FindTessdataFolder(ProgramFolder()));
  ProcessorSettings settings = processor.Settings();
  settings.ocrEnabled = true;
  settings.ocrLanguage = language;
  processor.SetSettings(settings);
}

std::string JsonString(const WString& text) {
  std::string out = "\"";
  for (const char c : WideToUtf8(text)) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would be escaped as control
    // characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool ParsePageNumber(const std::string& text, int& pageNumber) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // Empty text and "12x" fail on the end pointer; strtol clamps an overflowing number, which then
  // fails the upper bound. On failure pageNumber keeps its value.
  if (end == text.c_str() || *end != '\0' || value < 1 || value > 1000000) return false;
  pageNumber = static_cast<int>(value);
  return true;
}

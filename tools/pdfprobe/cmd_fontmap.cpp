// pdfprobe fontmap [--bold] [--italic] PDFNAME TEXT: the output family, the output name and the
// CJK flag that a word in that PDF font gets, with the installed fonts of this machine.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/fonts/font_manager.h"
#include "foundation/code_page_coverage.h"
#include "foundation/font_service.h"
#include "foundation/text.h"
#include "probe_command.h"

namespace {

const char kUsage[] = "fontmap [--bold] [--italic] PDFNAME TEXT";

int RunFontMap(const std::vector<std::string>& args) {
  bool bold = false;
  bool italic = false;
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a == "--bold") {
      bold = true;
    } else if (a == "--italic") {
      italic = true;
    } else {
      rest.push_back(a);
    }
  }
  if (rest.size() != 2) return ProbeUsage(kUsage);

  const std::vector<WString> installed = FontService::Instance().InstalledFamilies();
  CFontManager manager;
  manager.SetInstalledFonts(installed);
  const WString korean = ChooseKoreanFace(installed);
  manager.SetKoreanFont(korean);
  manager.SetCoverageCallback(CodePageCoverage);

  WString fontName = Utf8ToWide(rest[0]);
  WString family;
  WString source;
  uint8_t isCjk = 0;
  manager.MapFontName(fontName, family, nullptr, source, bold, italic, isCjk, Utf8ToWide(rest[1]),
                      FontCoverage::kCount);
  std::printf("family=\"%s\" name=\"%s\" cjk=%d bold=%d italic=%d\n", WideToUtf8(family).c_str(),
              WideToUtf8(fontName).c_str(), isCjk, bold ? 1 : 0, italic ? 1 : 0);
  if (isCjk) std::printf("default-cjk=\"%s\"\n", WideToUtf8(manager.DefaultCjkFont()).c_str());
  return 0;
}

const ProbeCommandRegistration reg{"fontmap", kUsage, RunFontMap};

}  // namespace

// pdfprobe setting get NAME | set NAME VALUE: reads or writes one value of the user's settings.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/settings.h"
#include "foundation/text.h"
#include "probe_command.h"

namespace {

// Reads or writes one stored setting through the settings functions; get prints the value on a
// line of its own, while set prints nothing on success and reports a failed write with status 1.
constexpr const char* kUsage = "setting get NAME | setting set NAME VALUE";

int RunSetting(const std::vector<std::string>& args) {
  if (args.size() == 2 && args[0] == "get") {
    const std::string value =
        WideToUtf8(ReadSettingString(Utf8ToWide(args[1]), IsRunningOnWow64()));
    std::printf("%s\n", value.c_str());
    return 0;
  }
  if (args.size() == 3 && args[0] == "set") {
    // WriteSettingString takes the Wow64 flag first, whereas ReadSettingString takes it last.
    if (!WriteSettingString(IsRunningOnWow64(), Utf8ToWide(args[1]), Utf8ToWide(args[2]))) {
      std::fprintf(stderr, "pdfprobe: cannot store the setting in %s\n",
                   SettingsFilePath().c_str());
      return 1;
    }
    return 0;
  }
  return ProbeUsage(kUsage);
}

const ProbeCommandRegistration kRegistration{"setting", kUsage, RunSetting};

}  // namespace

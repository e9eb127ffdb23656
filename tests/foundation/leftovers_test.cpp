// What killed runs leave behind is told by the process tag in its name: the owner's machine and
// boot, pid and start time. Only the leftovers of processes that have ended are removed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/leftovers.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The fields of this process's tag: "brevik", machine, pid, start.
std::vector<std::string> OwnTagFields() {
  std::vector<std::string> fields;
  std::string tag = ProcessWorkTag();
  std::size_t at = 0;
  for (std::size_t dash; (dash = tag.find('-', at)) != std::string::npos; at = dash + 1)
    fields.push_back(tag.substr(at, dash - at));
  fields.push_back(tag.substr(at));
  return fields;
}

std::string Tag(const std::string& machine, const std::string& pid, const std::string& start) {
  return "brevik-" + machine + "-" + pid + "-" + start + "-1a2b";
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(folder))
    names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Leftovers, OnlyEndedProcessesOfThisMachineCount) {
  const std::vector<std::string> own = OwnTagFields();
  ASSERT_EQ(own.size(), 4u);
  const std::string& machine = own[1];
  const std::string& pid = own[2];
  const std::string& start = own[3];
  const std::string laterStart = std::to_string(std::stoull(start) + 1);
  const std::string otherBoot =
      machine.substr(0, 8) + (machine[8] == '0' ? "1" : "0") + machine.substr(9);
  const std::string otherHost = (machine[0] == '0' ? "1" : "0") + machine.substr(1);
  const struct {
    std::string name;
    bool leftover;
  } cases[] = {
      {".a.docx." + Tag(machine, pid, start) + ".part", false},         // this process
      {".a.docx." + Tag(machine, pid, laterStart) + ".part", true},     // its pid, taken again
      {".a.docx." + Tag(otherBoot, pid, start) + ".part", true},        // before the last boot
      {".a.docx." + Tag(otherHost, pid, laterStart) + ".part", false},  // another host's
      {"." + Tag(machine, "4194304", "1") + ".part", true},             // no such process
      {Tag(machine, "4194304", "1"), true},                             // a temporary folder
      {"a.docx." + Tag(machine, "4194304", "1") + ".part", false},      // not hidden
      {".a.docx." + Tag(machine, "4194304", "1"), false},               // not a working name
      {".a.docx.brevik-xyz-1-2-3.part", false},                         // not a tag
      {"brevik-test-Ab12Cd", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLeftoverOfEndedProcess(c.name), c.leftover) << c.name;
  EXPECT_NE(UniqueWorkTag(), UniqueWorkTag());
  EXPECT_EQ(UniqueWorkTag().rfind(ProcessWorkTag() + "-", 0), 0u);
}

TEST(Leftovers, SweepRemovesWhatEndedProcessesLeftAndNeverFollowsLinks) {
  const std::vector<std::string> own = OwnTagFields();
  const std::string dead = Tag(own[1], own[2], std::to_string(std::stoull(own[3]) + 1));
  const std::string alive = Tag(own[1], own[2], own[3]);
  TempDir dir;
  TempDir elsewhere;
  std::ofstream(elsewhere / "precious") << "keep";
  std::ofstream(dir / ("." + std::string("a.docx.") + dead + ".part")) << "half";
  fs::create_directory(dir / (".pages." + dead + ".part"));
  std::ofstream(dir / (".pages." + dead + ".part") / "1.jpeg") << "half";
  // A link named as a leftover goes as a link; what it points to stays.
  fs::create_directory_symlink(elsewhere.path(), dir / (".link." + dead + ".part"));
  std::ofstream(dir / (".b.rtf." + alive + ".part")) << "being written";
  std::ofstream(dir / "report.docx") << "finished";
  RemoveLeftovers(dir.str());
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{".b.rtf." + alive + ".part", "report.docx"}));
  EXPECT_TRUE(fs::exists(elsewhere / "precious"));

  // Temporary folders: only this user's folders of ended processes.
  TempDir temp;
  fs::create_directory(temp / (dead.substr(0, dead.size() - 5) + "-Ab12Cd"));
  fs::create_directory(temp / (alive.substr(0, alive.size() - 5) + "-Ef34Gh"));
  std::ofstream(temp / (dead.substr(0, dead.size() - 5) + "-Ij56Kl")) << "a file, not ours";
  RemoveTemporaryLeftovers(temp.str());
  EXPECT_EQ(Names(temp.path()),
            (std::vector<std::string>{alive.substr(0, alive.size() - 5) + "-Ef34Gh",
                                      dead.substr(0, dead.size() - 5) + "-Ij56Kl"}));
}

}  // namespace

// The recogniser's module loads from the program's own folder only, and a folder without it, or
// with something else under its name, gives a reason instead of a recogniser.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/ocr/recogniser_module.h"
#include "foundation/paths.h"
#include "support/temp_dir.h"

namespace {

TEST(OcrModule, TheModuleBesideTheProgramMakesRecognisers) {
  std::string error;
  const NewOcrRecogniserFunction make = LoadOcrModule(ProgramFolder(), error);
  ASSERT_NE(make, nullptr) << error;
  std::unique_ptr<OcrRecogniser> recogniser(make());
  ASSERT_NE(recogniser, nullptr);
  // Data that is not there is a failed start, not a crash.
  EXPECT_FALSE(recogniser->Start("/nonexistent-tessdata", "eng"));
  EXPECT_NE(NewOcrRecogniser(error), nullptr) << error;
}

TEST(OcrModule, AFolderWithoutTheModuleOrWithAnotherFileInItsPlaceGivesAReason) {
  TempDir empty;
  std::string error;
  EXPECT_EQ(LoadOcrModule(empty.str(), error), nullptr);
  EXPECT_NE(error.find(kOcrModuleFile), std::string::npos) << error;

  TempDir fake;
  std::ofstream(fake / kOcrModuleFile) << "not a module";
  error.clear();
  EXPECT_EQ(LoadOcrModule(fake.str(), error), nullptr);
  EXPECT_FALSE(error.empty());

  error.clear();
  EXPECT_EQ(LoadOcrModule("", error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace

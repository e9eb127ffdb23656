// Finished pages freed on a thread of their own: the page picture goes at once, the pages by
// the time Drain returns, and a disposer that ends frees what it still holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/page_disposer.h"
#include "model/text_word.h"
#include "foundation/text.h"
#include "support/temp_dir.h"

namespace {

// A page of a few words whose end is seen through the counter its last node holds.
std::unique_ptr<nsPDFData::CTextPage> PageHolding(const std::shared_ptr<int>& alive) {
  auto page = std::make_unique<nsPDFData::CTextPage>();
  for (int i = 0; i < 100; ++i) page->arena.Make<nsPDFData::CTextWord>();
  page->arena.Make<std::shared_ptr<int>>(alive);
  return page;
}

TEST(PageDisposer, PicturesGoAtOnceAndPagesByTheDrain) {
  TempDir dir;
  const std::filesystem::path picture = dir.path() / "page.jpg";
  auto alive = std::make_shared<int>(0);
  PageDisposer disposer;
  for (int round = 0; round < 3; ++round) {
    std::ofstream(picture) << "picture";
    auto page = PageHolding(alive);
    page->picturePath = Utf8ToWide(picture.string());
    disposer.Dispose(std::move(page));
    // A later page may write a picture of the same name: the old page never deletes it.
    EXPECT_FALSE(std::filesystem::exists(picture));
    disposer.Dispose(PageHolding(alive));
    disposer.Drain();
    EXPECT_EQ(alive.use_count(), 1);
  }
}

TEST(PageDisposer, EndingFreesWhatIsQueued) {
  auto alive = std::make_shared<int>(0);
  {
    PageDisposer disposer;
    for (int i = 0; i < 20; ++i) disposer.Dispose(PageHolding(alive));
    disposer.Dispose(nullptr);
  }
  EXPECT_EQ(alive.use_count(), 1);
}

}  // namespace

// Pages, drawing groups, pictures and floating items of the page model: ownership and releases.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/text.h"
#include "model/page_model.h"
#include "support/temp_dir.h"
#include "tracked.h"

using namespace nsPDFData;

namespace {

// The unnamed stream closes at the end of the statement, so the file is complete on disk when the
// function returns. An existing file is overwritten.
void Touch(const std::filesystem::path& path) { std::ofstream(path) << "jpeg"; }

std::unique_ptr<DrawGroup> NewGroupOf(int items) {
  // The group owns its items through unique_ptr, so whoever takes the returned group frees the
  // items with it.
  auto group = std::make_unique<DrawGroup>();
  for (int i = 0; i < items; ++i) group->items.push_back(std::make_unique<DrawItem>());
  return group;
}

}  // namespace

TEST(ModelPage, NewRecordsHaveDocumentedDefaults) {
  CTextPage page;
  EXPECT_EQ(page.kind, kTextPage);
  EXPECT_EQ(page.measureCallback, nullptr);
  EXPECT_TRUE(page.picturePath.empty());
  EXPECT_EQ(page.rulesSplit, 0);
  DrawItem item;
  EXPECT_EQ(item.alpha, 1.0);
  EXPECT_EQ(item.isStroked, 1);
  EXPECT_EQ(item.isCurve, 0);
  DrawGroup group;
  EXPECT_EQ(group.alpha, 1.0);
  EXPECT_EQ(group.filled, 1);
  EXPECT_EQ(group.visible, 1);
  EXPECT_EQ(group.clipped, 0);
  EXPECT_EQ(group.linkKind, kNoLink);
  ImageItem image;
  EXPECT_EQ(image.data, nullptr);
  EXPECT_EQ(image.linkKind, kNoLink);
  CFloatItem floating;
  EXPECT_EQ(floating.object, nullptr);
  EXPECT_EQ(floating.rotation, 0);
}

// The page is filled in three ways: objects made in its arena, an adopted group, and pointers to
// things owned elsewhere. The death counter is declared before the page, so it is still there when
// the arena destroys the tracked objects.
TEST(ModelPage, DeletingAPageFreesWhatItsArenaMadeOnly) {
  int deaths = 0;
  auto page = std::make_unique<CTextPage>();
  page->blocks.push_back(page->arena.Make<TrackedObject>(&deaths, kTextBlock));
  CTextLine* block = page->arena.Make<CTextLine>(kTextBlock);
  block->children.push_back(page->arena.Make<TrackedObject>(&deaths, kTextParagraph));
  page->blocks.push_back(block);
  // The group is made outside the arena. Adopt takes over its ownership, and the page's list holds
  // only the plain pointer.
  page->drawGroups.push_back(page->arena.Adopt(NewGroupOf(3)));
  ImageItem* image = page->arena.Make<ImageItem>();
  // The length 4 leaves out the literal's terminating zero.
  AssignImageData(*image, reinterpret_cast<const std::uint8_t*>("\xff\xd8\xff\xd9"), 4);
  image->linkText = u"https://example.org/";
  page->images.push_back(image);
  CFloatItem* floating = page->arena.Make<CFloatItem>();
  floating->object = page->arena.Make<TrackedObject>(&deaths, kTextLine);
  page->floatItems.push_back(floating);
  CPageArea* waiting = page->arena.Make<CPageArea>();
  // The area holds this rule and the table below by unique_ptr, so they are freed only if the
  // arena runs the area's destructor.
  waiting->hRules.push_back(std::make_unique<DrawItem>());
  waiting->table = std::make_unique<CLogicTable>();
  page->tableAreas.push_back(waiting);
  page->fontSubstitutions.push_back({u"SimSun", u"SimSun", u"", u"ABC"});
  // Dropped from the page's lists, an object still dies with the page.
  page->blocks.pop_front();

  // Borrowed: the page must leave these alone.
  CPageArea marked;
  LinkItem link;
  page->markedImageAreas.push_back(&marked);
  page->incomingLinks.push_back(&link);
  // This item already belongs to the adopted group; a page that also freed its cached rules would
  // delete it twice.
  page->cachedHRules.push_back(page->drawGroups[0]->items[0].get());
  page->rulesSplit = 1;

  // Reset by hand, because at the end of the scope the two borrowed locals, declared later, would
  // die before the page and could not be checked.
  page.reset();
  // Three tracked objects: the block dropped from the list, the paragraph inside the other block,
  // and the floating item's object.
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(marked.page, -1);
  EXPECT_EQ(link.kind, kNoLink);
}

TEST(ModelPage, PagePictureDiesWithThePage) {
  TempDir dir;
  struct Case {
    const char* file;  // UTF-8; empty: no picture path
    bool removed;
  };
  // The second name has characters outside ASCII, spelled as UTF-8 bytes, so the path must survive
  // the conversion to wide text and back to a file name.
  const Case cases[] = {{"cpc1.jpg", true}, {"Seite \xC3\xA9\xE4\xB8\xAD.jpg", true}, {"", false}};
  const std::filesystem::path bystander = dir / "bystander.jpg";
  Touch(bystander);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = c.file;
    // Joining an empty name would give the folder itself, so that case gets a real file, which
    // must still exist afterwards.
    const std::filesystem::path picture = dir / (name.empty() ? "kept.jpg" : name);
    Touch(picture);
    {
      CTextPage page;
      if (!name.empty()) page.picturePath = Utf8ToWide(picture.string());
    }
    EXPECT_EQ(std::filesystem::exists(picture), !c.removed);
  }
  EXPECT_TRUE(std::filesystem::exists(bystander));

  // There is no expectation to check: the test passes if the destructor, run at the closing brace,
  // gets by without the file.
  CTextPage gone;  // a picture that is already gone is no error
  gone.picturePath = Utf8ToWide((dir / "missing.jpg").string());
}

TEST(ModelDrawing, CopyIsAValueThatSharesAbsorbedPieces) {
  DrawItem merged;
  DrawItem source;
  source.points = DrawPoints{1, 2, 3, 4, 5, 6, 7, 8};
  source.red = 128;
  source.alpha = 255;
  source.lineWidth = 2;
  source.bounds = RectF{1, 2, 2, 2};
  source.isCurve = 1;
  source.whollyUsed = 1;
  source.dash = kDashDashDot;
  source.mark = 12;
  source.ruleRect = RectF{1, 2, 4, 4};
  source.absorbed.push_back(&merged);
  source.isAbsorbed = 1;
  source.isHorizontal = 1;
  source.usedIntervals = {{0, 1}, {2, 3}};

  DrawItem copy = source;
  EXPECT_EQ(copy.points.y3, 8);
  EXPECT_EQ(copy.red, 128);
  EXPECT_EQ(copy.bounds.width, 2);
  EXPECT_EQ(copy.isCurve, 1);
  EXPECT_EQ(copy.whollyUsed, 1);
  EXPECT_EQ(copy.dash, kDashDashDot);
  EXPECT_EQ(copy.mark, 12);
  EXPECT_EQ(copy.ruleRect.height, 4);
  // Equal vectors of pointers: the copy refers to the same piece, not to a duplicate of it.
  EXPECT_EQ(copy.absorbed, source.absorbed);
  EXPECT_EQ(copy.isAbsorbed, 1);
  EXPECT_EQ(copy.usedIntervals.size(), 2u);

  copy.absorbed.clear();  // the absorbed piece belongs to neither
  EXPECT_EQ(source.absorbed.size(), 1u);
  EXPECT_EQ(merged.alpha, 1.0);
}

TEST(ModelImage, BufferRoutines) {
  ImageItem image;
  const std::uint8_t bytes[] = {1, 2, 3};
  AssignImageData(image, bytes, sizeof bytes);
  ASSERT_EQ(image.dataSize, 3);
  EXPECT_EQ(image.data[2], 3);
  // A different address shows that the bytes were copied, so the image does not depend on the
  // caller's array.
  EXPECT_NE(image.data.get(), bytes);

  AdoptImageData(image, std::make_unique<std::uint8_t[]>(10), 10);
  EXPECT_EQ(image.dataSize, 10);
  // The image held a 10-byte buffer before this call, so a refused size also drops the old data
  // instead of keeping it.
  AdoptImageData(image, std::make_unique<std::uint8_t[]>(10), -1);  // a bad size leaves no buffer
  EXPECT_EQ(image.data, nullptr);
  EXPECT_EQ(image.dataSize, 0);
  AssignImageData(image, nullptr, 0);
  EXPECT_EQ(image.data, nullptr);
}

TEST(ModelFloat, FloatItemOnlyRefersToItsObject) {
  int deaths = 0;
  {
    NodeArena arena;
    {
      // The item dies at the inner brace while the arena lives on, which separates the two
      // possible owners: no death after the first, one after the second.
      CFloatItem item;
      item.object = arena.Make<TrackedObject>(&deaths, kTextLine);
    }
    EXPECT_EQ(deaths, 0);
  }
  EXPECT_EQ(deaths, 1);
}

// Pages whose content the library can read only in part are told from pages it reads whole,
// however many warnings either draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/capture/display_list.h"
#include "engine/page_run.h"
#include "mupdf_test_util.h"
#include "support/damaged_content_pdf.h"
#include "support/temp_dir.h"

namespace {

// Counts what reaches the warning callback set before a page is recorded.
void CountWarning(void* user, const char*) { ++*static_cast<int*>(user); }

int TextItems(const DisplayItemList& list) {
  return static_cast<int>(std::count_if(list.items.begin(), list.items.end(), [](const auto& item) {
    return item.kind == DisplayItemKind::FillText;
  }));
}

}  // namespace

TEST(ContentDamage, PagesReadOnlyInPartAreToldFromSoundOnes) {
  TempDir dir;
  WriteDamagedContentPdf(dir / "damaged.pdf");
  OpenedPdf opened(dir / "damaged.pdf");
  ASSERT_TRUE(opened.ok());
  int warnings = 0;
  fz_set_warning_callback(opened.ctx(), &CountWarning, &warnings);

  struct Case {
    int page;
    bool damaged;
  };
  for (const Case c : {Case{kSoundContentPage, false}, Case{kContentBreaksOffPage, true},
                       Case{kContentMissingPage, true}, Case{kContentPartMissingPage, true},
                       Case{kFormBreaksOffPage, true}, Case{kWarnedButSoundPage, false},
                       Case{kChecksumMissingPage, false}, Case{kNoContentPage, false}}) {
    SCOPED_TRACE(c.page);
    const int warningsBefore = warnings;
    PageRun run;
    run.ctx = opened.ctx();
    ASSERT_TRUE(LoadAndRecordPage(run, opened.doc(), c.page));
    EXPECT_EQ(run.contentDamaged, c.damaged);
    // The library's warnings still reach the callback set before, once each.
    if (c.page != kSoundContentPage && c.page != kNoContentPage)
      EXPECT_GT(warnings, warningsBefore);
    void* user = nullptr;
    EXPECT_EQ(fz_warning_callback(opened.ctx(), &user), &CountWarning);
    EXPECT_EQ(user, &warnings);
    // What was read before the damage is kept: some 80 of the stream's lines, and the page's own
    // line before its broken form.
    if (c.page == kContentBreaksOffPage) {
      EXPECT_GT(TextItems(*run.list), 40);
      EXPECT_LT(TextItems(*run.list), kBrokenStreamLines);
    }
    if (c.page == kFormBreaksOffPage || c.page == kContentPartMissingPage)
      EXPECT_GE(TextItems(*run.list), 1);
  }
}

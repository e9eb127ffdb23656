// Job contexts keep their library caches to themselves: two jobs, or a job and a context made
// outside any job, never share a resource store, fonts or glyphs, so no font is ever bounded by
// two jobs at once; a job's clones share the job's, so its workers reuse what it decoded.
#include <gtest/gtest.h>

#include <mupdf/fitz.h>

#include "engine/mupdf_context.h"
#include "engine/page_stop.h"

namespace {

TEST(JobContexts, ShareStoreFontsAndGlyphsOnlyWithTheirOwnClones) {
  PageStop stop;
  fz_context* jobs[2] = {NewJobEngineContext(stop, std::size_t(64) << 20),
                         NewJobEngineContext(stop, std::size_t(64) << 20)};
  fz_context* outside = NewEngineContext();
  ASSERT_NE(jobs[0], nullptr);
  ASSERT_NE(jobs[1], nullptr);
  ASSERT_NE(outside, nullptr);
  fz_context* worker = CloneEngineContext(jobs[0]);
  ASSERT_NE(worker, nullptr);

  for (fz_context* other : {jobs[1], outside}) {
    EXPECT_NE(jobs[0]->store, other->store);
    EXPECT_NE(jobs[0]->font, other->font);
    EXPECT_NE(jobs[0]->glyph_cache, other->glyph_cache);
  }
  EXPECT_EQ(worker->store, jobs[0]->store);
  EXPECT_EQ(worker->font, jobs[0]->font);
  EXPECT_EQ(worker->glyph_cache, jobs[0]->glyph_cache);

  // The job's memory is charged to its own account, the context's own blocks included, and the
  // account lets go of them all once the job and its clone are gone.
  EXPECT_GT(JobMemoryInUse(jobs[0]), 0u);
  const std::size_t before = LibraryMemoryInUse();
  DropEngineContext(jobs[0]);
  DropEngineContext(worker);
  EXPECT_LT(LibraryMemoryInUse(), before);
  DropEngineContext(jobs[1]);
  DropEngineContext(outside);
}

}  // namespace

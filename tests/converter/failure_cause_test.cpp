// The short cause a failed row shows is read back from each kind of result sentence, with the
// system's reason deciding for sentences about folders and written files.
#include <gtest/gtest.h>

#include <cerrno>

#include "app/core/failure_cause.h"
#include "app/core/job_page_budget.h"
#include "app/core/job_reasons.h"
#include "engine/doc_open_result.h"
#include "foundation/text.h"

namespace {

// The source path and output folder that the sentences below are built around. CauseOfReason
// receives them only as part of a finished sentence, never as separate arguments.
const WString kSource = u"/in/report.pdf";
const WString kFolder = u"/out";

// The sentence of a job stopped for the pages it gave up in a row for `cause`.
WString PagesGivenUpReason(PageLossCause cause) {
  JobPageBudget budget(std::chrono::seconds(1));
  // The loop sets no page limit of its own: it reports consecutive lost pages from 1 until the
  // budget says it is spent, so a changed allowance needs no edit here. If Spent() never became
  // true, the test would hang instead of failing.
  for (int page = 1; !budget.Spent(); ++page) budget.PageLostAfter(page, cause, {});
  return budget.StopReason(kSource);
}

// Sentences come from the job's own reason functions, and CauseOfReason sees just the text, so
// rewording a sentence without adapting its reading fails here. The same error number can mean
// different causes: EACCES gives kFolderReadOnly for the output folder but kNoPermission for a
// written file. ENOSPC gives kDiskFull even for the working folder, where EIO gives
// kTemporaryFolder.
TEST(FailureCause, EverySentenceKindHasItsCause) {
  const struct {
    // Printed with the sentence on a mismatch, since several rows share one expected cause.
    const char* name;
    WString sentence;
    FailureCause cause;
  } cases[] = {
      {"no password", OpenFailureReason(kSource, kOpenBadPassword, PageStopReason::kNone, 5, false),
       FailureCause::kNoPassword},
      {"wrong password",
       OpenFailureReason(kSource, kOpenBadPassword, PageStopReason::kNone, 5, true),
       FailureCause::kWrongPassword},
      {"damaged", OpenFailureReason(kSource, kOpenDamaged, PageStopReason::kNone, 5, false),
       FailureCause::kDamaged},
      {"missing", OpenFailureReason(kSource, kOpenFileError, PageStopReason::kNone, 5, false),
       FailureCause::kSourceMissing},
      {"open too slow",
       OpenFailureReason(kSource, kOpenDamaged, PageStopReason::kTimedOut, 5, false),
       FailureCause::kOpenTooSlow},
      {"no library memory",
       OpenFailureReason(kSource, kOpenNoContext, PageStopReason::kNone, 5, false),
       FailureCause::kOutOfMemory},
      {"open over budget",
       OpenFailureReason(kSource, kOpenOverBudget, PageStopReason::kNone, 5, false),
       FailureCause::kOutOfMemory},
      {"skipped locked", PasswordMissingReason(kSource), FailureCause::kNoPassword},
      {"read-only file system", OutputFolderReason(kFolder, EROFS), FailureCause::kFolderReadOnly},
      {"folder without write permission", OutputFolderReason(kFolder, EACCES),
       FailureCause::kFolderReadOnly},
      {"no name in a read-only folder", OutputNameReason(kFolder, EACCES),
       FailureCause::kFolderReadOnly},
      {"folder gone", OutputNameReason(kFolder, ENOENT), FailureCause::kFolderMissing},
      {"folder without a reason", OutputFolderReason(kFolder, 0), FailureCause::kCannotWrite},
      {"full disk", OutputWriteReason(u"/out/a.docx", ENOSPC), FailureCause::kDiskFull},
      {"quota", OutputWriteReason(u"/out/a.docx", EDQUOT), FailureCause::kDiskFull},
      {"file without permission", OutputWriteReason(u"/out/a.docx", EACCES),
       FailureCause::kNoPermission},
      {"file too large", OutputWriteReason(u"/out/a.docx", EFBIG), FailureCause::kCannotWrite},
      {"working folder", WorkingFolderReason(u"/tmp/x", EIO), FailureCause::kTemporaryFolder},
      {"working folder full", WorkingFolderReason(u"/tmp/x", ENOSPC), FailureCause::kDiskFull},
      {"resource folder", ResourceFolderReason(u"/opt/brevik/Resource"),
       FailureCause::kProgramIncomplete},
      {"book without pages", NoPagesForBookReason(kSource), FailureCause::kNoPages},
      {"out of memory", OutOfMemoryReason(kSource), FailureCause::kOutOfMemory},
      {"memory budget", MemoryBudgetReason(kSource, 512u << 20), FailureCause::kOutOfMemory},
      {"no writer", NoWriterReason(), FailureCause::kNoWriter},
      {"cut short", SourceCutShortReason(kSource), FailureCause::kSourceChanged},
      {"pages given up", PagesGivenUpReason(PageLossCause::kUnreadable),
       FailureCause::kPagesGivenUp},
      {"pages given up to memory", PagesGivenUpReason(PageLossCause::kOutOfMemory),
       FailureCause::kOutOfMemory},
      {"anything else", u"The conversion failed.", FailureCause::kUnknown},
  };
  // EXPECT rather than ASSERT, so one wrong row does not hide the results of the rows after it.
  for (const auto& c : cases) {
    EXPECT_EQ(CauseOfReason(c.sentence), c.cause) << c.name << ": " << WideToUtf8(c.sentence);
  }
}

TEST(FailureCause, EveryCauseButUnknownHasWordsAndAKey) {
  EXPECT_TRUE(FailureCauseText(FailureCause::kUnknown).empty());
  // The key is a null pointer here, not an empty string, so a caller has to test it before reading
  // it as text.
  EXPECT_EQ(FailureCauseKey(FailureCause::kUnknown), nullptr);
  // Walks the enumerators by number, which relies on kNoPassword being the first real cause,
  // kPagesGivenUp the last, and no gaps between them. A cause added after kPagesGivenUp is covered
  // only once this bound moves, and kUnknown must stay outside the range.
  for (int i = static_cast<int>(FailureCause::kNoPassword);
       i <= static_cast<int>(FailureCause::kPagesGivenUp); ++i) {
    const auto cause = static_cast<FailureCause>(i);
    EXPECT_FALSE(FailureCauseText(cause).empty()) << i;
    // A null key ends the test at once, while an empty text above is noted and the loop goes on.
    ASSERT_NE(FailureCauseKey(cause), nullptr) << i;
  }
  // The loop accepts any non-empty words; this pins one exact text, without the "Failed: " that a
  // row puts before it.
  EXPECT_EQ(FailureCauseText(FailureCause::kFolderReadOnly), u"folder is read-only");
}

}  // namespace

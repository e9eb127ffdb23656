// The preview session of one file: its page stack over the document, the page rotations it reads
// through its lookup, and detection on a document that does not open.
#include "preview/preview_session.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/doc_processor.h"
#include "foundation/measure.h"
#include "foundation/text.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

TEST(PreviewSession, OpensAStackOfThePagesAndRecordsWhereItDrewThem) {
  TempDir dir;
  PdfFixture pdf;
  pdf.AddPage("", 612, 792);
  pdf.AddPage("", 300, 400);
  pdf.Save(dir / "two.pdf");
  std::map<int, int> rotations;
  PreviewSession session(Utf8ToWide((dir / "two.pdf").string()), "", "", MeasureText,
                         [&rotations](int page) {
                           const auto found = rotations.find(page);
                           return found == rotations.end() ? 0 : found->second;
                         });
  ASSERT_TRUE(session.IsOpen());
  EXPECT_FLOAT_EQ(session.Stack().GetExtent().x, 612);
  EXPECT_FLOAT_EQ(session.Stack().GetExtent().y, 1202);
  const StackView view = session.Stack().RenderView(612, 1000);
  EXPECT_EQ(view.picture.At(300, 100), kRgb32White);  // a blank page, rendered
  EXPECT_EQ(session.PageOffsetX(2), 156);

  // The first page turned aside: the stack is as wide as that page is high.
  rotations[1] = 90;
  session.Stack().UpdateExtent();
  EXPECT_FLOAT_EQ(session.Stack().GetExtent().x, 792);
  EXPECT_NE(session.DetectEngine(), nullptr);
}

TEST(PreviewSession, AMissingFileShowsBlankAndDetectsNothing) {
  PreviewSession missing(u"/nonexistent/missing.pdf", "", "", MeasureText, [](int) { return 0; });
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.Stack().RenderView(50, 50).picture.At(25, 25), CPageStack::kBackground);
  EXPECT_EQ(missing.DetectEngine(), nullptr);
  EXPECT_FALSE(missing.DetectTables(1).has_value());
}

}  // namespace

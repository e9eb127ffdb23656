// The numbered display list: numbers, replay ordinals, culling, the skip list, fake bold, and
// renders through the list that equal the library's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/capture/capture_session.h"
#include "engine/capture/display_list.h"
#include "mupdf_test_util.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

// Builds small PDF pages, records each into a DisplayItemList and replays the list to see what
// reaches a device. Most tests replay into a logging device that copies the session's ordinal,
// suppress flag and item number at each paint call, so they see the state exactly as a real device
// would during the call. The session is both input and output: tests set its flags and skip list
// before a replay and read its fake bold items and text box during or after it. A last group
// renders a page rich in features once directly and once through the list, and compares the
// pixels.
struct LoggedCall {
  std::string kind;
  int ordinal;
  int suppress;
  int currentItem;
};

// A device that notes every paint call with the session's replay state at that moment.
struct LoggingDevice {
  // The MuPDF device has to stay the first member: callbacks are handed an fz_device pointer and
  // cast it back to the whole struct.
  fz_device super;
  // Both pointers are borrowed, so the vector and the session must outlive the device.
  std::vector<LoggedCall>* calls;
  const CaptureSession* session;
};

void Note(fz_device* dev, const char* kind) {
  auto* logging = reinterpret_cast<LoggingDevice*>(dev);
  // The session is read during the call because the replay moves on to the next item's state
  // afterwards.
  const CaptureSession& s = *logging->session;
  logging->calls->push_back(
      {kind, s.replayOrdinal, s.suppressesText ? 1 : 0, s.currentDisplayItem});
}

fz_device* NewLoggingDevice(fz_context* ctx, std::vector<LoggedCall>* calls,
                            const CaptureSession& session) {
  // The new device starts zeroed and MuPDF passes over callbacks that are null, so kinds without a
  // callback here, such as images and text clips, leave no entry in the log.
  LoggingDevice* dev = fz_new_derived_device(ctx, LoggingDevice);
  dev->calls = calls;
  dev->session = &session;
  // The lambdas capture nothing, since MuPDF wants plain function pointers; what they need comes
  // through the device struct.
  dev->super.fill_path = [](fz_context*, fz_device* d, const fz_path*, int, fz_matrix,
                            fz_colorspace*, const float*, float,
                            fz_color_params) { Note(d, "fill_path"); };
  dev->super.stroke_path = [](fz_context*, fz_device* d, const fz_path*, const fz_stroke_state*,
                              fz_matrix, fz_colorspace*, const float*, float,
                              fz_color_params) { Note(d, "stroke_path"); };
  dev->super.fill_text = [](fz_context*, fz_device* d, const fz_text*, fz_matrix, fz_colorspace*,
                            const float*, float, fz_color_params) { Note(d, "fill_text"); };
  dev->super.stroke_text = [](fz_context*, fz_device* d, const fz_text*, const fz_stroke_state*,
                              fz_matrix, fz_colorspace*, const float*, float,
                              fz_color_params) { Note(d, "stroke_text"); };
  dev->super.ignore_text = [](fz_context*, fz_device* d, const fz_text*, fz_matrix) {
    Note(d, "ignore_text");
  };
  dev->super.clip_path = [](fz_context*, fz_device* d, const fz_path*, int, fz_matrix, fz_rect) {
    Note(d, "clip_path");
  };
  dev->super.pop_clip = [](fz_context*, fz_device* d) { Note(d, "pop_clip"); };
  return &dev->super;
}

// Replays `list` with `session` into a logging device over `box` and returns the calls.
std::vector<LoggedCall> ReplayLogged(OpenedPdf& pdf, DisplayItemList* list, CaptureSession& session,
                                     fz_irect box = fz_infinite_irect) {
  std::vector<LoggedCall> calls;
  fz_device* dev = NewLoggingDevice(pdf.ctx(), &calls, session);
  fz_context* ctx = pdf.ctx();
  fz_try(ctx) {
    ReplayDisplayItems(ctx, *list, dev, session, fz_identity, box);
    // MuPDF expects a device to be closed before it is dropped. The drop stands in fz_always so
    // that it also happens when the replay throws; the test is then marked failed and the calls
    // noted so far are returned.
    fz_close_device(ctx, dev);
  }
  fz_always(ctx) { fz_drop_device(ctx, dev); }
  fz_catch(ctx) { ADD_FAILURE() << "replay failed"; }
  return calls;
}

// The pointers lead into list.items, so they hold only as long as the list lives and its items are
// not moved. They keep the list's order, which lets tests compare fills[0] with fills[1].
std::vector<const DisplayItem*> ItemsOfKind(const DisplayItemList& list, DisplayItemKind kind) {
  std::vector<const DisplayItem*> found;
  for (const DisplayItem& item : list.items) {
    if (item.kind == kind) found.push_back(&item);
  }
  return found;
}

const char* kTilePattern =
    "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
    "/Resources << >> >>";
// The 20 by 20 cell gets a red square at its lower left and a blue one at its upper right; the
// other two quarters stay unpainted.
const char* kTileContent = "1 0 0 rg 0 0 10 10 re f 0 0 1 rg 10 10 10 10 re f";

class DisplayListTest : public ::testing::Test {
 protected:
  std::filesystem::path SavePage(const std::string& content, bool withPattern = false) {
    PdfFixture pdf;
    const int page = pdf.AddPage(content);
    pdf.AddFont(page, "F1", "Helvetica");
    pdf.AddFont(page, "F2", "Times-Roman");
    if (withPattern) pdf.AddStreamResource(page, "Pattern", "P1", kTilePattern, kTileContent);
    // The name is fixed, so a second call in the same test overwrites the first page.
    const auto path = dir_ / "page.pdf";
    pdf.Save(path);
    return path;
  }

  TempDir dir_;
  CaptureSession session_;
};

TEST_F(DisplayListTest, FillAndStrokeOfOneOperatorShareANumber) {
  // The B operator fills and strokes one path, which gives two items with one number; the later f
  // is an operator of its own and must get a larger number.
  OpenedPdf pdf(SavePage("0 0 1 RG 1 0 0 rg 100 100 200 100 re B  0 1 0 rg 100 300 50 50 re f"));
  ASSERT_TRUE(pdf.ok());
  DisplayItemList* list = pdf.Record(0);
  ASSERT_NE(list, nullptr);
  const auto fills = ItemsOfKind(*list, DisplayItemKind::FillPath);
  const auto strokes = ItemsOfKind(*list, DisplayItemKind::StrokePath);
  ASSERT_EQ(fills.size(), 2u);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_GT(fills[0]->number, 0);
  EXPECT_EQ(strokes[0]->number, fills[0]->number);
  EXPECT_GT(fills[1]->number, fills[0]->number);
}

TEST_F(DisplayListTest, APageOfMoreOperationsThanTheCapIsRefused) {
  std::string content;
  // The loop runs from 0 to 500000 inclusive and so writes 500,001 fills. Recording must then give
  // null rather than a shortened list.
  for (int i = 0; i <= 500000; ++i) content += "0 0 1 1 re f\n";
  OpenedPdf pdf(SavePage(content));
  ASSERT_TRUE(pdf.ok());
  EXPECT_EQ(pdf.Record(0), nullptr);
}

TEST_F(DisplayListTest, PatternFillAndStrokeTakeNumbersOfTheirOwn) {
  OpenedPdf pdf(SavePage("0 0 1 RG /Pattern cs /P1 scn 100 100 200 100 re B", true));
  ASSERT_TRUE(pdf.ok());
  DisplayItemList* list = pdf.Record(0);
  ASSERT_NE(list, nullptr);
  const auto strokes = ItemsOfKind(*list, DisplayItemKind::StrokePath);
  ASSERT_EQ(strokes.size(), 1u);
  // With a pattern as fill colour, the fill half of B arrives as a tile, so the stroke is the one
  // plain path left to compare against.
  ASSERT_FALSE(ItemsOfKind(*list, DisplayItemKind::BeginTile).empty());
  for (const DisplayItem& item : list->items) {
    // Items with number 0 are passed over: they carry no number that could clash with the
    // stroke's.
    if (&item != strokes[0] && item.number != 0) {
      EXPECT_NE(item.number, strokes[0]->number);
    }
  }
}

TEST_F(DisplayListTest, LaterPagesGetLargerNumbers) {
  PdfFixture fixture;
  fixture.AddPage("0 0 1 rg 10 10 50 50 re f 20 20 50 50 re f");
  fixture.AddPage("1 0 0 rg 10 10 50 50 re f");
  const auto path = dir_ / "two.pdf";
  fixture.Save(path);
  OpenedPdf pdf(path);
  // The order of recording matters here, as numbers are handed out while a page is recorded.
  DisplayItemList* first = pdf.Record(0);
  DisplayItemList* second = pdf.Record(1);
  ASSERT_TRUE(first && second);
  int largestFirst = 0;
  // The whole first page is searched for its largest number, and each numbered item of the second
  // page must lie above it.
  for (const DisplayItem& item : first->items) largestFirst = std::max(largestFirst, item.number);
  for (const DisplayItem& item : second->items) {
    if (item.number != 0) {
      EXPECT_GT(item.number, largestFirst);
    }
  }
}

TEST_F(DisplayListTest, SkipListLeavesOutPathsButKeepsOrdinals) {
  OpenedPdf pdf(SavePage("0 0 1 rg 10 10 50 50 re f 100 10 50 50 re f 200 10 50 50 re f"));
  DisplayItemList* list = pdf.Record(0);
  ASSERT_NE(list, nullptr);
  const auto fills = ItemsOfKind(*list, DisplayItemKind::FillPath);
  ASSERT_EQ(fills.size(), 3u);
  // The box is given from the top of the page: on a page 792 high, the square from y = 10 to 60
  // has its top at 792 - 60 = 732.
  session_.AddSkipItem(100, 732, 50, 50, fills[1]->number);
  session_.AddSkipItem(0, 0, 1, 1, fills[1]->number);  // a second entry of one number is ignored
  ASSERT_EQ(session_.skipList.size(), 1u);
  EXPECT_EQ(session_.skipList.front().x, 100);

  // With the flag off the filled skip list has no effect, and all three fills are replayed.
  session_.leavesOutSkippedDrawings = false;
  EXPECT_EQ(ReplayLogged(pdf, list, session_).size(), 3u);

  session_.leavesOutSkippedDrawings = true;
  // The list is sorted before the replay, because entries are kept in the order they were added
  // until then.
  session_.SortSkipList();
  const auto calls = ReplayLogged(pdf, list, session_);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].ordinal, 1);
  // The skipped fill still uses up ordinal 2, so the third fill keeps ordinal 3 and ordinals mean
  // the same drawing whether or not others are skipped. The count starts again at 1 with each
  // replay.
  EXPECT_EQ(calls[1].ordinal, 3);
  EXPECT_EQ(calls[1].currentItem, fills[2]->number);
}

TEST_F(DisplayListTest, ClipOutsideTheBoxIsLeftOutWithItsContent) {
  // The clip and its fill lie in the right half of the page; the box covers the left half.
  OpenedPdf pdf(SavePage(
      "q 400 400 100 100 re W n 1 0 0 rg 400 400 100 100 re f Q  0 0 1 rg 10 10 50 50 re f"));
  DisplayItemList* list = pdf.Record(0);
  ASSERT_NE(list, nullptr);
  const auto all = ReplayLogged(pdf, list, session_);
  ASSERT_EQ(all.size(), 4u);  // clip, fill, pop, fill
  // The box ends at x = 300 and the clip starts at x = 400, so the clip, the fill inside it and
  // its pop must go together; a pop left alone would unbalance the device's clip stack.
  const auto culled = ReplayLogged(pdf, list, session_, fz_make_irect(0, 0, 300, 792));
  ASSERT_EQ(culled.size(), 1u);
  EXPECT_EQ(culled[0].kind, "fill_path");
  // The culled clip and fill do not advance the count, so the remaining fill gets ordinal 1. This
  // differs from the skip list, where a drawing left out keeps its ordinal.
  EXPECT_EQ(culled[0].ordinal, 1);
}

struct FakeBoldCase {
  const char* name;
  const char* strokeOrigin;  // where the stroked copy starts
  const char* strokeFont;
  // True if the stroked copy should be taken as the bold half of the filled word.
  bool pair;
};

class FakeBoldTest : public DisplayListTest, public ::testing::WithParamInterface<FakeBoldCase> {};

TEST_P(FakeBoldTest, StrokedCopyIsFoundInTheTextPass) {
  const FakeBoldCase& c = GetParam();
  // The same word is filled and then stroked (1 Tr). Each BT resets the text position, so
  // strokeOrigin is measured from the page's origin and not from the first word.
  const std::string content = std::string("BT /F1 12 Tf 100 700 Td (Bold) Tj ET BT 1 Tr /") +
                              c.strokeFont + " 12 Tf " + c.strokeOrigin + " Td (Bold) Tj ET";
  OpenedPdf pdf(SavePage(content));
  DisplayItemList* list = pdf.Record(0);
  ASSERT_NE(list, nullptr);
  session_.marksFakeBold = true;
  const auto calls = ReplayLogged(pdf, list, session_);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, "fill_text");
  EXPECT_EQ(calls[0].suppress, 0);
  EXPECT_EQ(calls[1].kind, "stroke_text");
  // The stroked copy is not dropped from the replay: the device still gets the call, but with text
  // suppressed, so the word is not taken twice.
  EXPECT_EQ(calls[1].suppress, c.pair ? 1 : 0);
  // The entry is the ordinal of the fill, 1, and not that of the stroke, 2.
  EXPECT_EQ(session_.fakeBoldItems, c.pair ? std::vector<int>{1} : std::vector<int>{});
  for (int ordinal : {1, 2}) EXPECT_EQ(session_.IsFakeBold(ordinal), c.pair && ordinal == 1);

  // Outside the text pass nothing is marked.
  session_.marksFakeBold = false;
  // Emptied so that the check below sees only what the second replay adds.
  session_.fakeBoldItems.clear();
  const auto plain = ReplayLogged(pdf, list, session_);
  EXPECT_EQ(plain[1].suppress, 0);
  EXPECT_TRUE(session_.fakeBoldItems.empty());
}

// The limit includes one whole unit: 101 against 100 still pairs, 101.01 does not. A copy at the
// very same place in another font is no pair either.
INSTANTIATE_TEST_SUITE_P(Offsets, FakeBoldTest,
                         ::testing::Values(FakeBoldCase{"Same", "100 700", "F1", true},
                                           FakeBoldCase{"OneUnitRight", "101 700", "F1", true},
                                           FakeBoldCase{"OneUnitDown", "100 699", "F1", true},
                                           FakeBoldCase{"TooFar", "101.01 700", "F1", false},
                                           FakeBoldCase{"OtherFont", "100 700", "F2", false}),
                         [](const ::testing::TestParamInfo<FakeBoldCase>& param) {
                           // The name becomes part of the test's name, where GoogleTest allows
                           // only letters, digits and underscores.
                           return param.param.name;
                         });

TEST_F(DisplayListTest, IgnoredTextIsReplayedSuppressed) {
  // The second text object sets 0 Tr itself, because the rendering mode outlives ET and the word
  // would otherwise stay invisible too.
  OpenedPdf pdf(SavePage(
      "BT 3 Tr /F1 12 Tf 100 700 Td (Hidden) Tj ET BT 0 Tr /F1 12 Tf 100 600 Td (Shown) Tj ET"));
  DisplayItemList* list = pdf.Record(0);
  ASSERT_NE(list, nullptr);
  const auto calls = ReplayLogged(pdf, list, session_);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, "ignore_text");
  EXPECT_EQ(calls[0].suppress, 1);
  EXPECT_EQ(calls[1].kind, "fill_text");
  EXPECT_EQ(calls[1].suppress, 0);
}

// A device that checks, for every text item, the box the replay vouches for: it must name the
// text and hold every glyph as the device is given it.
struct VouchCheckingDevice {
  // First member for the same reason as in LoggingDevice: CheckVouchedBox casts the device pointer
  // back.
  fz_device super;
  const CaptureSession* session;
  int held;       // items whose box holds all their glyphs (the device starts zeroed)
  int missed;     // items whose box leaves a glyph out
  int unvouched;  // items without a box
};

void CheckVouchedBox(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
  auto* d = reinterpret_cast<VouchCheckingDevice*>(dev);
  const ReplayTextBox& box = d->session->currentTextBox;
  // The box counts only if it names this very text object; comparing pointers keeps a box of an
  // earlier item from being taken for this one.
  if (box.text != text) {
    ++d->unvouched;
    return;
  }
  bool holds = true;
  for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
    for (int i = 0; i < span->len; ++i) {
      // MuPDF marks entries that carry a character but no glyph of their own with a negative gid,
      // and these have no bounds to check.
      if (span->items[i].gid < 0) continue;
      // The span's matrix holds the size and slant shared by its glyphs; each glyph's own origin
      // replaces the translation before the page transform is applied.
      fz_matrix trm = span->trm;
      trm.e = span->items[i].x;
      trm.f = span->items[i].y;
      const fz_irect glyph =
          fz_round_rect(fz_bound_glyph(ctx, span->font, span->items[i].gid, fz_concat(trm, ctm)));
      holds = holds && glyph.x0 >= box.x0 && glyph.y0 >= box.y0 && glyph.x1 <= box.x1 &&
              glyph.y1 <= box.y1;
    }
  }
  // A text counts once, however many of its glyphs stick out of the box.
  ++(holds ? d->held : d->missed);
}

TEST_F(DisplayListTest, TextFillsAndStrokesComeWithABoxHoldingTheirGlyphs) {
  // A fill, a slanted stroke and a text clip, replayed plain, scaled and turned.
  OpenedPdf pdf(
      SavePage("BT /F1 24 Tf 50 600 Td (Hello replay) Tj ET "
               "BT 1 Tr /F2 30 Tf 1 0.3 -0.2 1 80 300 Tm (Slanted) Tj ET "
               "q BT 7 Tr /F1 48 Tf 50 650 Td (CLIP) Tj ET Q"));
  DisplayItemList* list = pdf.Record(0);
  ASSERT_NE(list, nullptr);
  fz_context* ctx = pdf.ctx();
  // Plain, then scaled by 120 / 72, about 1.67, then scaled by 3 and turned by 90 degrees, so that
  // the box is also tested where width and height change places.
  for (const fz_matrix transform :
       {fz_identity, fz_scale(120.0f / 72, 120.0f / 72), fz_pre_rotate(fz_scale(3, 3), 90)}) {
    VouchCheckingDevice* dev = fz_new_derived_device(ctx, VouchCheckingDevice);
    dev->session = &session_;
    dev->super.fill_text = [](fz_context* c, fz_device* d, const fz_text* text, fz_matrix ctm,
                              fz_colorspace*, const float*, float,
                              fz_color_params) { CheckVouchedBox(c, d, text, ctm); };
    dev->super.stroke_text = [](fz_context* c, fz_device* d, const fz_text* text,
                                const fz_stroke_state*, fz_matrix ctm, fz_colorspace*, const float*,
                                float, fz_color_params) { CheckVouchedBox(c, d, text, ctm); };
    dev->super.clip_text = [](fz_context* c, fz_device* d, const fz_text* text, fz_matrix ctm,
                              fz_rect) { CheckVouchedBox(c, d, text, ctm); };
    fz_try(ctx) {
      ReplayDisplayItems(ctx, *list, &dev->super, session_, transform, fz_infinite_irect);
      fz_close_device(ctx, &dev->super);
    }
    fz_catch(ctx) { ADD_FAILURE() << "replay failed"; }
    // The two are the filled text and the slanted stroke.
    EXPECT_EQ(dev->held, 2);
    EXPECT_EQ(dev->missed, 0);
    EXPECT_EQ(dev->unvouched, 1);  // a clip's bounds are cut by its scissor
    // The counters live inside the device, so it can be dropped only after they have been checked.
    fz_drop_device(ctx, &dev->super);
    EXPECT_EQ(session_.currentTextBox.text, nullptr);  // not left behind after the replay
  }
}

// A page with text, clips, a tiling and a shading pattern, a shading, a picture, transparency
// and a text clip.
std::filesystem::path SaveKitchenSink(const std::filesystem::path& dir, int rotate) {
  PdfFixture pdf;
  const int page = pdf.AddPage(
      "q 1 0 0 rg 50 50 200 100 re f Q\n"
      "q 0 0 1 RG 4 w 0 1 0 rg 300 50 100 100 re B Q\n"
      "q 60 200 m 210 200 l 135 350 l h W n 150 0 0 150 60 200 cm /Im1 Do Q\n"
      "q 250 200 200 150 re W n /Sh1 sh Q\n"
      "q /Pattern cs /P1 scn 50 400 200 100 re f Q\n"
      "q /Pattern cs /P2 scn 300 400 200 100 re f Q\n"
      "BT /F1 24 Tf 50 600 Td (Hello replay) Tj ET\n"
      "q BT 7 Tr /F1 48 Tf 50 650 Td (CLIP) Tj ET 0 0.5 0 rg 40 640 300 80 re f Q\n"
      "q /GS1 gs 0 0 1 rg 100 700 300 50 re f Q\n"
      "q 0.2 0.3 0.4 RG 0.5 w [6 3] 0 d 50 760 m 500 760 l S Q\n"
      "q /GS2 gs 0 0 0 rg 420 560 150 150 re f Q\n"
      "q 1 0 0 1 420 50 cm /Fm1 Do Q\n",
      612, 792, rotate);
  pdf.AddFont(page, "F1");
  pdf.AddImage(page, "Im1", 40, 30, GradientRgb(40, 30));
  // The colour runs from red at x = 250 to blue at x = 450, just the width of the clip it is
  // painted through.
  pdf.AddResource(
      page, "Shading", "Sh1",
      "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [250 0 450 0] /Extend [true true] "
      "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>");
  pdf.AddStreamResource(page, "Pattern", "P1", kTilePattern, kTileContent);
  // The circles grow from radius 0 to 80 around the middle of the 200 by 100 rectangle. Without
  // Extend nothing is painted beyond 80, so the left and right ends stay bare.
  pdf.AddResource(
      page, "Pattern", "P2",
      "<< /PatternType 2 /Shading << /ShadingType 3 /ColorSpace /DeviceRGB "
      "/Coords [400 450 0 400 450 80] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] "
      "/C1 [0 0.5 0] /N 1 >> >> >>");
  pdf.AddResource(page, "ExtGState", "GS1", "<< /ca 0.5 /CA 0.5 >>");
  // A soft mask: a luminosity group that fades from white to black across the square.
  const std::string maskGroup = pdf.AddStreamObject(
      "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S /Transparency /CS "
      "/DeviceRGB >> "
      "/Resources << /Shading << /Sh << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [420 0 570 "
      "0] "
      "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 0] /N 1 >> >> >> >> >>",
      "/Sh sh");
  // The mask group is added first because its reference goes into this dictionary. Its fade from x
  // = 420 to 570 spans the 150 wide square drawn under GS2.
  pdf.AddResource(page, "ExtGState", "GS2",
                  "<< /SMask << /Type /Mask /S /Luminosity /G " + maskGroup + " >> >>");
  // A knockout transparency group with a multiply blend inside.
  pdf.AddStreamResource(page, "XObject", "Fm1",
                        "<< /Type /XObject /Subtype /Form /BBox [0 0 150 150] "
                        "/Group << /S /Transparency /I true /K true >> "
                        "/Resources << /ExtGState << /M << /BM /Multiply /ca 0.7 >> >> >> >>",
                        "1 0 0 rg 0 0 100 100 re f /M gs 0 0 1 rg 50 50 100 100 re f");
  // The rotation is part of the file name, so pages of different rotation can lie in one folder.
  const auto path = dir / ("sink" + std::to_string(rotate) + ".pdf");
  pdf.Save(path);
  return path;
}

struct RenderCase {
  float zoom;
  int rotate;
};

class ReplayRenderTest : public DisplayListTest,
                         public ::testing::WithParamInterface<RenderCase> {};

TEST_P(ReplayRenderTest, MatchesTheLibrarysDirectRender) {
  OpenedPdf pdf(SaveKitchenSink(dir_.path(), GetParam().rotate));
  ASSERT_TRUE(pdf.ok());
  DisplayItemList* list = pdf.Record(0);
  ASSERT_NE(list, nullptr);
  for (DisplayItemKind kind :
       {DisplayItemKind::FillText, DisplayItemKind::ClipText, DisplayItemKind::ClipPath,
        DisplayItemKind::BeginTile, DisplayItemKind::FillShade, DisplayItemKind::FillImage,
        DisplayItemKind::StrokePath, DisplayItemKind::BeginMask, DisplayItemKind::EndMask,
        DisplayItemKind::BeginGroup}) {
    // Without this check the renders could agree simply because a feature never made it into the
    // list.
    EXPECT_FALSE(ItemsOfKind(*list, kind).empty()) << static_cast<int>(kind);
  }
  const fz_matrix ctm = fz_scale(GetParam().zoom, GetParam().zoom);
  // Both renders take the same matrix, so any difference comes from going through the list.
  fz_pixmap* direct = pdf.DirectRender(0, ctm);
  fz_pixmap* replayed = pdf.ReplayRender(list, 0, ctm);
  ASSERT_TRUE(direct && replayed);
  // A channel may be off by one step. The next check rules out a negative result, which would pass
  // this one unnoticed.
  EXPECT_LE(MaxChannelDifference(pdf.ctx(), direct, replayed), 1);
  EXPECT_GE(MaxChannelDifference(pdf.ctx(), direct, replayed), 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, ReplayRenderTest,
                         ::testing::Values(RenderCase{1.0f, 0}, RenderCase{2.0f, 0},
                                           RenderCase{120.0f / 72, 90}, RenderCase{0.5f, 270}));

}  // namespace

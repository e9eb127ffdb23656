// Words from the text page: grouping into lines and blocks, span filters, sizes, styles, fake
// bold, duplicates, hidden text, vertical text and fallback fonts.
#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>
#include <vector>

#include "engine/capture/capture_session.h"
#include "engine/doc_processor.h"
#include "engine/draw_groups.h"
#include "engine/fonts/font_manager.h"
#include "engine/text_words.h"
#include "foundation/font_service.h"
#include "foundation/measure.h"
#include "foundation/text.h"
#include "processor_test_util.h"
#include "support/file_bytes.h"
#include "support/pdf_fixture.h"
#include "support/pdf_fixture_text.h"
#include "support/temp_dir.h"
#include "text_test_util.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

std::filesystem::path MakePdf(const TempDir& dir, const std::string& content,
                              const char* baseFont = "Helvetica") {
  PdfFixture pdf;
  const int page = pdf.AddPage(content);
  pdf.AddFont(page, "F1", baseFont);
  pdf.AddFont(page, "F2", "Helvetica-Bold");
  const auto path = dir / "words.pdf";
  pdf.Save(path);
  return path;
}

// Runs the text pass and word extraction over a fixture page without a font manager.
struct WordsRun {
  explicit WordsRun(const std::filesystem::path& path, void (*prepare)(CTextPage&) = nullptr)
      : text(path) {
    processor.SetMeasureCallback(MeasureText);
    page.rect = {0, 0, 612, 792};
    if (prepare != nullptr) prepare(page);
    if (text.ok())
      ExtractTextWords(page, FontCoverage::kCount, processor, text.page(), shapes, nullptr,
                       text.session());
  }

  // Lines in block order, each as its words joined by '|'.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const CTextBase* b : page.blocks)
      for (const CTextBase* p : nsPDFData::AsLine(b)->children)
        for (const CTextBase* l : nsPDFData::AsLine(p)->children) {
          std::string s;
          for (const CTextBase* w : nsPDFData::AsLine(l)->words) {
            if (!s.empty()) s += '|';
            s += WideToUtf8(nsPDFData::AsWord(w)->text);
          }
          out.push_back(s);
        }
    return out;
  }

  std::vector<const CTextWord*> Words() const { return PageWords(page); }

  TextPassRun text;
  CDocProcessor processor{WithoutFontManager{}};
  CTextPage page;
  std::vector<const DrawGroup*> shapes;
};

TEST(TextWords, WordsOfOneTextLineFormOneBlock) {
  TempDir dir;
  WordsRun run(MakePdf(dir, "BT /F1 12 Tf 72 720 Td (Hello world) Tj 0 -14 Td (next line) Tj ET"));
  ASSERT_TRUE(run.text.ok());
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{"Hello|world", "next|line"}));
  ASSERT_EQ(run.page.blocks.size(), 2u);
  const auto words = run.Words();
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0]->itemNo, 0);
  EXPECT_EQ(words[1]->itemNo, 1);
  EXPECT_EQ(words[0]->format.size, 12);
  EXPECT_EQ(WideToUtf8(words[0]->format.fontName), "Helvetica");
  EXPECT_EQ(words[0]->alpha, 255.0);
  EXPECT_EQ(words[0]->linkKind, kNoLink);
  EXPECT_EQ(words[0]->charRects.size(), 5u);
  const CTextLine* block = nsPDFData::AsLine(run.page.blocks.front());
  EXPECT_EQ(block->kind, nsPDFData::kTextBlock);
  const CTextLine* line =
      nsPDFData::AsLine(nsPDFData::AsLine(block->children.front())->children.front());
  EXPECT_EQ(line->firstItemNo, 0);
  EXPECT_FLOAT_EQ(block->rect.x, line->rect.x);
  EXPECT_FLOAT_EQ(block->rect.width, line->rect.width);
  EXPECT_LT(run.page.blocks.front()->rect.y, run.page.blocks.back()->rect.y);
}

TEST(TextWords, FarApartWordsOnOneBaselineSplitIntoBlocks) {
  TempDir dir;
  // Text items far apart on one baseline: the device makes one text line of them only when the
  // jump is small, so use one item with wide word spacing.
  WordsRun run(MakePdf(dir, "BT /F1 12 Tf 40 Tw 72 720 Td (left right) Tj ET"));
  ASSERT_TRUE(run.text.ok());
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{"left", "right"}));
}

// A form's letter-spaced name in an embedded Cyrillic face whose widths are its glyphs' own
// advances rounded, so that the gaps between the spaced letters vary around the jump that stands
// for a blank (the one after У passes it): the name stays one word, the break after it a break.
TEST(TextWords, LetterSpacedCyrillicNameIsOneWord) {
  const std::filesystem::path ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(ttf)) GTEST_SKIP() << "no DejaVu Sans";
  TempDir dir;
  // Codes A.. stand for Ф а м и л я С У В О Р И А Н.
  const auto path = MakePdf(dir,
                            "BT /F7 11 Tf 72 720 Td [(ABCDEDF:) -350] TJ 2.15 Tc "
                            "[(GHIJKJI) -300 (LIMN)] TJ ET");
  const std::string descriptor =
      "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232] "
      "/ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 700 /StemV 80 /FontFile2 @S0 >>";
  AddPageFont(path, 0, "F7",
              "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 58 /LastChar 78 "
              "/Widths [337 0 0 0 0 0 0 860 610 750 650 640 600 700 620 690 790 600 750 680 750] "
              "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [65 /uni0424 /uni0430 "
              "/uni043C /uni0438 /uni043B /uni044F /uni0421 /uni0423 /uni0412 /uni041E /uni0420 "
              "/uni0418 /uni0410 /uni041D] >> /FontDescriptor @O0 >>",
              {descriptor}, {{"<< >>", ReadBytes(ttf)}});
  WordsRun run(path);
  ASSERT_TRUE(run.text.ok());
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{"Фамилия:|СУВОРОВ|ИВАН"}));
}

TEST(TextWords, FakeBoldGivesOneBoldWordAndDoubleFillOnePlainWord) {
  TempDir dir;
  {
    WordsRun run(MakePdf(
        dir, "BT /F1 12 Tf 72 720 Td (Heavy) Tj ET BT /F1 12 Tf 1 Tr 73 720 Td (Heavy) Tj ET"));
    ASSERT_TRUE(run.text.ok());
    const auto words = run.Words();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(WideToUtf8(words[0]->text), "Heavy");
    EXPECT_EQ(words[0]->format.bold, 1);
  }
  {
    WordsRun run(
        MakePdf(dir, "BT /F1 12 Tf 72 720 Td (Twice) Tj ET BT /F1 12 Tf 72 720 Td (Twice) Tj ET"));
    ASSERT_TRUE(run.text.ok());
    const auto words = run.Words();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(WideToUtf8(words[0]->text), "Twice");
    EXPECT_EQ(words[0]->format.bold, 0);
  }
}

// A shadow is the text painted first in a lighter colour a little aside, then the text over it:
// the word kept shows the colour painted last, as the page does.
TEST(TextWords, ShadowedTextShowsTheColourPaintedOverTheShadow) {
  TempDir dir;
  WordsRun run(MakePdf(dir,
                       "BT /F1 12 Tf 0.75 g 72.6 719.5 Td (Shadowed) Tj ET "
                       "BT /F1 12 Tf 0.8 0 0 rg 72 720 Td (Shadowed) Tj ET"));
  ASSERT_TRUE(run.text.ok());
  const auto words = run.Words();
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(WideToUtf8(words[0]->text), "Shadowed");
  EXPECT_NEAR(words[0]->red, 0.8, 0.01);
  EXPECT_NEAR(words[0]->green, 0, 0.01);
  EXPECT_NEAR(words[0]->blue, 0, 0.01);
}

TEST(TextWords, TextUnderALaterPictureIsDroppedOverAnEarlierOneKept) {
  TempDir dir;
  const auto path =
      MakePdf(dir, "BT /F1 12 Tf 72 720 Td (Covered) Tj ET BT /F1 12 Tf 72 600 Td (Shown) Tj ET");
  // The spans' ordinals are 1 and 2; a picture painted later (ordinal 5) covers the first, one
  // painted before (ordinal 0) covers the second.
  WordsRun run(path, [](CTextPage& page) {
    auto* later = page.arena.Make<ImageItem>();
    later->rect = {60, 50, 200, 40};
    later->ordinal = 5;
    page.images.push_back(later);
    auto* earlier = page.arena.Make<ImageItem>();
    earlier->rect = {60, 170, 200, 40};
    earlier->ordinal = 0;
    page.images.push_back(earlier);
  });
  ASSERT_TRUE(run.text.ok());
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{"Shown"}));
}

// Of the shapes painted after a word over it, only an opaque box painted whole hides it: not one
// cut by a clip, one painted in part (see-through, through a clip with holes, or of another
// shape than a box), one only stroked, nor a near-white one over nothing.
TEST(TextWords, ShapesPaintedLaterHideOnlyWhenOpaqueBoxesPaintedWhole) {
  TempDir dir;
  const auto path = MakePdf(dir, "BT /F1 12 Tf 72 720 Td (Hidden) Tj ET");
  const struct {
    const char* name;
    std::uint8_t clipped, partlyPainted, filled, visible;
    bool hides;
  } cases[] = {
      {"opaque box", 0, 0, 1, 1, true}, {"clipped", 1, 0, 1, 1, false},
      {"in part", 0, 1, 1, 1, false},   {"stroked", 0, 0, 0, 1, false},
      {"invisible", 0, 0, 1, 0, false},
  };
  for (const auto& c : cases) {
    TextPassRun text(path);
    ASSERT_TRUE(text.ok());
    CDocProcessor processor{WithoutFontManager{}};
    CTextPage page;
    page.rect = {0, 0, 612, 792};
    auto* group = page.arena.Make<DrawGroup>();
    group->bounds = {60, 60, 200, 20};
    group->ordinal = 9;
    group->clipped = c.clipped;
    group->partlyPainted = c.partlyPainted;
    group->filled = c.filled;
    group->alpha = c.filled != 0 ? 255 : 0;
    group->visible = c.visible;
    page.drawGroups.push_back(group);
    ExtractTextWords(page, FontCoverage::kLeave, processor, text.page(), TextHidingShapes(page),
                     nullptr, text.session());
    EXPECT_EQ(page.blocks.size(), c.hides ? 0u : 1u) << c.name;
  }
}

TEST(TextWords, SpansOffThePageOrInMarkedImageAreasAreSkipped) {
  TempDir dir;
  CPageArea area;
  area.rect = {60, 160, 300, 60};
  static CPageArea* marked = nullptr;
  marked = &area;
  WordsRun run(
      MakePdf(dir,
              "BT /F1 12 Tf -200 720 Td (offleft) Tj ET BT /F1 12 Tf 700 720 Td (offright) Tj ET "
              "BT /F1 12 Tf 72 600 Td (marked) Tj ET BT /F1 12 Tf 72 400 Td (kept) Tj ET"),
      [](CTextPage& page) { page.markedImageAreas.push_back(marked); });
  ASSERT_TRUE(run.text.ok());
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{"kept"}));
}

TEST(TextWords, SizesComeFromTheMatrixRoundedToHalves) {
  TempDir dir;
  WordsRun run(MakePdf(dir,
                       "BT /F1 10.2 Tf 72 720 Td (a) Tj ET BT /F1 10.3 Tf 72 680 Td (b) Tj ET "
                       "BT /F1 10.79 Tf 72 640 Td (c) Tj ET BT /F1 10.8 Tf 72 600 Td (d) Tj ET "
                       "BT /F1 3 Tf 72 560 Td (e) Tj ET"));
  ASSERT_TRUE(run.text.ok());
  const auto words = run.Words();
  ASSERT_EQ(words.size(), 5u);
  const float expected[] = {10, 10.5f, 10.5f, 11,
                            3};  // size 3 falls back to the style size, also 3
  for (int i = 0; i < 5; ++i) EXPECT_EQ(words[i]->format.size, expected[i]) << i;
}

TEST(TextWords, RoundWordSizeTable) {
  const struct {
    float in, out;
  } cases[] = {{10.2f, 10}, {10.3f, 10.5f}, {10.79f, 10.5f}, {10.8f, 11}, {7, 7}, {7.5f, 7.5f}};
  for (const auto& c : cases) EXPECT_EQ(RoundWordSize(c.in), c.out) << c.in;
}

TEST(TextWords, BoldAndItalicFromNamesAndFlags) {
  const struct {
    const char* name;
    bool bold, italic;
  } cases[] = {{"Helvetica-Bold", true, false}, {"ABCDEF+ArialBD", true, false},
               {"ArialBD", true, false},        {"ABCDEF+BDArial", true, false},
               {"Times-Italic", false, true},   {"Foo-Oblique", false, true},
               {"Helvetica", false, false},     {"BDEFGH", true, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsBoldFontName(c.name), c.bold) << c.name;
    EXPECT_EQ(IsItalicFontName(c.name), c.italic) << c.name;
  }
  TempDir dir;
  WordsRun run(MakePdf(dir, "BT /F2 12 Tf 72 720 Td (strong) Tj ET"));
  ASSERT_TRUE(run.text.ok());
  ASSERT_EQ(run.Words().size(), 1u);
  EXPECT_EQ(run.Words()[0]->format.bold, 1);
}

TEST(TextWords, SpanAngleTable) {
  EXPECT_EQ(SpanAngle(1, 0, 0, 1), 0);
  EXPECT_EQ(SpanAngle(0, -1, 1, 0), 90);
  EXPECT_EQ(SpanAngle(0, 1, -1, 0), 270);
  EXPECT_EQ(SpanAngle(-1, 0, 0, -1), 180);
}

TEST(TextWords, VerticalTextBecomesFloatingItems) {
  TempDir dir;
  WordsRun run(MakePdf(dir,
                       "BT /F1 12 Tf 0 1 -1 0 100 300 Tm (Rising) Tj ET "
                       "BT /F1 12 Tf 0 -1 1 0 300 700 Tm (Falling) Tj ET"));
  ASSERT_TRUE(run.text.ok());
  EXPECT_TRUE(run.page.blocks.empty());
  ASSERT_EQ(run.page.floatItems.size(), 2u);
  std::vector<int> rotations;
  for (const CFloatItem* item : run.page.floatItems) {
    rotations.push_back(item->rotation);
    const CTextLine* group = nsPDFData::AsLine(item->object.get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->words.size(), 1u);
    EXPECT_FLOAT_EQ(item->rect.y, group->rect.y);
    EXPECT_GT(item->rect.height, item->rect.width);
  }
  std::sort(rotations.begin(), rotations.end());
  EXPECT_EQ(rotations, (std::vector<int>{90, 270}));
}

TEST(TextWords, NearlyVerticalTextTurnsByAQuarter) {
  TempDir dir;
  // One letter turned by 85 degrees: no second letter to tell the direction, so the angle does.
  WordsRun run(MakePdf(dir, "BT /F1 12 Tf 0.0872 0.9962 -0.9962 0.0872 100 300 Tm (X) Tj ET"));
  ASSERT_TRUE(run.text.ok());
  ASSERT_EQ(run.page.floatItems.size(), 1u);
  EXPECT_EQ(run.page.floatItems[0]->rotation, 90);
}

TEST(TextWords, StrokedVerticalTextIsVerticalToo) {
  TempDir dir;
  WordsRun run(MakePdf(dir, "BT /F1 12 Tf 1 Tr 0 1 -1 0 100 300 Tm (Outline) Tj ET"));
  ASSERT_TRUE(run.text.ok());
  EXPECT_TRUE(run.page.blocks.empty());
  ASSERT_EQ(run.page.floatItems.size(), 1u);
  EXPECT_EQ(run.page.floatItems[0]->rotation, 90);
}

TEST(TextWords, SoftHyphenBecomesHyphen) {
  TempDir dir;
  WordsRun run(MakePdf(dir, "BT /F1 12 Tf 72 720 Td (co\\255op) Tj ET"));
  ASSERT_TRUE(run.text.ok());
  ASSERT_EQ(run.Words().size(), 1u);
  EXPECT_EQ(WideToUtf8(run.Words()[0]->text), "co-op");
}

TEST(TextWords, CharactersAreCleaned) {
  TempDir dir;
  const auto path = MakePdf(dir, "BT /F7 12 Tf 72 720 Td (aAbBcDdCe) Tj ET");
  // A: one dot leader, B: ideographic space, C: Kangxi radical one, D: a tab.
  AddPageFont(path, 0, "F7",
              "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode @S0 >>", {},
              {{"<< >>",
                "/CIDInit /ProcSet findresource begin 12 dict begin begincmap "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def "
                "/CMapName /Adobe-Identity-UCS def /CMapType 2 def 1 begincodespacerange <00> <FF> "
                "endcodespacerange "
                "9 beginbfchar <41> <2024> <42> <3000> <43> <2F00> <44> <0009> <61> <0061> <62> "
                "<0062> <63> <0063> "
                "<64> <0064> <65> <0065> endbfchar endcmap CMapName currentdict /CMap "
                "defineresource pop end end"}});
  WordsRun run(path);
  ASSERT_TRUE(run.text.ok());
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{"a.b|c|d\xe4\xb8\x80"
                                                   "e"}));
}

TEST(TextWords, DuplicateCharsAreRemovedOneByOne) {
  CTextLine line(nsPDFData::kTextLine);
  nsPDFData::NodeArena arena;
  auto* first = arena.Make<CTextWord>();
  first->AppendCodePoint(U'a', {0, 0, 5, 10});
  first->AppendCodePoint(U'b', {5, 0, 5, 10});
  line.words.push_back(first);
  CTextWord word;
  word.AppendCodePoint(U'b', {5.5f, 0, 5, 10});
  word.AppendCodePoint(U'c', {10, 0, 5, 10});
  word.rect = {5.5f, 0, 9.5f, 10};
  EXPECT_TRUE(RemoveDuplicateChars(word, line));
  EXPECT_EQ(WideToUtf8(word.text), "c");
  EXPECT_FLOAT_EQ(word.rect.x, 10);
  // A box shifted by more than 30 % is no duplicate.
  CTextWord shifted;
  shifted.AppendCodePoint(U'a', {2, 0, 5, 10});
  EXPECT_FALSE(RemoveDuplicateChars(shifted, line));
  // The last character leaves an empty word.
  CTextWord single;
  single.AppendCodePoint(U'a', {0, 0, 5, 10});
  EXPECT_TRUE(RemoveDuplicateChars(single, line));
  EXPECT_TRUE(single.text.empty());
  // The same letter in the same place at a size a fifth smaller is other text laid over the
  // line (a note over a body line's end), not the line drawn twice: kept. A tenth is a repeat.
  first->format.size = 12;
  for (const auto& [size, removed] : {std::pair{10.0f, false}, std::pair{11.0f, true}}) {
    SCOPED_TRACE(size);
    CTextWord note;
    note.format.size = size;
    note.AppendCodePoint(U'b', {5.2f, 0.5f, 4.5f, 10});
    EXPECT_EQ(RemoveDuplicateChars(note, line), removed);
    EXPECT_EQ(note.text.empty(), removed);
  }
}

// On a long line of one-letter words a repeat is found wherever it lies, and only a repeat: the
// same letter a share of its width away, or another letter in the same place, stays.
TEST(TextWords, DuplicateCharsOnALongLineTable) {
  constexpr int kWords = 500;
  constexpr float kPitch = 7;
  nsPDFData::NodeArena arena;
  CTextLine line(nsPDFData::kTextLine);
  for (int i = 0; i < kWords; ++i) {
    auto* word = arena.Make<CTextWord>();
    word->AppendCodePoint(i % 2 ? U'x' : U'o', {i * kPitch, 0, 4, 6});
    line.words.push_back(word);
  }
  struct Case {
    char32_t letter;
    float x, y;
    bool removed;
  };
  const Case cases[] = {
      {U'o', 0, 0, true},                      // the first word
      {U'x', 251 * kPitch, 0, true},           // one in the middle
      {U'x', (kWords - 1) * kPitch, 0, true},  // the last
      {U'x', 250 * kPitch, 0, false},          // another letter in that place
      {U'o', 250 * kPitch + 0.5f, 1, true},    // off by less than 30 % both ways
      {U'o', 250 * kPitch + 1.5f, 0, false},   // off by more than 30 % of its width
      {U'o', 250 * kPitch, 2, false},          // off by more than 30 % of its height
      {U'o', kWords * kPitch, 0, false},       // past the line's end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    CTextWord word;
    word.AppendCodePoint(c.letter, {c.x, c.y, 4, 6});
    EXPECT_EQ(RemoveDuplicateChars(word, line), c.removed);
    EXPECT_EQ(word.text.empty(), c.removed);
  }
  // A box of no finite size on the line is compared as before and repeats nothing.
  auto* broken = arena.Make<CTextWord>();
  broken->AppendCodePoint(U'o', {std::numeric_limits<float>::quiet_NaN(), 0, 4, 6});
  line.words.push_front(broken);
  CTextWord word;
  word.AppendCodePoint(U'o', {2 * kPitch, 0, 4, 6});
  EXPECT_TRUE(RemoveDuplicateChars(word, line));
}

// Text drawn twice on rows closer than their height plus a point is kept once per row: the
// repeat in the word's own row is found, and the row above hides nothing.
TEST(TextWords, TextDrawnTwiceOnTightRowsIsKeptOncePerRow) {
  TempDir dir;
  std::string content = "BT /F1 8 Tf";
  for (int row = 0; row < 3; ++row) {
    const std::string y = std::to_string(720 - row * 7);
    for (int copy = 0; copy < 2; ++copy) content += " 1 0 0 1 72 " + y + " Tm (ab) Tj";
  }
  content += " ET";
  WordsRun run(MakePdf(dir, content));
  ASSERT_TRUE(run.text.ok());
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{"ab", "ab", "ab"}));
}

unsigned CoverOnlySimSun(const WString& text, const WString& face) {
  return face == u"宋体" ? static_cast<unsigned>(text.size()) : 0;
}

unsigned CoverNothing(const WString&, const WString&) { return 0; }

// A page with one block holding `words`, each with its source font name.
void AddWordsToPage(CTextPage& page, const std::vector<CTextWord*>& words) {
  auto* block = page.arena.Make<CTextLine>(nsPDFData::kTextBlock);
  auto* paragraph = page.arena.Make<CTextLine>(nsPDFData::kTextParagraph);
  auto* line = page.arena.Make<CTextLine>(nsPDFData::kTextLine);
  for (CTextWord* w : words) line->words.push_back(w);
  paragraph->children.push_back(line);
  block->children.push_back(paragraph);
  page.blocks.push_back(block);
}

TEST(TextWords, FallbackFontForCjkWordsSpreadsToTheirFont) {
  for (auto coverage : {CoverOnlySimSun, CoverNothing}) {
    CFontManager manager;
    manager.SetCoverageCallback(coverage);
    manager.Reset();
    CTextPage page;
    auto* cjk = page.arena.Make<CTextWord>();
    cjk->text = u"中文";
    cjk->format.fontName = u"MingLiU";
    cjk->format.sourceFontName = u"MingLiU";
    auto* latin = page.arena.Make<CTextWord>();
    latin->text = u"abc";
    latin->format.fontName = u"MingLiU";
    latin->format.sourceFontName = u"MingLiU";
    auto* other = page.arena.Make<CTextWord>();
    other->text = u"xyz";
    other->format.fontName = u"Arial";
    other->format.sourceFontName = u"Arial";
    AddWordsToPage(page, {cjk, latin, other});
    manager.CountFontCoverage(cjk->text, cjk);
    ChooseFallbackFonts(page, manager);
    ApplyFontSubstitutions(page);
    EXPECT_EQ(cjk->format.fontName, u"宋体");
    EXPECT_EQ(cjk->format.fontFamily, u"宋体");
    EXPECT_EQ(latin->format.fontName, u"宋体");
    EXPECT_EQ(other->format.fontName, u"Arial");
    ASSERT_EQ(page.fontSubstitutions.size(), 1u);
    EXPECT_EQ(page.fontSubstitutions[0].sourceFontName, u"MingLiU");
  }
}

// Words of one font that its mapping treats differently by their text: the Latin words of an
// unknown font get the stand-in face, its CJK words keep the document's name and each waits for
// the page's fallback face. Mapping the font once per kind of text must not merge the two.
TEST(TextWords, WordsOfOneFontGetTheFaceTheirOwnTextAsksFor) {
  TempDir dir;
  const auto path = MakePdf(dir, "BT /F7 12 Tf 72 720 Td (ab AB AB ab) Tj ET");
  AddPageFont(path, 0, "F7", "<< /Type /Font /Subtype /Type1 /BaseFont /Zorblax /ToUnicode @S0 >>",
              {},
              {{"<< >>",
                "/CIDInit /ProcSet findresource begin 12 dict begin begincmap "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def "
                "/CMapName /Adobe-Identity-UCS def /CMapType 2 def 1 begincodespacerange <00> <FF> "
                "endcodespacerange "
                "5 beginbfchar <41> <4E2D> <42> <6587> <61> <0061> <62> <0062> <20> <0020> "
                "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end"}});
  TextPassRun text(path);
  ASSERT_TRUE(text.ok());
  CDocProcessor processor;
  ASSERT_NE(processor.FontManager(), nullptr);
  processor.FontManager()->SetInstalledFonts({});
  processor.FontManager()->Reset();
  CTextPage page;
  page.rect = {0, 0, 612, 792};
  std::vector<const DrawGroup*> shapes;
  ExtractTextWords(page, FontCoverage::kCount, processor, text.page(), shapes, nullptr,
                   text.session());

  const auto words = PageWords(page);
  ASSERT_EQ(words.size(), 4u);
  struct Expected {
    const char* text;
    const char16_t* fontName;
    FaceOrigin origin;
  };
  const Expected expected[] = {{"ab", u"Times New Roman", FaceOrigin::kStandIn},
                               {"\xe4\xb8\xad\xe6\x96\x87", u"Zorblax", FaceOrigin::kNameTable},
                               {"\xe4\xb8\xad\xe6\x96\x87", u"Zorblax", FaceOrigin::kNameTable},
                               {"ab", u"Times New Roman", FaceOrigin::kStandIn}};
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_EQ(WideToUtf8(words[i]->text), expected[i].text) << i;
    EXPECT_EQ(WideToUtf8(words[i]->format.fontName), WideToUtf8(expected[i].fontName)) << i;
    EXPECT_EQ(WideToUtf8(words[i]->format.sourceFontName), "Zorblax") << i;
    EXPECT_EQ(words[i]->format.faceOrigin, expected[i].origin) << i;
  }
  // Each CJK word is counted for the fallback choice, not just the first of its font.
  const auto& pending = processor.FontManager()->PendingWords();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0]->word, words[1]);
  EXPECT_EQ(pending[1]->word, words[2]);
}

// A font the document names without embedding it is painted by the library with a face of its
// own, which reaches higher above the baseline than the face the output names for it. Its words
// are boxed by the output's face, on their own baseline: boxed by the library's, their lines were
// set a point higher than the source's.
TEST(TextWords, WordsOfAFontNotEmbeddedAreBoxedByTheFaceTheOutputNames) {
  // An upright page, and a page turned a quarter whose text the turn sets upright: both show
  // "Hello" upright, its baseline 92 points below the top of the page as shown.
  struct Case {
    const char* name;
    std::string content;
    int rotate;
  };
  const Case cases[] = {{"upright page", "BT /F1 10 Tf 72 700 Td (Hello) Tj ET", 0},
                        {"turned page", "BT /F1 10 Tf 0 1 -1 0 92 72 Tm (Hello) Tj ET", 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PdfFixture pdf;
    const int index = pdf.AddPage(c.content, 612, 792, c.rotate);
    pdf.AddFont(index, "F1", "Helvetica");
    const auto path = dir / "words.pdf";
    pdf.Save(path);
    TextPassRun text(path, 0, true);
    ASSERT_TRUE(text.ok());
    CDocProcessor processor;
    ASSERT_NE(processor.FontManager(), nullptr);
    processor.FontManager()->Reset();
    CTextPage page;
    page.rect = c.rotate == 0 ? RectF{0, 0, 612, 792} : RectF{0, 0, 792, 612};
    std::vector<const DrawGroup*> shapes;
    ExtractTextWords(page, FontCoverage::kCount, processor, text.page(), shapes, text.fonts(),
                     text.session());
    const auto words = PageWords(page);
    ASSERT_EQ(words.size(), 1u);
    const CTextWord& word = *words[0];
    float ascender = 0;
    float descender = 0;
    if (!FontService::Instance().BoxShares(word.format.fontName, false, false, ascender, descender))
      GTEST_SKIP() << "no face installed for " << WideToUtf8(word.format.fontName);
    const float baseline = 92;
    EXPECT_NEAR(word.rect.y + ascender * 10, baseline, 0.01) << WideToUtf8(word.format.fontName);
    EXPECT_NEAR(word.rect.height, (ascender - descender) * 10, 0.01);
    ASSERT_EQ(word.charRects.size(), 5u);
    EXPECT_FLOAT_EQ(word.charRects[0].y, word.rect.y);
    EXPECT_FLOAT_EQ(word.charRects[4].height, word.rect.height);
  }
}

TEST(TextWords, NothingToChooseWithoutCjkWords) {
  CFontManager manager;
  manager.Reset();
  CTextPage page;
  ChooseFallbackFonts(page, manager);
  EXPECT_TRUE(page.fontSubstitutions.empty());
}

// Every text measures 5 points wide per character and 9 high.
bool FixedMeasure(const WString& text, const WString&, float, bool, bool, float& width,
                  float& height) {
  width = 5.0f * static_cast<float>(text.size());
  height = 9;
  return true;
}

bool FailingMeasure(const WString&, const WString&, float, bool, bool, float&, float&) {
  return false;
}

// The words the tests make, kept for the whole test program.
nsPDFData::NodeArena& TestWords() {
  static nsPDFData::NodeArena arena;
  return arena;
}

CTextWord* Word(float x, float y, float w, float h, float size = 10) {
  CTextWord* word = TestWords().Make<CTextWord>();
  word->text = u"w";
  word->rect = {x, y, w, h};
  word->format.size = size;
  return word;
}

TEST(TextWords, ContinuesLineTable) {
  // A blank is 5 wide: gaps below 10 continue, when the size allows the gap and heights match.
  const struct {
    float gap, height, size;
    bool result;
  } cases[] = {{0, 10, 10, true}, {9.9f, 10, 10, true},  {10, 10, 10, false}, {-3, 10, 10, true},
               {4, 18, 10, true}, {4, 18.1f, 10, false}, {8, 10, 7, false}};
  for (const auto& c : cases) {
    CTextWord* previous = Word(0, 0, 20, 10, c.size);
    CTextWord* word = Word(20 + c.gap, 0, 20, c.height);
    EXPECT_EQ(ContinuesLine(*word, *previous, FixedMeasure), c.result)
        << c.gap << " " << c.height << " " << c.size;
  }
  CTextWord* previous = Word(0, 0, 20, 10);
  CTextWord* word = Word(21, 0, 20, 10);
  EXPECT_FALSE(ContinuesLine(*word, *previous, FailingMeasure));
  EXPECT_FALSE(ContinuesLine(*word, *previous, nullptr));
}

TEST(TextWords, ContinuesPreviousLineTable) {
  // 1.5 blanks = 7.5 points.
  const struct {
    float gap, dy, height;
    bool result;
  } cases[] = {{0, 0, 10, true},     {7.4f, 0, 10, true}, {7.5f, 0, 10, false}, {-1, 0, 10, false},
               {3, 2.5f, 10, false}, {3, 1.9f, 10, true}, {3, 0, 13.1f, false}};
  for (const auto& c : cases) {
    CTextLine last(nsPDFData::kTextLine);
    last.words.push_back(Word(0, 0, 20, 10));
    last.rect = {0, 0, 20, 10};
    CTextLine line(nsPDFData::kTextLine);
    line.words.push_back(Word(20 + c.gap, c.dy, 20, c.height));
    line.rect = line.words.front()->rect;
    EXPECT_EQ(ContinuesPreviousLine(line, last, FixedMeasure), c.result)
        << c.gap << " " << c.dy << " " << c.height;
  }
}

TEST(TextWords, ContinuesRightToLeftRowTable) {
  // The other line spans 100..140; the new one is 20 wide, left or right of it by `gap`.
  // 1.5 blanks = 7.5 points, on either side, but only where Hebrew or Arabic is in play.
  const struct {
    const char16_t* text;
    float gap;
    bool leftOfOther;
    bool result;
  } cases[] = {{u"\u05E9", 3, true, true},    {u"\u05E9", 3, false, true},
               {u"\u0639", 7.4f, true, true}, {u"\u0639", 7.5f, true, false},
               {u"\u05E9", -1, true, false},  {u"w", 3, true, false}};
  for (const auto& c : cases) {
    CTextLine other(nsPDFData::kTextLine);
    other.words.push_back(Word(120, 0, 20, 10));
    other.words.push_back(Word(100, 0, 20, 10));  // right to left: the leftmost comes last
    other.rect = {100, 0, 40, 10};
    CTextLine line(nsPDFData::kTextLine);
    CTextWord* word = Word(c.leftOfOther ? 80 - c.gap : 140 + c.gap, 0, 20, 10);
    word->text = c.text;
    line.words.push_back(word);
    line.rect = word->rect;
    if (c.text[0] != u'w') {
      for (CTextBase* w : other.words) nsPDFData::AsWord(w)->text = c.text;
    }
    EXPECT_EQ(ContinuesRightToLeftRow(line, other, FixedMeasure), c.result)
        << c.gap << " " << c.leftOfOther;
  }
}

TEST(TextWords, TwoTextLinesOnOneBaselineJoin) {
  TempDir dir;
  // "first" ends at 91.33; "second" (size 10) starts 9.5 further on: beyond the 9 points that keep
  // a text line together, within the 1.5 blanks that join lines.
  WordsRun run(MakePdf(
      dir, "BT /F1 12 Tf 72 720 Td (first) Tj ET BT /F1 10 Tf 100.83 720 Td (second) Tj ET"));
  ASSERT_TRUE(run.text.ok());
  int textLines = 0;
  for (const TextBlock& b : run.text.page().blocks) textLines += static_cast<int>(b.lines.size());
  EXPECT_EQ(textLines, 2);
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{"first|second"}));
  EXPECT_EQ(run.page.blocks.size(), 1u);
}

TEST(TextWords, FlatWordsTakeMeasuredHeights) {
  TempDir dir;
  TextPassRun text(MakePdf(dir, "BT /F1 1 Tf 12 0 0 0.01 72 720 Tm (Flat) Tj ET"));
  ASSERT_TRUE(text.ok());
  CDocProcessor processor{WithoutFontManager{}};
  processor.SetMeasureCallback(FixedMeasure);
  CTextPage page;
  page.rect = {0, 0, 612, 792};
  std::vector<const DrawGroup*> shapes;
  ExtractTextWords(page, FontCoverage::kLeave, processor, text.page(), shapes, nullptr,
                   text.session());
  ASSERT_EQ(page.blocks.size(), 1u);
  const CTextLine* block = nsPDFData::AsLine(page.blocks.front());
  const CTextLine* line =
      nsPDFData::AsLine(nsPDFData::AsLine(block->children.front())->children.front());
  const CTextWord* word = nsPDFData::AsWord(line->words.front());
  EXPECT_FLOAT_EQ(word->rect.height, 9);
  EXPECT_FLOAT_EQ(word->charRects[1].width, 5);
  EXPECT_FLOAT_EQ(word->rect.width, word->charRects[3].x + 5 - word->charRects[0].x);
}

}  // namespace

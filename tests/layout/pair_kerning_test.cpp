/*
 * Checks how MarkPairKerning sets each word's kerned flag from the gap between its painted width,
 * held in rect.width, and the width the given measure callback returns. Each case builds a page,
 * then sets face origins and widths, and only then marks it, because marking reads both. The first
 * test shifts widths by hand against a fake measure; the second paints with real shaped or
 * unshaped widths.
 */
#include "layout/flow/pair_kerning.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/measure.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextWord;

TEST(PairKerning, ReadFromOwnFaceWordsPaintedNarrowerThanMeasured) {
  struct Case {
    const char* name;
    FaceOrigin face;
    std::vector<int> narrowed;  // indexes of the words painted 0.6 pt narrower than measured
    bool kerned;
  };
  const Case cases[] = {
      {"a few words tightened by pairs", FaceOrigin::kDocument, {1, 4}, true},
      {"one odd word", FaceOrigin::kDocument, {2}, false},
      {"every word narrower: spacing of its own", FaceOrigin::kDocument, {0, 1, 2, 3, 4, 5}, false},
      {"a stand-in face measures other widths", FaceOrigin::kStandIn, {1, 4}, false},
      {"every word as measured", FaceOrigin::kDocument, {}, false},
  };
  for (const Case& c : cases) {
    PageBuilder b;
    std::vector<CTextWord*> words;
    for (CTextWord* w : WordsOf(b.RawLine("Yonder raven walnut falcon Valley tower", 72, 100))) {
      w->format.faceOrigin = c.face;
      words.push_back(w);
    }
    // Indexes 1 and 4 narrow "raven" and "Valley" only.
    for (int i : c.narrowed) words[static_cast<std::size_t>(i)]->rect.width -= 0.6f;
    MarkPairKerning(*b.page(), FakeMeasure);
    // All six words share one style, so they are expected to agree: with 1 and 4 narrowed, the
    // four untouched words must be marked too.
    for (const CTextWord* w : words) EXPECT_EQ(w->kerned != 0, c.kerned) << c.name;
  }
}

// A document may kern its headings and not its body. Words that kerning tightens tell, style by
// style, which widths the page painted them at: a style painted at its unkerned widths stays
// unkerned on a page whose headings are kerned.
TEST(PairKerning, StyleWhoseWordsWerePaintedUnkernedStaysUnkerned) {
  struct Case {
    const char* name;
    bool bodyPaintedKerned;
    bool bodyKerned;
  };
  const Case cases[] = {
      {"kerned headings over a kerned body", true, true},
      {"kerned headings over an unkerned body", false, false},
  };
  for (const Case& c : cases) {
    PageBuilder b;
    const LineWords heading =
        WordsOf(b.RawLine("Yonder Tower Valley", 72, 100, {{16, "Cambria", true}}));
    // The styles differ in size and weight, not family. "Yonder" and "Tower" stand in both lines,
    // so in the second case the same text must end up kerned in one and unkerned in the other.
    const LineWords body = WordsOf(b.RawLine(
        "Today the stone and Wave. of the Yonder old mill and Tower", 72, 130, {{11, "Cambria"}}));
    auto paint = [](const LineWords& words, bool kerned) {
      for (CTextWord* w : words) {
        w->format.faceOrigin = FaceOrigin::kDocument;
        float width = 0;
        float height = 0;
        (kerned ? MeasureShapedText : MeasureText)(w->text, w->format.fontName, w->format.size,
                                                   w->format.bold, w->format.italic, width, height);
        w->rect.width = width;
      }
    };
    paint(heading, true);
    paint(body, c.bodyPaintedKerned);
    // Measuring without shaping gives the unkerned widths, against which shaped words show their
    // tightening.
    MarkPairKerning(*b.page(), &MeasureText);
    for (const CTextWord* w : heading) EXPECT_TRUE(w->kerned) << c.name;
    for (const CTextWord* w : body) EXPECT_EQ(w->kerned != 0, c.bodyKerned) << c.name;
  }
}

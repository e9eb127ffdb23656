#include "layout/flow/pair_kerning.h"

#include <gtest/gtest.h>

#include <vector>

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
    for (int i : c.narrowed) words[static_cast<std::size_t>(i)]->rect.width -= 0.6f;
    MarkPairKerning(*b.page(), FakeMeasure);
    for (const CTextWord* w : words) EXPECT_EQ(w->kerned != 0, c.kerned) << c.name;
  }
}

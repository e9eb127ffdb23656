// Words, containers and container copies of the page model.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "model/logic_table.h"
#include "model/text_line.h"
#include "model/text_word.h"
#include "tracked.h"

using namespace nsPDFData;

namespace {

RectF Box(float x) { return RectF{x, 0, 1, 2}; }

CTextWord* NewWord(const char16_t* text) {
  auto* word = new CTextWord;
  for (const char16_t* c = text; *c != 0; ++c)
    word->AppendCodePoint(*c, Box(static_cast<float>(c - text)));
  return word;
}

// block (5) > paragraph (4) > line (1) > words, the tree text extraction builds.
CTextLine* NewBlockOfWords(std::vector<CTextBase*> words) {
  auto* line = new CTextLine(kTextLine);
  for (CTextBase* w : words) line->words.push_back(w);
  auto* paragraph = new CTextLine(kTextParagraph);
  paragraph->children.push_back(line);
  auto* block = new CTextLine(kTextBlock);
  block->children.push_back(paragraph);
  return block;
}

CTextLine* OnlyChild(const CTextLine* container) {
  EXPECT_EQ(container->children.size(), 1u);
  return AsLine(container->children.front());
}

}  // namespace

TEST(ModelWord, NewWordHasDocumentedDefaults) {
  CTextWord word;
  EXPECT_EQ(word.kind, kTextWord);
  EXPECT_EQ(word.linkKind, -1);
  EXPECT_TRUE(word.linkText.empty());
  EXPECT_EQ(word.alpha, 1.0);
  EXPECT_EQ(word.scalePercent, 100);
  EXPECT_EQ(word.scalePercentAlt, 100);
  EXPECT_EQ(word.spacesAfter, 1);
  for (double v : {word.red, word.green, word.blue, word.highlightRed, word.highlightAlpha})
    EXPECT_EQ(v, 0);
  for (float v : {word.rect.x, word.rect.width, word.measuredWidth, word.spaceWidth,
                  word.charSpacing, word.spaceAdjust, word.tabPosition, word.format.size}) {
    EXPECT_EQ(v, 0);
  }
  EXPECT_EQ(word.itemNo, 0);
  EXPECT_EQ(word.format.underlineKind, 0);
}

TEST(ModelWord, CharRectsFollowCodeUnits) {
  struct Case {
    char32_t codePoint;
    std::u16string units;
  };
  const Case cases[] = {
      {U'A', u"A"},
      {U'\u4E2D', u"\u4E2D"},
      {U'\U0001F600', u"\U0001F600"},  // surrogate pair: two units, the same box twice
      {0xD800, u"\uFFFD"},             // a lone surrogate is no character
      {0x110000, u"\uFFFD"},
  };
  for (const Case& c : cases) {
    CTextWord word;
    word.AppendCodePoint(U'x', Box(0));
    word.AppendCodePoint(c.codePoint, Box(7));
    EXPECT_EQ(word.text, u"x" + c.units);
    ASSERT_TRUE(word.CharRectsMatchText());
    for (std::size_t i = 1; i < word.charRects.size(); ++i) EXPECT_EQ(word.charRects[i].x, 7);
  }
}

TEST(ModelWord, AppendAndEraseKeepOneBoxPerUnit) {
  std::unique_ptr<CTextWord> word(NewWord(u"abcd"));
  word->AppendChars(*word, 1, 2);  // from itself
  EXPECT_EQ(word->text, u"abcdbc");
  ASSERT_TRUE(word->CharRectsMatchText());
  EXPECT_EQ(word->charRects[4].x, 1);
  EXPECT_EQ(word->charRects[5].x, 2);

  word->AppendChars(*word, 5, 100);  // clamped to the end
  word->AppendChars(*word, 100, 1);  // past the end: nothing
  EXPECT_EQ(word->text, u"abcdbcc");
  word->EraseChars(1, 2);
  EXPECT_EQ(word->text, u"adbcc");
  EXPECT_EQ(word->charRects[1].x, 3);
  word->EraseChars(3, 100);
  word->EraseChars(100, 1);
  EXPECT_EQ(word->text, u"adb");
  EXPECT_TRUE(word->CharRectsMatchText());
}

TEST(ModelWord, KindsAreToldApartByCasts) {
  CTextWord word;
  CTextLine line(kTextParagraph);
  CLogicTable table;
  EXPECT_EQ(AsWord(&word), &word);
  EXPECT_EQ(AsLine(&word), nullptr);
  EXPECT_EQ(AsWord(&line), nullptr);
  EXPECT_EQ(AsTable(&line), nullptr);
  EXPECT_EQ(AsLine(&table), &table);
  EXPECT_EQ(table.kind, kTextTable);
  EXPECT_EQ(AsLineCopy(&line), nullptr);
}

TEST(ModelLine, NewContainerHasDocumentedDefaults) {
  CTextLine line(kTextBlock);
  EXPECT_EQ(line.kind, kTextBlock);
  EXPECT_EQ(line.uniformFont, 1);
  EXPECT_EQ(line.maxFontSize, -1.0f);
  EXPECT_EQ(line.lineRule, 0);
  EXPECT_EQ(line.firstItemNo, 0);
  EXPECT_EQ(line.isSpacer, 0);
  EXPECT_TRUE(line.words.empty() && line.children.empty() && line.gutters.empty());
}

TEST(ModelLine, DeletingAContainerDeletesItsWholeTree) {
  int deaths = 0;
  auto* inner = new CTextLine(kTextLine);
  inner->words.push_back(new TrackedObject(&deaths));
  inner->words.push_back(new TrackedObject(&deaths));
  auto* paragraph = new CTextLine(kTextParagraph);
  paragraph->children.push_back(inner);
  paragraph->children.push_back(new TrackedObject(&deaths, kTextLine));
  paragraph->gutters.push_back(RectF{1, 0, 2, 0});
  delete static_cast<CTextBase*>(paragraph);  // through the virtual destructor
  EXPECT_EQ(deaths, 3);
}

TEST(ModelLineCopy, CopyDuplicatesContainersAndSharesWords) {
  int deaths = 0;
  std::unique_ptr<CTextLine> source(
      NewBlockOfWords({new TrackedObject(&deaths), new TrackedObject(&deaths)}));
  CTextLine* sourceParagraph = OnlyChild(source.get());
  CTextLine* sourceLine = OnlyChild(sourceParagraph);
  source->rect = RectF{1, 2, 3, 4};
  source->firstItemNo = 7;
  source->spaceBefore = 5;
  source->uniformFont = 0;
  source->lineRule = kLineRuleExact;
  source->gutters.push_back(RectF{});
  sourceLine->maxFontSize = 12;
  sourceLine->frameRect = RectF{5, 6, 7, 8};

  auto copy = std::make_unique<CTextLineCopy>(*source);
  EXPECT_EQ(copy->kind, kTextBlock);
  EXPECT_EQ(copy->rect.width, 3);
  EXPECT_EQ(copy->firstItemNo, 7);
  EXPECT_EQ(copy->ownsWords, 0);
  // Paragraph properties are not carried over.
  EXPECT_EQ(copy->spaceBefore, 0);
  EXPECT_EQ(copy->uniformFont, 1);
  EXPECT_EQ(copy->lineRule, 0);
  EXPECT_TRUE(copy->gutters.empty());

  CTextLine* paragraph = OnlyChild(copy.get());
  CTextLine* line = OnlyChild(paragraph);
  ASSERT_NE(AsLineCopy(paragraph), nullptr);
  ASSERT_NE(AsLineCopy(line), nullptr);
  EXPECT_NE(paragraph, sourceParagraph);
  EXPECT_NE(line, sourceLine);
  EXPECT_EQ(line->maxFontSize, 12);
  EXPECT_EQ(line->frameRect.height, 8);
  EXPECT_EQ(line->words, sourceLine->words);  // the same word objects

  // The containers are independent: changing the copy leaves the source alone.
  line->words.pop_front();
  paragraph->rect.x = 99;
  EXPECT_EQ(sourceLine->words.size(), 2u);
  EXPECT_EQ(sourceParagraph->rect.x, 0);

  copy.reset();  // a copy dies first: the source's words stay
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(sourceLine->words.size(), 2u);
  source.reset();
  EXPECT_EQ(deaths, 2);
}

TEST(ModelLineCopy, CopyWithOwnsWordsDeletesWordsAtEveryLevel) {
  int deaths = 0;
  std::unique_ptr<CTextLine> source(
      NewBlockOfWords({new TrackedObject(&deaths), new TrackedObject(&deaths)}));
  auto* secondLine = new CTextLine(kTextLine);
  secondLine->words.push_back(new TrackedObject(&deaths));
  OnlyChild(source.get())->children.push_back(secondLine);

  auto* copy = new CTextLineCopy(*source);
  // The words move to the copy (as when they move into a table cell): the source lets go of them.
  for (CTextBase* line : OnlyChild(source.get())->children) AsLine(line)->words.clear();
  copy->ownsWords = 1;
  delete copy;
  EXPECT_EQ(deaths, 3);
  source.reset();
  EXPECT_EQ(deaths, 3);
}

TEST(ModelLineCopy, WhatEachKindCopies) {
  struct Case {
    TextKind kind;
    bool copiesWords;
    bool copiesChildren;
  };
  const Case cases[] = {
      {kTextLine, true, false},   {kTextFormattedParagraph, false, false},
      {kTextTable, false, false}, {kTextParagraph, false, true},
      {kTextBlock, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    int deaths = 0;
    CTextLine source(c.kind);
    source.words.push_back(new TrackedObject(&deaths));
    source.children.push_back(new CTextLine(kTextLine));
    source.children.push_back(new TrackedObject(&deaths));  // not a container: never copied
    {
      CTextLineCopy copy(source);
      EXPECT_EQ(copy.kind, c.kind);
      EXPECT_EQ(copy.words.size(), c.copiesWords ? 1u : 0u);
      EXPECT_EQ(copy.children.size(), c.copiesChildren ? 1u : 0u);
    }
    EXPECT_EQ(deaths, 0);
  }
}

TEST(ModelLineCopy, TableChildBecomesAPlainContainer) {
  CTextLine paragraph(kTextParagraph);
  auto* table = new CLogicTable;
  table->rowBounds = {0, 10, 20};
  table->cells.push_back(std::make_unique<CLogicCell>());
  paragraph.children.push_back(table);
  CTextLineCopy copy(paragraph);
  ASSERT_EQ(copy.children.size(), 1u);
  EXPECT_EQ(copy.children.front()->kind, kTextTable);
  EXPECT_EQ(AsTable(copy.children.front()), nullptr);
}

TEST(ModelLineCopy, EmptyCopyContainerKeepsTheGivenOwnership) {
  int deaths = 0;
  auto* spacer = new CTextLineCopy(kTextFormattedParagraph, 1);
  spacer->words.push_back(new TrackedObject(&deaths));
  delete spacer;
  EXPECT_EQ(deaths, 1);

  auto* shared = new TrackedObject(&deaths);
  {
    CTextLineCopy borrowing(kTextLine, 0);
    borrowing.words.push_back(shared);
  }
  EXPECT_EQ(deaths, 1);
  delete shared;
}

// Words, containers, container views and the arena that owns them all.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "model/logic_table.h"
#include "model/text_line.h"
#include "model/text_page.h"
#include "model/text_word.h"
#include "tracked.h"

using namespace nsPDFData;

namespace {

// All boxes have the same size, so x works as a tag that tells which character a box came from.
RectF Box(float x) { return RectF{x, 0, 1, 2}; }

// Each character gets its index as the x of its box, so "abcd" has boxes at 0, 1, 2 and 3. The
// text is fed one UTF-16 unit at a time, so it must hold no surrogate pairs: each half would
// arrive alone and become U+FFFD.
CTextWord* NewWord(NodeArena& arena, const char16_t* text) {
  CTextWord* word = arena.Make<CTextWord>();
  for (const char16_t* c = text; *c != 0; ++c)
    word->AppendCodePoint(*c, Box(static_cast<float>(c - text)));
  return word;
}

// block (5) > paragraph (4) > line (1) > words, the tree text extraction builds.
CTextLine* NewBlockOfWords(NodeArena& arena, std::vector<CTextBase*> words) {
  // Each level only lists the one below it, and the arena owns the containers made here. The words
  // must outlive the block's use too, so callers make them in the same arena.
  CTextLine* line = arena.Make<CTextLine>(kTextLine);
  for (CTextBase* w : words) line->words.push_back(w);
  CTextLine* paragraph = arena.Make<CTextLine>(kTextParagraph);
  paragraph->children.push_back(line);
  CTextLine* block = arena.Make<CTextLine>(kTextBlock);
  block->children.push_back(paragraph);
  return block;
}

// The container must have a child: the size check only records a failure and goes on, because
// gtest's fatal ASSERT macros need a function returning void, and `front()` on an empty list is
// undefined. The result is null when the child is not a container.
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
  // The last two inputs are not valid characters: 0xD800 is half of a pair, and 0x110000 is one
  // past the last Unicode code point, 0x10FFFF. Each is stored as a single U+FFFD, so it still
  // takes exactly one box.
  const Case cases[] = {
      {U'A', u"A"},
      {U'\u4E2D', u"\u4E2D"},
      {U'\U0001F600', u"\U0001F600"},  // surrogate pair: two units, the same box twice
      {0xD800, u"\uFFFD"},             // a lone surrogate is no character
      {0x110000, u"\uFFFD"},
  };
  for (const Case& c : cases) {
    CTextWord word;
    // The leading x keeps its box at 0, so the loop below starts at index 1 and meets only boxes
    // of the tested code point. For U+1F600 these are indexes 1 and 2, both at 7.
    word.AppendCodePoint(U'x', Box(0));
    word.AppendCodePoint(c.codePoint, Box(7));
    EXPECT_EQ(word.text, u"x" + c.units);
    ASSERT_TRUE(word.CharRectsMatchText());
    for (std::size_t i = 1; i < word.charRects.size(); ++i) EXPECT_EQ(word.charRects[i].x, 7);
  }
}

TEST(ModelWord, AppendAndEraseKeepOneBoxPerUnit) {
  NodeArena arena;
  CTextWord* word = NewWord(arena, u"abcd");
  // Source and target are the same word, so the appended part must not be disturbed by the growth
  // of the text. Position 1 and count 2 take "bc", whose boxes 1 and 2 land at indexes 4 and 5.
  word->AppendChars(*word, 1, 2);  // from itself
  EXPECT_EQ(word->text, u"abcdbc");
  ASSERT_TRUE(word->CharRectsMatchText());
  EXPECT_EQ(word->charRects[4].x, 1);
  EXPECT_EQ(word->charRects[5].x, 2);

  // Position 5 is the last of six units, so only one "c" is left to take despite the count of 100.
  word->AppendChars(*word, 5, 100);  // clamped to the end
  word->AppendChars(*word, 100, 1);  // past the end: nothing
  EXPECT_EQ(word->text, u"abcdbcc");
  // This removes the "bc" at positions 1 and 2. The "d" moves up to index 1 and brings its box
  // along, hence the x of 3 below.
  word->EraseChars(1, 2);
  EXPECT_EQ(word->text, u"adbcc");
  EXPECT_EQ(word->charRects[1].x, 3);
  // The count is cut at the end of the text, which removes the closing "cc"; the next call starts
  // past the end and removes nothing.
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
  // A table is also a line, so code that needs to treat tables differently has to ask AsTable
  // before it settles for AsLine.
  EXPECT_EQ(AsLine(&table), &table);
  EXPECT_EQ(table.kind, kTextTable);
  EXPECT_EQ(AsLineView(&line), nullptr);
}

TEST(ModelLine, EveryContainerAndNothingElseCastsToALine) {
  CTextWord word;
  CTextPage page;
  CTextLine line(kTextBlock);
  CTextLineView view(kTextLine);
  CLogicTable table;
  EXPECT_EQ(AsLine(&line), &line);
  EXPECT_EQ(AsLine(&view), &view);
  EXPECT_EQ(AsLine(static_cast<CTextBase*>(&table)), &table);
  EXPECT_EQ(AsLine(&word), nullptr);
  EXPECT_EQ(AsLine(&page), nullptr);
  // The casts choose between the const and the non-const overload, and each has to pass null
  // through as null.
  EXPECT_EQ(AsLine(static_cast<CTextBase*>(nullptr)), nullptr);
  EXPECT_EQ(AsLine(static_cast<const CTextBase*>(nullptr)), nullptr);
  // The kind a pass gives an object later does not change what it is.
  word.kind = kTextParagraph;
  // The two kinds are now swapped, so a cast that went by `kind` would give the wrong answer for
  // both objects.
  line.kind = kTextWord;
  EXPECT_EQ(AsLine(&word), nullptr);
  EXPECT_EQ(AsLine(static_cast<const CTextBase*>(&line)), &line);
}

TEST(ModelCasts, EachCastTakesItsOwnClassOnlyWhateverTheKind) {
  CTextWord word;
  CTextPage page;
  CTextLine line(kTextLine);
  // A view takes the kind of what it views, a table's too, and stays a view.
  CTextLineView tableKindView(kTextTable);
  CLogicTable table;
  int deaths = 0;
  // This object claims to be a word by its kind but is of another class, so AsWord must refuse it.
  TrackedObject other(&deaths, kTextWord);
  struct Case {
    const char* name;
    CTextBase* object;
    bool word, line, view, table;
  };
  // The flags follow the class of each object: the view with a table's kind is a line and a view
  // but no table, while the real table is a line and a table but no view.
  for (const Case& c : {Case{"word", &word, true, false, false, false},
                        Case{"page", &page, false, false, false, false},
                        Case{"line", &line, false, true, false, false},
                        Case{"view", &tableKindView, false, true, true, false},
                        Case{"table", &table, false, true, false, true},
                        Case{"other leaf", &other, false, false, false, false}}) {
    SCOPED_TRACE(c.name);
    const CTextBase* object = c.object;
    EXPECT_EQ(AsWord(object) != nullptr, c.word);
    EXPECT_EQ(AsLine(object) != nullptr, c.line);
    EXPECT_EQ(object->IsContainer(), c.line);
    EXPECT_EQ(AsLineView(object) != nullptr, c.view);
    EXPECT_EQ(AsTable(object) != nullptr, c.table);
    // The checks above go through a const pointer; this one repeats the table cast through the
    // non-const overload.
    EXPECT_EQ(AsTable(c.object) != nullptr, c.table);
  }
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

TEST(ModelArena, ContainersOnlyListTheirObjectsTheArenaFreesThemAllAtOnce) {
  int deaths = 0;
  {
    NodeArena arena;
    CTextLine* paragraph = arena.Make<CTextLine>(kTextParagraph);
    CTextLine* inner = arena.Make<CTextLine>(kTextLine);
    inner->words.push_back(arena.Make<TrackedObject>(&deaths));
    inner->words.push_back(arena.Make<TrackedObject>(&deaths));
    paragraph->children.push_back(inner);
    // Dropped from every list, an object still lives as long as the arena.
    arena.Make<TrackedObject>(&deaths, kTextLine);
    paragraph->children.clear();
    inner->words.clear();
    EXPECT_EQ(deaths, 0);
    // The five are the paragraph, the inner line and three tracked objects, one of which was never
    // in a list. Only the tracked ones count their deaths, hence 3 after the scope.
    EXPECT_EQ(arena.size(), 5u);
  }
  EXPECT_EQ(deaths, 3);
}

TEST(ModelArena, AdoptsWhatWasMadeElsewhere) {
  int deaths = 0;
  {
    NodeArena arena;
    TrackedObject* adopted = arena.Adopt(std::make_unique<TrackedObject>(&deaths));
    EXPECT_NE(adopted, nullptr);
    // Adopting an empty pointer gives null back and adds no entry, so the size stays at 1.
    EXPECT_EQ(arena.Adopt(std::unique_ptr<CLogicTable>()), nullptr);
    EXPECT_EQ(arena.size(), 1u);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(ModelLineView, ViewCopiesContainersAndListsTheSameWords) {
  NodeArena arena;
  CTextLine* source = NewBlockOfWords(arena, {NewWord(arena, u"a"), NewWord(arena, u"b")});
  CTextLine* sourceParagraph = OnlyChild(source);
  CTextLine* sourceLine = OnlyChild(sourceParagraph);
  // The values set here differ from a new container's, so the checks below can tell a field that
  // was carried over from one left at its default: `uniformFont` is 0 here and 1 in the view.
  source->rect = RectF{1, 2, 3, 4};
  source->firstItemNo = 7;
  source->spaceBefore = 5;
  source->uniformFont = 0;
  source->lineRule = kLineRuleExact;
  source->gutters.push_back(RectF{});
  sourceLine->maxFontSize = 12;
  sourceLine->frameRect = RectF{5, 6, 7, 8};

  CTextLineView* view = MakeView(arena, *source);
  EXPECT_EQ(view->kind, kTextBlock);
  EXPECT_EQ(view->rect.width, 3);
  EXPECT_EQ(view->firstItemNo, 7);
  // Paragraph properties are not carried over.
  EXPECT_EQ(view->spaceBefore, 0);
  EXPECT_EQ(view->uniformFont, 1);
  EXPECT_EQ(view->lineRule, 0);
  EXPECT_TRUE(view->gutters.empty());

  CTextLine* paragraph = OnlyChild(view);
  CTextLine* line = OnlyChild(paragraph);
  ASSERT_NE(AsLineView(paragraph), nullptr);
  ASSERT_NE(AsLineView(line), nullptr);
  EXPECT_EQ(AsLineView(sourceLine), nullptr);
  EXPECT_NE(paragraph, sourceParagraph);
  EXPECT_NE(line, sourceLine);
  EXPECT_EQ(line->maxFontSize, 12);
  EXPECT_EQ(line->frameRect.height, 8);
  // This compares the pointers in the two lists, not the texts, so a view holding equal copies of
  // the words would fail.
  EXPECT_EQ(line->words, sourceLine->words);  // the same word objects

  // The containers are independent: changing the view leaves the source alone.
  line->words.pop_front();
  // The source paragraph's rect was never set, so its x must still be 0 afterwards.
  paragraph->rect.x = 99;
  EXPECT_EQ(sourceLine->words.size(), 2u);
  EXPECT_EQ(sourceParagraph->rect.x, 0);
}

TEST(ModelLineView, WhatEachKindViews) {
  struct Case {
    TextKind kind;
    bool listsWords;
    bool viewsChildren;
  };
  const Case cases[] = {
      {kTextLine, true, false},   {kTextFormattedParagraph, false, false},
      {kTextTable, false, false}, {kTextParagraph, false, true},
      {kTextBlock, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    NodeArena arena;
    CTextLine source(c.kind);
    // Every source gets both a word and children, whatever its kind, so the result shows which
    // list the kind makes the view follow. A formatted paragraph and a table come out with
    // neither.
    source.words.push_back(NewWord(arena, u"w"));
    source.children.push_back(arena.Make<CTextLine>(kTextLine));
    source.children.push_back(NewWord(arena, u"x"));  // not a container: never viewed
    CTextLineView* view = MakeView(arena, source);
    EXPECT_EQ(view->kind, c.kind);
    EXPECT_EQ(view->words.size(), c.listsWords ? 1u : 0u);
    // The source has two children, a line and a word; only the line can be viewed, so the count is
    // 1 and not 2.
    EXPECT_EQ(view->children.size(), c.viewsChildren ? 1u : 0u);
  }
}

TEST(ModelLineView, TableChildIsListedWithItsCells) {
  NodeArena arena;
  CTextLine paragraph(kTextParagraph);
  auto* table = arena.Make<CLogicTable>();
  table->rowBounds = {0, 10, 20};
  table->cells.push_back(std::make_unique<CLogicCell>());
  CTextLine* cellText = NewBlockOfWords(arena, {NewWord(arena, u"inner")});
  // The cell refers to the text block without owning it; block and table both live in the arena,
  // which has to outlast the view as well.
  table->cells.front()->content = cellText;
  paragraph.children.push_back(table);
  CTextLineView* view = MakeView(arena, paragraph);
  ASSERT_EQ(view->children.size(), 1u);
  // The very table, so a table nested in a cell keeps its cells and their text.
  const CLogicTable* listed = AsTable(view->children.front());
  ASSERT_EQ(listed, table);
  ASSERT_EQ(listed->cells.size(), 1u);
  EXPECT_EQ(listed->cells.front()->content.get(), cellText);
}

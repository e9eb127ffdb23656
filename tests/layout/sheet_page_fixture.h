#pragma once
// Builds small text pages for the sheet grid tests: rows of words at given places, in a block,
// column and paragraph of their own, floating text boxes, and the grid's cell texts read back.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text.h"
#include "layout/tables/sheet_grid.h"
#include "model/node_arena.h"
#include "model/text_line.h"
#include "model/text_page.h"
#include "model/text_word.h"

namespace sheet_fixture {

using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

inline RectF Rect(float x, float y, float width, float height) {
  return RectF{x, y, width, height};
}

// Holds the nodes the builders below make; they live as long as the test program.
inline nsPDFData::NodeArena& TestArena() {
  static nsPDFData::NodeArena arena;
  return arena;
}

inline std::unique_ptr<CTextPage> MakePage(float width = 612, float height = 792) {
  auto page = std::make_unique<CTextPage>();
  page->rect = Rect(0, 0, width, height);
  return page;
}

inline CTextLine& AddChild(CTextLine& parent, nsPDFData::TextKind kind, RectF rect) {
  CTextLine* child = TestArena().Make<CTextLine>(kind);
  child->rect = rect;
  parent.children.push_back(child);
  return *child;
}

inline void AddWord(CTextLine& line, const std::string& text, RectF rect, float size) {
  nsPDFData::CTextWord* word = TestArena().Make<nsPDFData::CTextWord>();
  word->rect = rect;
  word->text = Utf8ToWide(text);
  word->format.size = size;
  line.words.push_back(word);
}

// A word of a row of words of their own widths.
struct WordAt {
  std::string text;
  float x = 0;
  float width = 0;
};

// One line at `y` in a block, column and paragraph of its own, whose words have the places and
// widths given.
inline CTextLine& AddRowOfWords(CTextPage& page, float y, const std::vector<WordAt>& words,
                                float size = 10) {
  CTextLine* block = TestArena().Make<CTextLine>(nsPDFData::kTextBlock);
  block->rect = Rect(0, y, 600, size);
  page.blocks.push_back(block);
  CTextLine& column = AddChild(*block, nsPDFData::kTextParagraph, block->rect);
  CTextLine& paragraph = AddChild(column, nsPDFData::kTextFormattedParagraph, block->rect);
  const float x0 = words.front().x;
  const float x1 = words.back().x + words.back().width;
  CTextLine& line = AddChild(paragraph, nsPDFData::kTextLine, Rect(x0, y, x1 - x0, size));
  for (const WordAt& word : words)
    AddWord(line, word.text, Rect(word.x, y, word.width, size), size);
  return line;
}

// One line at `y` in a block, column and paragraph of its own, whose words stand at the given
// x positions, each `width` wide.
inline CTextLine& AddRow(CTextPage& page, float y,
                         const std::vector<std::pair<std::string, float>>& words, float width = 30,
                         float size = 10) {
  std::vector<WordAt> placed;
  for (const auto& [text, x] : words) placed.push_back({text, x, width});
  return AddRowOfWords(page, y, placed, size);
}

// A floating paragraph with one line of one word.
inline void AddTextBox(CTextPage& page, RectF rect, const std::string& text) {
  auto* item = TestArena().Make<CFloatItem>();
  item->rect = rect;
  CTextLine* object = TestArena().Make<CTextLine>(nsPDFData::kTextParagraph);
  object->rect = rect;
  item->object = object;
  CTextLine& paragraph = AddChild(*object, nsPDFData::kTextFormattedParagraph, rect);
  CTextLine& line = AddChild(paragraph, nsPDFData::kTextLine, rect);
  AddWord(line, text, Rect(rect.x, rect.y, 30, rect.height), rect.height);
  page.floatItems.push_back(item);
}

// The words of every grid cell, one space apart, row by row; "" for empty cells.
inline std::vector<std::vector<std::string>> CellTexts(const GridTable& table) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : table.grid) {
    rows.emplace_back();
    for (int cell : row) {
      std::string joined;
      if (cell > 0) {
        for (const GridLine& line : table.shown[cell - 1].lines) {
          for (const GridWord& word : line.words) {
            if (!joined.empty()) joined += ' ';
            joined += WideToUtf8(word.text);
          }
        }
      }
      rows.back().push_back(joined);
    }
  }
  return rows;
}

using Texts = std::vector<std::vector<std::string>>;

}  // namespace sheet_fixture

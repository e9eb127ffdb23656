#pragma once
// Hand-built pages for the writer tests: pages, blocks, columns, paragraphs, lines and words,
// tables, drawings, pictures and floating items, with the fields the layout passes would set.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/page_model.h"

namespace fixture {

// The arena of every node the builder makes: the nodes live as long as the test program, so a
// page or container may take any of them.
nsPDFData::NodeArena& BuilderArena();

using nsPDFData::CLogicTable;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

inline RectF Rect(float x, float y, float width, float height) {
  return RectF{x, y, width, height};
}

std::unique_ptr<CTextPage> MakePage(float width = 612, float height = 792);

// A block (section) of the page; its columns are added with AddColumn.
CTextLine& AddBlock(CTextPage& page, RectF rect);
// A spacer block: an empty section of the given height.
CTextLine& AddSpacerBlock(CTextPage& page, float height, float leftIndent = 0);
CTextLine& AddColumn(CTextLine& block, RectF rect);
// A paragraph with single line spacing unless told otherwise.
CTextLine& AddParagraph(CTextLine& column, RectF rect, int lineRule = 1, float lineSpacing = 12);
CTextLine& AddSpacer(CTextLine& column, float height, float leftIndent = 0);
CTextLine& AddLine(CTextLine& paragraph, RectF rect);
// A word in "Arial" of the given size, black, followed by one blank.
CTextWord& AddWord(CTextLine& line, const std::string& utf8, RectF rect, float size = 12);
// One paragraph of one line of words (split at blanks) in a new single-column block.
CTextLine& AddTextBlock(CTextPage& page, RectF rect, const std::string& utf8, float size = 12);

// A heading block over a two-column block that frames its columns (72 to 272, 320 to 520 pt):
// the left column's justified paragraph ("foot") goes on at the top of the right column ("top"),
// whose own paragraph ("next") follows.
void AddHeadingAndRunningColumns(CTextPage& page);
// The same page with a block below the columns holding a filled table of two rows and two
// columns, from 100 to 400 pt across (edges 100, 250, 400) and 200 to 240 pt down.
void AddRunningColumnsAndTableBelow(CTextPage& page);

// A table inside a new paragraph of the column; cells are added with AddCell.
CLogicTable& AddTable(CTextLine& column, std::vector<float> rowBounds,
                      std::vector<float> colBounds);
CLogicCell& AddCell(CLogicTable& table, int firstRow, int firstCol, int lastRow, int lastCol,
                    const std::string& utf8 = std::string());
// Sets one side (kSideLeft ...) of a cell's border.
void SetBorder(CLogicCell& cell, int side, double red, double green, double blue, int dash,
               float width);
// Adds every cell of a rows x columns grid with a single-slot cell each, text "r<row>c<col>".
void FillGrid(CLogicTable& table);
// The boundaries of `columns` columns `width` points wide from `left`: columns + 1 positions.
std::vector<float> EvenColumnBounds(float left, float width, int columns);

// A drawing group of straight pieces through the points (x, y pairs); closed when the last
// point equals the first.
DrawGroup& AddPolyline(CTextPage& page, const std::vector<float>& xy, int drawingOrder);
// A cubic curve piece group.
DrawGroup& AddCurve(CTextPage& page, float x0, float y0, float x1, float y1, float cx1, float cy1,
                    float cx2, float cy2, int drawingOrder);
void StrokeGroup(DrawGroup& group, double red, double green, double blue, float width, int dash);
void FillGroup(DrawGroup& group, double red, double green, double blue);

ImageItem& AddPicture(CTextPage& page, RectF rect, const std::vector<std::uint8_t>& jpeg,
                      int drawingOrder);
// A floating text box holding one paragraph of one line of words.
CFloatItem& AddTextBox(CTextPage& page, RectF rect, const std::string& utf8, int rotation = 0,
                       float size = 12);
// A line turned a quarter, as a floating item of the page: its words, in reading order, stand
// one above the other at the given boxes (size 10).
CFloatItem& AddUprightLine(CTextPage& page, const std::vector<std::pair<std::string, RectF>>& words,
                           int rotation = 90);

// A solid-colour baseline JPEG of the given pixel size.
std::vector<std::uint8_t> MakeJpeg(int width, int height, std::uint8_t red, std::uint8_t green,
                                   std::uint8_t blue);

}  // namespace fixture

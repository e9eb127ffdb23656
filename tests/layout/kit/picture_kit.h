#pragma once
// Test kit for picture extraction: drawings made of a number of pieces, clipped drawings, placed
// pictures, marked image areas, and a one-line-per-picture dump.
//
//   kit::PageBuilder b;
//   kit::Shape(*b.page(), kit::Rect(10, 10, 30, 30), 40, {.number = 7});   // 40 pieces
//   ExtractPageImages(*b.page());
//   EXPECT_EQ(kit::DumpPictures(*b.page()), "10,10 32x32 #7\n");
#include <memory>
#include <string>
#include <vector>

#include "layout/kit/layout_kit.h"
#include "model/page_model.h"

namespace kit {

struct ShapeStyle {
  int number = 1;  // display item number
  bool filled = false;
  float lineWidth = 1;  // of every piece
  bool visible = true;
};

// A drawing of `pieces` straight pieces spread over its box (diagonals from the left edge to
// the right edge), appended to the page's drawings.
DrawGroup* Shape(nsPDFData::CTextPage& page, const RectF& bounds, int pieces,
                 const ShapeStyle& style = {});
// A one-piece drawing that reaches beyond its clip.
DrawGroup* ClippedShape(nsPDFData::CTextPage& page, const RectF& bounds, const RectF& clip,
                        int number);
// A placed picture, appended to the page's pictures.
ImageItem* Picture(nsPDFData::CTextPage& page, const RectF& rect, int number);

// Marked image areas for a page, which the page only points to.
class MarkedAreas {
 public:
  void Add(nsPDFData::CTextPage& page, const RectF& rect);

 private:
  std::vector<std::unique_ptr<CPageArea>> areas_;
};

// "x,y wxh #number" per picture in list order (numbers with at most one decimal).
std::string DumpPictures(const nsPDFData::CTextPage& page);
// The display item numbers of the page's drawings, in order, as "1 2 3".
std::string DrawingNumbers(const nsPDFData::CTextPage& page);

}  // namespace kit

#pragma once
// Which picture holds a drawing: the plain test, and an index that answers it for many drawings
// without trying every picture each time (a hatched page leaves thousands of small drawings
// beside thousands of pictures).
#include <cmath>
#include <list>
#include <vector>

#include "model/page_model.h"

// Whether every field of the rectangle is a finite number (drawing coordinates may be anything).
inline bool IsFiniteRect(const RectF& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

// True when the picture, grown by `slack` on every side, holds the box.
inline bool PictureHoldsBox(const RectF& picture, const RectF& box, float slack) {
  return picture.x - slack <= box.x && picture.y - slack <= box.y &&
         RightOf(picture) + slack >= RightOf(box) && BottomOf(picture) + slack >= BottomOf(box);
}

// The room a drawing may stick out of a picture that holds it: 2 pt for a filled shape, half the
// stroke of its first piece otherwise.
float HoldingSlack(const DrawGroup& group);

// Pictures filed by position in a grid laid over the page; positions outside it fall into the
// border cells, so every picture is still found. Answers as a scan of the list in order would,
// for pictures of positive width and height (as MergeOverlappingImages leaves them).
class PictureHoldIndex {
 public:
  PictureHoldIndex(const std::list<ImageItem*>& pictures, const RectF& page);

  // The position (in list order) of the first picture holding the box, or -1.
  int FindHolding(const RectF& box, float slack) const;
  ImageItem* At(int position) const { return pictures_[static_cast<std::size_t>(position)]; }
  // Gives the picture at `position` the rectangle `grown`, which must contain its old one.
  void Grow(int position, const RectF& grown);

 private:
  struct CellRange {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    long long Count() const { return static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1); }
    bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  };

  int CellX(float x) const;
  int CellY(float y) const;
  CellRange CellsOf(float x0, float y0, float x1, float y1) const;
  void File(int position, const CellRange& cells, const CellRange& skip);

  std::vector<ImageItem*> pictures_;
  std::vector<std::vector<int>> cells_;  // row-major, side_ x side_
  int side_ = 1;
  float originX_ = 0;
  float originY_ = 0;
  float cellWidth_ = 1;
  float cellHeight_ = 1;
};

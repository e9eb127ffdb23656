// Which picture holds a drawing. The index lays a square grid of about as many cells as there
// are pictures over the page and files each picture in the cells it covers; a question then
// reads only the cells under the drawing, and answers with the first holding picture in list
// order, as a plain scan would.
#include "layout/tables/picture_holding.h"

#include <algorithm>
#include <cmath>

namespace {

// Enough cells for a page of pictures, few enough to stay small on any page size.
constexpr int kMaxSide = 256;
// A filled shape may stick out of its picture by this much (its edge is anti-aliased).
constexpr float kFilledHoldingSlack = 2;

// Cell index of v on an axis of `side` cells; NaN and anything outside land on the border cells.
int CellOnAxis(float v, float origin, float cellSize, int side) {
  const double cell = std::floor((static_cast<double>(v) - origin) / cellSize);
  if (!(cell >= 0)) return 0;
  if (cell >= side - 1) return side - 1;
  return static_cast<int>(cell);
}

}  // namespace

float HoldingSlack(const DrawGroup& group) {
  if (group.filled) return kFilledHoldingSlack;
  return group.items.empty() ? 0 : group.items.front()->lineWidth / 2;
}

PictureHoldIndex::PictureHoldIndex(const std::list<ImageItem*>& pictures, const RectF& page)
    : pictures_(pictures.begin(), pictures.end()) {
  // The grid covers the page; pictures beside it are filed in the border cells.
  RectF frame = page;
  if (!IsFiniteRect(frame) || !(frame.width > 0) || !(frame.height > 0)) frame = RectF{0, 0, 1, 1};
  const double wanted = std::ceil(std::sqrt(static_cast<double>(pictures_.size())));
  side_ = static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(kMaxSide)));
  originX_ = frame.x;
  originY_ = frame.y;
  cellWidth_ = frame.width / static_cast<float>(side_);
  cellHeight_ = frame.height / static_cast<float>(side_);
  cells_.resize(static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_));
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    const RectF& r = pictures_[i]->rect;
    File(static_cast<int>(i), CellsOf(r.x, r.y, RightOf(r), BottomOf(r)), CellRange{});
  }
}

int PictureHoldIndex::CellX(float x) const { return CellOnAxis(x, originX_, cellWidth_, side_); }

int PictureHoldIndex::CellY(float y) const { return CellOnAxis(y, originY_, cellHeight_, side_); }

PictureHoldIndex::CellRange PictureHoldIndex::CellsOf(float x0, float y0, float x1,
                                                      float y1) const {
  CellRange range;
  range.x0 = CellX(std::min(x0, x1));
  range.x1 = CellX(std::max(x0, x1));
  range.y0 = CellY(std::min(y0, y1));
  range.y1 = CellY(std::max(y0, y1));
  return range;
}

void PictureHoldIndex::File(int position, const CellRange& cells, const CellRange& skip) {
  for (int y = cells.y0; y <= cells.y1; ++y) {
    for (int x = cells.x0; x <= cells.x1; ++x) {
      if (skip.Holds(x, y)) continue;
      cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(side_) +
             static_cast<std::size_t>(x)]
          .push_back(position);
    }
  }
}

int PictureHoldIndex::FindHolding(const RectF& box, float slack) const {
  // A picture that holds the box reaches into the box grown by the slack, so only the cells
  // under that are asked; when they outnumber the pictures, trying each picture is cheaper.
  const float reach = std::fabs(slack);
  CellRange range =
      CellsOf(box.x - reach, box.y - reach, RightOf(box) + reach, BottomOf(box) + reach);
  // One more cell each way, so rounding at a cell edge cannot hide a picture.
  range.x0 = std::max(range.x0 - 1, 0);
  range.y0 = std::max(range.y0 - 1, 0);
  range.x1 = std::min(range.x1 + 1, side_ - 1);
  range.y1 = std::min(range.y1 + 1, side_ - 1);
  int best = -1;
  if (range.Count() >= static_cast<long long>(pictures_.size())) {
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
      if (PictureHoldsBox(pictures_[i]->rect, box, slack)) return static_cast<int>(i);
    }
    return -1;
  }
  for (int y = range.y0; y <= range.y1; ++y) {
    for (int x = range.x0; x <= range.x1; ++x) {
      for (int position : cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(side_) +
                                 static_cast<std::size_t>(x)]) {
        if ((best < 0 || position < best) &&
            PictureHoldsBox(pictures_[static_cast<std::size_t>(position)]->rect, box, slack)) {
          best = position;
        }
      }
    }
  }
  return best;
}

void PictureHoldIndex::Grow(int position, const RectF& grown) {
  ImageItem* picture = At(position);
  const RectF& r = picture->rect;
  const CellRange before = CellsOf(r.x, r.y, RightOf(r), BottomOf(r));
  picture->rect = grown;
  File(position, CellsOf(grown.x, grown.y, RightOf(grown), BottomOf(grown)), before);
}

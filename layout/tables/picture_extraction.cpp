// Pictures from a page's drawings. A drawing clipped to a region is part of something drawn
// with a clip (a chart, a logo, a patterned fill), so its clip becomes a picture unless a table
// or a marked area already covers it. The other drawings are gathered into clusters of touching
// shapes, band by band; a cluster with more pieces than its size explains is a diagram and
// becomes a picture, while sparse ones (lines and boxes) stay drawings. Overlapping pictures are
// then merged, and drawings lying inside a picture become part of it.
#include "layout/tables/picture_extraction.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "layout/tables/picture_holding.h"
#include "model/geometry.h"

using nsPDFData::CTextPage;

namespace {

// A clip reaching this far out of a table region still counts as inside it.
constexpr float kTableClipSlack = 6;
// Boxes at most this wide and high are specks, not drawings.
constexpr float kSpeckSize = 2;
// A dense cluster needs at least this many pieces.
constexpr std::size_t kMinClusterItems = 5;
// The picture of a dense cluster reaches this far beyond it right and down, for its strokes.
constexpr float kClusterPictureMargin = 2;
// Pictures smaller than this either way are dropped.
constexpr float kMinPictureSize = 0.1f;
// Words with every channel above this (of 1) are white letters.
constexpr double kWhiteTextChannel = 0.9;

// Touching shapes gathered into one candidate picture. Groups are positions in the list of the
// page's drawings taken out for the pass.
struct ShapeCluster {
  std::vector<std::size_t> groups;
  RectF rect;
};

// Clusters whose rectangles overlap vertically.
struct ClusterBand {
  std::vector<ShapeCluster> clusters;
  RectF rect;
};

bool ClusterLessByTop(const ClusterBand& a, const ClusterBand& b) { return a.rect.y < b.rect.y; }
bool ClusterLessByLeft(const ShapeCluster& a, const ShapeCluster& b) { return a.rect.x < b.rect.x; }

bool OverlapsMarkedArea(const CTextPage& page, const RectF& r) {
  for (const CPageArea* area : page.markedImageAreas) {
    if (area != nullptr && RectsOverlapMuch(r, area->rect)) return true;
  }
  return false;
}

bool InsideGrownRegion(const RectF& region, const RectF& clip) {
  return region.x <= clip.x + kTableClipSlack && region.y <= clip.y + kTableClipSlack &&
         RightOf(region) + kTableClipSlack >= RightOf(clip) &&
         BottomOf(region) + kTableClipSlack >= BottomOf(clip);
}

// Decides whether clipped drawings need a picture, reading each table's words at most once
// (a patterned table may hold thousands of clipped pieces).
class ClipJudge {
 public:
  explicit ClipJudge(const CTextPage& page)
      : page_(page), whiteText_(page.tableAreas.size(), kUnknown) {}

  // True when the clip lies in a marked image area (which becomes a picture of its own), or in a
  // table whose cells are drawn as table borders and fills instead, unless white letters there
  // need their dark background.
  bool IsCovered(const RectF& clip) {
    if (OverlapsMarkedArea(page_, clip)) return true;
    for (std::size_t i = 0; i < page_.tableAreas.size(); ++i) {
      const CPageArea* region = page_.tableAreas[i];
      if (region == nullptr || !InsideGrownRegion(region->rect, clip)) continue;
      if (whiteText_[i] == kUnknown) whiteText_[i] = TableHasWhiteText(*region) ? kYes : kNo;
      if (whiteText_[i] == kNo) return true;
    }
    return false;
  }

 private:
  enum Answer : signed char { kUnknown, kYes, kNo };
  const CTextPage& page_;
  std::vector<Answer> whiteText_;
};

bool AnyWordWhite(const nsPDFData::CTextBase* node) {
  if (node == nullptr) return false;
  if (const auto* word = nsPDFData::AsWord(node)) {
    return word->red > kWhiteTextChannel && word->green > kWhiteTextChannel &&
           word->blue > kWhiteTextChannel;
  }
  const auto* container = nsPDFData::AsLine(node);
  if (container == nullptr) return false;
  for (const nsPDFData::CTextBase* word : container->words) {
    if (AnyWordWhite(word)) return true;
  }
  for (const nsPDFData::CTextBase* child : container->children) {
    if (AnyWordWhite(child)) return true;
  }
  return false;
}

void AppendPicture(CTextPage& page, const RectF& rect, float pixelWidth, float pixelHeight,
                   int number) {
  ImageItem* picture = page.arena.Make<ImageItem>();
  picture->rect = rect;
  picture->pixelWidth = pixelWidth;
  picture->pixelHeight = pixelHeight;
  picture->displayItemNo = number;
  page.images.push_back(picture);
}

// The page's drawings, taken out for the pass. Dropped ones become null; whatever is left goes
// back to the page in its former order, also when the pass is cut short by an exception.
class TakenGroups {
 public:
  explicit TakenGroups(CTextPage& page) : page_(page) { groups_.swap(page.drawGroups); }
  ~TakenGroups() {
    // Compacted in place and swapped back: nothing to allocate, so nothing can fail here.
    groups_.erase(std::remove(groups_.begin(), groups_.end(), nullptr), groups_.end());
    page_.drawGroups.swap(groups_);
  }
  TakenGroups(const TakenGroups&) = delete;
  TakenGroups& operator=(const TakenGroups&) = delete;

  std::size_t size() const { return groups_.size(); }
  DrawGroup* operator[](std::size_t i) const { return groups_[i]; }
  void Drop(std::size_t i) { groups_[i] = nullptr; }

 private:
  CTextPage& page_;
  std::vector<DrawGroup*> groups_;
};

// Goes through the drawings: specks and hidden shapes go, clipped drawings become pictures of their
// clip, the rest become one-cluster bands.
std::vector<ClusterBand> SortOutGroups(CTextPage& page, TakenGroups& groups) {
  std::vector<ClusterBand> bands;
  ClipJudge clips(page);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const DrawGroup& group = *groups[i];
    const RectF& box = group.bounds;
    if (!group.visible || !IsFiniteRect(box) ||
        (box.width <= kSpeckSize && box.height <= kSpeckSize)) {
      groups.Drop(i);
      continue;
    }
    if (group.clipped) {
      if (!clips.IsCovered(group.clipRect)) {
        AppendPicture(page, group.clipRect, box.width, box.height, group.displayItemNo);
      }
      groups.Drop(i);
      continue;
    }
    ClusterBand band;
    band.rect = box;
    band.clusters.push_back(ShapeCluster{{i}, box});
    bands.push_back(std::move(band));
  }
  return bands;
}

// Bands overlapping vertically become one; within a band, clusters overlapping horizontally do.
std::vector<ClusterBand> MergeBands(std::vector<ClusterBand> bands) {
  std::stable_sort(bands.begin(), bands.end(), ClusterLessByTop);
  std::vector<ClusterBand> merged;
  for (ClusterBand& band : bands) {
    if (!merged.empty() && OverlapHeight(merged.back().rect, band.rect) > 0) {
      ClusterBand& current = merged.back();
      current.rect = UnionRect(current.rect, band.rect);
      std::move(band.clusters.begin(), band.clusters.end(), std::back_inserter(current.clusters));
    } else {
      merged.push_back(std::move(band));
    }
  }
  for (ClusterBand& band : merged) {
    std::stable_sort(band.clusters.begin(), band.clusters.end(), ClusterLessByLeft);
    std::vector<ShapeCluster> clusters;
    for (ShapeCluster& cluster : band.clusters) {
      if (!clusters.empty() && OverlapWidth(clusters.back().rect, cluster.rect) > 0) {
        ShapeCluster& current = clusters.back();
        current.rect = UnionRect(current.rect, cluster.rect);
        current.groups.insert(current.groups.end(), cluster.groups.begin(), cluster.groups.end());
      } else {
        clusters.push_back(std::move(cluster));
      }
    }
    band.clusters = std::move(clusters);
  }
  return merged;
}

// A chart or diagram: more pieces than the side of a square of the cluster's area.
bool IsDense(const ShapeCluster& cluster, const TakenGroups& groups) {
  std::size_t pieces = 0;
  for (std::size_t i : cluster.groups) pieces += groups[i]->items.size();
  const RectF& r = cluster.rect;
  if (pieces < kMinClusterItems || !(r.width >= kSpeckSize) || !(r.height >= kSpeckSize))
    return false;
  const double side =
      std::floor(std::sqrt(static_cast<double>(r.width) * static_cast<double>(r.height)));
  return side < static_cast<double>(pieces);
}

void TurnDenseClustersIntoPictures(CTextPage& page, std::vector<ClusterBand>& bands,
                                   TakenGroups& groups) {
  for (ClusterBand& band : bands) {
    for (ShapeCluster& cluster : band.clusters) {
      if (!IsDense(cluster, groups)) continue;
      if (!OverlapsMarkedArea(page, cluster.rect)) {
        int first = INT_MAX;
        for (std::size_t i : cluster.groups) first = std::min(first, groups[i]->displayItemNo);
        const RectF& r = cluster.rect;
        AppendPicture(
            page,
            RectF{r.x, r.y, r.width + kClusterPictureMargin, r.height + kClusterPictureMargin}, 0,
            0, first);
      }
      for (std::size_t i : cluster.groups) groups.Drop(i);
      cluster.groups.clear();
    }
  }
}

// Drawings lying inside a picture become part of it.
void AbsorbHeldDrawings(CTextPage& page, const std::vector<ClusterBand>& bands,
                        TakenGroups& groups) {
  if (page.images.empty()) return;
  PictureHoldIndex index(page.images, page.rect);
  for (const ClusterBand& band : bands) {
    for (const ShapeCluster& cluster : band.clusters) {
      for (std::size_t i : cluster.groups) {
        const DrawGroup& group = *groups[i];
        const int at = index.FindHolding(group.bounds, HoldingSlack(group));
        if (at < 0) continue;
        index.Grow(at, UnionRect(index.At(at)->rect, group.bounds));
        groups.Drop(i);
      }
    }
  }
}

bool HasPositiveFiniteSize(const RectF& r) {
  return IsFiniteRect(r) && r.width >= kMinPictureSize && r.height >= kMinPictureSize;
}

// Pictures of one band, ordered by left; each one overlapping the current picture horizontally is
// merged into it. The survivors move to `done`.
void MergeBand(std::list<ImageItem*>& band, std::list<ImageItem*>& done) {
  band.sort(ImageLessByLeft);
  auto current = band.begin();
  for (auto it = std::next(current); it != band.end();) {
    if (OverlapWidth((*current)->rect, (*it)->rect) > 0) {
      (*current)->rect = UnionRect((*current)->rect, (*it)->rect);
      (*current)->displayItemNo = std::max((*current)->displayItemNo, (*it)->displayItemNo);
      it = band.erase(it);
    } else {
      current = it++;
    }
  }
  done.splice(done.end(), band);
}

}  // namespace

bool TableHasWhiteText(const CPageArea& area) {
  if (area.table == nullptr) return false;
  for (const auto& cell : area.table->cells) {
    if (cell != nullptr && AnyWordWhite(cell->content)) return true;
  }
  return false;
}

ImageItem* FindImageHolding(const CTextPage& page, const DrawGroup& group) {
  const float slack = HoldingSlack(group);
  for (ImageItem* picture : page.images) {
    if (PictureHoldsBox(picture->rect, group.bounds, slack)) return picture;
  }
  return nullptr;
}

void ReplaceImagesByPage(CTextPage& page) {
  page.images.clear();
  page.drawGroups.clear();
  AppendPicture(page, page.rect, 0, 0, 1);
}

namespace {

// Cuts the pictures to the page and drops those left without a positive, finite size.
void ClipPicturesToPage(CTextPage& page) {
  const float pageWidth = page.rect.width;
  const float pageHeight = page.rect.height;
  for (auto it = page.images.begin(); it != page.images.end();) {
    RectF& r = (*it)->rect;
    if (r.x < 0) {
      r.width += r.x;
      r.x = 0;
    }
    if (r.y < 0) {
      r.height += r.y;
      r.y = 0;
    }
    if (r.width > pageWidth) r.width = pageWidth;
    if (r.height > pageHeight) r.height = pageHeight;
    // Also drops a rectangle that is not a number: it could be neither ordered nor placed.
    if (!HasPositiveFiniteSize(r)) {
      it = page.images.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

void MergeOverlappingImages(CTextPage& page) {
  ClipPicturesToPage(page);
  if (page.images.empty()) return;

  // List splicing moves the pictures without allocating, so none can be lost half-way.
  page.images.sort(ImageLessByTop);
  std::list<ImageItem*> done;
  while (!page.images.empty()) {
    std::list<ImageItem*> band;
    band.splice(band.end(), page.images, page.images.begin());
    RectF bandRect = band.front()->rect;
    while (!page.images.empty() && OverlapHeight(bandRect, page.images.front()->rect) > 0) {
      bandRect = UnionRect(bandRect, page.images.front()->rect);
      band.splice(band.end(), page.images, page.images.begin());
    }
    MergeBand(band, done);
  }
  page.images.splice(page.images.end(), done);
  page.images.sort(ImageLessByItemNumber);
}

void ExtractPageImages(CTextPage& page) {
  if (page.drawGroups.empty()) {
    if (!page.images.empty()) MergeOverlappingImages(page);
    return;
  }
  {
    TakenGroups groups(page);
    std::vector<ClusterBand> bands = SortOutGroups(page, groups);
    if (bands.empty()) {
      if (!page.images.empty()) MergeOverlappingImages(page);
      return;
    }
    bands = MergeBands(std::move(bands));
    TurnDenseClustersIntoPictures(page, bands, groups);
    if (!page.images.empty()) MergeOverlappingImages(page);
    AbsorbHeldDrawings(page, bands, groups);
  }  // the drawings that stay return to the page here
  if (page.images.size() > kMaxPagePictures) ReplaceImagesByPage(page);
}

// The page's block list kept in order of top through an ordered index of its blocks (see the
// header for the order kept and when the index turns itself off).
#include "engine/blocks_by_top.h"

#include <algorithm>
#include <cmath>
#include <limits>

using nsPDFData::CTextBase;

namespace {

// Slack (points, and a share of the coordinates) by which a band search starts above the
// tallest block's reach, far more than rounding can move a block's bottom.
constexpr float kReachSlack = 1.0f;
constexpr float kReachSlackShare = 1e-5f;

}  // namespace

BlocksByTop::BlocksByTop(nsPDFData::NodeList& blocks) : blocks_(blocks) {
  blocks_.sort(nsPDFData::LessByTop);
  for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
    if (!Indexable(**it)) {
      TurnOff();
      return;
    }
    const Key key{(*it)->rect.y, nextAfter_++};
    order_.emplace(key, it);
    keys_[*it] = key;
    tallest_ = std::max(tallest_, (*it)->rect.height);
  }
}

bool BlocksByTop::Indexable(const CTextBase& block) const {
  return std::isfinite(block.rect.y) && std::isfinite(block.rect.height) && block.rect.height >= 0;
}

void BlocksByTop::TurnOff() {
  on_ = false;
  order_.clear();
  keys_.clear();
}

void BlocksByTop::Place(CTextBase* block, Key key) {
  const auto at = order_.emplace(key, blocks_.end()).first;
  const auto next = std::next(at);
  at->second = blocks_.insert(next == order_.end() ? blocks_.end() : next->second, block);
  keys_[block] = key;
  tallest_ = std::max(tallest_, block->rect.height);
}

void BlocksByTop::Insert(CTextBase* block) {
  if (on_ && Indexable(*block)) {
    Place(block, {block->rect.y, nextAfter_++});
    return;
  }
  TurnOff();
  blocks_.insert(std::upper_bound(blocks_.begin(), blocks_.end(), block, nsPDFData::LessByTop),
                 block);
}

void BlocksByTop::Moved(CTextBase* block, float oldTop) {
  const float top = block->rect.y;
  if (on_ && Indexable(*block)) {
    tallest_ = std::max(tallest_, block->rect.height);
    if (!(top < oldTop) && !(oldTop < top)) return;
    const auto key = keys_.find(block);
    if (key != keys_.end()) {
      const auto node = order_.find(key->second);
      blocks_.erase(node->second);
      order_.erase(node);
      Place(block, {top, top < oldTop ? nextAfter_++ : nextBefore_--});
      return;
    }
  }
  TurnOff();
  if (!(top < oldTop) && !(oldTop < top)) return;
  blocks_.remove(block);
  auto at = top < oldTop
                ? std::upper_bound(blocks_.begin(), blocks_.end(), block, nsPDFData::LessByTop)
                : std::lower_bound(blocks_.begin(), blocks_.end(), block, nsPDFData::LessByTop);
  blocks_.insert(at, block);
}

BlocksByTop::Iterator BlocksByTop::FirstReaching(float y) const {
  if (!on_ || !std::isfinite(y)) return blocks_.cbegin();
  const float slack = kReachSlack + (std::fabs(y) + tallest_) * kReachSlackShare;
  const auto at =
      order_.lower_bound({y - tallest_ - slack, std::numeric_limits<std::int64_t>::min()});
  return at == order_.end() ? blocks_.cend() : Iterator(at->second);
}

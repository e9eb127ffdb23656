#pragma once
// The page's blocks in top-to-bottom order while words are extracted, with an index by top, so
// that placing a block and finding the blocks beside a word cost logarithmic time on a page of
// many thousands of blocks. The list keeps the order a stable sort by top gives it: a new block
// goes after the blocks at its height; a block whose top rose goes after the blocks at its new
// height, one whose top fell goes before them. A block the index cannot order (a box that is not
// finite, or upside down) turns the index off for the rest of the page: every step then walks
// the list from its start, as it would without an index, so the order stays the same.
#include <cstdint>
#include <list>
#include <map>
#include <memory_resource>
#include <unordered_map>

#include "model/node_arena.h"
#include "model/text_base.h"

class BlocksByTop {
 public:
  using Iterator = nsPDFData::NodeList::const_iterator;

  // Sorts `blocks` by top (stable) and indexes them; the list must outlive the index and change
  // only through it.
  explicit BlocksByTop(nsPDFData::NodeList& blocks);

  // Puts a new block after the blocks at its height.
  void Insert(nsPDFData::CTextBase* block);
  // Moves a block whose box changed (its top was `oldTop`) to where a stable sort would put it.
  void Moved(nsPDFData::CTextBase* block, float oldTop);
  // The first block, in list order, whose bottom may reach down to `y`: every block before it
  // ends above `y`. The list's start when the index is off or `y` is not finite.
  Iterator FirstReaching(float y) const;
  Iterator End() const { return blocks_.cend(); }

 private:
  // Ties of top are kept in list order by a sequence number: later for blocks placed after
  // their equals, earlier (negative) for blocks placed before them.
  struct Key {
    float top;
    std::int64_t sequence;
    bool operator<(const Key& other) const {
      return top < other.top || (top == other.top && sequence < other.sequence);
    }
  };
  using Order = std::pmr::map<Key, nsPDFData::NodeList::iterator>;

  bool Indexable(const nsPDFData::CTextBase& block) const;
  void TurnOff();
  void Place(nsPDFData::CTextBase* block, Key key);

  nsPDFData::NodeList& blocks_;
  bool on_ = true;
  // The index's nodes are carved from blocks the index owns and frees with itself: a page places
  // a block for nearly every line, and two allocations per block were a good share of reading
  // its words. A moved block leaves its old nodes unused until the index dies.
  std::pmr::monotonic_buffer_resource nodes_;
  Order order_{&nodes_};
  std::pmr::unordered_map<const nsPDFData::CTextBase*, Key> keys_{&nodes_};
  float tallest_ = 0;  // the greatest height any indexed block has had
  std::int64_t nextAfter_ = 0;
  std::int64_t nextBefore_ = -1;
};

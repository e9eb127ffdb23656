#pragma once
// Pieces of text (a book's pages, say) kept in order to be read back one at a time later: up to
// a quarter of a megabyte of them stays in memory, the rest goes on to a scratch file, so a job
// of any number of pages holds only where each piece lies. The scratch file is made in the folder
// of a path given, removed from it at once, and gone with the object.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/wstring.h"

class SpooledPieces {
 public:
  // `besidePath` names a file (it need not exist) in the folder for the scratch file.
  explicit SpooledPieces(WString besidePath = {}) : besidePath_(std::move(besidePath)) {}
  ~SpooledPieces();
  SpooledPieces(const SpooledPieces&) = delete;
  SpooledPieces& operator=(const SpooledPieces&) = delete;

  // Keeps `piece` after the others; what has gathered goes to the scratch file now and then (it
  // stays in memory when no scratch file can be made).
  void Add(std::string_view piece);
  std::size_t Count() const { return places_.size(); }
  // Puts the piece at `index` (from 0, below Count) into `out`. False when a write to the
  // scratch file failed or reading it back does.
  bool Read(std::size_t index, std::string& out) const;
  // Forgets every piece and the scratch file; the folder stays the same.
  void Clear();
  // Forgets every piece and the scratch file, and makes the next one beside `besidePath`.
  void Reset(WString besidePath) {
    Clear();
    besidePath_ = std::move(besidePath);
  }

 private:
  struct Place {
    std::uint64_t offset = 0;  // from the first piece's start, over file and memory alike
    std::size_t size = 0;
  };

  WString besidePath_;
  std::vector<Place> places_;
  std::string gathered_;       // the pieces not yet in the scratch file, whole
  std::uint64_t flushed_ = 0;  // bytes in the scratch file; where gathered_ starts
  int scratch_ = -1;
  bool scratchTried_ = false;
  bool failed_ = false;  // a write to the scratch file failed: what it holds is torn
};

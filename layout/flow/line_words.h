#pragma once
// The words of one line, held in the object itself up to a typical line's count. The flow passes
// ask for a line's words many times per line (splitting, aligning, fitting, measuring), and a
// vector made for every answer cost an allocation each time; a longer line spills to the heap.
#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "model/text_word.h"

class LineWords {
 public:
  using value_type = nsPDFData::CTextWord*;
  using const_iterator = nsPDFData::CTextWord* const*;
  using iterator = const_iterator;

  LineWords() = default;
  LineWords(const LineWords&) = default;
  LineWords& operator=(const LineWords&) = default;
  // A moved-from list is empty.
  LineWords(LineWords&& other) noexcept
      : inPlace_(other.inPlace_), heap_(std::move(other.heap_)), size_(other.size_) {
    other.size_ = 0;
  }
  LineWords& operator=(LineWords&& other) noexcept {
    if (this == &other) return *this;
    inPlace_ = other.inPlace_;
    heap_ = std::move(other.heap_);
    size_ = other.size_;
    other.size_ = 0;
    return *this;
  }

  void reserve(std::size_t n) {
    if (n > kInPlace) heap_.reserve(n);
  }
  void push_back(nsPDFData::CTextWord* word) {
    if (size_ < kInPlace) {
      inPlace_[size_++] = word;
      return;
    }
    Spill(word);
  }

  nsPDFData::CTextWord* const* data() const { return spilled() ? heap_.data() : inPlace_.data(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  nsPDFData::CTextWord* operator[](std::size_t i) const { return data()[i]; }
  nsPDFData::CTextWord* front() const { return data()[0]; }
  nsPDFData::CTextWord* back() const { return data()[size_ - 1]; }
  operator std::span<nsPDFData::CTextWord* const>() const {  // NOLINT(google-explicit-constructor)
    return {data(), size_};
  }

 private:
  // Words a line holds without going to the heap: table cells and body lines rarely hold more.
  static constexpr std::size_t kInPlace = 16;

  bool spilled() const { return size_ > kInPlace; }
  // Adds a word beyond the room in place: every word then lives on the heap.
  void Spill(nsPDFData::CTextWord* word);

  std::array<nsPDFData::CTextWord*, kInPlace> inPlace_{};
  std::vector<nsPDFData::CTextWord*> heap_;  // all the words, once there are more than kInPlace
  std::size_t size_ = 0;
};

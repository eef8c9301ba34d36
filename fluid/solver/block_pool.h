// A store whose records never move: it grows by allocating further blocks, so addresses handed
// out stay valid for the store's life (the ground grid refers to its cells by address).
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

namespace fluid_solver {

/// Append-only record store with stable addresses, growing in blocks.
template <typename T>
class BlockPool {
 public:
  /// A pool whose first block holds firstBlock records and whose later blocks hold growth each.
  BlockPool(size_t firstBlock, size_t growth) : growth_(growth) {
    assert(firstBlock > 0 && growth > 0);
    AddBlock(firstBlock);
    firstBlockSize_ = firstBlock;
  }

  /// Stores a copy of value and returns its permanent address.
  T* Add(const T& value) {
    if (usedInBlock_ == blockSize_) AddBlock(growth_);
    T* record = blocks_.back().get() + usedInBlock_++;
    *record = value;
    ++size_;
    return record;
  }

  /// Record i, in the order of addition.
  const T& At(size_t i) const {
    assert(i < size_);
    if (i < firstBlockSize_) return blocks_.front()[i];
    i -= firstBlockSize_;
    return blocks_[1 + i / growth_][i % growth_];
  }

  /// Number of records stored.
  size_t Size() const { return size_; }

 private:
  void AddBlock(size_t count) {
    blocks_.push_back(std::make_unique<T[]>(count));
    blockSize_ = count;
    usedInBlock_ = 0;
  }

  std::vector<std::unique_ptr<T[]>> blocks_;
  size_t growth_;
  size_t firstBlockSize_ = 0;
  size_t blockSize_ = 0;
  size_t usedInBlock_ = 0;
  size_t size_ = 0;
};

}  // namespace fluid_solver

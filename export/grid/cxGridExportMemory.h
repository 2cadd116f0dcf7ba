// Memory for the export's large working lists: the records to export, the visual items, the
// scales and the marks of the cells written. They are built before the workbook grows and
// given up once the cells are written, while the workbook is saved; a list of a million rows
// takes megabytes. Taken from the general heap, such a block would be left behind as a hole
// below the workbook's cells, resident and reusable by nothing the save allocates (the save
// runs on a worker thread, whose allocations come from another heap). Blocks of
// cxLargeBlockSize bytes and more therefore come straight from the system and go back to it
// when freed; smaller ones come from the heap as usual.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace halvenk {

constexpr size_t cxLargeBlockSize = 256 * 1024;

// A block of ASize bytes (at least cxLargeBlockSize), zero-filled, aligned to a page;
// std::bad_alloc when the system has none.
void* cxAllocateLargeBlock(size_t ASize);
// Gives back a block cxAllocateLargeBlock returned, with the size it was asked for.
void cxFreeLargeBlock(void* ABlock, size_t ASize) noexcept;

template <class T>
class TcxLargeBlockAllocator {
 public:
  using value_type = T;

  TcxLargeBlockAllocator() noexcept = default;
  template <class U>
  TcxLargeBlockAllocator(const TcxLargeBlockAllocator<U>&) noexcept {}

  T* allocate(size_t ACount) {
    if (ACount > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    const size_t size = ACount * sizeof(T);
    if (size < cxLargeBlockSize) return static_cast<T*>(::operator new(size));
    return static_cast<T*>(cxAllocateLargeBlock(size));
  }
  void deallocate(T* ABlock, size_t ACount) noexcept {
    const size_t size = ACount * sizeof(T);
    if (size < cxLargeBlockSize) ::operator delete(ABlock);
    else cxFreeLargeBlock(ABlock, size);
  }

  friend bool operator==(const TcxLargeBlockAllocator&, const TcxLargeBlockAllocator&) {
    return true;
  }
};

template <class T>
using TcxLargeVector = std::vector<T, TcxLargeBlockAllocator<T>>;

}  // namespace halvenk

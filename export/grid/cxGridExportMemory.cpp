/*
 * Takes large blocks straight from the operating system as private read-write pages and returns
 * them whole, so their memory leaves the process once freed.
 */
#include "export/grid/cxGridExportMemory.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace halvenk {

void* cxAllocateLargeBlock(size_t ASize) {
#if defined(_WIN32)
  void* block = ::VirtualAlloc(nullptr, ASize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!block) throw std::bad_alloc();
#else
  void* block = ::mmap(nullptr, ASize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
#endif
  return block;
}

void cxFreeLargeBlock(void* ABlock, size_t ASize) noexcept {
  // A null block is ignored; Windows releases the whole reservation, so only munmap needs the
  // size.
  if (!ABlock) return;
#if defined(_WIN32)
  (void)ASize;
  ::VirtualFree(ABlock, 0, MEM_RELEASE);
#else
  ::munmap(ABlock, ASize);
#endif
}

}  // namespace halvenk

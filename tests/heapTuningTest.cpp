#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

#include "platform/heapTuning.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>

namespace {

// Every page written through a volatile pointer, so the compiler keeps the block.
void* touched(size_t bytes) {
  auto* p = static_cast<volatile unsigned char*>(std::malloc(bytes));
  for (size_t i = 0; i < bytes; i += 4096) p[i] = 1;
  return const_cast<unsigned char*>(p);
}

// A large picture freed, then the loader's next working buffers, a little smaller, freed too:
// by default glibc would keep their pages in the heap.
TEST(HeapTuning, LargeBlocksFreedAfterALargerOneGoBackToTheSystem) {
  engine::returnLargeFreedBlocks();
  constexpr size_t kMiB = 1 << 20;
  const size_t keptBefore = mallinfo2().fordblks;
  void* picture = touched(16 * kMiB);
  std::free(picture);
  std::vector<void*> buffers;
  for (int i = 0; i < 8; ++i) buffers.push_back(touched(2 * kMiB));
  for (void* b : buffers) std::free(b);
  EXPECT_LT(mallinfo2().fordblks, keptBefore + 2 * kMiB) << "bytes freed but kept in the heap";
}

}  // namespace
#endif

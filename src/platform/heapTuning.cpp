#include "platform/heapTuning.h"

#include <cstddef>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void returnLargeFreedBlocks() {
#if defined(__GLIBC__)
  // Setting it fixes it: glibc no longer moves it by what is freed.
  constexpr int kLargeBlockBytes = 256 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace engine

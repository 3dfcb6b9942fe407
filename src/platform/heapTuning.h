#pragma once
// How the C library's heap gives memory back to the system.

namespace engine {

// From now on, every large block freed goes back to the system at once. By default glibc
// raises its threshold for that to the largest block freed so far (a picture being painted is
// several megabytes), after which the loader's freed working pictures stayed in the heap for
// the whole session. A no-op on other C libraries.
void returnLargeFreedBlocks();

}  // namespace engine

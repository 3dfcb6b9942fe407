// Defaults for the AddressSanitizer runtime, compiled into every program of a sanitizer build.
//
// GCC 12's runtime (and LLVM's up to 16) guesses from an address alone that a dynamic TLS block
// carries a header of glibc 2.19: a block malloc'd at 16 bytes past a page boundary is taken to
// start and end where the two words before it say. Those words are the allocator's own chunk
// header, so the leak checker's tracer scans a made-up range and dies at exit. Mesa's llvmpipe
// loads libLLVM, whose TLS block lands there or not depending on the heap's layout (the number of
// rasterizer threads, the environment's size). Without the interceptor, glibc's own thread vector
// keeps those blocks reachable, so every allocation of ours is still leak-checked.
#if defined(__SANITIZE_ADDRESS__)
#define CARROM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CARROM_ASAN 1
#endif
#endif

#ifdef CARROM_ASAN
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

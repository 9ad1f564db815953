#include "platform/forms/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace forms {

namespace {

#if defined(__GLIBC__)
// The most the C library takes from the heap rather than mapping it (its own upper bound for the threshold).
constexpr int kLargestFromHeap = 32 << 20;
#endif

} // namespace

void keepHeap() {
#if defined(__GLIBC__)
    static const bool kept = [] {
        return mallopt(M_MMAP_THRESHOLD, kLargestFromHeap) == 1 && mallopt(M_TRIM_THRESHOLD, int(kKeptFreeHeap)) == 1;
    }();
    (void)kept;
#endif
}

} // namespace forms

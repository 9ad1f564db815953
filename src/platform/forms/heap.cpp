#include "platform/forms/heap.h"

#include "platform/forms/ahead.h"

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace forms {

namespace {

#if defined(__GLIBC__)
// The most the C library takes from the heap rather than mapping it (its own upper bound for the threshold).
constexpr int kLargestFromHeap = 32 << 20;
// The heap is prepared in blocks under that bound, so that each is taken from the heap.
constexpr std::size_t kBlock = std::size_t(8) << 20;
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

void prepareHeap(std::size_t bytes) {
#if defined(__GLIBC__)
    keepHeap();
    std::vector<void*> blocks;
    for (std::size_t taken = 0; taken < bytes; taken += kBlock) {
        if (void* block = std::malloc(kBlock))
            blocks.push_back(block);
    }
    if (blocks.empty())
        return;
    // The pages are faulted in by a write to each; the blocks then go back to the heap they came from (the C
    // library frees a block into its own heap whichever thread frees it), where they stay: below the kept
    // threshold nothing is given back to the system.
    ahead([blocks = std::move(blocks)] {
        const auto page = std::size_t(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
        for (void* block : blocks) {
            auto* bytesOf = static_cast<volatile char*>(block);
            for (std::size_t at = 0; at < kBlock; at += page)
                bytesOf[at] = 0;
            std::free(block);
        }
    });
#else
    (void)bytes;
#endif
}

} // namespace forms

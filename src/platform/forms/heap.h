#pragma once

#include <cstddef>

// The memory the program's windows and reports work in. Memory the program takes from the system for the first
// time costs a fault of each of its pages on first use (on the development machine's virtual one about 50 µs a
// page of 4 KiB: the month's report of a large hospital faulted in about 60 MiB, a second at its first launch).
// The C library gives freed memory back to the system past its thresholds, so every report launched took much
// of it afresh again; kept, a later launch finds its memory ready.
namespace forms {

// Keeps the C library's heap for the rest of the run: a block of up to 32 MiB is taken from the heap rather
// than mapped from the system for itself, and up to kKeptFreeHeap of free memory is kept at the heap's top.
// Once set, the thresholds stay: setting them again ends the library's own raising of them.
void keepHeap();

// The free memory kept at the heap's top.
constexpr std::size_t kKeptFreeHeap = std::size_t(128) << 20;

// Makes `bytes` of the calling thread's heap ready on a thread of its own (forms::ahead): the blocks are taken
// here, from the heap this thread allocates from, and their pages faulted in and given back to that heap there,
// so that this thread's later work (a report's rows, the engine's page cache, a page's image) finds them ready.
// Keeps the heap (keepHeap()) first. Does nothing where the C library's heap cannot be kept.
void prepareHeap(std::size_t bytes);

} // namespace forms

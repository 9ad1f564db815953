#pragma once

#include <cstddef>

// The memory a print job works in. Qt's print engine takes a buffer of megabytes for every page it writes and
// gives it back when the page is done: with the C library's own thresholds that memory went back to the system
// after each page and was taken and faulted in again for the next, which cost a long report more than its
// drawing (the month of a large hospital written as a PDF, 704 pages, faulted in 219,922 pages against 16,254
// with the heap kept). Only printing keeps it: a session that never prints holds no more memory than it uses.
namespace forms {

// Keeps the C library's heap for the rest of the run: a block of up to 32 MiB is taken from the heap rather
// than mapped from the system for itself, and up to kKeptFreeHeap of free memory is kept at the heap's top.
// Once set, the thresholds stay: setting them again ends the library's own raising of them.
void keepHeap();

// The free memory kept at the heap's top.
constexpr std::size_t kKeptFreeHeap = std::size_t(128) << 20;

} // namespace forms

// Large pages for the program's main heap. A short run that builds a large model at once (an
// unattended build reading a project of thousands of files) otherwise spends much of its start
// faulting fresh memory in 4 KB page by 4 KB page; the system then backs the heap with 2 MB
// pages where it offers them on request.
// Under an address-space limit the threads share the main heap instead.
#pragma once

#include <cstddef>

// Grows the main heap by RESERVE bytes now and asks for large pages over it. Blocks up to 32 MB
// then come from the heap rather than from maps of their own, and the heap is no longer given
// back to the system as it shrinks, so that the advised range stays the heap's. Does nothing
// where malloc does not grow its heap by moving the program break (a sanitizer's allocator,
// say) or the system refuses the advice; either way the program runs as before.
void UseLargePagesForHeap(size_t reserve);

// Has every thread take its memory from the main heap. The C library otherwise gives a thread
// that allocates a heap of its own and reserves 64 MB of address space for each such heap,
// which under an address-space limit (`ulimit -v`) counts whole, however little of it is used:
// a few threads' heaps then take the room the work itself needs. Threads that allocate
// little (an encoder takes its memory once per file) lose nothing by sharing one heap.
void ShareMainHeapBetweenThreads();

// Asks for large pages over the whole pages inside a block of SIZE bytes at DATA that is about
// to be written from end to end (a large buffer fresh from the system faults in far fewer,
// larger pages). Nothing happens where the system refuses the advice.
void AdviseLargePages(void* data, size_t size);

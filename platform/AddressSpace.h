// What is left of the process's address space. An address-space limit (`ulimit -v`) counts
// every mapping whole, reserved or touched: a thread's stack counts as much as the memory an
// encoder fills, so work that may start threads asks here how many the limit leaves room for.
#pragma once

#include <cstdint>

// The address space the process may still map under its limit: the limit less what it maps
// now; UINT64_MAX when it has no limit.
uint64_t AddressSpaceLeft();

// The address space the stack of each new thread takes.
uint64_t ThreadStackSpace();

// How many of WANTED new threads the address space left has room for, each with four times its
// stack, so that the work they do finds room beside their stacks: WANTED when there is no
// limit, else perhaps fewer, or none.
int ThreadsThatFit(int wanted);

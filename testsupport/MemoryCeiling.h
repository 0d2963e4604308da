// Runs a piece of a test in a child process whose memory has a ceiling, so that a reader that
// believes what a hostile file claims fails the test cleanly instead of exhausting the machine.
// Under AddressSanitizer (which reserves terabytes of address space, so an address-space limit
// cannot serve) the child counts the heap it holds through the sanitizer's allocation hooks and
// stops at the ceiling; without it the child runs under an address-space limit.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct CCeilingRun {
    std::string value;   // what the piece returned, when it ended within the ceiling
    std::string failure; // empty when it did; else why not ("held more than 64 MB of heap")
};

// Runs WORK in a forked child that may hold at most MEGABYTES more memory than at its start.
// Whatever WORK returns comes back in value; gtest assertions inside it are not seen, so the
// test checks the value it returns.
CCeilingRun RunUnderMemoryCeiling(size_t megabytes, const std::function<std::string()>& work);

// Copying one file's bytes to another: the one copy loop of the program. Every other copy (a
// file to a new name, a setup's head and data, the signing tool's copy) goes through CopyRest.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// How a copy ended: the bytes copied, and 0 or the errno of the read or the write that failed.
struct CCopyResult {
    uint64_t bytes = 0;
    int error = 0;
    bool readFailed = false; // the error is the reading's, not the writing's
    bool stopped = false;    // the block callback stopped the copy

    bool Ok() const { return error == 0 && !stopped; }
};

// Called after each block written with the bytes copied so far; false stops the copy.
using CopyBlockDone = std::function<bool(uint64_t copied)>;

// Copies the rest of the open file FROM, from its position on, to the open file TO at its
// position, until FROM ends.
CCopyResult CopyRest(int from, int to, const CopyBlockDone& blockDone = {});

// Copies the regular file at FROM (found as OpenRegularFileForReading finds it) to TO (program
// text, taken as written), replacing the bytes of a file already there; a new file takes FROM's
// permissions. 0, or the errno of the failure.
int CopyFileReplacing(const std::string& from, const std::string& to);

// Copies the whole of the open file FD, from its first byte, to a new file at TO (program text,
// taken as written; nothing may stand there). False with the reason in WHY.
bool CopyOpenFileTo(int fd, const std::string& to, std::string& why);

// Makes the open file FD hold exactly the bytes of the regular file FROM, written through the
// descriptor: a file at FD's old name is never opened. FD is left at its end. False with the
// reason in WHY.
bool CopyFileIntoOpen(const std::string& from, int fd, std::string& why);

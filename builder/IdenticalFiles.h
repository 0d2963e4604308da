// Finds the files of a build that hold the same bytes as an earlier one, so that each content
// is compressed once and its data stored for every file that has it. Projects often carry one
// file in several folders (a library beside each program, one header per platform).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct IdenticalFileCandidate {
    std::string path; // empty: the file takes no part
    uint64_t size = 0; // the size recorded for it; only files recorded with one size are read
};

// For each file, the index of the first earlier file with the same bytes, or its own index.
// Sameness is settled by comparing the bytes themselves; a file that cannot be read stands for
// itself. Reads on at most THREADS threads.
std::vector<size_t> FindIdenticalFiles(const std::vector<IdenticalFileCandidate>& files, int threads);

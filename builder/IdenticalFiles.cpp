#include "builder/IdenticalFiles.h"

#include "builder/CompressionQueue.h"
#include "platform/FileDescriptor.h"
#include "platform/ParallelFor.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>

namespace {

constexpr size_t kChunk = 64 * 1024;

// Whether two files hold the same bytes; false also when either cannot be read.
bool SameBytes(const std::string& first, const std::string& second) {
    const FdCloser a(OpenForReading(first));
    const FdCloser b(OpenForReading(second));
    if (a.fd < 0 || b.fd < 0)
        return false;
    std::vector<uint8_t> left(kChunk), right(kChunk);
    for (;;) {
        const ssize_t gotLeft = ReadFull(a.fd, left.data(), kChunk);
        const ssize_t gotRight = ReadFull(b.fd, right.data(), kChunk);
        if (gotLeft < 0 || gotLeft != gotRight || std::memcmp(left.data(), right.data(), size_t(gotLeft)) != 0)
            return false;
        if (size_t(gotLeft) < kChunk)
            return true;
    }
}

} // namespace

std::vector<size_t> FindIdenticalFiles(const std::vector<IdenticalFileCandidate>& files, int threads) {
    std::vector<size_t> original(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        original[i] = i;

    // Only a size that two files share can hide a copy.
    std::unordered_map<uint64_t, int> filesOfSize;
    for (const IdenticalFileCandidate& file : files)
        if (!file.path.empty())
            ++filesOfSize[file.size];
    std::vector<size_t> candidates;
    for (size_t i = 0; i < files.size(); ++i)
        if (!files[i].path.empty() && filesOfSize[files[i].size] > 1)
            candidates.push_back(i);
    if (candidates.empty())
        return original;

    // A checksum narrows each size down to the files that may match.
    std::vector<std::optional<uint32_t>> crcs(candidates.size());
    ParallelFor(candidates.size(), threads, [&](size_t c) {
        std::vector<uint8_t> buffer(kChunk);
        uint32_t crc = 0;
        if (ComputeFileCrc(files[candidates[c]].path, buffer, crc))
            crcs[c] = crc;
    });
    // The files of one size and checksum, in list order.
    std::map<std::pair<uint64_t, uint32_t>, std::vector<size_t>> groups;
    for (size_t c = 0; c < candidates.size(); ++c)
        if (crcs[c])
            groups[{files[candidates[c]].size, *crcs[c]}].push_back(candidates[c]);
    std::vector<const std::vector<size_t>*> shared;
    for (const auto& [key, members] : groups)
        if (members.size() > 1)
            shared.push_back(&members);

    // The bytes decide: each file is compared with the first file of every content already
    // met in its group, so that equal checksums of different bytes keep both contents apart.
    ParallelFor(shared.size(), threads, [&](size_t g) {
        std::vector<size_t> firsts;
        for (const size_t index : *shared[g]) {
            const auto same = std::find_if(firsts.begin(), firsts.end(), [&](size_t first) {
                return SameBytes(files[first].path, files[index].path);
            });
            if (same == firsts.end())
                firsts.push_back(index);
            else
                original[index] = *same;
        }
    });
    return original;
}

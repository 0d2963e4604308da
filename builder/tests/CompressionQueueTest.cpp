#include "builder/CompressionQueue.h"
#include "builder/tests/ArchiveFixture.h"
#include "builder/tests/LzmaTestDecoder.h"

#include <gtest/gtest.h>

TEST(CompressionQueue, TheLargestFilesUpToAFifthOfTheWorkStartEarly) {
    struct Case {
        std::vector<uint64_t> sizes;
        std::vector<bool> early;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{100}, {true}},
        {{0, 0}, {false, false}},
        // The one that reaches the fifth is the last taken.
        {{10, 10, 10, 10, 10}, {true, false, false, false, false}},
        {{5, 300, 20, 400, 5, 270}, {false, false, false, true, false, false}},
        {{50, 60, 40, 10, 30, 10, 20, 30, 40, 10}, {false, true, false, false, false, false, false, false, false, false}},
        {{1, 9, 2, 8, 3, 7, 4, 6, 5, 5}, {false, true, false, true, false, false, false, false, false, false}},
        // Of equal sizes the first in the list goes first.
        {{7, 9, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {false, true, false, false, false, false, false, false,
                                                                  false, false, false, false, false, false, false,
                                                                  false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCompressionQueue::EarlyJobs(c.sizes), c.early) << ::testing::PrintToString(c.sizes);
}

// Early and other jobs alike all finish with their own results, on one worker or several, or
// with none (no thread could start) on the thread that waits; a stop drops the jobs of both
// kinds that have not started.
TEST(CompressionQueue, EveryJobOfBothKindsFinishesOrIsDroppedByAStop) {
    const CTempFolder folder;
    std::vector<std::vector<uint8_t>> contents;
    for (uint32_t i = 0; i < 12; ++i) {
        contents.push_back(TextBytes(i % 4 == 0 ? 200000 : 3000, i));
        WriteFileBytes(folder / ("f" + std::to_string(i)), contents.back());
    }
    auto jobsFor = [&] {
        std::vector<std::shared_ptr<CCompressionQueue::Job>> jobs;
        for (size_t i = 0; i < contents.size(); ++i) {
            auto job = std::make_shared<CCompressionQueue::Job>();
            job->source = folder / ("f" + std::to_string(i));
            job->inMemory = true;
            job->props.dictSize = 1u << 20;
            job->early = i % 4 == 0;
            jobs.push_back(job);
        }
        return jobs;
    };
    for (int workers : {0, 1, 3, 8}) {
        SCOPED_TRACE(workers);
        CCompressionQueue queue(workers, 1ull << 30, nullptr);
        const auto jobs = jobsFor();
        for (const auto& job : jobs)
            queue.Submit(job);
        for (size_t i = 0; i < jobs.size(); ++i) {
            while (!queue.WaitFor(*jobs[i], std::chrono::milliseconds(1000))) {
            }
            EXPECT_EQ(jobs[i]->result, 0) << i;
            EXPECT_EQ(jobs[i]->crc, Crc32(contents[i])) << i;
            EXPECT_EQ(DecodeLzmaAlone(jobs[i]->data), contents[i]) << i;
        }
    }
    CCompressionQueue queue(1, 1ull << 30, nullptr);
    const auto jobs = jobsFor();
    for (const auto& job : jobs)
        queue.Submit(job);
    queue.StopAll();
    for (size_t i = 0; i < jobs.size(); ++i)
        EXPECT_TRUE(jobs[i]->done) << i;
}

#include "platform/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <vector>

// Every index is worked exactly once, whatever the thread count and however uneven the pieces;
// the call returns only when all are done.
TEST(ParallelFor, WorksEveryIndexOnceOnTheThreadsGiven) {
    struct Case {
        size_t count;
        int threads;
    };
    for (const Case c : {Case{0, 4}, Case{1, 8}, Case{5, 1}, Case{1000, 8}, Case{3, 16}, Case{7, 0}}) {
        std::vector<std::atomic<int>> visits(c.count);
        std::mutex lock;
        std::set<std::thread::id> workers;
        ParallelFor(c.count, c.threads, [&](size_t i) {
            if (i % 97 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++visits[i];
            std::lock_guard guard(lock);
            workers.insert(std::this_thread::get_id());
        });
        for (size_t i = 0; i < c.count; ++i)
            EXPECT_EQ(visits[i].load(), 1) << "count " << c.count << ", index " << i;
        EXPECT_LE(workers.size(), size_t(std::max(c.threads, 1))) << "count " << c.count;
    }
}

// What a piece throws on any thread (memory refused, say) is thrown to the caller once every
// thread has ended, never ending the program; the pieces not yet taken are left. How many the
// other threads take before they see the failure is the scheduler's: only one thread shows
// exactly which are left.
TEST(ParallelFor, WhatAPieceThrowsReachesTheCaller) {
    for (int threads : {1, 4}) {
        std::atomic<size_t> worked{0};
        EXPECT_THROW(ParallelFor(10000, threads,
                                 [&](size_t i) {
                                     if (i == 50)
                                         throw std::bad_alloc();
                                     ++worked;
                                 }),
                     std::bad_alloc)
            << threads;
        if (threads == 1)
            EXPECT_EQ(worked.load(), size_t(50));
    }
}

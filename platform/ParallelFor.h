// Runs a piece of work for many indices on several threads at once.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

// Calls work(i) for every i below COUNT, on at most THREADS threads (the calling one among them),
// each taking the next index as it finishes one, so uneven pieces keep every thread busy.
// Returns when every call has returned. WORK must be safe to call from several threads at once.
// A thread the system cannot start leaves the work to those that did (the calling one always
// works). What a call throws, on any thread, is thrown here once every thread has ended; the
// indices not yet taken are then left undone.
template <class Work>
void ParallelFor(size_t count, int threads, const Work& work) {
    std::atomic<size_t> next{0};
    std::atomic_flag failed;
    std::exception_ptr failure;
    auto run = [&] {
        try {
            for (size_t i = next++; i < count; i = next++)
                work(i);
        } catch (...) {
            next = count;
            if (!failed.test_and_set())
                failure = std::current_exception();
        }
    };
    const size_t helpers = std::min(count, size_t(std::max(threads, 1))) - (count > 0 ? 1 : 0);
    {
        std::vector<std::jthread> pool;
        pool.reserve(helpers);
        for (size_t t = 0; t < helpers; ++t) {
            try {
                pool.emplace_back(run);
            } catch (const std::system_error&) {
                break;
            }
        }
        run();
    }
    if (failure)
        std::rethrow_exception(failure);
}

/*
 * Keeps a worker spinning while its scheduling policy is read back through its pthread handle,
 * before and after each call that changes it.
 */
#include "common/IdleThread.h"

#include <gtest/gtest.h>

#include <atomic>

#include <pthread.h>
#include <sched.h>

using namespace zarvo;

#ifdef SCHED_IDLE
TEST(IdleThread, YieldsUntilGivenItsPlaceBack) {
    std::atomic<bool> go{false};
    std::thread worker([&go] {
        while (!go.load()) std::this_thread::yield();
    });
    const auto policy = [&worker] {
        // If the query fails, -1 stays and equals neither expected policy.
        int p = -1;
        sched_param param{};
        pthread_getschedparam(worker.native_handle(), &p, &param);
        return p;
    };
    EXPECT_EQ(policy(), SCHED_OTHER);
    yieldToOtherWork(worker);
    EXPECT_EQ(policy(), SCHED_IDLE);
    stopYielding(worker);
    EXPECT_EQ(policy(), SCHED_OTHER);
    // Released after the last policy query, which needs a live thread.
    go = true;
    worker.join();
    // A thread already joined is left alone.
    stopYielding(worker);
    yieldToOtherWork(worker);
}
#endif

/*
 * Switches a running thread between Linux's idle and ordinary scheduling policies.
 */
#include "common/IdleThread.h"

#include <pthread.h>
#include <sched.h>

namespace zarvo {

namespace {
#ifdef SCHED_IDLE
void setPolicy(std::thread& thread, int policy) {
    if (!thread.joinable()) return;
    // Both policies require priority 0, which the empty braces give.
    sched_param none{};
    pthread_setschedparam(thread.native_handle(), policy, &none);
}
#endif
}  // namespace

void yieldToOtherWork([[maybe_unused]] std::thread& thread) {
#ifdef SCHED_IDLE
    setPolicy(thread, SCHED_IDLE);
#endif
}

void stopYielding([[maybe_unused]] std::thread& thread) {
#ifdef SCHED_IDLE
    setPolicy(thread, SCHED_OTHER);
#endif
}

}  // namespace zarvo

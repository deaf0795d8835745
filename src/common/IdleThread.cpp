#include "common/IdleThread.h"

#include <pthread.h>
#include <sched.h>

namespace zarvo {

void yieldToOtherWork(std::thread& thread) {
#ifdef SCHED_IDLE
    if (!thread.joinable()) return;
    sched_param none{};
    pthread_setschedparam(thread.native_handle(), SCHED_IDLE, &none);
#else
    (void)thread;
#endif
}

void stopYielding(std::thread& thread) {
#ifdef SCHED_IDLE
    if (!thread.joinable()) return;
    sched_param none{};
    pthread_setschedparam(thread.native_handle(), SCHED_OTHER, &none);
#else
    (void)thread;
#endif
}

}  // namespace zarvo

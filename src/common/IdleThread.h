#pragma once

#include <thread>

namespace zarvo {

// Lowers a thread so that it runs only on a core nothing else wants (SCHED_IDLE on Linux):
// work done ahead on a spare core then never slows the work that is waited for. Does nothing
// on a system without that policy.
void yieldToOtherWork(std::thread& thread);

// Gives a thread that yields its ordinary place back: called before waiting for it, so that a
// busy machine cannot hold the waiter up behind everything else.
void stopYielding(std::thread& thread);

}  // namespace zarvo

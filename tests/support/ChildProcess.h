#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace miragedots::testing {

// How a child process ended, and the most memory it held.
struct ChildOutcome {
    int exitCode = -1;  // -1: a signal ended it
    // The child's peak resident size. A child starts with its parent's
    // resident pages (a forked copy, or the parent whose memory a spawned
    // program shares until it starts), so this is at least what the parent
    // held then.
    long long peakResidentBytes = 0;
};

// Waits for child `pid` to end.
ChildOutcome WaitForChild(pid_t pid);

// Runs `work` in a forked copy of this process; the child's exit code is
// what `work` returns. Within the child no allocation may take the address
// space beyond `memoryLimitBytes` more than the process holds when it
// starts (0: no limit): a reader that trusts a header's size fails there
// rather than takes the memory. `grownBytes` is how far the child's
// resident size rose above its parent's.
struct ChildRun {
    int exitCode = -1;
    long long grownBytes = 0;
};
ChildRun RunInChild(const std::function<int()>& work, size_t memoryLimitBytes);

}  // namespace miragedots::testing

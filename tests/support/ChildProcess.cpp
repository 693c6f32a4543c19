/*
 * Runs work in a forked child and measures it. RunInChild notes the parent's resident size, forks,
 * bounds the child's address space and gets the result through WaitForChild, which takes the pid
 * of a child started in another way just as well.
 */
#include "tests/support/ChildProcess.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace miragedots::testing {
namespace {

// This process's address space and resident size now, in bytes.
struct MemoryNow {
    long long addressSpace = 0;
    long long resident = 0;
};

MemoryNow ReadMemoryNow()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    // The first two fields of statm are total and resident size, counted in pages.
    statm >> pages >> resident;
    const long long pageBytes = sysconf(_SC_PAGESIZE);
    return MemoryNow{pages * pageBytes, resident * pageBytes};
}

}  // namespace

ChildOutcome WaitForChild(pid_t pid)
{
    ChildOutcome outcome;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return outcome;
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    // Linux gives ru_maxrss in kilobytes.
    outcome.peakResidentBytes = static_cast<long long>(usage.ru_maxrss) * 1024;
    return outcome;
}

ChildRun RunInChild(const std::function<int()>& work, size_t memoryLimitBytes)
{
    const MemoryNow before = ReadMemoryNow();
    const pid_t pid = fork();
    if (pid == 0) {
        if (memoryLimitBytes != 0) {
            // RLIMIT_AS bounds the whole address space, so what is already mapped is added: 300 MB
            // mapped and 64 MB allowed make 364 MB.
            const rlim_t limit = static_cast<rlim_t>(ReadMemoryNow().addressSpace) + memoryLimitBytes;
            const rlimit bound{limit, limit};
            if (setrlimit(RLIMIT_AS, &bound) != 0) _exit(125);
        }
        // _exit skips the exit handlers and stream buffers copied from the parent.
        _exit(work());
    }
    ChildRun run;
    if (pid < 0) return run;
    const ChildOutcome outcome = WaitForChild(pid);
    run.exitCode = outcome.exitCode;
    run.grownBytes = std::max(0LL, outcome.peakResidentBytes - before.resident);
    return run;
}

}  // namespace miragedots::testing

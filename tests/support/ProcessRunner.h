#pragma once

#include <string>
#include <vector>

namespace miragedots::testing {

struct ProcessResult {
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
    // The most memory the program held at once (at least what this process
    // held when it started the program: see ChildOutcome).
    long long peakResidentBytes = 0;
};

// Runs a program with its arguments, no shell involved, and waits for it;
// in `workingDirectory` when one is given.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory = "");

// The same, the program held to `memoryLimitBytes` of memory: its address
// space is limited to that, or, in a build under AddressSanitizer (whose
// shadow memory needs a vast address space), every single allocation is.
// A program that asks for more is refused the memory, and says so (or dies
// of it) instead of doing its work: a header trusted for a buffer's size
// shows, whether or not the buffer's pages are ever touched.
ProcessResult RunProcessWithin(size_t memoryLimitBytes, const std::string& program,
                               const std::vector<std::string>& arguments);

// Runs miragedots-cli --quiet in `workingDirectory` with the arguments
// written as one line, separated by spaces.
ProcessResult RunCliIn(const std::string& workingDirectory, const std::string& arguments);

}  // namespace miragedots::testing

#pragma once

#include <string>
#include <vector>

namespace miragedots::testing {

struct ProcessResult {
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
};

// Runs a program with its arguments, no shell involved, and waits for it;
// in `workingDirectory` when one is given.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory = "");

// Runs miragedots-cli --quiet in `workingDirectory` with the arguments
// written as one line, separated by spaces.
ProcessResult RunCliIn(const std::string& workingDirectory, const std::string& arguments);

}  // namespace miragedots::testing

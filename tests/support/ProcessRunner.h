#pragma once

#include <string>
#include <vector>

namespace miragedots::testing {

struct ProcessResult {
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
};

// Runs a program with its arguments, no shell involved, and waits for it.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace miragedots::testing

#pragma once

#include <string>
#include <vector>

namespace miragedots::cli {

// Whether the command line asks to reveal a stereogram's depth.
bool AsksToReveal(const std::vector<std::string>& arguments);

// miragedots-cli --reveal STEREOGRAM DEPTHMAP [--verify SOURCE]
// [--threshold N] [generation options]: writes the depth hidden in the
// stereogram as a grey picture and a one-line summary on standard error.
// Returns the exit status.
int RunReveal(const std::vector<std::string>& arguments);

}  // namespace miragedots::cli

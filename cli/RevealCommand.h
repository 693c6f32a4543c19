#pragma once

#include <string>
#include <vector>

#include "cli/RevealArguments.h"

namespace miragedots::cli {

// miragedots-cli --reveal STEREOGRAM DEPTHMAP [--verify SOURCE]
// [--threshold N] [generation options], in any order (see
// RevealArguments.h): writes the depth hidden in the stereogram as a grey
// picture and a one-line summary on standard error. Returns the exit
// status.
int RunReveal(const std::vector<std::string>& arguments);

}  // namespace miragedots::cli

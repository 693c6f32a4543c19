#pragma once

// The names of numbered files the tests make and read, one frame each.

#include <string>
#include <string_view>

namespace miragedots::testing {

// The stem, the number in decimal, then the extension: ("f", 3, ".bmp") is
// "f3.bmp". Built by appending, because GCC 12 at -O3 takes
// "f" + std::to_string(k) for a copy that may overlap itself (a -Wrestrict
// false positive that stops a Release build).
inline std::string NumberedName(std::string_view stem, long long number, std::string_view extension = {})
{
    std::string name(stem);
    name += std::to_string(number);
    name += extension;
    return name;
}

}  // namespace miragedots::testing

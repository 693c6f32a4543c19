#pragma once

// The example makers take the name of what they write as their first
// argument. An argument that starts with a dash is a request for help (or a
// slip of the fingers), never the name of a file to write.

#include <cstdio>
#include <string_view>

namespace miragedots::examples {

// -1 when the arguments may be used; otherwise the exit status, with the
// usage line printed: 0 for --help or -h (to standard output), 2 for any
// other argument starting with a dash (to standard error).
inline int UsageStatus(int argc, char** argv, const char* usage)
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (argument[0] != '-' || argument[1] == '\0') continue;
        const bool help = std::string_view(argument) == "--help" || std::string_view(argument) == "-h";
        std::fprintf(help ? stdout : stderr, "usage: %s\n", usage);
        return help ? 0 : 2;
    }
    return -1;
}

}  // namespace miragedots::examples

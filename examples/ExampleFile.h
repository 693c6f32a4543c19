#pragma once

// The example makers write each file whole, and say on standard error,
// under their own name, which one could not be written.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace miragedots::examples {

// Writes `bytes` to `path`; false, with "PROGRAM: cannot write PATH" on
// standard error, when the file cannot be written.
inline bool WriteExampleFile(const char* program, const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) return true;
    std::fprintf(stderr, "%s: cannot write %s\n", program, path.c_str());
    return false;
}

}  // namespace miragedots::examples

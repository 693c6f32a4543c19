// Writes the model benchmark's input: a torus of 1000 x 500 quads, 1000000
// triangles, as a binary STL (50 MB), the size of a detailed scan.
//
//   make-model-bench DIR   writes DIR/torus-1m.stl

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "testkit/ModelFixtures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-model-bench DIR\n");
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    const auto bytes = miragedots::testkit::BinaryStlOf(miragedots::testkit::MakeTorus(1.0f, 0.4f, 1000, 500));
    std::ofstream out(std::filesystem::path(argv[1]) / "torus-1m.stl", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}

// Writes 3-D models for the examples: a teapot-like shape (a body, a lid
// and its knob, a spout and a handle, +Y up) or a torus, as binary STL.
//
//   make-teapot OUTPUT.stl [teapot|torus]

#include <cstdio>
#include <cstring>

#include "examples/ExampleFile.h"
#include "examples/ExampleUsage.h"
#include "testkit/ModelFixtures.h"

int main(int argc, char** argv)
{
    if (const int status = miragedots::examples::UsageStatus(argc, argv, "make-teapot OUTPUT.stl [teapot|torus]"); status >= 0) return status;
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make-teapot OUTPUT.stl [teapot|torus]\n");
        return 2;
    }
    const bool torus = argc == 3 && std::strcmp(argv[2], "torus") == 0;
    if (argc == 3 && !torus && std::strcmp(argv[2], "teapot") != 0) {
        std::fprintf(stderr, "make-teapot: the shape is teapot or torus, not '%s'\n", argv[2]);
        return 2;
    }
    namespace testkit = miragedots::testkit;
    const auto mesh = torus ? testkit::MakeTorus(1.0f, 0.4f, 96, 48) : testkit::MakeTeapot(8);
    const auto bytes = testkit::BinaryStlOf(mesh);
    return miragedots::examples::WriteExampleFile("make-teapot", argv[1], bytes) ? 0 : 1;
}

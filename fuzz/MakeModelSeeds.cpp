// Writes the seed corpus of the model reader's target: a small box, sphere
// and quad of every format the reader takes (STL binary and ASCII, OBJ,
// PLY ASCII and binary, glTF with its buffer embedded or beside it, GLB),
// concave faces an OBJ and a PLY may hold (an L, a star), and a few
// damaged ones, each behind the target's option bytes.

#include <filesystem>
#include <fstream>
#include <string>

#include "testkit/ModelFixtures.h"

namespace fs = std::filesystem;
using miragedots::testkit::Bytes;
namespace testkit = miragedots::testkit;

namespace {

// The option bytes: name choice (0 stl, 1 obj, 2 ply, 3 gltf, 4 glb, 5 no
// extension; 0x80 splits off a buffer file), split point, view.
void Write(const fs::path& folder, const std::string& name, int choice, int splitAt, int view, const Bytes& file)
{
    Bytes bytes = {static_cast<uint8_t>(choice), static_cast<uint8_t>(splitAt & 255), static_cast<uint8_t>(splitAt >> 8),
                   static_cast<uint8_t>(view)};
    bytes.insert(bytes.end(), file.begin(), file.end());
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const fs::path folder = fs::path(argv[1]) / "model_reader";
    fs::create_directories(folder);
    const auto box = testkit::MakeBox(2, 1, 1);
    const auto sphere = testkit::MakeSphere(1, 4, 6);
    Write(folder, "box-binary.stl", 0, 0, 0x11, testkit::BinaryStlOf(box));
    Write(folder, "sphere-ascii.stl", 0, 0, 0x4A, Text(testkit::AsciiStlOf(sphere)));
    Write(folder, "box.obj", 1, 0, 0x83, Text(testkit::ObjOf(box)));
    Write(folder, "quad.obj", 1, 0, 0, Text("v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nf 1 2 3 4\n"));
    Write(folder, "ell.obj", 1, 0, 0x40,
          Text("v 4 1 0\nv 1 1 0\nv 1 3 0\nv 0 3 0\nv 0 0 0\nv 4 0 0\nv 4.5 0 -1\nv 5 0 -1\nv 5 0.5 -1\n"
               "f 1 2 3 4 5 6\nf 7 8 9\n"));
    Write(folder, "star.ply", 2, 0, 0x09,
          Text("ply\nformat ascii 1.0\nelement vertex 10\nproperty float x\nproperty float y\nproperty float z\n"
               "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
               "2 0 0\n0.65 0.47 0.1\n0.62 1.9 0\n-0.25 0.77 0.1\n-1.62 1.18 0\n-0.8 0 0.1\n-1.62 -1.18 0\n"
               "-0.25 -0.77 0.1\n0.62 -1.9 0\n0.65 -0.47 0.1\n10 3 4 5 6 7 8 9 0 1 2\n"));
    Write(folder, "box-ascii.ply", 2, 0, 0x25, Text(testkit::AsciiPlyOf(box)));
    Write(folder, "sphere-binary.ply", 5, 0, 0x07, testkit::BinaryPlyOf(sphere));
    Write(folder, "box-embedded.gltf", 3, 0, 0x52, Text(testkit::GltfEmbeddedOf(box)));
    const std::string json = testkit::GltfWithBufferFileOf(box, "m.bin");
    Bytes both = Text(json);
    const Bytes buffer = testkit::GltfBufferOf(box);
    both.insert(both.end(), buffer.begin(), buffer.end());
    Write(folder, "box-beside.gltf", 3 | 0x80, static_cast<int>(json.size()), 0x14, both);
    Write(folder, "sphere.glb", 4, 0, 0xC3, testkit::GlbOf(sphere));
    const Bytes stl = testkit::BinaryStlOf(box);
    Write(folder, "cut.stl", 0, 0, 0, Bytes(stl.begin(), stl.end() - 20));
    Write(folder, "past.ply", 2, 0, 0,
          Text("ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
               "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n"));
    return 0;
}

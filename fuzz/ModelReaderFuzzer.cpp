// Fuzz target: the 3-D model reader (assimp behind our own reader) over
// in-memory files, and the renderer on whatever it accepts.
//
// Input: one byte choosing the model's name (its extension: stl, obj, ply,
// gltf, glb, or none) and whether the rest is split into the model and a
// buffer file beside it ("m.bin", which a glTF may name), two bytes of
// split point, one byte of view; then the file.

#include <cmath>

#include "fuzz/FuzzSupport.h"
#include "imagefiles/ModelReader.h"
#include "io/MemoryFile.h"
#include "scene/RenderModel.h"

// assimp 5.2 loses a few kilobytes on some damaged ASCII STL files (kept
// in fuzz/regression/model_reader); the leak is inside the library, which
// we can neither mend nor tell beforehand, so a leak with a frame in
// libassimp is no finding here (our own leaks still are).
extern "C" const char* __lsan_default_suppressions() { return "leak:libassimp.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace miragedots;
    fuzz::InputBytes input(data, size);
    static const char* const kNames[] = {"m.stl", "m.obj", "m.ply", "m.gltf", "m.glb", "model"};
    const uint8_t choice = input.Byte();
    const std::string name = kNames[choice % 6];
    const bool split = (choice & 0x80) != 0;
    const uint16_t splitAt = input.U16();
    const uint8_t viewByte = input.Byte();
    std::vector<uint8_t> bytes = input.Rest();

    MemoryFileSystem files;
    if (split) {
        const size_t at = bytes.empty() ? 0 : splitAt % (bytes.size() + 1);
        files.Put("m.bin", std::vector<uint8_t>(bytes.begin() + static_cast<long>(at), bytes.end()));
        bytes.resize(at);
    }
    files.Put(name, bytes);

    scene::Mesh mesh;
    const Status read = ReadModel(files, name, mesh);
    if (!read) {
        FUZZ_CHECK(!read.message().text.empty() && read.message().caption == "Source File Error");
        FUZZ_CHECK(mesh.triangles.empty() && mesh.vertices.empty());
        return 0;
    }
    FUZZ_CHECK(!mesh.triangles.empty());
    for (const auto& triangle : mesh.triangles)
        for (const uint32_t index : triangle) FUZZ_CHECK(index < mesh.vertices.size());

    scene::RenderRequest request;
    request.width = 48;
    request.height = 32;
    request.view.yaw = (viewByte & 7) * 45.0;
    request.view.pitch = ((viewByte >> 3) & 3) * 30.0 - 45.0;
    request.view.fieldOfView = (viewByte & 0x40) ? 60 : 0;
    request.turntable = (viewByte & 0x80) != 0;
    request.turn = 90;
    const scene::DepthPicture picture = scene::RenderModel(mesh, request);
    FUZZ_CHECK(picture.depth.size() == 48u * 32u);
    for (const float d : picture.depth) {
        if (std::isnan(d)) continue;
        FUZZ_CHECK(std::isfinite(d));
    }
    return 0;
}

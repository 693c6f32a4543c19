// 3-D models through assimp: the same sphere and box written as every
// format read back to the same triangles, and damaged models refused with
// our messages.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/MessageTexts.h"
#include "imagefiles/ModelReader.h"
#include "io/MemoryFile.h"
#include "scene/RenderModel.h"
#include "testkit/ModelFixtures.h"

namespace miragedots {
namespace {

using testkit::Bytes;

// Takes exactly size() bytes and adds no closing zero, so the reader meets the end of the file
// right after the last character.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// `text` with its first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // Only the first match is replaced. Without a match the text comes back whole, and a case
    // built on it then fails because the model is read instead of refused.
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// `file` is the name given to ReadModel, so `write` must store the model under that same name.
struct Format {
    const char* name;
    const char* file;
    // Receives the file system rather than returning bytes, because a model may need more than one
    // file.
    std::function<void(MemoryFileSystem&, const scene::Mesh&)> write;
};

// The two entries stored as "model" have no extension to go by, so they read only if the content
// alone tells the format.
const Format kFormats[] = {
    {"binary STL", "m.stl", [](MemoryFileSystem& f, const scene::Mesh& m) { f.Put("m.stl", testkit::BinaryStlOf(m)); }},
    {"ASCII STL", "m.stl", [](MemoryFileSystem& f, const scene::Mesh& m) { f.Put("m.stl", Text(testkit::AsciiStlOf(m))); }},
    {"OBJ", "m.obj", [](MemoryFileSystem& f, const scene::Mesh& m) { f.Put("m.obj", Text(testkit::ObjOf(m))); }},
    {"ASCII PLY", "m.ply", [](MemoryFileSystem& f, const scene::Mesh& m) { f.Put("m.ply", Text(testkit::AsciiPlyOf(m))); }},
    {"binary PLY", "m.ply", [](MemoryFileSystem& f, const scene::Mesh& m) { f.Put("m.ply", testkit::BinaryPlyOf(m)); }},
    {"PLY without an extension", "model", [](MemoryFileSystem& f, const scene::Mesh& m) { f.Put("model", testkit::BinaryPlyOf(m)); }},
    {"glTF, buffer embedded", "m.gltf",
     [](MemoryFileSystem& f, const scene::Mesh& m) { f.Put("m.gltf", Text(testkit::GltfEmbeddedOf(m))); }},
    {"glTF, buffer beside it", "dir/m.gltf",
     [](MemoryFileSystem& f, const scene::Mesh& m) {
         // The model names its buffer as plain "m.bin", which counts from the model's own folder.
         // The buffer therefore goes to "dir/m.bin", and a reader looking in the root would not
         // find it.
         f.Put("dir/m.gltf", Text(testkit::GltfWithBufferFileOf(m, "m.bin")));
         f.Put("dir/m.bin", testkit::GltfBufferOf(m));
     }},
    {"GLB", "m.glb", [](MemoryFileSystem& f, const scene::Mesh& m) { f.Put("m.glb", testkit::GlbOf(m)); }},
    {"GLB without an extension", "model", [](MemoryFileSystem& f, const scene::Mesh& m) { f.Put("model", testkit::GlbOf(m)); }},
};

// The view is turned both ways so that the box is not seen face on. The picture is small because
// the format test renders two of them for each pair of format and shape.
scene::RenderRequest Small()
{
    scene::RenderRequest request;
    request.width = 96;
    request.height = 72;
    request.view.yaw = 30;
    request.view.pitch = 20;
    return request;
}

// Every format gives back the triangles written, so the model's picture
// is the original's (to float rounding: a reader may start a triangle at
// another corner).
TEST(ModelReader, EveryFormatReadsTheSameSphereAndBox)
{
    // The box has three different sides, so swapped axes change its picture, which a sphere alone
    // would not show.
    const scene::Mesh shapes[] = {testkit::MakeSphere(1.5f, 12, 24), testkit::MakeBox(3, 2, 1)};
    for (const Format& format : kFormats) {
        for (const scene::Mesh& shape : shapes) {
            SCOPED_TRACE(format.name);
            // A new file system for each pair, since several formats share a name such as "m.stl"
            // and must not find an earlier model.
            MemoryFileSystem files;
            format.write(files, shape);
            scene::Mesh mesh;
            const Status read = ReadModel(files, format.file, mesh);
            ASSERT_TRUE(read.ok()) << read.message().text;
            // Vertex counts are not compared: STL stores three corners for each triangle, while
            // other formats can share them.
            EXPECT_EQ(mesh.triangles.size(), shape.triangles.size());
            // Comparing pictures checks where the triangles lie without depending on the order of
            // triangles or corners.
            const scene::DepthPicture expected = scene::RenderModel(shape, Small());
            const scene::DepthPicture picture = scene::RenderModel(mesh, Small());
            int differing = 0;
            for (size_t i = 0; i < expected.depth.size(); ++i) {
                // NaN marks a pixel the model does not cover. It has to be tested apart, because a
                // difference with NaN is never greater than 1e-3 and a missing surface would pass
                // as equal.
                const bool surface = !std::isnan(expected.depth[i]);
                if (surface != !std::isnan(picture.depth[i])) ++differing;
                else if (surface && std::abs(expected.depth[i] - picture.depth[i]) > 1e-3f) ++differing;
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

// A quad face becomes two triangles; a glTF node's transform places its mesh.
TEST(ModelReader, PolygonsAreSplitAndNodesPlaceTheirMeshes)
{
    MemoryFileSystem files;
    // OBJ counts vertices from 1, so "f 1 2 3 4" names all four. Cutting the quad along a diagonal
    // gives 4 - 2 = 2 triangles.
    files.Put("quad.obj", Text("v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nf 1 2 3 4\n"));
    scene::Mesh mesh;
    ASSERT_TRUE(ReadModel(files, "quad.obj", mesh).ok());
    EXPECT_EQ(mesh.triangles.size(), 2u);

    std::string gltf = testkit::GltfEmbeddedOf(testkit::MakeBox(2, 2, 2));
    const std::string node = "\"nodes\":[{\"mesh\":0}]";
    // Should the fixture no longer contain this exact text, find gives npos and replace throws, so
    // the test cannot go on with an unmoved box.
    gltf.replace(gltf.find(node), node.size(), "\"nodes\":[{\"mesh\":0,\"translation\":[10,0,0]}]");
    files.Put("moved.gltf", Text(gltf));
    // `mesh` still holds the quad here, so ReadModel has to replace its content. A quad vertex
    // left behind would make the lowest x 0 instead of 9.
    ASSERT_TRUE(ReadModel(files, "moved.gltf", mesh).ok());
    float lowest = 1e9f;
    for (const scene::Vec3& v : mesh.vertices) lowest = std::min(lowest, v.x);
    // A box of side 2 around the origin spans x from -1 to 1, and moved by 10 it spans 9 to 11.
    // With the translation ignored the result would be -1.
    EXPECT_FLOAT_EQ(lowest, 9.0f);
}

// Damaged models, each refused with the one message it calls for and no
// mesh left behind.
TEST(ModelReader, DamagedModelsAreRefused)
{
    const scene::Mesh box = testkit::MakeBox(1, 2, 3);
    const Bytes stl = testkit::BinaryStlOf(box);
    const Bytes ply = testkit::BinaryPlyOf(box);
    const Bytes glb = testkit::GlbOf(box);
    const std::string asciiStl = testkit::AsciiStlOf(box);
    const std::string asciiPly = testkit::AsciiPlyOf(box);
    const std::string gltf = testkit::GltfEmbeddedOf(box);
    // The last face's last index far past the vertices, or negative:
    // assimp reads past its arrays for such a binary PLY.
    const auto pastIndex = [&](uint32_t index) {
        // Works on a copy, since `ply` is shared by the other cases.
        Bytes bytes = ply;
        // Overwrites the file's last four bytes, lowest byte first. 0x80000000 becomes 00 00 00
        // 80, which as a signed 32-bit index is -2147483648.
        for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(index >> (8 * i));
        return bytes;
    };
    // `keep` must not exceed bytes.size(), or the copy would run past the end of the source.
    const auto cut = [](const Bytes& bytes, size_t keep) { return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(keep)); };
    struct Case {
        const char* name;
        const char* file;
        Bytes bytes;
        const char* message;
    };
    // Valid OBJ indices here are 1 to 3, so the face "f 1 2 9" below points past them.
    const std::string vertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // Promises three vertex lines and one face line. The cases using it keep that header and spoil
    // only the lines after it.
    const std::string plyHeader =
        "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
        "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
    // The cuts follow the record sizes. A binary STL has an 80-byte header, a 4-byte count and 50
    // bytes a triangle, so keeping 84 leaves a count with nothing behind it. A binary PLY face
    // takes 1 + 3 * 4 = 13 bytes: cutting 7 leaves half a face, while cutting 13 or 26 ends
    // cleanly between faces and only the header's face count shows the loss. An index past the
    // vertices has its own message for PLY, but OBJ gives the general reading one.
    const Case cases[] = {
        {"empty STL", "e.stl", {}, messages::kReadingModel},
        {"binary STL cut in a triangle", "c.stl", cut(stl, stl.size() - 30), messages::kReadingModel},
        {"binary STL cut after its count", "c.stl", cut(stl, 84), messages::kReadingModel},
        {"ASCII STL cut in a facet", "c.stl", Text(asciiStl.substr(0, asciiStl.size() / 2)), messages::kReadingModel},
        {"binary PLY cut in its faces", "c.ply", cut(ply, ply.size() - 7), messages::kReadingModel},
        {"binary PLY without its last face", "c.ply", cut(ply, ply.size() - 13), messages::kReadingModel},
        {"binary PLY without its last two faces", "c.ply", cut(ply, ply.size() - 26), messages::kReadingModel},
        {"ASCII PLY without its last face", "c.ply",
         Text(asciiPly.substr(0, asciiPly.rfind('\n', asciiPly.size() - 2) + 1)), messages::kReadingModel},
        {"ASCII PLY cut in its faces", "c.ply", Text(asciiPly.substr(0, asciiPly.size() - 12)), messages::kReadingModel},
        {"ASCII PLY cut in its vertices", "c.ply", Text(asciiPly.substr(0, asciiPly.find("end_header") + 40)),
         messages::kReadingModel},
        {"GLB cut in its buffer", "c.glb", cut(glb, glb.size() - 40), messages::kReadingModel},
        {"OBJ of vertices only", "v.obj", Text(vertices), messages::kModelWithoutTriangles},
        {"OBJ of lines only", "l.obj", Text(vertices + "l 1 2\nl 2 3\n"), messages::kModelWithoutTriangles},
        {"OBJ face past its vertices", "p.obj", Text(vertices + "f 1 2 9\n"), messages::kReadingModel},
        {"PLY face past its vertices", "p.ply",
         Text("ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
              "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n"),
         messages::kModelIndexPastVertices},
        // assimp's reader loops for ever on some headers that are no PLY headers.
        {"PLY header without its end", "h.ply", Text("ply\nformat ascii 1.0\nelement vertex 3\nply\nformat ascipro"),
         messages::kReadingModel},
        {"PLY header with a line of no PLY", "h.ply",
         Text("ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nsurprise\nend_header\n1\n"),
         messages::kReadingModel},
        {"PLY header line with words beyond its own", "h.ply",
         Text("ply\nformat ascii 1.0\nelement vertex 1\nproperty float x element face 2\nend_header\n1\n"),
         messages::kReadingModel},
        {"file named .ply whose first line is no ply line", "h.ply",
         Text("plylws\nformat ascii 1.0\nelement vertex 3\n"), messages::kReadingModel},
        {"another program's model under no name of ours", "model", Text("quick3Ds{\"asset\":1}"),
         messages::kReadingModel},
        // assimp takes gigabytes for a primitive without positions.
        {"glTF primitive without positions", "n.gltf", Text(Replaced(gltf, "\"attributes\"", "\"attribute3\"")),
         messages::kReadingModel},
        {"glTF accessor counting past its buffer view", "n.gltf", Text(Replaced(gltf, "\"count\":8,", "\"count\":80000000,")),
         messages::kReadingModel},
        {"glTF of JSON cut short", "n.gltf", Text(gltf.substr(0, gltf.size() - 10)), messages::kReadingModel},
        {"binary PLY face far past its vertices", "p.ply", pastIndex(1052050675u), messages::kModelIndexPastVertices},
        {"binary PLY face of a negative index", "p.ply", pastIndex(0x80000000u), messages::kModelIndexPastVertices},
        {"PLY whose end_header does not end its line", "h.ply",
         Text("ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\xff" "1\n"), messages::kReadingModel},
        {"ASCII PLY face whose count is no number", "c.ply", Text(Replaced(asciiPly, "\n3 ", "\n= ")),
         messages::kReadingModel},
        // assimp reads a line for each vertex and face, and takes memory
        // for a face's count before it reads the corners: a vertex line short
        // of a coordinate had it read the next line's first number as the
        // face's count (here two million corners; the fuzzer's gigabytes).
        {"ASCII PLY vertex line short of a coordinate", "s.ply", Text(plyHeader + "0 0 0\n1 0\n0 1 0\n2000000 1 2\n"),
         messages::kReadingModel},
        {"ASCII PLY of two vertices on a line", "s.ply", Text(plyHeader + "0 0 0 1 0 0\n0 1 0\n0 0 1\n3 0 1 2\n"),
         messages::kReadingModel},
        {"ASCII PLY vertex of a word that is no number", "s.ply", Text(plyHeader + "0 0 0\n1 0 0.-\n0 1 0\n3 0 1 2\n"),
         messages::kReadingModel},
        {"ASCII PLY face of a corner that is no integer", "s.ply", Text(plyHeader + "0 0 0\n1 0 0\n0 1 0\n3 0 1.5 2\n"),
         messages::kReadingModel},
        {"text that is no model", "t.obj", Text("hello, world\n"), messages::kReadingModel},
        {"binary noise named .stl", "n.stl", Bytes(50, 0xA7), messages::kReadingModel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem files;
        files.Put(c.file, c.bytes);
        scene::Mesh mesh;
        // The mesh starts with a triangle in it, so the last check of the loop proves that a
        // refused read empties the mesh. An empty one would pass even if never touched.
        mesh.triangles.push_back({0, 0, 0});
        const Status read = ReadModel(files, c.file, mesh);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.message().caption, messages::kSourceFileError);
        EXPECT_EQ(read.message().text, c.message);
        EXPECT_TRUE(mesh.triangles.empty());
    }
}

// An ASCII PLY's lines as writers lay them out: spaces and tabs around
// and between the numbers, "\r\n" line ends, signs and exponents, and
// coordinates that are not finite (whose triangles the renderer leaves out).
TEST(ModelReader, AsciiPlyLinesOfAnySpacingRead)
{
    MemoryFileSystem files;
    // The second face uses the vertex with nan and inf, so the file also shows that such a vertex
    // does not get its face refused.
    files.Put("spaced.ply",
              Text("ply\r\nformat ascii 1.0\r\nelement vertex 4\r\nproperty float x\r\nproperty float y\r\n"
                   "property float z\r\nelement face 2\r\nproperty list uchar int vertex_indices\r\nend_header\r\n"
                   "  0\t0 0  \r\n+1.0 0 -0e0\r\n1E0 .1e+1 0.\r\n\tnan inf -0.5\r\n3 0 1 2\r\n3\t0 2 +3 \r\n"));
    scene::Mesh mesh;
    const Status read = ReadModel(files, "spaced.ply", mesh);
    ASSERT_TRUE(read.ok()) << read.message().text;
    // Four means the faces share their corners, as six would be needed otherwise. The size is
    // asserted because vertices 2 and 3 are indexed below.
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // The triangle with the non-finite corner is still counted: the reader keeps it.
    EXPECT_EQ(mesh.triangles.size(), 2u);
    // Vertex 2 is written "1E0 .1e+1 0.", and .1e+1 is 0.1 * 10 = 1.
    EXPECT_FLOAT_EQ(mesh.vertices[2].y, 1.0f);
    EXPECT_TRUE(std::isnan(mesh.vertices[3].x));
}

TEST(ModelReader, MissingFilesAreRefused)
{
    MemoryFileSystem files;
    scene::Mesh mesh;
    // A missing model has a message of its own, while a missing buffer that a model refers to
    // counts as a failure to read the model.
    EXPECT_EQ(ReadModel(files, "none.stl", mesh).message().text, messages::kCannotOpenSource);
    // A glTF whose buffer file is not there.
    files.Put("alone.gltf", Text(testkit::GltfWithBufferFileOf(testkit::MakeBox(1, 1, 1), "gone.bin")));
    EXPECT_EQ(ReadModel(files, "alone.gltf", mesh).message().text, messages::kReadingModel);
}

TEST(ModelReader, FormatsAreToldByContentThenName)
{
    // Passes the start with its length. The literals become strings that stop at their first zero
    // byte, so "glTF\2\0\0\0" arrives as 5 bytes, not 8.
    const auto of = [](const std::string& name, const std::string& start) {
        return ModelFormatOf(name, reinterpret_cast<const uint8_t*>(start.data()), start.size());
    };
    EXPECT_EQ(of("x", "ply\nformat"), ModelFormat::Ply);
    // Content wins over a name that says otherwise.
    EXPECT_EQ(of("x.stl", "glTF\2\0\0\0"), ModelFormat::Glb);
    EXPECT_EQ(of("X.STL", "solid x"), ModelFormat::Stl);
    // The extension counts in any mix of capitals, and a folder before the name does not disturb
    // it.
    EXPECT_EQ(of("a/b.Obj", "v 1"), ModelFormat::Obj);
    EXPECT_EQ(of("b.gltf", "{"), ModelFormat::Gltf);
    // With no bytes to look at, the name alone decides.
    EXPECT_EQ(of("b.glb", ""), ModelFormat::Glb);
    EXPECT_EQ(of("b.ply", ""), ModelFormat::Ply);
    // Only the last extension counts, so ".stl" before ".png" gives no format.
    EXPECT_FALSE(of("b.stl.png", "x").has_value());
    // A dot in a folder's name is not an extension of the file inside it.
    EXPECT_FALSE(of("dir.stl/b", "x").has_value());
    // "ply" has to stand as a whole word: "plyx" is not taken for it, and a name merely beginning
    // with "ply" does not help.
    EXPECT_FALSE(of("plyfile", "plyx").has_value());
}

}  // namespace
}  // namespace miragedots

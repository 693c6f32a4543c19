/*
 * Builds triangle meshes by formula and writes them out as STL, OBJ, PLY and glTF, in memory, so
 * that a model reader can be fed input whose geometry is known. The shape builders fill a list of
 * vertices and a list of index triples; the writers only read those lists and put them in each
 * format's own layout. Binary writers go through the same little-endian helpers, text writers
 * through one number format. The three glTF forms share one JSON description and one buffer
 * layout, which have to be changed together.
 */
#include "ModelFixtures.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>

namespace miragedots::testkit {
namespace {

using scene::Mesh;
using scene::Vec3;

// Shifting instead of copying memory gives little-endian bytes on any host: 0x01020304 goes out as
// 04 03 02 01.
void Put32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutFloat(Bytes& out, float f)
{
    uint32_t bits;
    // Copying the bits is the well-defined way to see a float as an integer; 1.0f becomes
    // 0x3F800000 and is written 00 00 80 3F.
    std::memcpy(&bits, &f, 4);
    Put32(out, bits);
}
void PutText(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// The cross product of the two edges leaving a, scaled to length 1. It points to the side from
// which a, b, c run counter-clockwise, so swapping two corners flips it.
Vec3 NormalOf(const Vec3& a, const Vec3& b, const Vec3& c)
{
    const Vec3 u{b.x - a.x, b.y - a.y, b.z - a.z};
    const Vec3 v{c.x - a.x, c.y - a.y, c.z - a.z};
    Vec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A triangle without area has length 0, and huge coordinates can overflow to infinity; both
    // get a zero normal instead of a division that yields NaN.
    if (length > 0 && std::isfinite(length)) n = {n.x / length, n.y / length, n.z / length};
    else n = {0, 0, 0};
    return n;
}

// Numbers in text formats: enough digits that the float comes back exact.
std::string Num(float f)
{
    std::ostringstream s;
    // Nine significant digits tell any two floats apart; 0.1f is written as 0.100000001.
    s.precision(9);
    s << f;
    return s.str();
}

// Three bytes make 24 bits and so four digits of 6 bits. Missing bytes at the end count as zero
// bits and their digits become '=': the single byte 0x4D gives "TQ==".
std::string Base64(const Bytes& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// The glTF JSON for a buffer of the positions then the indices.
std::string GltfJson(const Mesh& mesh, const std::string& bufferUri)
{
    // Starting from the first vertex, not from zero, keeps the bounds tight for a mesh that lies
    // away from the origin.
    Vec3 low = mesh.vertices.empty() ? Vec3{} : mesh.vertices[0];
    Vec3 high = low;
    for (const Vec3& v : mesh.vertices) {
        low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    // Both kinds of record take 12 bytes: three floats a vertex, three 32-bit indices a triangle.
    // A box with 8 vertices and 12 triangles needs 96 + 144 = 240.
    const size_t positionBytes = 12 * mesh.vertices.size();
    const size_t indexBytes = 12 * mesh.triangles.size();
    std::ostringstream j;
    j << "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0}],"
      << "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1,\"mode\":4}]}],"
      << "\"buffers\":[{\"byteLength\":" << positionBytes + indexBytes;
    // Without a uri, buffer 0 means the binary chunk of the same GLB file, which is why GlbOf
    // passes an empty string.
    if (!bufferUri.empty()) j << ",\"uri\":\"" << bufferUri << "\"";
    // The index view starts where the positions end, the order in which GltfBufferOf writes them.
    // Component types 5126 and 5125 are glTF's float and unsigned 32-bit integer, matching
    // PutFloat and Put32.
    j << "}],\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":" << positionBytes
      << ",\"target\":34962},{\"buffer\":0,\"byteOffset\":" << positionBytes << ",\"byteLength\":" << indexBytes
      << ",\"target\":34963}],\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":"
      << mesh.vertices.size() << ",\"type\":\"VEC3\",\"min\":[" << Num(low.x) << "," << Num(low.y) << ","
      << Num(low.z) << "],\"max\":[" << Num(high.x) << "," << Num(high.y) << "," << Num(high.z)
      << "]},{\"bufferView\":1,\"componentType\":5125,\"count\":" << 3 * mesh.triangles.size()
      << ",\"type\":\"SCALAR\"}]}";
    return j.str();
}

// A ring of `segments` points about the Y axis at height y.
void AddRing(Mesh& mesh, float radius, float y, int segments)
{
    // Stops short of the full turn, so the first point is not repeated; whoever joins the ring has
    // to wrap the index.
    for (int s = 0; s < segments; ++s) {
        const double a = 2 * std::numbers::pi * s / segments;
        mesh.vertices.push_back({static_cast<float>(radius * std::cos(a)), y, static_cast<float>(-radius * std::sin(a))});
    }
}

// Joins consecutive rings of a body of revolution, capping the ends.
Mesh Revolve(const std::vector<std::pair<float, float>>& profile, int segments)
{
    Mesh mesh;
    for (const auto& [radius, y] : profile) AddRing(mesh, radius, y, segments);
    // The remainder closes the ring: with 8 segments, at(1, 7) is 15 and at(1, 8) is 8 again, the
    // ring's first point.
    const auto at = [&](size_t ring, int s) { return static_cast<uint32_t>(ring * segments + (s % segments)); };
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            mesh.triangles.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            mesh.triangles.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    }
    // Each end gets a centre point of its own, added after all the rings so that the indices from
    // at() stay valid.
    for (const size_t ring : {size_t{0}, profile.size() - 1}) {
        const uint32_t centre = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back({0, profile[ring].second, 0});
        for (int s = 0; s < segments; ++s) mesh.triangles.push_back({centre, at(ring, s), at(ring, s + 1)});
    }
    return mesh;
}

// A tube along a path of points, of the given radius.
Mesh Tube(const std::vector<Vec3>& path, float radius, int segments)
{
    // Sets a ring of points square to the path at each of its points, then joins neighbouring
    // rings. The two ends stay open.
    Mesh mesh;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec3& p = path[i];
        // The direction at a point runs from the one before to the one after; at either end the
        // point itself stands in for the missing neighbour.
        const Vec3& next = path[std::min(i + 1, path.size() - 1)];
        const Vec3& before = path[i == 0 ? 0 : i - 1];
        Vec3 t{next.x - before.x, next.y - before.y, next.z - before.z};
        const float tl = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
        // Needs a length above 0, so the path must have at least two points and the two around any
        // point must differ.
        t = {t.x / tl, t.y / tl, t.z / tl};
        // The path lies in the XY plane: one normal is Z, the other in-plane.
        const Vec3 n1{0, 0, 1};
        // The direction turned by a quarter within the plane; it has length 1 only while t.z is 0.
        const Vec3 n2{-t.y, t.x, 0};
        for (int s = 0; s < segments; ++s) {
            const double a = 2 * std::numbers::pi * s / segments;
            const float c = static_cast<float>(radius * std::cos(a)), d = static_cast<float>(radius * std::sin(a));
            mesh.vertices.push_back({p.x + c * n1.x + d * n2.x, p.y + c * n1.y + d * n2.y, p.z + c * n1.z + d * n2.z});
        }
    }
    for (size_t r = 0; r + 1 < path.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto at = [&](size_t ring, int k) { return static_cast<uint32_t>(ring * segments + (k % segments)); };
            mesh.triangles.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            mesh.triangles.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    }
    return mesh;
}

}  // namespace

// Vertices are the top pole, then rings - 1 rings going down, then the bottom pole. Needs at least
// 2 rings and 3 segments; 4 rings of 8 segments give 26 vertices and 48 triangles.
Mesh MakeSphere(float radius, int rings, int segments)
{
    Mesh mesh;
    mesh.vertices.push_back({0, radius, 0});
    for (int r = 1; r < rings; ++r) {
        const double polar = std::numbers::pi * r / rings;
        AddRing(mesh, static_cast<float>(radius * std::sin(polar)), static_cast<float>(radius * std::cos(polar)), segments);
    }
    mesh.vertices.push_back({0, -radius, 0});
    const uint32_t bottom = static_cast<uint32_t>(mesh.vertices.size() - 1);
    // Ring 1 follows the top pole at index 0, hence the added 1: with 8 segments, at(2, 0) is 9.
    const auto at = [&](int ring, int s) { return static_cast<uint32_t>(1 + (ring - 1) * segments + (s % segments)); };
    for (int s = 0; s < segments; ++s) {
        mesh.triangles.push_back({0, at(1, s), at(1, s + 1)});
        // The bottom fan takes its ring points in the opposite order to the top one, so that both
        // face outwards.
        mesh.triangles.push_back({bottom, at(rings - 1, s + 1), at(rings - 1, s)});
    }
    for (int r = 1; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            mesh.triangles.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            mesh.triangles.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    }
    return mesh;
}

Mesh MakeBox(float sizeX, float sizeY, float sizeZ)
{
    Mesh mesh;
    const float x = sizeX / 2, y = sizeY / 2, z = sizeZ / 2;
    // Each bit of the corner number picks the sign of one axis: corner 5, binary 101, lies at +x,
    // -y, +z. The face table below depends on this numbering.
    for (int corner = 0; corner < 8; ++corner)
        mesh.vertices.push_back({(corner & 1) ? x : -x, (corner & 2) ? y : -y, (corner & 4) ? z : -z});
    // Each face as two triangles, wound outwards.
    const uint32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        mesh.triangles.push_back({f[0], f[1], f[2]});
        mesh.triangles.push_back({f[0], f[2], f[3]});
    }
    return mesh;
}

Mesh MakeTorus(float majorRadius, float minorRadius, int rings, int segments)
{
    Mesh mesh;
    for (int r = 0; r < rings; ++r) {
        const double a = 2 * std::numbers::pi * r / rings;
        for (int s = 0; s < segments; ++s) {
            const double b = 2 * std::numbers::pi * s / segments;
            const double d = majorRadius + minorRadius * std::cos(b);
            mesh.vertices.push_back({static_cast<float>(d * std::cos(a)), static_cast<float>(minorRadius * std::sin(b)),
                                     static_cast<float>(-d * std::sin(a))});
        }
    }
    // Both indices wrap, since the surface closes on itself in both directions. No point is stored
    // twice: 4 rings of 6 segments give 24 vertices and 48 triangles.
    const auto at = [&](int r, int s) { return static_cast<uint32_t>((r % rings) * segments + (s % segments)); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            mesh.triangles.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            mesh.triangles.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    }
    return mesh;
}

// Puts a turned body, a spout and a handle into one mesh whose parts are not welded. `detail` must
// be at least 1; at 1 the body has 9 rings of 8 points.
Mesh MakeTeapot(int detail)
{
    const int segments = 8 * detail;
    // The body's profile (radius, height) from the foot to the lid's knob.
    std::vector<std::pair<float, float>> profile;
    const int steps = 4 * detail;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;  // 0 at the foot, 1 at the rim
        // Runs from minus to plus a quarter turn, so the radius is 0.75 at the foot and the rim
        // and 1.20 halfway up.
        const double angle = std::numbers::pi * (t - 0.5);
        profile.push_back({static_cast<float>(0.75 + 0.45 * std::cos(angle)), static_cast<float>(1.1 * t)});
    }
    profile.push_back({0.6f, 1.18f});   // the lid
    profile.push_back({0.12f, 1.28f});
    profile.push_back({0.16f, 1.40f});  // the knob
    profile.push_back({0.02f, 1.46f});
    Mesh pot = Revolve(profile, segments);

    std::vector<Vec3> spout;
    std::vector<Vec3> handle;
    for (int i = 0; i <= 2 * detail; ++i) {
        const double t = static_cast<double>(i) / (2 * detail);
        // Rises from (1.05, 0.35) to (1.70, 1.15), steeper towards the tip because of the squared
        // term.
        spout.push_back({static_cast<float>(1.05 + 0.65 * t), static_cast<float>(0.35 + 0.6 * t * t + 0.2 * t), 0});
        // Half a turn on the side away from the spout: from (-1.05, 0.95) out to (-1.50, 0.60) and
        // back to (-1.05, 0.25).
        const double a = std::numbers::pi * (0.5 + t);
        handle.push_back({static_cast<float>(-1.05 + 0.45 * std::cos(a)), static_cast<float>(0.6 + 0.35 * std::sin(a)), 0});
    }
    pot = Joined(pot, Tube(spout, 0.11f, segments / 2));
    return Joined(pot, Tube(handle, 0.07f, segments / 2));
}

Mesh Joined(const Mesh& a, const Mesh& b)
{
    Mesh out = a;
    // The second mesh's vertices land behind the first's, so its indices move up by that count:
    // after 74 vertices, triangle 0, 1, 2 becomes 74, 75, 76. Equal points are not merged.
    const uint32_t offset = static_cast<uint32_t>(a.vertices.size());
    out.vertices.insert(out.vertices.end(), b.vertices.begin(), b.vertices.end());
    for (const auto& t : b.triangles) out.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
    return out;
}

// 80 header bytes, a 4-byte count and 50 bytes a triangle, so a box of 12 triangles takes 684
// bytes.
Bytes BinaryStlOf(const Mesh& mesh)
{
    Bytes out(80, 0);
    // The text must fit in 80 bytes and should not begin with "solid", the word by which readers
    // recognise the ASCII form.
    const char* header = "miragedots test model";
    std::memcpy(out.data(), header, std::strlen(header));
    Put32(out, static_cast<uint32_t>(mesh.triangles.size()));
    for (const auto& t : mesh.triangles) {
        const Vec3& a = mesh.vertices[t[0]];
        const Vec3& b = mesh.vertices[t[1]];
        const Vec3& c = mesh.vertices[t[2]];
        const Vec3 n = NormalOf(a, b, c);
        for (const Vec3& v : {n, a, b, c}) {
            PutFloat(out, v.x);
            PutFloat(out, v.y);
            PutFloat(out, v.z);
        }
        // The record's 16-bit attribute count, zero here; without it every later triangle would be
        // read 2 bytes off.
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

// STL has no shared vertices, so a corner used by several triangles is written again for each of
// them.
std::string AsciiStlOf(const Mesh& mesh)
{
    std::ostringstream s;
    s << "solid test\n";
    for (const auto& t : mesh.triangles) {
        const Vec3& a = mesh.vertices[t[0]];
        const Vec3& b = mesh.vertices[t[1]];
        const Vec3& c = mesh.vertices[t[2]];
        const Vec3 n = NormalOf(a, b, c);
        s << " facet normal " << Num(n.x) << " " << Num(n.y) << " " << Num(n.z) << "\n  outer loop\n";
        for (const Vec3& v : {a, b, c}) s << "   vertex " << Num(v.x) << " " << Num(v.y) << " " << Num(v.z) << "\n";
        s << "  endloop\n endfacet\n";
    }
    s << "endsolid test\n";
    return s.str();
}

std::string ObjOf(const Mesh& mesh)
{
    std::ostringstream s;
    s << "# miragedots test model\no test\n";
    for (const Vec3& v : mesh.vertices) s << "v " << Num(v.x) << " " << Num(v.y) << " " << Num(v.z) << "\n";
    // OBJ counts vertices from 1, the mesh from 0.
    for (const auto& t : mesh.triangles) s << "f " << t[0] + 1 << " " << t[1] + 1 << " " << t[2] + 1 << "\n";
    return s.str();
}

std::string AsciiPlyOf(const Mesh& mesh)
{
    std::ostringstream s;
    // The header's counts are all that tells a reader where the vertices stop and the faces begin.
    // Indices count from 0 here, unlike in OBJ.
    s << "ply\nformat ascii 1.0\nelement vertex " << mesh.vertices.size()
      << "\nproperty float x\nproperty float y\nproperty float z\nelement face " << mesh.triangles.size()
      << "\nproperty list uchar int vertex_indices\nend_header\n";
    for (const Vec3& v : mesh.vertices) s << Num(v.x) << " " << Num(v.y) << " " << Num(v.z) << "\n";
    for (const auto& t : mesh.triangles) s << "3 " << t[0] << " " << t[1] << " " << t[2] << "\n";
    return s.str();
}

Bytes BinaryPlyOf(const Mesh& mesh)
{
    Bytes out;
    std::ostringstream s;
    s << "ply\nformat binary_little_endian 1.0\nelement vertex " << mesh.vertices.size()
      << "\nproperty float x\nproperty float y\nproperty float z\nelement face " << mesh.triangles.size()
      << "\nproperty list uchar int vertex_indices\nend_header\n";
    // The data starts right after the newline behind end_header; one extra byte would shift every
    // number.
    PutText(out, s.str());
    for (const Vec3& v : mesh.vertices) {
        PutFloat(out, v.x);
        PutFloat(out, v.y);
        PutFloat(out, v.z);
    }
    for (const auto& t : mesh.triangles) {
        // The corner count is a single byte, as the header's uchar says, so a face takes 13 bytes
        // and the indices are not aligned.
        out.push_back(3);
        for (const uint32_t i : t) Put32(out, i);
    }
    return out;
}

Bytes GltfBufferOf(const Mesh& mesh)
{
    Bytes buffer;
    // Positions first, then indices, without a gap: the offsets in GltfJson assume exactly this.
    for (const Vec3& v : mesh.vertices) {
        PutFloat(buffer, v.x);
        PutFloat(buffer, v.y);
        PutFloat(buffer, v.z);
    }
    for (const auto& t : mesh.triangles)
        for (const uint32_t i : t) Put32(buffer, i);
    return buffer;
}

std::string GltfEmbeddedOf(const Mesh& mesh)
{
    return GltfJson(mesh, "data:application/octet-stream;base64," + Base64(GltfBufferOf(mesh)));
}

// The name goes into the JSON unescaped, so it must hold no quotes or backslashes, and an empty
// one leaves the uri out. The file it names needs the bytes of GltfBufferOf.
std::string GltfWithBufferFileOf(const Mesh& mesh, const std::string& binName) { return GltfJson(mesh, binName); }

Bytes GlbOf(const Mesh& mesh)
{
    // GLB chunks must end on a multiple of 4 bytes. The JSON is padded with spaces, which a parser
    // skips: 601 bytes become 604.
    std::string json = GltfJson(mesh, "");
    while (json.size() % 4 != 0) json += ' ';
    Bytes buffer = GltfBufferOf(mesh);
    while (buffer.size() % 4 != 0) buffer.push_back(0);
    Bytes out;
    PutText(out, "glTF");
    Put32(out, 2);
    // The total covers the 12-byte file header and, for each chunk, 8 bytes of length and type. It
    // is taken after padding, as are the chunk lengths.
    Put32(out, static_cast<uint32_t>(12 + 8 + json.size() + 8 + buffer.size()));
    Put32(out, static_cast<uint32_t>(json.size()));
    PutText(out, "JSON");
    PutText(out, json);
    Put32(out, static_cast<uint32_t>(buffer.size()));
    // The explicit length keeps the zero byte that completes the 4-byte chunk type; a plain string
    // literal would stop after three.
    PutText(out, std::string("BIN\0", 4));
    out.insert(out.end(), buffer.begin(), buffer.end());
    return out;
}

}  // namespace miragedots::testkit

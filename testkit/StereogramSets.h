#pragma once

// Stereograms of other kinds than our own, for measuring the reveal: a
// classic left-to-right linking generator with four kinds of dots, and the
// textured stereograms of a published decoding study (re-created from its
// description), over single-object depth maps drawn here. Each keeps its
// true depth. Nothing here uses the engine.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace miragedots::examples {

// Red, green, blue bytes, rows from the top.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Depth from 0 (far) to 1 (near), rows from the top.
struct DepthImage {
    int width = 0;
    int height = 0;
    std::vector<float> depth;
    float At(int x, int y) const { return depth[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

// ---- Single objects on a far background (0), nearer brighter ----
enum class SceneObject { Sphere, Torus, Cylinder, Cone, Blobby };
inline constexpr SceneObject kSceneObjects[] = {SceneObject::Sphere, SceneObject::Torus, SceneObject::Cylinder,
                                                SceneObject::Cone, SceneObject::Blobby};
const char* NameOf(SceneObject object);
// The object seen from the front, orthographically, placed and sized by
// `seed`; its nearest point 1, its silhouette at about 0.35.
DepthImage RenderObject(SceneObject object, int width, int height, unsigned seed);
// A smooth hill and a ridge, as another program's test picture might hold.
DepthImage SmoothHill(int width, int height);

// ---- The classic generator ----
enum class ClassicKind {
    BlackWhite,  // one random black or white pixel a dot
    AntiAliased, // drawn three times finer both ways, dots linked between pixels, scaled down
    Coloured,    // one random colour a dot
    Textured,    // a smooth random wallpaper repeated instead of dots
};
inline constexpr ClassicKind kClassicKinds[] = {ClassicKind::BlackWhite, ClassicKind::AntiAliased, ClassicKind::Coloured,
                                                ClassicKind::Textured};
const char* NameOf(ClassicKind kind);

// Left to right, each pixel takes the colour of the pixel one separation to
// its left, the separation farWidth * (1 - depthShare * d) read at the
// middle of the link (where the eyes' rays meet); the first farWidth pixels
// are fresh dots (or the wallpaper).
struct ClassicOptions {
    int farWidth = 70;
    double depthShare = 0.3;
    ClassicKind kind = ClassicKind::BlackWhite;
    unsigned seed = 1;
};
RgbImage ClassicLinking(const DepthImage& depth, const ClassicOptions& options);

// ---- The study's generator ----
enum class TextureKind { Noise, BlurredNoise, MultiScale, Stripes, Blobs };
inline constexpr TextureKind kTextureKinds[] = {TextureKind::Noise, TextureKind::BlurredNoise, TextureKind::MultiScale,
                                                TextureKind::Stripes, TextureKind::Blobs};
const char* NameOf(TextureKind kind);
RgbImage ProceduralTexture(TextureKind kind, int width, int height, unsigned seed);

// One picture of the study's protocol: a canvas 256 to 384 pixels high (by
// seed) holding the depth map resized to it, a texture tile of a quarter of
// that width (by seed, 0.2 to 0.28 of it) tiled across, then each pixel
// from the middle outwards (rightwards to the right of the middle tile,
// leftwards to its left) taken between pixels, by linear interpolation,
// from tile_w * (1 - 0.3 d) away, d read half a tile away towards the
// middle; the picture and the depth then resized to size x size.
struct StudyPicture {
    RgbImage picture;
    DepthImage truth;
    double tileWidth = 0;  // in the resized picture's pixels
};
StudyPicture StudyStereogram(SceneObject object, TextureKind texture, unsigned seed, int size = 256);

// Resizes by linear interpolation between pixel centres (as common image
// libraries do by default, without smoothing first).
RgbImage ResizeLinear(const RgbImage& picture, int width, int height);
DepthImage ResizeLinear(const DepthImage& depth, int width, int height);

// ---- Scores ----
// Pearson's correlation of the revealed greys (0..255, near bright) with
// the true depth, over the columns from `firstColumn` on.
double DepthCorrelation(const DepthImage& truth, const std::vector<uint8_t>& revealed, int firstColumn);
// PSNR in dB of the revealed greys as depth in [0, 1] against the truth:
// raw (grey / 255) and after the least-squares affine fit a * grey + b.
double RawPsnr(const DepthImage& truth, const std::vector<uint8_t>& revealed);
double FittedPsnr(const DepthImage& truth, const std::vector<uint8_t>& revealed);

}  // namespace miragedots::examples

/*
 * Makes stereogram test pictures with known depth, and scores how well a recovered depth map
 * matches that depth. Shapes are rendered to depth images in which 0 is the background and larger
 * values are nearer. A picture is then built by copying pixels sideways over a distance that
 * shrinks as depth grows, starting from random dots or a seeded texture. The depth is kept as the
 * truth, and the scoring functions compare it with 8-bit grey maps of the same size and row order.
 * Randomness comes from generators seeded by the caller's seed, so the order and number of draws
 * are part of what a seed means.
 */
#include "testkit/StereogramSets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace miragedots::examples {

namespace {

// Both factors are widened before the multiplication, so the product is not formed in int. The
// coordinates must already be inside the plane, since a negative one would become a huge offset.
// Interleaved RGB callers multiply the result by 3.
size_t Index(int x, int y, int width) { return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x); }

// Gaussian blur of one float plane, in place, wrapping at the edges (the
// tile is repeated).
void BlurWrapped(std::vector<float>& plane, int width, int height, double sigma)
{
    // Three deviations either side hold nearly the whole bell: sigma 1.5 gives radius 5 and 11
    // weights.
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> kernel;
    float total = 0;
    for (int k = -radius; k <= radius; ++k) kernel.push_back(static_cast<float>(std::exp(-k * k / (2 * sigma * sigma)))), total += kernel.back();
    // Weights that sum to 1 leave the plane's mean unchanged by the blur.
    for (float& k : kernel) k /= total;
    std::vector<float> copy(plane.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            // The remainder of a negative number is negative in C++, hence the added width and
            // second remainder: x + k = -5 in a width of 4 gives -1, then 3. This also holds when
            // the kernel is wider than the plane.
            for (int k = -radius; k <= radius; ++k) sum += kernel[static_cast<size_t>(k + radius)] * plane[Index(((x + k) % width + width) % width, y, width)];
            copy[Index(x, y, width)] = sum;
        }
    // The blur is separable, so a vertical pass over the horizontally blurred copy completes it.
    // Each pass reads one buffer and writes the other, so no sum picks up pixels its own pass has
    // already changed.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) sum += kernel[static_cast<size_t>(k + radius)] * copy[Index(x, ((y + k) % height + height) % height, width)];
            plane[Index(x, y, width)] = sum;
        }
}

// Stretches a plane to 0..255 around its mean, `spread` standard deviations
// either side.
void StretchInto(const std::vector<float>& plane, RgbImage& image, int channel, double spread)
{
    double mean = 0;
    for (float v : plane) mean += v;
    mean /= static_cast<double>(plane.size());
    double variance = 0;
    for (float v : plane) variance += (v - mean) * (v - mean);
    // The small term keeps a flat plane from dividing by zero; its pixels then come out at mid
    // grey.
    const double deviation = std::sqrt(variance / static_cast<double>(plane.size())) + 1e-9;
    for (size_t i = 0; i < plane.size(); ++i) {
        // The mean lands on 127.5 and the chosen spread on 0 and 255. With a spread of 2, a value
        // one deviation above the mean becomes 191.25, stored as 191; values beyond the spread are
        // clipped.
        const double v = 127.5 + 127.5 * (plane[i] - mean) / (spread * deviation);
        image.rgb[3 * i + static_cast<size_t>(channel)] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
}

// The generator is passed by reference and moves on with each call, so successive planes, such as
// the three colour channels, differ.
std::vector<float> NoisePlane(int width, int height, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> plane(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (float& v : plane) v = unit(random);
    return plane;
}

// Eases from 0 to 1 with zero slope at both ends; 0.25 gives 0.15625. The clamp lets callers pass
// values outside the range.
double Smoothstep(double t) { t = std::clamp(t, 0.0, 1.0); return t * t * (3 - 2 * t); }

}  // namespace

// The switch has no default, which lets a compiler warn about an enumerator without a case. The
// "?" after it is reached by a value that matches none of the cases.
const char* NameOf(SceneObject object)
{
    switch (object) {
    case SceneObject::Sphere: return "sphere";
    case SceneObject::Torus: return "torus";
    case SceneObject::Cylinder: return "cylinder";
    case SceneObject::Cone: return "cone";
    case SceneObject::Blobby: return "blobby";
    }
    return "?";
}

const char* NameOf(ClassicKind kind)
{
    switch (kind) {
    case ClassicKind::BlackWhite: return "black-white";
    case ClassicKind::AntiAliased: return "anti-aliased";
    case ClassicKind::Coloured: return "coloured";
    case ClassicKind::Textured: return "textured";
    }
    return "?";
}

const char* NameOf(TextureKind kind)
{
    switch (kind) {
    case TextureKind::Noise: return "noise";
    case TextureKind::BlurredNoise: return "blurred-noise";
    case TextureKind::MultiScale: return "multi-scale";
    case TextureKind::Stripes: return "stripes";
    case TextureKind::Blobs: return "blobs";
    }
    return "?";
}

// Draws a position, size and angle from the seed, then evaluates the shape's height formula at
// each pixel centre. The random draws come before the pixel loop and are the same for each shape,
// so one seed places different objects alike.
DepthImage RenderObject(SceneObject object, int width, int height, unsigned seed)
{
    std::mt19937 random(seed * 7919u + 17u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double size = std::min(width, height);
    // The centre lies 0.42 to 0.58 of the way across, and one object unit is 0.28 to 0.38 of the
    // shorter side. A shape of radius 1 therefore stays inside the image.
    const double cx = width * (0.42 + 0.16 * unit(random));
    const double cy = height * (0.42 + 0.16 * unit(random));
    const double scale = size * (0.28 + 0.1 * unit(random));
    const double angle = 3.14159265 * unit(random);
    // A few spheres for the blobby object.
    struct Ball { double x, y, r; };
    std::vector<Ball> balls;
    // These draws are made for the other shapes too. Centres stay within 0.45 of the origin on
    // each axis and radii run from 0.35 to 0.6, the value the heights are later divided by.
    for (int i = 0; i < 4; ++i) balls.push_back({(unit(random) - 0.5) * 0.9, (unit(random) - 0.5) * 0.9, 0.35 + 0.25 * unit(random)});
    DepthImage image{width, height, std::vector<float>(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Object coordinates, the object about one unit across.
            const double ux = (x + 0.5 - cx) / scale;
            const double uy = (y + 0.5 - cy) / scale;
            // Rotated coordinates, used by the cylinder and the blobby object; the other shapes
            // are round about their centre and use the unrotated ones.
            const double rx = ux * std::cos(angle) + uy * std::sin(angle);
            const double ry = -ux * std::sin(angle) + uy * std::cos(angle);
            double height01 = -1;  // the surface's height over the object's base, 0 to 1; -1 off it
            switch (object) {
            case SceneObject::Sphere: {
                const double r2 = ux * ux + uy * uy;
                if (r2 < 1) height01 = std::sqrt(1 - r2);
                break;
            }
            case SceneObject::Torus: {
                // Signed distance from the tube's centre circle. Radius 0.7 with a tube of 0.3
                // gives an outer radius of 1 and a hole of radius 0.4; dividing by the tube radius
                // below brings the crest to height 1.
                const double ring = std::sqrt(ux * ux + uy * uy) - 0.7;
                const double tube = 0.3;
                if (std::abs(ring) < tube) height01 = std::sqrt(tube * tube - ring * ring) / tube;
                break;
            }
            case SceneObject::Cylinder: {
                // The cylinder lies on its side, two units long with radius 0.45. The bound on ry
                // also keeps the square root's argument positive.
                if (std::abs(rx) < 1.0 && std::abs(ry) < 0.45) height01 = std::sqrt(1 - (ry / 0.45) * (ry / 0.45));
                break;
            }
            case SceneObject::Cone: {
                const double r = std::sqrt(ux * ux + uy * uy);
                if (r < 1) height01 = 1 - r;
                break;
            }
            case SceneObject::Blobby: {
                for (const Ball& b : balls) {
                    const double dx = rx - b.x, dy = ry - b.y;
                    const double r2 = (dx * dx + dy * dy) / (b.r * b.r);
                    // The highest ball wins where several overlap. Heights keep their proportions:
                    // a ball of radius 0.45 peaks at 0.75.
                    if (r2 < 1) height01 = std::max(height01, std::sqrt(1 - r2) * b.r / 0.6);
                }
                height01 = std::min(height01, 1.0);
                break;
            }
            }
            // The object starts at 0.35, not 0, so its outline is a step up from the background
            // even where the surface height falls to zero. A height of 0.5 becomes 0.675.
            if (height01 >= 0) image.depth[Index(x, y, width)] = static_cast<float>(0.35 + 0.65 * height01);
        }
    }
    return image;
}

// A Gaussian hill right of centre plus a vertical ridge half as high, without any randomness. On
// the middle row at 0.3 of the width the hill gives about 0.105 and the ridge 0.5, so the depth is
// about 0.605. Pixels are appended row by row, which must match the order Index assumes.
DepthImage SmoothHill(int width, int height)
{
    DepthImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double hx = (x - 0.6 * width) / (0.2 * width);
            const double hy = (y - 0.5 * height) / (0.35 * height);
            const double ridge = 0.5 * std::exp(-std::pow((x - 0.3 * width) / (0.08 * width), 2));
            image.depth.push_back(static_cast<float>(std::min(1.0, std::exp(-(hx * hx + hy * hy)) + ridge)));
        }
    }
    return image;
}

// The blurred kinds and the blobs wrap round the edges, so their features carry on from one repeat
// of the tile to the next. Reordering the draws or the channel loops would change the texture a
// seed yields.
RgbImage ProceduralTexture(TextureKind kind, int width, int height, unsigned seed)
{
    std::mt19937 random(seed * 104729u + 3u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    RgbImage image{width, height, std::vector<uint8_t>(3 * static_cast<size_t>(width) * static_cast<size_t>(height))};
    switch (kind) {
    case TextureKind::Noise:
        for (uint8_t& v : image.rgb) v = static_cast<uint8_t>(random() & 255);
        break;
    case TextureKind::BlurredNoise:
        for (int c = 0; c < 3; ++c) {
            std::vector<float> plane = NoisePlane(width, height, random);
            BlurWrapped(plane, width, height, 1.5);
            StretchInto(plane, image, c, 2.0);
        }
        break;
    case TextureKind::MultiScale:
        for (int c = 0; c < 3; ++c) {
            std::vector<float> sum(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f);
            for (double sigma : {0.7, 2.0, 5.0, 12.0}) {
                std::vector<float> plane = NoisePlane(width, height, random);
                BlurWrapped(plane, width, height, sigma);
                double variance = 0;
                for (float v : plane) variance += (v - 0.5) * (v - 0.5);
                // A wider blur leaves much less contrast, so each plane is scaled to unit
                // deviation about 0.5 before it is added. Without this the finest scale would
                // drown the others. The small term guards against a plane with no variation.
                const float gain = static_cast<float>(1.0 / std::sqrt(variance / plane.size() + 1e-12));
                for (size_t i = 0; i < sum.size(); ++i) sum[i] += gain * (plane[i] - 0.5f);
            }
            StretchInto(sum, image, c, 2.0);
        }
        break;
    case TextureKind::Stripes: {
        // Oblique bands of random colours and widths, softly edged.
        const double angle = 0.5 + 0.6 * unit(random);  // radians from vertical
        // Band widths are 0.6 to 1.4 times the period, so they run from 3 to about 12.6 pixels.
        const double period = 5 + 4 * unit(random);
        std::vector<std::array<double, 3>> colours(512);
        std::vector<double> widths(512);
        for (size_t i = 0; i < colours.size(); ++i) {
            for (double& c : colours[i]) c = 255 * unit(random);
            widths[i] = period * (0.6 + 0.8 * unit(random));
        }
        std::vector<double> starts(1, 0.0);
        for (double w : widths) starts.push_back(starts.back() + w);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Position measured across the bands. The angle stays between 0.5 and 1.1 radians,
                // where sine and cosine are both positive, so u is at least 10 and the search
                // below never lands before the first start.
                const double u = x * std::cos(angle) + y * std::sin(angle) + 10;
                // The band is the last one starting at or before u: with starts 0, 6 and 14, u =
                // 10 finds 14 and steps back to band 1. The remainder reuses the bands from the
                // first if u runs past the last.
                const size_t band = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), u) - starts.begin() - 1) % colours.size();
                const double within = (u - starts[band]) / widths[band];
                // The last 15 percent of a band fades into the next one's colour; at 0.925 of the
                // way across the two are mixed equally.
                const double blend = Smoothstep((within - 0.85) / 0.15);
                const auto& a = colours[band];
                const auto& b = colours[(band + 1) % colours.size()];
                for (int c = 0; c < 3; ++c)
                    image.rgb[3 * Index(x, y, width) + static_cast<size_t>(c)] = static_cast<uint8_t>(std::lround(a[static_cast<size_t>(c)] * (1 - blend) + b[static_cast<size_t>(c)] * blend));
            }
        }
        break;
    }
    case TextureKind::Blobs: {
        std::vector<double> planes(3 * static_cast<size_t>(width) * static_cast<size_t>(height));
        const std::array<double, 3> ground{255 * unit(random), 255 * unit(random), 255 * unit(random)};
        for (size_t i = 0; i < planes.size(); ++i) planes[i] = ground[i % 3];
        // One disc for each 40 pixels of area, so an 80 by 300 tile gets 600. Discs have radii of
        // 2 to 8 pixels and overlap, later ones covering earlier ones.
        const int count = width * height / 40;
        for (int n = 0; n < count; ++n) {
            const double bx = width * unit(random), by = height * unit(random), r = 2 + 6 * unit(random);
            const std::array<double, 3> colour{255 * unit(random), 255 * unit(random), 255 * unit(random)};
            for (int y = static_cast<int>(by - r - 1); y <= static_cast<int>(by + r + 1); ++y)
                for (int x = static_cast<int>(bx - r - 1); x <= static_cast<int>(bx + r + 1); ++x) {
                    const double d = std::hypot(x + 0.5 - bx, y + 0.5 - by);
                    // Coverage falls from 1 to 0 over one pixel at the rim, and a pixel centre
                    // exactly on the rim is half covered.
                    const double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
                    if (cover <= 0) continue;
                    // A disc that crosses an edge continues on the opposite side. The distance
                    // above uses the unwrapped coordinates, so the disc keeps its shape.
                    const int wx = (x % width + width) % width, wy = (y % height + height) % height;
                    for (int c = 0; c < 3; ++c) {
                        double& v = planes[3 * Index(wx, wy, width) + static_cast<size_t>(c)];
                        v = v * (1 - cover) + colour[static_cast<size_t>(c)] * cover;
                    }
                }
        }
        // Each value is a weighted mean of colours within 0 to 255, so rounding needs no clamp.
        for (size_t i = 0; i < planes.size(); ++i) image.rgb[i] = static_cast<uint8_t>(std::lround(planes[i]));
        break;
    }
    }
    return image;
}

// Builds each line from left to right: a pixel copies the one a separation to its left, or takes a
// fresh dot when that would fall off the line. The separation is farWidth at depth 0 and shrinks
// with depth. Depth times depthShare must keep it between 1 and farWidth, because a line has only
// farWidth fresh dots.
RgbImage ClassicLinking(const DepthImage& depth, const ClassicOptions& options)
{
    // The anti-aliased kind is drawn `fine` times larger both ways and
    // scaled down by averaging.
    const int fine = options.kind == ClassicKind::AntiAliased ? 3 : 1;
    const int width = depth.width * fine;
    const int height = depth.height * fine;
    const int farWidth = options.farWidth * fine;
    std::mt19937 random(options.seed);
    RgbImage wallpaper;
    if (options.kind == ClassicKind::Textured) wallpaper = ProceduralTexture(TextureKind::MultiScale, farWidth, height, options.seed);
    RgbImage large{width, height, std::vector<uint8_t>(3 * static_cast<size_t>(width) * static_cast<size_t>(height))};
    // Kept outside the row loop on purpose: in the enlarged kind an odd row reuses the dots of the
    // even row above, which makes them two rows high.
    std::vector<uint8_t> dotRow(3 * static_cast<size_t>(farWidth));
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &large.rgb[3 * Index(0, y, width)];
        // The fresh dots of this line (dots two fine pixels square in the
        // anti-aliased kind, so that their edges fall inside pixels).
        if (fine == 1 || y % 2 == 0) {
            for (int x = 0; x < farWidth; ++x) {
                uint8_t* dot = &dotRow[3 * static_cast<size_t>(x)];
                // An odd column repeats its left neighbour without drawing a random number, making
                // the dot two columns wide.
                if (fine > 1 && x % 2 == 1) { std::copy(dot - 3, dot, dot); continue; }
                switch (options.kind) {
                case ClassicKind::BlackWhite:
                case ClassicKind::AntiAliased: dot[0] = dot[1] = dot[2] = (random() & 1) ? 255 : 0; break;
                case ClassicKind::Coloured: for (int c = 0; c < 3; ++c) dot[c] = static_cast<uint8_t>(random() & 255); break;
                case ClassicKind::Textured: std::copy_n(&wallpaper.rgb[3 * Index(x, y, farWidth)], 3, dot); break;
                }
            }
        }
        for (int x = 0; x < width; ++x) {
            // The separation for the depth at the middle of the link.
            const int depthY = y / fine;
            double s = farWidth;
            // The separation depends on the depth at the link's middle, which itself depends on
            // the separation, so the two are refined in three rounds from the far value. With
            // farWidth 100, depthShare 0.3 and a uniform depth of 0.5, s settles at 85.
            // Separations are in enlarged pixels, hence the division by fine before looking up the
            // depth.
            for (int i = 0; i < 3; ++i) {
                const int middle = std::clamp(static_cast<int>(std::lround((x - s / 2.0) / fine)), 0, depth.width - 1);
                s = farWidth * (1 - options.depthShare * depth.At(middle, depthY));
            }
            const int link = static_cast<int>(std::lround(s));
            // The source lies to the left and is already final, so patterns propagate along the
            // line; running x the other way would copy unset pixels.
            if (x >= link) std::copy_n(row + 3 * (x - link), 3, row + 3 * x);
            else std::copy_n(&dotRow[3 * static_cast<size_t>(x)], 3, row + 3 * x);
        }
    }
    if (fine == 1) return large;
    RgbImage picture{depth.width, depth.height, std::vector<uint8_t>(3 * static_cast<size_t>(depth.width) * static_cast<size_t>(depth.height))};
    for (int y = 0; y < depth.height; ++y)
        for (int x = 0; x < depth.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int v = 0; v < fine; ++v)
                    for (int u = 0; u < fine; ++u) sum += large.rgb[3 * Index(x * fine + u, y * fine + v, width) + static_cast<size_t>(c)];
                // Adding half the divisor rounds to nearest: five white pixels of nine sum to 1275
                // and give 142.
                picture.rgb[3 * Index(x, y, depth.width) + static_cast<size_t>(c)] = static_cast<uint8_t>((sum + fine * fine / 2) / (fine * fine));
            }
    return picture;
}

namespace {

// Linear interpolation between pixel centres, the source's edge pixels
// repeated beyond it.
template <typename Sample>
void ResizePlanes(const Sample& at, int fromWidth, int fromHeight, int toWidth, int toHeight, int channels,
                  std::vector<double>& out)
{
    out.assign(static_cast<size_t>(toWidth) * static_cast<size_t>(toHeight) * static_cast<size_t>(channels), 0.0);
    for (int y = 0; y < toHeight; ++y) {
        // Maps pixel centres, not corners: going from 4 rows to 2, output row 0 falls at 0.5,
        // midway between source rows 0 and 1. The clamp is what repeats the edge pixels.
        const double sy = std::clamp((y + 0.5) * fromHeight / toHeight - 0.5, 0.0, fromHeight - 1.0);
        // At the last row y1 would pass the end, so it stays on y0; the fraction is 0 there and
        // the result is unaffected.
        const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, fromHeight - 1);
        const double fy = sy - y0;
        for (int x = 0; x < toWidth; ++x) {
            const double sx = std::clamp((x + 0.5) * fromWidth / toWidth - 0.5, 0.0, fromWidth - 1.0);
            const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, fromWidth - 1);
            const double fx = sx - x0;
            for (int c = 0; c < channels; ++c) {
                const double top = at(x0, y0, c) * (1 - fx) + at(x1, y0, c) * fx;
                const double bottom = at(x0, y1, c) * (1 - fx) + at(x1, y1, c) * fx;
                out[Index(x, y, toWidth) * static_cast<size_t>(channels) + static_cast<size_t>(c)] = top * (1 - fy) + bottom * fy;
            }
        }
    }
}

}  // namespace

RgbImage ResizeLinear(const RgbImage& picture, int width, int height)
{
    std::vector<double> out;
    ResizePlanes([&](int x, int y, int c) { return double(picture.rgb[3 * Index(x, y, picture.width) + static_cast<size_t>(c)]); },
                 picture.width, picture.height, width, height, 3, out);
    RgbImage image{width, height, std::vector<uint8_t>(out.size())};
    for (size_t i = 0; i < out.size(); ++i) image.rgb[i] = static_cast<uint8_t>(std::clamp(std::lround(out[i]), 0L, 255L));
    return image;
}

// The single channel makes the sampler's third argument irrelevant. Values stay floating point, so
// no depth steps are lost to rounding.
DepthImage ResizeLinear(const DepthImage& depth, int width, int height)
{
    std::vector<double> out;
    ResizePlanes([&](int x, int y, int) { return double(depth.At(x, y)); }, depth.width, depth.height, width, height, 1, out);
    DepthImage image{width, height, std::vector<float>(out.begin(), out.end())};
    return image;
}

// Makes a square picture of 256 to 383 pixels, warps a repeated tile by the object's depth from
// the middle outwards, and only then resizes picture and depth together, so the two stay aligned.
StudyPicture StudyStereogram(SceneObject object, TextureKind texture, unsigned seed, int size)
{
    std::mt19937 random(seed * 2654435761u + 11u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int height = 256 + static_cast<int>(128 * unit(random));
    const int width = height;
    const int tileWidth = static_cast<int>(width * (0.2 + 0.08 * unit(random)));
    const DepthImage depth = RenderObject(object, width, height, seed);
    const RgbImage tile = ProceduralTexture(texture, tileWidth, height, seed);
    // Planes of doubles, so that each pixel is taken from unrounded ones.
    std::vector<double> canvas(3 * static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                canvas[3 * Index(x, y, width) + static_cast<size_t>(c)] = tile.rgb[3 * Index(x % tileWidth, y, tileWidth) + static_cast<size_t>(c)];
    // Half a tile approximates the middle of a link, so depth is looked up between a pixel and its
    // source without iterating.
    const int bias = tileWidth / 2;
    const auto take = [&](int x, int y, double from) {
        const int x0 = static_cast<int>(std::floor(from));
        const double f = from - x0;
        const int xa = std::clamp(x0, 0, width - 1), xb = std::clamp(x0 + 1, 0, width - 1);
        for (int c = 0; c < 3; ++c)
            canvas[3 * Index(x, y, width) + static_cast<size_t>(c)] =
                canvas[3 * Index(xa, y, width) + static_cast<size_t>(c)] * (1 - f) + canvas[3 * Index(xb, y, width) + static_cast<size_t>(c)] * f;
    };
    const int middle = width / 2 - tileWidth / 2;
    for (int y = 0; y < height; ++y) {
        // The left part goes first and runs leftwards, taking from its right; the right part then
        // runs rightwards and takes from its left, including pixels just written. Each source is
        // thus settled before it is used. Depth 1 shortens the shift by 30 percent: a tile of 80
        // at depth 0.5 shifts by 68.
        for (int x = middle - 1; x > 0; --x) take(x, y, x + tileWidth * (1 - 0.3 * depth.At(std::min(x + bias, width - 1), y)));
        for (int x = middle; x < width; ++x) take(x, y, x - tileWidth * (1 - 0.3 * depth.At(std::max(x - bias, 0), y)));
    }
    RgbImage full{width, height, std::vector<uint8_t>(canvas.size())};
    for (size_t i = 0; i < canvas.size(); ++i) full.rgb[i] = static_cast<uint8_t>(std::clamp(std::lround(canvas[i]), 0L, 255L));
    // The repeat distance is scaled with the picture and stays fractional: 72 pixels in a width of
    // 300 become 122.88 at size 512.
    return StudyPicture{ResizeLinear(full, size, size), ResizeLinear(depth, size, size), tileWidth * double(size) / width};
}

// Pearson correlation of depth and grey, which ignores brightness and contrast but not sign: an
// inverted map scores negative. Columns left of firstColumn are skipped, and at least one must
// remain, or the division by n gives NaN.
double DepthCorrelation(const DepthImage& truth, const std::vector<uint8_t>& revealed, int firstColumn)
{
    double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (int y = 0; y < truth.height; ++y)
        for (int x = std::max(firstColumn, 0); x < truth.width; ++x) {
            const double a = truth.At(x, y), b = revealed[Index(x, y, truth.width)];
            n += 1, sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
        }
    const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    // A constant image on either side has no variance, and the score is 0 instead of a division by
    // zero.
    return va <= 0 || vb <= 0 ? 0.0 : cov / std::sqrt(va * vb);
}

namespace {

// The peak value is 1, so a mean squared error of 0.01 is 20 dB. The floor on the error caps a
// perfect match at 100 dB.
double PsnrOf(double squaredError, double count) { return 10 * std::log10(1.0 / std::max(squaredError / count, 1e-10)); }

}  // namespace

// Greys are compared as they are, so a constant offset or wrong contrast lowers the score, unlike
// in FittedPsnr.
double RawPsnr(const DepthImage& truth, const std::vector<uint8_t>& revealed)
{
    double error = 0;
    for (size_t i = 0; i < truth.depth.size(); ++i) error += std::pow(revealed[i] / 255.0 - truth.depth[i], 2);
    return PsnrOf(error, static_cast<double>(truth.depth.size()));
}

double FittedPsnr(const DepthImage& truth, const std::vector<uint8_t>& revealed)
{
    // Least squares of truth = a * grey + b.
    double n = 0, sg = 0, st = 0, sgg = 0, sgt = 0;
    for (size_t i = 0; i < truth.depth.size(); ++i) {
        const double g = revealed[i] / 255.0, t = truth.depth[i];
        n += 1, sg += g, st += t, sgg += g * g, sgt += g * t;
    }
    const double variance = sgg - sg * sg / n;
    // A constant grey map cannot fix a slope, so a becomes 0 and b the mean depth. Slopes may be
    // negative, so an inverted map can still score well. If the greys are half the true depth, a
    // is 2 and b is 0.
    const double a = variance > 1e-12 ? (sgt - sg * st / n) / variance : 0.0;
    const double b = (st - a * sg) / n;
    double error = 0;
    for (size_t i = 0; i < truth.depth.size(); ++i) error += std::pow(a * revealed[i] / 255.0 + b - truth.depth[i], 2);
    return PsnrOf(error, n);
}

}  // namespace miragedots::examples

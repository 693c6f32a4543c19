// Writes the seed corpora of the PNG, PGM/PPM, PFM, JPEG and WebP reader targets: small
// valid files of every kind and malformed ones, each behind the target's
// option bytes; the background reader's PNG seeds; and the reveal target's
// PNG and PGM/PPM stereograms, whole and damaged.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testkit/JpegFixtures.h"
#include "testkit/WebpFixtures.h"
#include "testkit/WideFixtures.h"

namespace fs = std::filesystem;
using miragedots::testing::Bytes;

namespace {

// The option bytes go in front because a target takes them from the start of its input and reads
// the rest as the picture. With empty options the seed is the bare file, as the reveal seeds are.
void Write(const fs::path& folder, const std::string& name, const Bytes& options, const Bytes& file)
{
    // Makes missing parent folders too and accepts one that exists, so callers can name any folder
    // in any order.
    fs::create_directories(folder);
    Bytes bytes = options;
    bytes.insert(bytes.end(), file.begin(), file.end());
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Has no upper bound, so callers bring the sum into their sample range by a modulo or a scale.
// Pattern(8, 4, 2) is 40 + 12 + 2 = 54.
int Pattern(int x, int y, int s) { return x * 5 + y * 3 + s; }

// A small stereogram linked the classic way: each pixel repeats the one a
// separation to its left, 12 pixels on the far ground and 9 on a square in
// the middle; the first ones are dots of `Pattern`.
struct TinyStereogram {
    static constexpr int kWidth = 48;
    static constexpr int kHeight = 24;
    // Follows the links leftwards until x is inside the first 12 columns, choosing the separation
    // anew at each step; x shrinks every time, so the recursion ends. Dot(20, 10, 0) lies in the
    // square, goes to x = 11 on the ground, and gives (85 * 37 + 2) % 251 = 135. Results run from
    // 0 to 250.
    int Dot(int x, int y, int s) const
    {
        // Both ranges exclude their end: columns 18 to 33, rows 6 to 17. As x is at least 18 here,
        // a step of 9 cannot leave the picture.
        const bool near = x >= 18 && x < 34 && y >= 6 && y < 18;
        const int separation = near ? 9 : 12;
        return x < separation ? (Pattern(x, y, s) * 37 + (x * x) % 7) % 251 : Dot(x - separation, y, s);
    }
};

// Encodes the one tiny stereogram in several formats through two lambdas, then damages some of the
// results. It takes the reveal folder itself, not the root above it.
void WriteRevealSeeds(const fs::path& folder)
{
    namespace t = miragedots::testing;
    const TinyStereogram tiny;
    const int w = TinyStereogram::kWidth;
    const int h = TinyStereogram::kHeight;
    const auto png = [&](int bitDepth, int colorType, bool adam7) {
        const int maximum = (1 << bitDepth) - 1;
        // Dividing by 250, the largest dot, spreads the dots over the full sample range: 250
        // becomes `maximum`. At bit depth 1 only a dot of 250 gives 1, the others give 0. The
        // product stays within int even at 16 bits, 250 * 65535 being about 16 million.
        auto fixture = t::MakePng(w, h, bitDepth, colorType,
                                  [&](int x, int y, int s) { return tiny.Dot(x, y, s) * maximum / 250; }, adam7);
        // Gives every index of a palette image an entry: 2 at depth 1, 16 at depth 4. The cap
        // holds the table to PNG's limit of 256 entries; the colour values simply wrap to a byte.
        for (int e = 0; e <= std::min(maximum, 255); ++e) {
            fixture.palette.push_back({uint8_t(e * 97), uint8_t(255 - e * 13), uint8_t(e * 5)});
        }
        return fixture.Build();
    };
    const auto pnm = [&](const std::string& magic, int maxval) {
        // P3 and P6 are the colour kinds with three samples a pixel; the grey P2 and P5 have one.
        // The samples are pushed row by row with the channel innermost, the order the format
        // stores them in.
        const int perPixel = magic == "P3" || magic == "P6" ? 3 : 1;
        std::vector<uint16_t> samples;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int s = 0; s < perPixel; ++s) samples.push_back(static_cast<uint16_t>(tiny.Dot(x, y, s) * maxval / 250));
        return t::BuildPnm(magic, w, h, maxval, samples);
    };
    const Bytes none;
    Write(folder, "png-palette1.png", none, png(1, 3, false));
    Write(folder, "png-palette4-adam7.png", none, png(4, 3, true));
    Write(folder, "png-rgb8.png", none, png(8, 2, false));
    Write(folder, "png-grey16.png", none, png(16, 0, false));
    Write(folder, "png-rgba8-adam7.png", none, png(8, 6, true));
    Write(folder, "p6.ppm", none, pnm("P6", 255));
    Write(folder, "p5-wide.pgm", none, pnm("P5", 65535));
    Write(folder, "p3.ppm", none, pnm("P3", 255));
    Write(folder, "p2.pgm", none, pnm("P2", 15));

    Bytes pngCut = png(8, 2, false);
    pngCut.resize(pngCut.size() / 2);
    Write(folder, "bad-png-cut-in-data.png", none, pngCut);
    Bytes pngHeader = png(8, 2, false);
    // Byte 24 is the bit depth: 8 bytes of signature, 8 of chunk length and type, and 8 of width
    // and height come before it. It is changed after Build, so the chunk's CRC is not computed
    // anew.
    pngHeader[24] = 7;  // no bit depth
    Write(folder, "bad-png-header.png", none, pngHeader);
    Bytes pnmCut = pnm("P6", 255);
    pnmCut.resize(pnmCut.size() / 3);
    Write(folder, "bad-ppm-cut-in-samples.ppm", none, pnmCut);
    const std::string noSize = "P5\n# a comment and no size\n";
    Write(folder, "bad-pgm-header.pgm", none, Bytes(noSize.begin(), noSize.end()));
}

// JPEG of every kind the readers take (grey, colour subsampled and whole,
// CMYK, progressive, arithmetic-coded, turned by Exif), and damaged ones;
// a few of them for the reveal too.
void WriteJpegSeeds(const fs::path& root, const Bytes& plain, const Bytes& automatic, const Bytes& between)
{
    namespace t = miragedots::testing;
    // `change` sets the fixture's options before Build encodes it. Neither 17 nor 11 is a multiple
    // of 8, so the blocks at the right and bottom edges are only partly picture.
    const auto jpeg = [](bool grey, const auto& change) {
        t::JpegFixture fixture = t::MakeJpeg(17, 11, grey, [](int x, int y, int s) { return Pattern(x, y, s) * 4 % 256; });
        change(fixture);
        return fixture.Build();
    };
    const auto as = [](auto change) { return change; };
    const Bytes grey = jpeg(true, as([](t::JpegFixture&) {}));
    const Bytes colour = jpeg(false, as([](t::JpegFixture&) {}));
    // Orientation 6 is a quarter turn, so the 17 by 11 picture is shown as 11 by 17.
    const Bytes progressive = jpeg(false, as([](t::JpegFixture& f) { f.progressive = true; f.orientation = 6; }));
    const fs::path folder = root / "jpeg_reader";
    Write(folder, "grey", plain, grey);
    Write(folder, "colour", automatic, colour);
    Write(folder, "colour-whole-exif3-motorola", between, jpeg(false, as([](t::JpegFixture& f) {
        f.fullChroma = true;
        f.orientation = 3;
        f.exifBigEndian = true;
    })));
    Write(folder, "progressive-exif6", plain, progressive);
    Write(folder, "progressive-grey-exif8", automatic, jpeg(true, as([](t::JpegFixture& f) {
        f.progressive = true;
        f.orientation = 8;
    })));
    Write(folder, "arithmetic", between, jpeg(false, as([](t::JpegFixture& f) { f.arithmetic = true; })));
    Write(folder, "arithmetic-progressive", plain, jpeg(false, as([](t::JpegFixture& f) {
        f.arithmetic = true;
        f.progressive = true;
    })));
    t::JpegFixture cmyk = t::MakeJpeg(17, 11, false, [](int, int, int) { return 0; });
    cmyk.cmyk = true;
    // The three-channel samples from MakeJpeg are thrown away, since CMYK needs four a pixel: 17 *
    // 11 * 4 = 748 bytes.
    cmyk.samples.clear();
    for (int i = 0; i < 17 * 11 * 4; ++i) cmyk.samples.push_back(static_cast<uint8_t>(i * 7));
    Write(folder, "cmyk", plain, cmyk.Build());
    // Only ever shortens: a size past the end leaves the bytes whole instead of padding them with
    // zeros.
    const auto cut = [](Bytes bytes, size_t size) {
        bytes.resize(std::min(size, bytes.size()));
        return bytes;
    };
    Write(folder, "bad-cut-in-header", plain, cut(colour, 100));
    Write(folder, "bad-cut-in-data", plain, cut(colour, colour.size() - 20));
    Write(folder, "bad-progressive-cut-between-scans", plain, cut(progressive, progressive.size() * 2 / 3));
    // The picture is intact here; the last option byte is what makes a read fail.
    Write(folder, "bad-read-fails", Bytes{0, 0, 0, 0, 0, 0, 243}, grey);
    Write(root / "reveal", "jpeg-colour.jpg", {}, colour);
    Write(root / "reveal", "jpeg-progressive-exif6.jpg", {}, progressive);
}

// WebP of every kind the readers take (lossy and lossless, grey, colour and
// with alpha, an animation), and damaged ones; two for the reveal too.
void WriteWebpSeeds(const fs::path& root, const Bytes& plain, const Bytes& automatic, const Bytes& between)
{
    namespace t = miragedots::testing;
    // Returns the fixture unbuilt, unlike the JPEG helper, because the animation below needs
    // fixtures and one of them has its samples changed first.
    const auto webp = [](int channels, bool lossless) {
        t::WebpFixture fixture = t::MakeWebp(17, 11, channels, [](int x, int y, int s) { return Pattern(x, y, s) * 4 % 256; });
        fixture.lossless = lossless;
        return fixture;
    };
    const Bytes lossy = webp(3, false).Build();
    const Bytes lossless = webp(3, true).Build();
    t::WebpFixture second = webp(3, true);
    // No byte equals its own complement, so the second frame differs from the first in every
    // sample.
    for (uint8_t& sample : second.samples) sample = static_cast<uint8_t>(255 - sample);
    const fs::path folder = root / "webp_reader";
    Write(folder, "lossy", plain, lossy);
    Write(folder, "lossy-alpha", automatic, webp(4, false).Build());
    Write(folder, "lossless", between, lossless);
    Write(folder, "lossless-grey", automatic, webp(1, true).Build());
    Write(folder, "lossless-alpha", plain, webp(4, true).Build());
    Write(folder, "animated", plain, t::AnimatedWebp({webp(3, true), second}));
    const auto cut = [](Bytes bytes, size_t size) {
        bytes.resize(std::min(size, bytes.size()));
        return bytes;
    };
    // The RIFF header takes 12 bytes and the first chunk's header 8, so a cut at 24 leaves four
    // bytes of that chunk's content.
    Write(folder, "bad-cut-in-header", plain, cut(lossless, 24));
    Write(folder, "bad-lossless-cut-in-data", plain, cut(lossless, lossless.size() - 20));
    Write(folder, "bad-lossy-cut-in-data", plain, cut(lossy, lossy.size() - 20));
    Write(folder, "bad-read-fails", Bytes{0, 0, 0, 0, 0, 0, 241}, lossy);
    Write(root / "reveal", "webp-lossless.webp", {}, lossless);
    Write(root / "reveal", "webp-lossy.webp", {}, lossy);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    namespace t = miragedots::testing;
    const fs::path root = argv[1];
    // channel, range (0 default, 1 full, 2 auto, 3 explicit; 4 near dark; 8
    // rows from the top), low and high (16 bits each), failing read.
    const Bytes plain{0, 0, 0, 0, 0, 0, 0};
    // 2 | 4 is the automatic range with near dark.
    const Bytes automatic{1, 2 | 4, 0, 0, 0, 0, 0};
    // 3 | 8 is the explicit range with rows from the top; the byte pairs after it keep low below
    // high.
    const Bytes between{2, 3 | 8, 10, 0, 200, 0, 0};

    // One row of the table below; colorType is PNG's own number: 0 grey, 2 RGB, 3 palette, 4 grey
    // with alpha, 6 RGBA.
    struct PngSeed {
        const char* name;
        int bitDepth;
        int colorType;
        bool interlaced;
    };
    const PngSeed pngs[] = {{"grey1", 1, 0, false},  {"grey4-adam7", 4, 0, true}, {"grey8", 8, 0, false},
                            {"grey16", 16, 0, false}, {"rgb8", 8, 2, false},      {"rgba16-adam7", 16, 6, true},
                            {"palette2", 2, 3, false}, {"grey-alpha8", 8, 4, false}};
    int i = 0;
    for (const PngSeed& seed : pngs) {
        const int maximum = (1 << seed.bitDepth) - 1;
        // The modulo keeps samples inside the bit depth: 54 becomes 0 at depth 1 and 2 at depth 2.
        auto png = t::MakePng(9, 5, seed.bitDepth, seed.colorType,
                              [&](int x, int y, int s) { return Pattern(x, y, s) % (maximum + 1); }, seed.interlaced);
        // Four entries cover every index of the 2-bit palette seed; a deeper palette seed would
        // need more.
        for (int e = 0; e < 4; ++e) png.palette.push_back({uint8_t(e * 60), uint8_t(255 - e * 50), uint8_t(e * 9)});
        // The three option sets take turns by position, so moving a row in the table changes the
        // options of the seeds after it.
        const Bytes& options = i % 3 == 0 ? plain : (i % 3 == 1 ? automatic : between);
        Write(root / "png_reader", seed.name, options, png.Build());
        ++i;
    }

    std::vector<uint16_t> samples;
    for (int k = 0; k < 7 * 4 * 3; ++k) samples.push_back(static_cast<uint16_t>(k * 11));
    std::vector<uint16_t> grey(samples.begin(), samples.begin() + 7 * 4);
    Write(root / "pnm_reader", "p5-255", plain, t::BuildPnm("P5", 7, 4, 255, grey, "a comment"));
    Write(root / "pnm_reader", "p5-65535", automatic, t::BuildPnm("P5", 7, 4, 65535, grey));
    // A maxval above 255 makes each binary sample two bytes wide. The largest sample is 83 * 11 =
    // 913, below 1000.
    Write(root / "pnm_reader", "p6-1000", between, t::BuildPnm("P6", 7, 4, 1000, samples));
    Write(root / "pnm_reader", "p2-300", plain, t::BuildPnm("P2", 7, 4, 300, grey));
    Write(root / "pnm_reader", "p3-255", automatic, t::BuildPnm("P3", 7, 4, 255, samples));

    std::vector<float> floats;
    for (int k = 0; k < 6 * 3 * 3; ++k) floats.push_back(static_cast<float>(k) * 0.25f - 3.0f);
    std::vector<float> greyFloats(floats.begin(), floats.begin() + 6 * 3);
    // The sign of a PFM scale gives the byte order: negative is little-endian, positive
    // big-endian.
    Write(root / "pfm_reader", "pf-grey-little", plain, t::BuildPfm(false, 6, 3, -1.0f, greyFloats));
    Write(root / "pfm_reader", "pf-grey-big", automatic, t::BuildPfm(false, 6, 3, 1.0f, greyFloats));
    Write(root / "pfm_reader", "pf-color-little-top", between, t::BuildPfm(true, 6, 3, -1.0f, floats));

    // Malformed files, each ending on another refusal.
    const auto cut = [](Bytes bytes, size_t size) {
        bytes.resize(std::min(size, bytes.size()));
        return bytes;
    };
    const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // Takes `front` by value, so the caller's bytes stay as they were.
    const auto Joined = [](Bytes front, const Bytes& back) {
        front.insert(front.end(), back.begin(), back.end());
        return front;
    };
    const Bytes grey8 = t::MakePng(9, 5, 8, 0, [](int x, int y, int s) { return Pattern(x, y, s) % 256; }, false).Build();
    // Twenty bytes end just after the width, before the height.
    Write(root / "png_reader", "bad-cut-in-header", plain, cut(grey8, 20));
    Write(root / "png_reader", "bad-cut-in-data", plain, cut(grey8, grey8.size() - 30));
    Bytes wrongSignature = grey8;
    wrongSignature[1] = 'J';
    Write(root / "png_reader", "bad-signature", plain, wrongSignature);
    Write(root / "png_reader", "bad-read-fails", Bytes{0, 0, 0, 0, 0, 0, 241}, grey8);
    // A header without samples; its pixel count, nearly 10 billion, does not fit in 32 bits.
    Write(root / "pnm_reader", "bad-huge", plain, text("P5\n99999 99999\n255\n"));
    // The literal becomes a std::string, which would end at a zero byte, so the samples are 1 to
    // 4.
    Write(root / "pnm_reader", "bad-maxval-0", plain, text("P5 2 2 0\n\x01\x02\x03\x04"));
    Write(root / "pnm_reader", "bad-magic", plain, text("P4\n2 2\n\x01\x02"));
    Write(root / "pnm_reader", "bad-cut-in-samples", plain, cut(t::BuildPnm("P5", 7, 4, 255, grey), 20));
    Write(root / "pnm_reader", "bad-words-in-ascii", plain, text("P2\n2 2\n255\n1 x 3 4\n"));
    // The eight bytes are the two floats a 2 by 1 grey picture needs, which leaves the scale as
    // the only thing wrong.
    Write(root / "pfm_reader", "bad-scale-0", plain, Joined(text("Pf\n2 1\n0\n"), Bytes(8, 0)));
    Write(root / "pfm_reader", "bad-huge", plain, text("PF\n90000 90000\n-1.0\n"));
    Write(root / "pfm_reader", "bad-cut-in-samples", plain, cut(t::BuildPfm(false, 6, 3, -1.0f, greyFloats), 30));

    // Background reader: the row order (0 from the top, 1 from the middle,
    // 2 backwards), a read to fail (none here), then the PNG.
    const auto background = [&](const char* name, uint8_t order, const Bytes& png) {
        Write(root / "background_reader", name, Bytes{order, 0}, png);
    };
    // Modulo 5 keeps the indices within the five palette entries added next, although 4 bits could
    // hold 16.
    auto palette = t::MakePng(9, 5, 4, 3, [](int x, int y, int s) { return Pattern(x, y, s) % 5; });
    for (int e = 0; e < 5; ++e) palette.palette.push_back({uint8_t(e * 50), uint8_t(200 - e * 40), uint8_t(e * 7)});
    background("png-rgb8", 0, t::MakePng(9, 5, 8, 2, [](int x, int y, int s) { return Pattern(x, y, s) % 256; }).Build());
    // The largest sample is (8 * 5 + 4 * 3) * 999 = 51948, which still fits 16 bits.
    background("png-grey16-adam7", 1,
               t::MakePng(9, 5, 16, 0, [](int x, int y, int s) { return Pattern(x, y, s) * 999; }, true).Build());
    background("png-palette4-backwards", 2, palette.Build());
    background("png-bad-cut-in-data", 0, cut(grey8, grey8.size() - 30));

    WriteJpegSeeds(root, plain, automatic, between);
    WriteWebpSeeds(root, plain, automatic, between);
    WriteRevealSeeds(root / "reveal");
    return 0;
}

// The reveal without options measured on stereograms of other kinds than
// our own (testkit/StereogramSets): the classic generator's four kinds and
// their JPEG copies, scored by correlation with the true depth past the
// first pattern width; the published study's textured pictures, scored by
// PSNR on depth in [0, 1] after an affine fit and raw, per texture kind,
// as PNG and as JPEG copies at quality 90. Also a plain whole-pixel block
// matcher, for scale. Figures on standard output.
//   build/bin/reveal-quality [pictures per texture kind, default 10]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "reveal/RevealDepth.h"
#include "testkit/LossyCopies.h"
#include "testkit/StereogramSets.h"

using namespace miragedots;
using namespace miragedots::examples;

namespace {

// Hands an in-memory picture to RevealDepth one row at a time: `next_` counts the rows given out,
// and Restart sets it back to the top so that the picture can be read again.
class Rows : public PictureRows {
public:
    explicit Rows(const RgbImage& image) : image_(image) {}
    int width() const override { return image_.width; }
    int height() const override { return image_.height; }
    Status Restart() override { next_ = 0; return Status::Ok(); }
    Status ReadRow(uint8_t* rgb) override
    {
        // Rows lie back to back at three bytes a pixel with no padding, so row n starts at byte 3
        // * width * n. The increment inside the index is what moves on to the next row.
        std::memcpy(rgb, &image_.rgb[3 * static_cast<size_t>(image_.width) * static_cast<size_t>(next_++)], 3 * static_cast<size_t>(image_.width));
        return Status::Ok();
    }

private:
    // A reference, not a copy: the image must outlive the reader, as it does in Reveal, where the
    // reader is a local.
    const RgbImage& image_;
    int next_ = 0;
};

// Gathers the revealed rows into one array, in the order they are written, `width` levels to a
// row.
class Levels : public LevelRows {
public:
    Status WriteRow(const uint8_t* levels) override
    {
        // The row comes as a bare pointer, so its length is taken from `width`. That must be set
        // before the first row arrives; at its initial 0 nothing would be appended.
        all.insert(all.end(), levels, levels + width);
        return Status::Ok();
    }
    int width = 0;
    std::vector<uint8_t> all;
};

std::vector<uint8_t> Reveal(const RgbImage& image)
{
    Rows rows(image);
    Levels levels;
    levels.width = image.width;
    RevealSummary summary;
    // A failed reveal drops whatever rows had arrived and yields a full-size map of zeros, so the
    // scoring still gets one level per pixel and the picture counts in the averages.
    if (!RevealDepth(rows, RevealRequest{}, levels, summary)) levels.all.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
    return levels.all;
}

// The plain matcher: for each pixel the whole shift in [lo, hi] whose mean
// colour difference over a 9-pixel segment of its line is smallest, the
// shift's depth placed half a shift to the left (where the eyes' rays
// meet), stretched over the range; a place no pixel's depth reaches takes
// its left neighbour's (the line's start, the first place reached).
std::vector<uint8_t> BlockMatch(const RgbImage& image, int lo, int hi)
{
    std::vector<uint8_t> out(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
    std::vector<uint8_t> reached(static_cast<size_t>(image.width));
    for (int y = 0; y < image.height; ++y) {
        std::fill(reached.begin(), reached.end(), uint8_t{0});
        const uint8_t* row = &image.rgb[3 * static_cast<size_t>(image.width) * static_cast<size_t>(y)];
        for (int x = 0; x < image.width; ++x) {
            int best = hi;
            long bestCost = std::numeric_limits<long>::max();
            for (int s = lo; s <= hi; ++s) {
                long cost = 0;
                for (int u = x - 4; u <= x + 4; ++u) {
                    // Past either end of the line the border pixel is repeated, so every shift is
                    // judged on nine samples and the costs stay comparable.
                    const int a = std::clamp(u, 0, image.width - 1);
                    // Compares with the pixel s to the left or, where the line has none, s to the
                    // right: with s = 40, pixel 100 is held against 60, but pixel 10 against 50.
                    const int b = a - s >= 0 ? a - s : a + s;
                    // 765 is 3 * 255, the largest difference two pixels can have, so a shift gains
                    // nothing from samples that fall off the line. This arises only when the
                    // picture is narrower than twice the shift.
                    if (b >= image.width) { cost += 765; continue; }
                    for (int c = 0; c < 3; ++c) cost += std::abs(row[3 * a + c] - row[3 * b + c]);
                }
                // Shifts are tried in rising order and only a strictly lower cost replaces the
                // best, so a tie keeps the smallest shift. On a flat area, where all costs are 0,
                // that is `lo`, the highest level.
                if (cost < bestCost) bestCost = cost, best = s;
            }
            const int place = std::clamp(x >= best ? x - best / 2 : x + best / 2, 0, image.width - 1);
            // The smallest shift gives 255 and the largest 0: with lo = 36 and hi = 75, a shift of
            // 50 gives 255 * 25 / 39 = 163. When several pixels land on one place, the last one
            // stands. The max avoids a division by zero when lo equals hi.
            out[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(place)] =
                static_cast<uint8_t>(255 * (hi - best) / std::max(hi - lo, 1));
            // Kept apart from the levels because 0 is a valid depth and could not mark a gap.
            reached[static_cast<size_t>(place)] = 1;
        }
        uint8_t* line = &out[static_cast<size_t>(y) * static_cast<size_t>(image.width)];
        const int first = static_cast<int>(std::find(reached.begin(), reached.end(), uint8_t{1}) - reached.begin());
        // Must run left to right: line[x - 1] has been filled by then, so one level carries across
        // a gap of any length.
        for (int x = 0; x < image.width; ++x)
            if (!reached[static_cast<size_t>(x)]) line[x] = x < first ? (first < image.width ? line[first] : 0) : line[x - 1];
    }
    return out;
}

// Binary PPM, colour. If the file cannot be opened it is skipped without a message, and the
// printed scores are unaffected.
void WritePpm(const std::string& name, const RgbImage& image)
{
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6 %d %d 255\n", image.width, image.height);
    std::fwrite(image.rgb.data(), 1, image.rgb.size(), f);
    std::fclose(f);
}

void WritePgm(const std::string& name, int width, int height, const std::vector<uint8_t>& greys)
{
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P5 %d %d 255\n", width, height);
    std::fwrite(greys.data(), 1, greys.size(), f);
    std::fclose(f);
}

std::vector<uint8_t> Greys(const DepthImage& depth)
{
    std::vector<uint8_t> greys;
    // Adding 0.5 rounds to the nearest level, so 0.5 becomes 128. The clamp comes before the cast,
    // since 1.0 gives 255.5 and converting an out-of-range float to a byte is undefined.
    for (float d : depth.depth) greys.push_back(static_cast<uint8_t>(std::clamp(255.0f * d + 0.5f, 0.0f, 255.0f)));
    return greys;
}

}  // namespace

int main(int argc, char** argv)
{
    const int perKind = argc > 1 ? std::atoi(argv[1]) : 10;
    // With a folder as second argument, the pictures are written there too.
    const std::string dump = argc > 2 ? argv[2] : "";
    std::printf("classic generator, 320 x 200, correlation past the first pattern width (seeds 1-3)\n");
    for (ClassicKind kind : kClassicKinds) {
        // 0 means the picture as generated, without a JPEG pass; it is printed as "png".
        for (int quality : {0, 75, 90}) {
            double sum = 0, worst = 1;
            for (unsigned seed = 1; seed <= 3; ++seed) {
                // Seed 1 takes the smooth hill, seeds 2 and 3 the scene objects at index 2 and 3.
                const DepthImage depth = seed == 1 ? SmoothHill(320, 200) : RenderObject(kSceneObjects[seed % 5], 320, 200, seed);
                ClassicOptions options;
                options.kind = kind;
                options.seed = seed;
                RgbImage picture = ClassicLinking(depth, options);
                if (quality) picture = JpegCopy(picture, quality);
                const std::vector<uint8_t> revealed = Reveal(picture);
                const double r = DepthCorrelation(depth, revealed, options.farWidth);
                // The file names carry no seed, so only one seed's pictures are written; others
                // would overwrite them.
                if (!dump.empty() && seed == 2) {
                    const std::string name = dump + "/classic-" + NameOf(kind) + "-" + std::to_string(quality);
                    WritePpm(name + ".ppm", picture);
                    WritePgm(name + "-revealed.pgm", depth.width, depth.height, revealed);
                    WritePgm(name + "-truth.pgm", depth.width, depth.height, Greys(depth));
                }
                if (!dump.empty()) std::printf("    %s q%d seed %u: %.3f\n", NameOf(kind), quality, seed, r);
                sum += r, worst = std::min(worst, r);
            }
            std::printf("  %-13s %-8s mean %.3f worst %.3f\n", NameOf(kind), quality ? ("jpeg q" + std::to_string(quality)).c_str() : "png", sum / 3, worst);
        }
    }
    std::printf("study protocol, 256 x 256, %d pictures per texture kind: fitted PSNR dB (raw PSNR dB) [block matcher fitted]\n", perKind);
    for (int quality : {0, 90}) {
        double all = 0, allRaw = 0, allBlock = 0;
        int n = 0;
        for (TextureKind texture : kTextureKinds) {
            double fitted = 0, raw = 0, block = 0;
            for (int i = 0; i < perKind; ++i) {
                // The seed depends on the index and texture but not on the quality, so both passes
                // score the same pictures. The objects repeat every five: ten pictures show each
                // one twice.
                StudyPicture study = StudyStereogram(kSceneObjects[i % 5], texture, 100u + static_cast<unsigned>(i) * 13u + static_cast<unsigned>(texture));
                if (quality) study.picture = JpegCopy(study.picture, quality);
                if (getenv("DBG")) fprintf(stderr, "tile %.2f ", study.tileWidth);
                const std::vector<uint8_t> revealed = Reveal(study.picture);
                fitted += FittedPsnr(study.truth, revealed);
                if (!dump.empty()) std::printf("    %s %s seed %d: %.2f dB\n", NameOf(texture), NameOf(kSceneObjects[i % 5]), i, FittedPsnr(study.truth, revealed));
                raw += RawPsnr(study.truth, revealed);
                const std::vector<uint8_t> blocks = BlockMatch(study.picture, 36, 75);
                block += FittedPsnr(study.truth, blocks);
                if (!dump.empty()) {
                    const std::string name = dump + "/study-" + NameOf(texture) + "-" + std::to_string(i) + "-" + std::to_string(quality);
                    WritePpm(name + ".ppm", study.picture);
                    WritePgm(name + "-revealed.pgm", 256, 256, revealed);
                    WritePgm(name + "-blocks.pgm", 256, 256, blocks);
                    WritePgm(name + "-truth.pgm", 256, 256, Greys(study.truth));
                }
            }
            std::printf("  %-6s %-13s %6.2f (%6.2f) [%6.2f]\n", quality ? "jpeg90" : "png", NameOf(texture), fitted / perKind, raw / perKind, block / perKind);
            // Sums are carried over, not the per-texture means, so the last line divides by the
            // number of pictures.
            all += fitted, allRaw += raw, allBlock += block, n += perKind;
        }
        std::printf("  %-6s %-13s %6.2f (%6.2f) [%6.2f]\n", quality ? "jpeg90" : "png", "mean", all / n, allRaw / n, allBlock / n);
    }
    return 0;
}

/*
 * Encodes pictures as BMP, Targa, PNG and PNM bytes and checks what the reveal makes of them when
 * it reads them as files. `FileOf` picks the encoder for a layout, and `ReadAndReveal` puts the
 * bytes in a memory file system, reads the pixels back and then reveals depth from the same open
 * stereogram. The first test, run over several case lists, compares pixels and levels with those
 * of the picture that never went through a file. The second feeds in damaged files and pictures of
 * noise or a single colour, and expects either an exact refusal or a map of the picture's size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <string>

#include "engine/MessageTexts.h"
#include "io/MemoryFile.h"
#include "reveal/RevealCheck.h"
#include "reveal/StereogramFile.h"
#include "testkit/TargaFixtures.h"
#include "testkit/WideFixtures.h"
#include "tests/support/CaseNames.h"
#include "tests/support/OwnStereogramCases.h"

namespace miragedots::testing {
namespace {

// How a stereogram in memory is stored for the reveal to read back.
enum class Stored { Bmp24, Targa24, PngPalette, PngRgb, PngRgbAdam7, PngRgb16, PngGrey1, Ppm6, Ppm3, Ppm6Wide, Pgm5, Pgm2 };

// Overwrites `count` bytes from `at`, lowest byte first, so 300 in four bytes becomes 2C 01 00 00.
// It never grows `bytes`: the caller must have sized it already.
void PutLittle(Bytes& bytes, size_t at, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Points at the red byte of a pixel, with green and blue after it; at width 20, pixel (3, 2)
// starts at 3 * (2 * 20 + 3) = 129. Coordinates aren't checked, and the pointer holds only while
// `picture.rgb` isn't resized.
const uint8_t* PixelAt(const RgbPicture& picture, int x, int y)
{
    return &picture.rgb[3 * (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x))];
}

// A 24-bit BMP, rows from the bottom, each padded to 4 bytes.
Bytes Bmp24Of(const RgbPicture& picture)
{
    // Rounds the row up to a multiple of 4: 201 pixels take 603 bytes and a stride of 604, while
    // 20 pixels take 60 and need no padding. The cut lengths in `HostileFileCases` count on these
    // sizes.
    const size_t stride = (3 * static_cast<size_t>(picture.width) + 3) / 4 * 4;
    // 54 bytes are the 14-byte file header and the 40-byte info header. The zero fill matters: the
    // fields not set below stay 0, which means no compression and no palette, and so do the
    // padding bytes.
    Bytes bytes(54 + stride * static_cast<size_t>(picture.height), 0);
    bytes[0] = 'B', bytes[1] = 'M';
    PutLittle(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    PutLittle(bytes, 10, 54, 4);
    PutLittle(bytes, 14, 40, 4);
    PutLittle(bytes, 18, static_cast<uint32_t>(picture.width), 4);
    // A positive height declares the rows bottom-up, so it must go together with the mirrored row
    // index below: of 10 rows, picture row 0 is written as stored row 9.
    PutLittle(bytes, 22, static_cast<uint32_t>(picture.height), 4);
    PutLittle(bytes, 26, 1, 2);
    PutLittle(bytes, 28, 24, 2);
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* row = &bytes[54 + stride * static_cast<size_t>(picture.height - 1 - y)];
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* rgb = PixelAt(picture, x, y);
            // BMP keeps blue first, so red and blue change places.
            row[3 * x] = rgb[2], row[3 * x + 1] = rgb[1], row[3 * x + 2] = rgb[0];
        }
    }
    return bytes;
}

// A true-colour Targa, rows from the top.
Bytes Targa24Of(const RgbPicture& picture)
{
    TargaFixture targa;
    targa.imageType = 2;
    targa.pixelDepth = 24;
    targa.imageDescriptor = kTopDown;
    // The header has 16-bit sizes, so a side above 65,535 would wrap here.
    targa.width = static_cast<uint16_t>(picture.width);
    targa.height = static_cast<uint16_t>(picture.height);
    // Pixels are appended in the picture's own order, top row first, which is right only with the
    // `kTopDown` descriptor set above. Each goes in as blue, green, red.
    for (size_t i = 0; i < picture.rgb.size(); i += 3) {
        targa.pixels.insert(targa.pixels.end(), {picture.rgb[i + 2], picture.rgb[i + 1], picture.rgb[i]});
    }
    return targa.Build();
}

// A palette PNG of the fewest bits that hold the picture's colours, as
// our own stereograms are (2, 16 or 256 colours).
Bytes PngPaletteOf(const RgbPicture& picture)
{
    // Packs a colour into one integer so that it can be a map key; the shifts keep the channels
    // apart, so two different colours never share a key.
    auto key = [](const uint8_t* rgb) { return rgb[0] << 16 | rgb[1] << 8 | rgb[2]; };
    std::map<int, int> indexOf;
    std::vector<Rgb> palette;
    for (size_t i = 0; i < picture.rgb.size(); i += 3) {
        const uint8_t* rgb = &picture.rgb[i];
        // `emplace` succeeds only for a colour not met before, and the index it stores is the
        // palette's size before the push, so index and palette position agree.
        if (indexOf.emplace(key(rgb), static_cast<int>(palette.size())).second) palette.push_back({rgb[0], rgb[1], rgb[2]});
    }
    // Three or four colours already take 4 bits, as 2 bits are never chosen. Beyond 256 colours
    // the indexes would not fit in 8 bits, so callers must pass pictures with no more than that.
    const int bits = palette.size() <= 2 ? 1 : palette.size() <= 16 ? 4 : 8;
    PngFixture png = MakePng(picture.width, picture.height, bits, 3, [&](int x, int y, int) {
        // `at` can't throw here, since every pixel's colour was entered in the loop above.
        return indexOf.at(key(PixelAt(picture, x, y)));
    });
    png.palette = palette;
    return png.Build();
}

// Every pixel's red, green and blue (or only red, for grey) times
// `multiplier`, over `divisor`.
std::vector<uint16_t> SamplesOf(const RgbPicture& picture, bool grey, int multiplier, int divisor = 1)
{
    std::vector<uint16_t> samples;
    for (size_t i = 0; i < picture.rgb.size(); i += 3) {
        for (size_t s = 0; s < (grey ? 1u : 3u); ++s) {
            // Multiplied as `int` before the division and the narrowing: 255 * 257 = 65535 still
            // fits 16 bits, and with divisor 255 only a full 255 gives 1, anything lower 0.
            samples.push_back(static_cast<uint16_t>(picture.rgb[i + s] * multiplier / divisor));
        }
    }
    return samples;
}

// Only scales that lose nothing are used, since the pixels must read back exactly. The grey
// layouts keep that promise only for pictures whose three channels are equal, and the one-bit ones
// (`PngGrey1`, `Pgm2`) only for values 0 and 255.
Bytes FileOf(const RgbPicture& picture, Stored stored)
{
    // Applies `value` to each channel on its way to a PNG sample; the parameter is `auto` because
    // every lambda passed in has a type of its own.
    auto png = [&](int bits, int colourType, bool adam7, auto value) {
        return MakePng(picture.width, picture.height, bits, colourType,
                       [&](int x, int y, int s) { return value(PixelAt(picture, x, y)[s]); }, adam7)
            .Build();
    };
    const int w = picture.width;
    const int h = picture.height;
    switch (stored) {
    case Stored::Bmp24: return Bmp24Of(picture);
    case Stored::Targa24: return Targa24Of(picture);
    case Stored::PngPalette: return PngPaletteOf(picture);
    case Stored::PngRgb: return png(8, 2, false, [](int v) { return v; });
    case Stored::PngRgbAdam7: return png(8, 2, true, [](int v) { return v; });
    // Times 257 repeats the byte in both halves of the sample, AB becoming ABAB, so 255 lands
    // exactly on 65535.
    case Stored::PngRgb16: return png(16, 2, false, [](int v) { return v * 257; });
    case Stored::PngGrey1: return png(1, 0, false, [](int v) { return v / 255; });
    case Stored::Ppm6: return BuildPnm("P6", w, h, 255, SamplesOf(picture, false, 1));
    case Stored::Ppm3: return BuildPnm("P3", w, h, 255, SamplesOf(picture, false, 1), "# plain");
    case Stored::Ppm6Wide: return BuildPnm("P6", w, h, 65535, SamplesOf(picture, false, 257));
    case Stored::Pgm5: return BuildPnm("P5", w, h, 255, SamplesOf(picture, true, 1));
    case Stored::Pgm2: return BuildPnm("P2", w, h, 1, SamplesOf(picture, true, 1, 255));
    }
    return {};
}

// Indexed by the enumerator's value, so the names must stay in the order of `Stored`; a new layout
// needs its name at the same position.
std::string NameOf(Stored stored)
{
    static const char* const kNames[] = {"Bmp24", "Targa24", "PngPalette", "PngRgb", "PngRgbAdam7", "PngRgb16",
                                         "PngGrey1", "Ppm6", "Ppm3", "Ppm6Wide", "Pgm5", "Pgm2"};
    return kNames[static_cast<int>(stored)];
}

// The picture stored in `bytes`, as the program reads files: its pixels
// and its revealed levels.
struct FileOutcome {
    // The first failure of opening, reading or revealing. When it is a failure, the other members
    // hold only what was reached before it.
    Status status;
    RgbPicture pixels;
    LevelPicture revealed;
};

// Reads every row before revealing, so damage in the pixels is reported by `ReadRow` and the
// reveal isn't tried at all.
FileOutcome ReadAndReveal(const Bytes& bytes, const RevealRequest& request)
{
    FileOutcome outcome;
    MemoryFileSystem files;
    files.Put("stereogram", bytes);
    // Declared before `stereogram`, so the file outlives the object that was opened on it.
    const auto file = files.OpenForReading("stereogram");
    StereogramFile stereogram;
    if (outcome.status = stereogram.Open(*file); !outcome.status) return outcome;
    RgbPicture& pixels = outcome.pixels;
    // The size is known only once `Open` has succeeded. The buffer must then hold all rows, as
    // each `ReadRow` writes straight into its place in it.
    pixels = RgbPicture{stereogram.width(), stereogram.height(), {}};
    pixels.rgb.resize(3 * static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height));
    if (outcome.status = stereogram.Restart(); !outcome.status) return outcome;
    for (int y = 0; y < pixels.height; ++y) {
        outcome.status = stereogram.ReadRow(&pixels.rgb[3 * static_cast<size_t>(y) * static_cast<size_t>(pixels.width)]);
        if (!outcome.status) return outcome;
    }
    MemoryLevelRows levels(stereogram.width());
    RevealSummary summary;
    // No `Restart` comes between the last row read above and this call, so the reveal is handed a
    // stereogram that has been read to its end.
    outcome.status = RevealDepth(stereogram, request, levels, summary);
    outcome.revealed = levels.picture;
    return outcome;
}

using FileCase = std::tuple<OwnCase, Stored>;

class OwnStereogramFiles : public ::testing::TestWithParam<FileCase> {};

// Stored in any picture file the program reads, our own stereograms read
// back pixel for pixel from the top, and come back as they do from memory:
// with every level's separation away from the sides and depth edges, and
// level for level the map of the pixels themselves.
TEST_P(OwnStereogramFiles, RevealAsTheirPixelsDo)
{
    const auto& [c, stored] = GetParam();
    const GenerationSettings settings = SettingsOf(c);
    const LevelPicture depth = DepthOf(c);
    const RgbPicture picture = OwnStereogram(depth, settings);
    RevealRequest request;
    request.settings = &settings;
    const FileOutcome outcome = ReadAndReveal(FileOf(picture, stored), request);
    ASSERT_TRUE(outcome.status.ok()) << outcome.status.message().text;
    EXPECT_TRUE(outcome.pixels.rgb == picture.rgb);
    const LevelPicture& revealed = outcome.revealed;
    // These must be ASSERTs: the loop below steps through both maps by `depth.width` and would
    // read the wrong pixels, or past the end, if the sizes differed.
    ASSERT_EQ(revealed.width, depth.width);
    ASSERT_EQ(revealed.height, depth.height);
    RevealCheck check(settings);
    for (int y = 0; y < depth.height; ++y) {
        check.AddRow(&depth.levels[static_cast<size_t>(y * depth.width)],
                     &revealed.levels[static_cast<size_t>(y * depth.width)], depth.width);
    }
    // Keeps the next check from passing on a handful of pixels: more than a tenth of the map must
    // have been compared.
    EXPECT_GT(check.counted(), depth.width * depth.height / 10);
    EXPECT_TRUE(check.Passes()) << check.matching() << " of " << check.counted();
    // Stricter than the check above, which tolerates some mismatches or ambiguity only by its own
    // measure: here file and memory must agree on every level.
    EXPECT_EQ(revealed.levels, Reveal(picture, request).levels);
}

std::string CaseName(const ::testing::TestParamInfo<FileCase>& info)
{
    return std::string(std::get<0>(info.param).name) + "From" + NameOf(std::get<1>(info.param));
}

// Grey storage takes the red channel alone, so a coloured picture could not read back pixel for
// pixel; these cases can.
std::vector<OwnCase> BlackAndWhiteCases()
{
    std::vector<OwnCase> cases = EveryStyleAndMapping();
    std::erase_if(cases, [](const OwnCase& c) { return c.style != OutputStyle::BlackWhiteRds; });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStyleAndMapping, OwnStereogramFiles,
                         ::testing::Combine(::testing::ValuesIn(EveryStyleAndMapping()),
                                            ::testing::Values(Stored::Bmp24, Stored::Targa24, Stored::PngPalette,
                                                              Stored::PngRgb, Stored::Ppm6)),
                         CaseName);
// The other layouts on a few cases; grey ones on black and white only.
INSTANTIATE_TEST_SUITE_P(OtherLayouts, OwnStereogramFiles,
                         ::testing::Combine(::testing::Values(EveryStyleAndMapping()[3], EveryStyleAndMapping()[8],
                                                              EveryStyleAndMapping()[12]),
                                            ::testing::Values(Stored::PngRgbAdam7, Stored::PngRgb16, Stored::Ppm3,
                                                              Stored::Ppm6Wide)),
                         CaseName);
// Kept apart from the suites above because its cases come from `BlackAndWhiteCases`.
INSTANTIATE_TEST_SUITE_P(Grey, OwnStereogramFiles,
                         ::testing::Combine(::testing::ValuesIn(BlackAndWhiteCases()),
                                            ::testing::Values(Stored::PngGrey1, Stored::Pgm5, Stored::Pgm2)),
                         CaseName);

// Damaged files and pictures with no stereogram in them.
struct HostileFile {
    const char* name;
    Bytes bytes;
    // Compared as the whole text, so a message that counts rows must have its numbers right.
    const char* message;  // the refusal expected; null for a map of the picture's size
    // Looked at only when `message` is null; left false, the levels are not checked, only the
    // map's size.
    bool flat = false;    // the map has one level
};

// A fixed function of position, so every run gets the same pixels. The unsigned factor makes the
// product wrap at 32 bits and the shift, applied last, keeps its top 8: results are 0 to 255, for
// instance 54 for (1, 0, 0). The sum in brackets is still `int`, which limits x to about 271,000.
uint16_t Noise(int x, int y, int s) { return static_cast<uint16_t>((x * 7919 + y * 104729 + s * 31) * 2654435761u >> 24); }

// Works on its own copy, and the `min` keeps a length beyond the end from padding the file with
// zeros.
Bytes Cut(Bytes bytes, size_t keep)
{
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

Bytes NoisePng(int width, int height, bool adam7 = false)
{
    return MakePng(width, height, 8, 2, [](int x, int y, int s) { return Noise(x, y, s) & 255; }, adam7).Build();
}

// `Noise` stays below 256, so the remainder changes nothing for a maxval of 255 or more; at 65535
// the samples fill only the lowest 256 values.
std::vector<uint16_t> NoiseSamples(int width, int height, int perPixel, int maxval)
{
    std::vector<uint16_t> samples;
    for (int i = 0; i < width * height * perPixel; ++i) samples.push_back(static_cast<uint16_t>(Noise(i, 1, 0) % (maxval + 1)));
    return samples;
}

Bytes WithText(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Pushes in the order `PixelAt` reads: rows, then columns, then channels.
RgbPicture NoisePicture(int width, int height)
{
    RgbPicture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int s = 0; s < 3; ++s) picture.rgb.push_back(static_cast<uint8_t>(Noise(x, y, s)));
    return picture;
}

std::vector<HostileFile> HostileFileCases()
{
    using namespace messages;
    Bytes badHeader = NoisePng(20, 10);
    // The PNG signature takes 8 bytes, the chunk's length and type 8 more and its data 13, so the
    // checksum is bytes 29 to 32. Flipping a bit is sure to change it.
    badHeader[30] ^= 0x40;  // the header chunk's checksum
    PngFixture noData = MakePng(20, 10, 8, 0, [](int, int, int) { return 0; });
    noData.headerOnly = true;
    PngFixture flat = MakePng(200, 40, 4, 3, [](int, int, int) { return 5; });
    // All 16 entries that 4 bits can address are the same colour.
    flat.palette.assign(16, Rgb{10, 200, 30});
    Bytes wideHeader = NoisePng(20, 10);
    // Top byte of the big-endian width, 20 becoming 0x01000014. The checksum no longer matches
    // either, yet the case expects the complaint about the size.
    wideHeader[16] = 0x01;  // 16,777,236 pixels wide
    // Cuts in the BMP and Targa cases follow from the row sizes. At 201 by 40 a BMP is 54 + 40 *
    // 604 bytes: one byte less loses only padding, two lose part of a pixel, leaving 39 rows.
    // Targa rows are 603 bytes after an 18-byte header, so 7 * 603 + 100 holds seven whole rows.
    // In the last case the 20 by 10 BMP has 654 bytes and its pixel offset moves from 54 to 255:
    // the 399 bytes left hold 6 rows of 60.
    return {
        {"PngOnePixel", NoisePng(1, 1), nullptr, true},
        {"PngOneColumn", NoisePng(1, 50), nullptr, true},
        {"PngOneRow", NoisePng(50, 1), nullptr, true},
        {"PngFlat", flat.Build(), nullptr, true},
        {"PngNoise", NoisePng(200, 40), nullptr, true},
        {"PngNoiseInterlaced", NoisePng(120, 30, true), nullptr, true},
        {"PngCutInItsPixels", Cut(NoisePng(200, 40), 5000), kReadingStereogramRow},
        {"PngCutInItsHeader", Cut(NoisePng(200, 40), 20), kStereogramPngHeader},
        {"PngHeaderChecksum", badHeader, kStereogramPngHeader},
        {"PngWithoutPixels", noData.Build(), kStereogramPngHeader},
        {"PngTooWide", wideHeader, kStereogramSize},
        {"PgmOnePixel", BuildPnm("P5", 1, 1, 255, {7}), nullptr, true},
        {"PpmOneColumn", BuildPnm("P6", 1, 40, 255, NoiseSamples(1, 40, 3, 255)), nullptr, true},
        {"PgmFlat", BuildPnm("P2", 150, 30, 9, std::vector<uint16_t>(150 * 30, 4)), nullptr, true},
        {"PpmNoise", BuildPnm("P6", 200, 40, 65535, NoiseSamples(200, 40, 3, 65535)), nullptr},
        {"PpmCutInItsPixels", Cut(BuildPnm("P6", 200, 40, 255, NoiseSamples(200, 40, 3, 255)), 9000), kReadingStereogramRow},
        {"PlainPpmWithAWord", WithText("P3\n2 2\n255\n1 2 3 4 5 six 7 8 9 10 11 12\n"), kReadingStereogramRow},
        {"PgmWithoutSize", WithText("P5\n#only a comment\n"), kStereogramPnmHeader},
        {"PgmMaxvalZero", WithText("P5 2 2 0\n\0\0\0\0"), kStereogramPnmHeader},
        {"PgmNoPixels", WithText("P5 0 7 255\n"), kStereogramNoPixels},
        {"PgmTooTall", WithText("P5 3 70000 255\n"), kStereogramSize},
        // A BMP's or Targa's rows lie where its header says: a file that
        // ends before the last row's pixels (its padding aside) is cut short.
        {"BmpWithoutItsLastPadding", Cut(Bmp24Of(NoisePicture(201, 40)), 54 + 40 * 604 - 1), nullptr},
        {"BmpCutInItsLastRow", Cut(Bmp24Of(NoisePicture(201, 40)), 54 + 40 * 604 - 2),
         "Unable to read a stereogram row.\nThe file holds 39 of its 40 rows."},
        {"TargaCutAfterSevenRows", Cut(Targa24Of(NoisePicture(201, 40)), 18 + 7 * 603 + 100),
         "Unable to read a stereogram row.\nThe file holds 7 of its 40 rows."},
        {"TargaCutInItsLastRow", Cut(Targa24Of(NoisePicture(201, 40)), 18 + 40 * 603 - 1),
         "Unable to read a stereogram row.\nThe file holds 39 of its 40 rows."},
        {"BmpPixelsBeyondTheFile", [] { Bytes b = Bmp24Of(NoisePicture(20, 10)); b[10] = 0xFF; return b; }(),
         "Unable to read a stereogram row.\nThe file holds 6 of its 10 rows."},
    };
}

class HostileFiles : public ::testing::TestWithParam<HostileFile> {};

// A damaged file is refused with the message that says what is wrong,
// under the reveal's caption; a picture with no stereogram in it gives a
// map of its size, flat where nothing repeats. Never a crash.
TEST_P(HostileFiles, AreRefusedOrGiveAMapOfTheirSize)
{
    const HostileFile& c = GetParam();
    // Each file goes through both ways of revealing, since the outcome expected is the same with
    // and without settings.
    for (const bool withSettings : {false, true}) {
        GenerationSettings settings;
        RevealRequest request;
        if (withSettings) request.settings = &settings;
        const FileOutcome outcome = ReadAndReveal(c.bytes, request);
        if (c.message != nullptr) {
            EXPECT_FALSE(outcome.status.ok());
            EXPECT_EQ(outcome.status.message().text, c.message);
            EXPECT_EQ(outcome.status.message().caption, messages::kRunStep);
            // A refused file has no map to look at, so go on to the next round.
            continue;
        }
        // A failure here leaves the whole test, so the second round is not run.
        ASSERT_TRUE(outcome.status.ok()) << outcome.status.message().text;
        ASSERT_EQ(outcome.revealed.width, outcome.pixels.width);
        ASSERT_EQ(outcome.revealed.height, outcome.pixels.height);
        const auto& levels = outcome.revealed.levels;
        if (c.flat) {
            EXPECT_TRUE(std::all_of(levels.begin(), levels.end(), [&](uint8_t l) { return l == levels[0]; }));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(NoStereogram, HostileFiles, ::testing::ValuesIn(HostileFileCases()),
                         ByName{});

}  // namespace
}  // namespace miragedots::testing

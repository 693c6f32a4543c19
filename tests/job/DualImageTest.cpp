/*
 * Runs dual-image stereogram jobs on files held in memory and checks the written picture, its raw
 * header and the reported messages. The fixtures encode test pictures in several file kinds and
 * row orders; RunDual stores a source and a background in a DualRun, fills in the settings, runs
 * the job and leaves the record and the destination's name for the test to read. The pixel tests
 * decode the result and compare it in upright coordinates, while the header tests read bytes at
 * fixed offsets. The two failure tests set up their runs themselves, because they need an absent
 * file or a read that fails at a chosen call. Each run has its own files and ProgramState, so no
 * case affects the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/SeparationTable.h"
#include "imagefiles/LittleEndian.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/TargaFixtures.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::Bytes;
using testing::Picture;

// Backgrounds whose every pixel tells where it came from.
Rgb ColorAt(int x, int y) { return Rgb{uint8_t(x * 11 + 3), uint8_t(y * 37 + 5), uint8_t((x + y) * 5)}; }
// Wraps modulo 256. Both factors are odd, so up to 256 neighbours in a row or in a column have
// different values, and a shifted or flipped background shows up.
uint8_t IndexAt(int x, int y) { return uint8_t(x * 7 + y * 13); }
// Red alone tells up to 256 entries apart, so a wrong index always gives a wrong colour. Blue
// wraps earlier: entry 86 has 258 - 256 = 2.
std::vector<Rgb> DistinctPalette(int entries)
{
    std::vector<Rgb> palette;
    for (int i = 0; i < entries; ++i) palette.push_back(Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)});
    return palette;
}

// The name only labels failures. RunDual takes the destination's extension from the file name, so
// it must match the kind of the bytes.
struct Background {
    std::string name;
    std::string file;  // its name: the destination takes its kind
    Bytes bytes;
};

std::vector<Background> Backgrounds(int w, int h)
{
    const auto index = [](int x, int y) { return IndexAt(x, y); };
    testing::TargaFixture topDownColor = testing::TrueColorTarga(w, h, 24, [&](int x, int line) {
        return ColorAt(x, line);
    });
    topDownColor.imageDescriptor = testing::kTopDown;
    testing::TargaFixture bottomUpColor =
        testing::TrueColorTarga(w, h, 24, [&](int x, int line) { return ColorAt(x, h - 1 - line); });
    testing::TargaFixture grey = testing::GreyTarga(w, h, [&](int x, int line) { return IndexAt(x, h - 1 - line); });
    testing::TargaFixture mapped = testing::ColorMappedTarga(w, h, DistinctPalette(256),
                                                             [&](int x, int line) { return IndexAt(x, h - 1 - line); });
    return {
        {"24-bit BMP", "bg.bmp", testing::TrueColorBmp(w, h, ColorAt)},
        {"top-down 24-bit BMP", "bg.bmp", testing::TrueColorBmp(w, h, ColorAt, true)},
        {"8-bit BMP", "bg.bmp", testing::IndexedBmp(8, DistinctPalette(256), w, h, index)},
        {"true-colour Targa", "bg.tga", bottomUpColor.Build()},
        {"top-down true-colour Targa", "bg.tga", topDownColor.Build()},
        {"grey Targa", "bg.tga", grey.Build()},
        {"colour-mapped Targa", "bg.tga", mapped.Build()},
    };
}

struct Source {
    std::string name;
    std::string file;
    Bytes bytes;
};

// Sources of one flat depth (black: the far plane), of each kind and order.
std::vector<Source> FlatSources(int w, int h)
{
    // With every pixel at 0 the row order cannot alter the depth, so these sources differ only in
    // what their headers declare and in the line order the job has to follow.
    testing::TargaFixture topDown = testing::GreyTarga(w, h, [](int, int) { return uint8_t{0}; }, testing::kTopDown);
    return {
        {"BMP", "depth.bmp", examples::DepthMapCanvas(w, h).ToBmp()},
        {"bottom-up Targa", "depth.tga", testing::GreyTarga(w, h, [](int, int) { return uint8_t{0}; }).Build()},
        {"top-down Targa", "depth.tga", topDown.Build()},
    };
}

// Keeps the file system beside the record, so that a test can still fetch the destination's bytes
// after the run.
struct DualRun {
    testing::RunRecord record;
    MemoryFileSystem files;
    std::string destination;
};

// The background's last four characters become the destination's extension: "bg.tga" gives
// "out.tga". The name must have at least four characters, since the subtraction is unsigned and a
// wrapped position makes substr throw.
void RunDual(DualRun& run, const std::string& sourceName, const Bytes& source, const std::string& backgroundName,
             const Bytes& background, int patternWidth = 60, DepthMapping mapping = DepthMapping::MaximizeLevels)
{
    run.files.Put(sourceName, source);
    run.files.Put(backgroundName, background);
    run.destination = std::string("out") + backgroundName.substr(backgroundName.size() - 4);
    ProgramState state;
    state.settings.outputStyle = OutputStyle::DualImageStereogram;
    state.settings.sourcePath = sourceName;
    state.settings.backgroundPath = backgroundName;
    state.settings.destinationPath = run.destination;
    // Must agree with the extension above, as both tell the job which kind to write. Deriving it
    // from the name keeps them in step.
    state.settings.destinationIsTarga = run.destination.ends_with(".tga");
    state.settings.patternWidth = patternWidth;
    state.settings.depthMapping = mapping;
    run.record = testing::RunInMemory(state, run.files);
}

// A flat depth map repeats the first pattern width of each background row:
// pixel x shows background column (x mod 60) mod width, and row y of the
// picture background row y mod height, counted from the top, whatever the
// row orders of the three files.
TEST(DualImageTest, TheBackgroundTilesThePictureUpright)
{
    // The 23 by 7 background is smaller than the pattern width and the picture, so it wraps in
    // both directions: x = 59 shows column 13, and x = 60 starts again at column 0. The 300 by 90
    // one never wraps; only its first 60 columns and 40 rows appear.
    const int width = 150, height = 40;
    for (const auto& [bw, bh] : {std::pair{23, 7}, std::pair{300, 90}}) {
        const std::vector<Background> backgrounds = Backgrounds(bw, bh);
        for (const Source& source : FlatSources(width, height)) {
            for (const Background& background : backgrounds) {
                const std::string what = source.name + " over " + background.name + " " + std::to_string(bw);
                DualRun run;
                RunDual(run, source.file, source.bytes, background.file, background.bytes);
                ASSERT_EQ(run.record.outcome, JobOutcome::Completed) << what;
                const auto picture = testing::DecodePicture(*run.files.Get(run.destination));
                // Decoding the background's own bytes gives the expected colours, so one
                // comparison serves palette, grey and true-colour files alike.
                const auto expected = testing::DecodePicture(background.bytes);
                ASSERT_TRUE(picture && expected) << what;
                ASSERT_EQ(picture->width, width);
                ASSERT_EQ(picture->height, height);
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        ASSERT_EQ(picture->At(x, y), expected->At((x % 60) % bw, y % bh))
                            << what << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

// Over real depth every pixel either repeats the pixel one separation to
// its left or shows its own background pixel: the new dot that appears
// where the surface steps back.
TEST(DualImageTest, EveryPixelRepeatsOneSeparationLeftOrShowsItsBackground)
{
    // Within a 37 by 11 tile ColorAt gives each column its own red and each row its own green, so
    // a pixel matches its background colour only at the right place in the tile.
    const int width = 200, height = 50, bw = 37, bh = 11;
    const testing::TargaFixture source = testing::GreyTarga(width, height, [](int x, int line) {
        return uint8_t((x / 17 + line / 9) % 2 ? 200 : (x * 3 + line) % 256);
    });
    const Bytes background = testing::TrueColorBmp(bw, bh, ColorAt);
    for (DepthMapping mapping : {DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth}) {
        DualRun run;
        RunDual(run, "depth.tga", source.Build(), "bg.bmp", background, 60, mapping);
        ASSERT_EQ(run.record.outcome, JobOutcome::Completed);
        const auto picture = testing::DecodePicture(*run.files.Get(run.destination));
        ASSERT_TRUE(picture);
        // Only the mapping is copied from the run. If the run above were given another setting
        // that shapes the separations, it would have to be set here too, or the table would no
        // longer describe the picture.
        GenerationSettings settings;
        settings.depthMapping = mapping;
        const SeparationTable table = BuildSeparationTable(settings);
        int repeats = 0;
        for (int y = 0; y < height; ++y) {
            const int line = height - 1 - y;  // the source lies bottom-up
            for (int x = 0; x < width; ++x) {
                // Repeats the fixture's formula, with the line counted from the bottom; the two
                // must change together.
                const int depth = (x / 17 + line / 9) % 2 ? 200 : (x * 3 + line) % 256;
                const int s = table[depth];
                // The test of x against s comes first so that At is never asked for a negative
                // column. A pixel with nothing one separation to its left must show its
                // background.
                const bool repeat = x >= s && picture->At(x, y) == picture->At(x - s, y);
                repeats += repeat;
                // A new dot takes its column from its place in the picture, not in the pattern: x
                // = 100 shows column 100 mod 37 = 26, not (100 mod 60) mod 37 = 3.
                ASSERT_TRUE(repeat || picture->At(x, y) == ColorAt(x % bw, y % bh)) << x << "," << y;
            }
        }
        // A plain tiled background would pass the check on each pixel, so more than half of the
        // 10000 pixels must also be repeats.
        EXPECT_GT(repeats, width * height / 2);
    }
}

TEST(DualImageTest, HeadersSayWhatTheLinesHold)
{
    // Ten pixels make BMP row padding visible: an 8-bit row of 10 bytes fills 12, and a 24-bit row
    // of 30 bytes fills 32.
    const int w = 10, h = 3;
    const auto index = [](int x, int y) { return uint8_t((x + y) % 2); };
    struct Case {
        const char* name;
        std::string file;
        Bytes background;
        std::function<void(const Bytes&)> check;
    };
    const std::vector<Rgb> two{{200, 0, 0}, {0, 0, 200}};
    // Starts from an empty palette and fills in the map by hand: entry size, length and bytes must
    // agree, here two entries of 16 bits, red then blue. The output's map is expected in 24 bits,
    // with the 5-bit value 31 widened to 255.
    testing::TargaFixture sixteenBitMap = testing::ColorMappedTarga(w, h, {}, index);
    sixteenBitMap.colorMapEntrySize = 16;
    sixteenBitMap.colorMapLength = 2;
    sixteenBitMap.colorMap = testing::Rgb16(31, 0, 0);
    const Bytes blue = testing::Rgb16(0, 0, 31, true);
    sixteenBitMap.colorMap.insert(sixteenBitMap.colorMap.end(), blue.begin(), blue.end());
    // Built as 24-bit only for its header; the depth and the pixel bytes are then replaced
    // together, since a 16-bit depth over 24-bit data would misread every line.
    testing::TargaFixture sixteenBitPixels = testing::TrueColorTarga(w, h, 24, [](int, int) { return Rgb{}; });
    sixteenBitPixels.pixelDepth = 16;
    sixteenBitPixels.pixels.clear();
    for (int i = 0; i < w * h; ++i) {
        const Bytes p = testing::Rgb16(16, 8, 31);
        sixteenBitPixels.pixels.insert(sixteenBitPixels.pixels.end(), p.begin(), p.end());
    }

    // Expects an 8-bit file with a full palette even for 1-bit and 4-bit backgrounds. Pixels start
    // at 14 + 40 + 256 * 4 = 1078, and three rows of 12 bytes make 1114 in all. Entries past the
    // background's own must be black; the entries argument may not exceed the size of two, which
    // it indexes.
    const auto bmp8 = [&](const Bytes& out, size_t entries) {
        EXPECT_EQ(ReadU16(&out[28]), 8);
        EXPECT_EQ(ReadU32(&out[10]), 1078u);
        EXPECT_EQ(ReadU32(&out[2]), 1078u + 12u * h);
        EXPECT_EQ(out.size(), 1078u + 12u * h);
        for (size_t i = 0; i < 256; ++i) {
            const Rgb expected = i < entries ? two[i] : Rgb{};
            EXPECT_EQ((Rgb{out[54 + 4 * i + 2], out[54 + 4 * i + 1], out[54 + 4 * i]}), expected) << i;
        }
    };
    // The first byte is the length of the ID field, so whatever follows the 18-byte header and the
    // ID starts at 18 + 21 = 39, the offset used in the checks below. Targa rows have no padding:
    // a two-colour map with 8-bit pixels gives 39 + 6 + 30 = 75 bytes, and 24-bit pixels without a
    // map give 39 + 90 = 129.
    const auto targaHeader = [&](const Bytes& out, int type, int mapType, int mapLength, int entrySize, int depth) {
        EXPECT_EQ(out[0], 21);
        EXPECT_EQ(out[1], mapType);
        EXPECT_EQ(out[2], type);
        EXPECT_EQ(ReadU16(&out[3]), 0);
        EXPECT_EQ(ReadU16(&out[5]), mapLength);
        EXPECT_EQ(out[7], entrySize);
        EXPECT_EQ(ReadU16(&out[12]), w);
        EXPECT_EQ(ReadU16(&out[14]), h);
        EXPECT_EQ(out[16], depth);
        EXPECT_EQ(out.size(), 18u + 21u + size_t(mapLength) * 3u + size_t(w) * h * depth / 8);
    };
    const std::vector<Case> cases = {
        {"1-bit BMP", "bg.bmp", testing::IndexedBmp(1, two, w, h, index), [&](const Bytes& out) { bmp8(out, 2); }},
        {"4-bit BMP", "bg.bmp", testing::IndexedBmp(4, two, w, h, index), [&](const Bytes& out) { bmp8(out, 2); }},
        {"8-bit BMP", "bg.bmp", testing::IndexedBmp(8, two, w, h, index), [&](const Bytes& out) { bmp8(out, 2); }},
        {"24-bit BMP", "bg.bmp", testing::TrueColorBmp(w, h, ColorAt),
         [&](const Bytes& out) {
             EXPECT_EQ(ReadU16(&out[28]), 24);
             EXPECT_EQ(ReadU32(&out[10]), 54u);
             // The colours-used field is zero because no palette precedes the pixels, which start
             // right after the two headers at 54.
             EXPECT_EQ(ReadU32(&out[46]), 0u);
             EXPECT_EQ(out.size(), 54u + 32u * h);
             EXPECT_EQ(ReadU32(&out[2]), out.size());
         }},
        {"colour-mapped Targa", "bg.tga", testing::ColorMappedTarga(w, h, two, index).Build(),
         [&](const Bytes& out) {
             targaHeader(out, 1, 1, 2, 24, 8);
             // Map entries are stored blue, green, red, so {200, 0, 0} reads 0, 0, 200.
             EXPECT_EQ(Bytes(out.begin() + 39, out.begin() + 45), (Bytes{0, 0, 200, 200, 0, 0}));
         }},
        {"16-bit map Targa", "bg.tga", sixteenBitMap.Build(),
         [&](const Bytes& out) {
             targaHeader(out, 1, 1, 2, 24, 8);
             EXPECT_EQ(Bytes(out.begin() + 39, out.begin() + 45), (Bytes{0, 0, 255, 255, 0, 0}));
         }},
        {"24-bit Targa", "bg.tga", testing::TrueColorTarga(w, h, 24, ColorAt).Build(),
         [&](const Bytes& out) { targaHeader(out, 2, 0, 0, 0, 24); }},
        {"32-bit Targa", "bg.tga", testing::TrueColorTarga(w, h, 32, ColorAt).Build(),
         [&](const Bytes& out) { targaHeader(out, 2, 0, 0, 0, 24); }},
        {"16-bit Targa", "bg.tga", sixteenBitPixels.Build(),
         [&](const Bytes& out) {
             targaHeader(out, 2, 0, 0, 0, 24);
             // With no map, offset 39 is the first pixel. The 5-bit values widen as (v << 3) | (v
             // >> 2): 31 gives 255, 8 gives 64 + 2 = 66 and 16 gives 128 + 4 = 132.
             EXPECT_EQ(Bytes(out.begin() + 39, out.begin() + 42), (Bytes{255, 66, 132}));  // blue, green, red
         }},
        {"grey Targa", "bg.tga", testing::GreyTarga(w, h, index).Build(),
         [&](const Bytes& out) { targaHeader(out, 3, 0, 0, 0, 8); }},
    };
    for (const Case& c : cases) {
        DualRun run;
        RunDual(run, "depth.bmp", examples::DepthMapCanvas(w, h).ToBmp(), c.file, c.background);
        ASSERT_EQ(run.record.outcome, JobOutcome::Completed) << c.name;
        // The checks share lambdas, so a failure inside one would not tell which case it belongs
        // to without this trace.
        SCOPED_TRACE(c.name);
        c.check(*run.files.Get(run.destination));
    }
}

TEST(DualImageTest, ATopDownTargaSourceGivesATopDownBmp)
{
    testing::TargaFixture source = testing::GreyTarga(8, 4, [](int, int) { return uint8_t{0}; }, testing::kTopDown);
    DualRun run;
    RunDual(run, "depth.tga", source.Build(), "bg.bmp", testing::TrueColorBmp(3, 3, ColorAt));
    ASSERT_EQ(run.record.outcome, JobOutcome::Completed);
    // Offset 22 holds the BMP height, where a negative value means top-down rows. ReadU32 yields
    // it unsigned, hence the cast. The background here is bottom-up, so the sign follows the
    // source.
    EXPECT_EQ(static_cast<int32_t>(ReadU32(&(*run.files.Get(run.destination))[22])), -4);
}

TEST(DualImageTest, BadBackgroundsAndNarrowSourcesAreRefusedBeforeTheDestination)
{
    const Message jobBackground{"Error Message", "Error trying to read Background File header"};
    // A refused background is reported twice, the precise cause first and then the job's general
    // message; the comparison below checks this order too.
    const auto backgroundError = [&](const char* text) {
        return std::vector<Message>{{"Background File Error", text}, jobBackground};
    };
    const char* kKinds = "Background file must be a BMP of 1, 4, 8 or 24 bits or a Targa of type 1, 2 or 3";
    const char* kTooLarge = "Background image too large...\nMax Width = 8191\nMax Height = 32767";
    // Takes the bytes by value, so the shared bmp and tga stay valid for the other cases. A size
    // other than 2 or 4 writes a single byte.
    const auto patched = [](Bytes bytes, size_t at, uint32_t value, int size) {
        if (size == 2) WriteU16(&bytes[at], value);
        else if (size == 4) WriteU32(&bytes[at], value);
        else bytes[at] = uint8_t(value);
        return bytes;
    };
    const Bytes bmp = testing::TrueColorBmp(4, 4, ColorAt);
    const Bytes tga = testing::GreyTarga(4, 4, [](int, int) { return uint8_t{9}; }).Build();
    // The map holds just 200 colours, but starting at entry 100 it reaches index 299, past what an
    // 8-bit index can address.
    testing::TargaFixture bigMap = testing::ColorMappedTarga(4, 4, DistinctPalette(200), [](int, int) { return 0; });
    bigMap.colorMapFirstEntry = 100;

    struct Case {
        const char* name;
        std::string file;
        std::optional<Bytes> background;  // none: the file does not exist
        std::vector<Message> messages;
        int sourceWidth = 16;
    };
    // Most cases spoil a header field of a valid 4 by 4 file. The size cases sit one past the
    // limits, 8192 against 8191 and 32768 rows against 32767, the latter negative to cover
    // top-down files. The RLE BMP also gets a depth of 8, the one its compression value 1 belongs
    // to. The last case keeps a good background and narrows the source instead.
    const std::vector<Case> cases = {
        {"missing", "bg.bmp", std::nullopt, backgroundError("Unable to open background file")},
        {"16-bit BMP", "bg.bmp", patched(bmp, 28, 16, 2), backgroundError(kKinds)},
        {"32-bit BMP", "bg.bmp", patched(bmp, 28, 32, 2), backgroundError(kKinds)},
        {"RLE BMP", "bg.bmp", patched(patched(bmp, 28, 8, 2), 30, 1, 4),
         backgroundError("Background file must be uncompressed")},
        {"core header", "bg.bmp", patched(bmp, 14, 12, 4), backgroundError("Unsupported background BMP header")},
        {"zero width", "bg.bmp", patched(bmp, 18, 0, 4), backgroundError("Background image has no pixels")},
        {"too wide", "bg.bmp", patched(bmp, 18, 8192, 4), backgroundError(kTooLarge)},
        {"too tall top-down", "bg.bmp", patched(bmp, 22, uint32_t(-32768), 4), backgroundError(kTooLarge)},
        {"RLE Targa", "bg.tga", patched(tga, 2, 11, 1), backgroundError("Background file must be uncompressed")},
        {"Targa type 4", "bg.tga", patched(tga, 2, 4, 1), backgroundError(kKinds)},
        {"16-bit grey Targa", "bg.tga", patched(tga, 16, 16, 1), backgroundError(kKinds)},
        {"zero height Targa", "bg.tga", patched(tga, 14, 0, 2), backgroundError("Background image has no pixels")},
        {"map beyond 256", "bg.tga", bigMap.Build(), backgroundError("Background color map has more than 256 colors")},
        {"mapped without map", "bg.tga", patched(testing::ColorMappedTarga(4, 4, DistinctPalette(2), [](int, int) { return 0; }).Build(), 1, 0, 1),
         backgroundError("Background color map is missing")},
        {"one-pixel source", "bg.bmp", bmp,
         {{"Source File Error", "Source file must be at least 2 pixels wide for a Dual-Image Stereogram"},
          {"Error Message", "Error trying to read Source File header"}},
         1},
    };
    for (const Case& c : cases) {
        DualRun run;
        run.files.Put("depth.bmp", examples::DepthMapCanvas(c.sourceWidth, 4).ToBmp());
        if (c.background) run.files.Put(c.file, *c.background);
        ProgramState state;
        state.settings.outputStyle = OutputStyle::DualImageStereogram;
        state.settings.sourcePath = "depth.bmp";
        state.settings.backgroundPath = c.file;
        // Drops the two letters "bg", so "bg.tga" becomes "out.tga"; a case with a longer stem
        // would need another offset.
        state.settings.destinationPath = "out" + c.file.substr(2);
        state.settings.destinationIsTarga = c.file.ends_with(".tga");
        const testing::RunRecord record = testing::RunInMemory(state, run.files);
        EXPECT_EQ(record.outcome, JobOutcome::Failed) << c.name;
        EXPECT_EQ(record.messages, c.messages) << c.name;
        EXPECT_FALSE(run.files.Exists(state.settings.destinationPath)) << c.name;
    }
}

TEST(DualImageTest, AFailedBackgroundReadNamesTheBackground)
{
    // Reads in order: the source's probe, file header, info header and
    // palette; the background's probe and headers; then per line the source
    // line and the background row.
    const Message headerFailure{"Background File Error", "Unable to read background header"};
    const Message jobBackground{"Error Message", "Error trying to read Background File header"};
    const Message rowFailure{"Background File Error", "Unable to read background image line"};
    // Counting from 1 in the order above, 5 is the background's probe, 6 its headers, 7 the first
    // source line and 8 the first background row. A failure in the rows gives one message only,
    // without the job's header message. An added or merged read in the job shifts these numbers.
    const std::pair<int, std::vector<Message>> cases[] = {
        {5, {headerFailure, jobBackground}},
        {6, {headerFailure, jobBackground}},
        {8, {rowFailure}},
    };
    for (const auto& [call, messages] : cases) {
        // New files for each case, so the count of reads starts afresh and the chosen call means
        // the same step each time.
        MemoryFileSystem files;
        files.Put("depth.bmp", examples::DepthMapCanvas(16, 4).ToBmp());
        files.Put("bg.bmp", testing::TrueColorBmp(4, 4, ColorAt));
        ProgramState state;
        state.settings.outputStyle = OutputStyle::DualImageStereogram;
        state.settings.sourcePath = "depth.bmp";
        state.settings.backgroundPath = "bg.bmp";
        state.settings.destinationPath = "out.bmp";
        files.FailReadCall(call);
        const testing::RunRecord record = testing::RunInMemory(state, files);
        EXPECT_EQ(record.outcome, JobOutcome::Failed);
        EXPECT_EQ(record.messages, messages) << "read call " << call;
        // Begun at the row that failed, the file never takes its name.
        EXPECT_EQ(files.Written("out.bmp").has_value(), call == 8);
        // Written tells whether output was begun, Exists whether it took its name, so the row
        // failure passes both checks: bytes were begun, yet no out.bmp appears.
        EXPECT_FALSE(files.Exists("out.bmp"));
    }
}

}  // namespace
}  // namespace miragedots

// Rows of the stereogram made into memory, a band at a time (the window's
// preview), against the file a run with the same settings writes, read
// back by the tests' own decoders.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "job/StereogramRows.h"
#include "reveal/RevealInMemory.h"
#include "reveal/RevealIntoFile.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/TargaFixtures.h"
#include "testkit/WideFixtures.h"
#include "tests/support/Pictures.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::Bytes;

constexpr int kWidth = 151, kHeight = 47;

// A slope, a disc and a step: lines that differ, so a row off by one or
// started from another line's generator state shows.
int LevelAt(int x, int y, int largest)
{
    // The disc reaches 14 pixels either side of x 70 and the step starts at 111, so no pixel gets
    // both. Slopes of under a quarter and under a third of the range, with a third for the disc or
    // a fifth for the step, stay within `largest`, so the remainder below doesn't wrap a level. At
    // (70, 20) with 255: 29 + 36 + 85 = 150.
    const int dx = x - 70, dy = y - 20;
    const int disc = dx * dx + dy * dy < 220 ? largest / 3 : 0;
    const int step = x > 110 ? largest / 5 : 0;
    return (x * largest / (4 * kWidth) + y * largest / (3 * kHeight) + disc + step) % (largest + 1);
}

// `targaLike` also picks the background tile and the kind of the source's own stereogram, and
// `depthImage` is set only together with it. StateFor turns the pair into the settings' two source
// flags, of which at most one is true.
struct Source {
    std::string name;
    std::string file;
    Bytes bytes;
    bool targaLike;  // a Targa, PNG, PGM/PPM or PFM source
    bool depthImage;  // a PNG, PGM/PPM or PFM source
};

std::vector<Source> Sources()
{
    examples::DepthMapCanvas canvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) canvas.Set(x, y, uint8_t(LevelAt(x, y, 15)));
    testing::TargaFixture bottomUp = testing::GreyTarga(kWidth, kHeight, [](int x, int line) {
        return uint8_t(LevelAt(x, kHeight - 1 - line, 255));
    });
    testing::TargaFixture topDown = testing::GreyTarga(kWidth, kHeight, [](int x, int line) {
        return uint8_t(LevelAt(x, line, 255));
    });
    // Bit 5 of a Targa's descriptor says that the first stored line is the top one, which is why
    // the lambda above passes `line` on unturned.
    topDown.imageDescriptor = 0x20;
    const Bytes png8 = testing::MakePng(kWidth, kHeight, 8, 0, [](int x, int y, int) { return LevelAt(x, y, 255); }).Build();
    // The XOR stirs the lowest three bits, so these samples carry detail that a reading cut to 8
    // bits would lose. DepthRowsAreTheLevelsTheEngineTakes repeats the expression and has to
    // change with it.
    const Bytes png16 =
        testing::MakePng(kWidth, kHeight, 16, 0, [](int x, int y, int) { return LevelAt(x, y, 65535) ^ (x & 7); }).Build();
    // A new level at nearly every pixel: noisy lines take the label walk.
    testing::TargaFixture noisy = testing::GreyTarga(kWidth, kHeight, [](int x, int line) {
        // One pixel to the right moves the level by 7919 % 251 = 138, up 138 or down 113, so no
        // two neighbours in a line are equal.
        return uint8_t((x * 7919 + line * 104729) % 251);
    });
    // Tests further down take sources by position (0 the BMP, 1 the bottom-up Targa, 4 the 16-bit
    // PNG), so a new source belongs at the end.
    return {
        {"BMP", "depth.bmp", canvas.ToBmp(), false, false},
        {"bottom-up Targa", "depth.tga", bottomUp.Build(), true, false},
        {"top-down Targa", "depth.tga", topDown.Build(), true, false},
        {"8-bit PNG", "depth.png", png8, true, true},
        {"16-bit PNG", "depth.png", png16, true, true},
        {"noisy Targa", "depth.tga", noisy.Build(), true, false},
    };
}

struct Case {
    OutputStyle style;
    int oversample;
    bool conditioned;  // filter, converging, Maximize Depth
    // The default lets the cases that leave hidden surfaces alone be written with three values.
    bool hiddenSurface = false;
};

// Equal arguments give equal states, the generator's seed included. The tests lean on this: they
// build one state for the file run and another for the rows, and any difference in the pixels then
// comes from how they were made.
ProgramState StateFor(const Source& source, const Case& c, const std::string& destination)
{
    ProgramState state;
    state.random.SeedRandom(4321);
    GenerationSettings& s = state.settings;
    s.outputStyle = c.style;
    s.oversample = c.oversample;
    s.sourcePath = source.file;
    s.sourceIsTarga = source.targaLike && !source.depthImage;
    s.sourceIsDepthImage = source.depthImage;
    s.destinationPath = destination;
    s.destinationIsTarga = destination.ends_with(".tga");
    s.destinationIsPng = destination.ends_with(".png");
    s.backgroundPath = source.targaLike ? "tile.tga" : "tile.bmp";
    s.backgroundIsTarga = source.targaLike;
    s.colorFilePath = "colors.mdc";
    s.patternWidth = 44;
    s.guideDots = true;
    // The default mapping is worked out from the settings, so the source's flags are filled in
    // before this call. The conditioned cases put their own mapping over it afterwards; set
    // earlier, it would be lost here.
    s.depthMapping = DefaultDepthMappingFor(s);
    s.hiddenSurface = c.hiddenSurface;
    if (c.conditioned) {
        s.filterEnabled = true;
        s.viewingMode = ViewingMode::Converging;
        s.depthMapping = DepthMapping::MaximizeDepth;
    }
    return state;
}

// Both tiles go in whatever the source is, and StateFor names the one that fits. A second call for
// another source adds that source and puts the same tiles again, so one file system can serve two
// sources.
void PutFiles(MemoryFileSystem& files, const Source& source)
{
    files.Put(source.file, source.bytes);
    // At 23 by 9 the tile is smaller than the picture either way, and its largest samples, 22 * 9
    // = 198 and 8 * 25 = 200, still fit a byte.
    files.Put("tile.tga", testing::TrueColorTarga(23, 9, 24, [](int x, int y) {
                              return Rgb{uint8_t(x * 9), uint8_t(y * 25), 7};
                          }).Build());
    files.Put("tile.bmp", testing::IndexedBmp(8, {Rgb{10, 20, 30}, Rgb{200, 100, 0}, Rgb{0, 250, 90}}, 17, 5,
                                              [](int x, int y) { return uint8_t((x + y) % 3); }));
    const std::string colors = "RED 0 0 0 50\nGREEN 10 20 50 90\nBLUE 30 30 0 100";
    files.Put("colors.mdc", Bytes(colors.begin(), colors.end()));
}

// The file's pixels, rows from the top, three bytes a pixel.
Bytes PixelsOf(const Bytes& file, bool png)
{
    if (png) {
        const testing::DecodedPng decoded = testing::DecodePng(file);
        EXPECT_TRUE(decoded.ok);
        return decoded.rgb;
    }
    const auto picture = testing::DecodePicture(file);
    EXPECT_TRUE(picture.has_value());
    Bytes rgb;
    // EXPECT_TRUE records the failure but doesn't leave the function, so an undecoded picture has
    // to be caught here before it is dereferenced. The caller gets no pixels.
    if (!picture) return rgb;
    for (const Rgb& p : picture->pixels) rgb.insert(rgb.end(), {p.red, p.green, p.blue});
    return rgb;
}

// The six sources make 15 pairs of source and destination: two for the BMP, three for each of the
// three Targas, two for each of the two PNGs. With 13 cases a pair, that is 195 file runs, each
// compared with three freshly opened previews of four bands.
TEST(StereogramRowsTest, RowsMadeInMemoryAreThoseOfTheFileRun)
{
    const Case cases[] = {
        {OutputStyle::BlackWhiteRds, 1, false},  {OutputStyle::RandomColorRds, 1, false},
        {OutputStyle::CustomColorRds, 1, false}, {OutputStyle::DualImageStereogram, 1, false},
        {OutputStyle::BlackWhiteRds, 1, true},   {OutputStyle::BlackWhiteRds, 3, false},
        {OutputStyle::RandomColorRds, 2, true},  {OutputStyle::DualImageStereogram, 2, false},
        {OutputStyle::BlackWhiteRds, 1, false, true},       {OutputStyle::CustomColorRds, 1, true, true},
        {OutputStyle::DualImageStereogram, 1, false, true}, {OutputStyle::RandomColorRds, 3, false, true},
        {OutputStyle::DualImageStereogram, 2, true, true},
    };
    // Bands from the top, from the middle and to the bottom, in an order
    // that makes the reader go back.
    const int bands[][2] = {{17, 9}, {0, 5}, {40, 20}, {3, 1}};
    for (const Source& source : Sources()) {
        const std::string own = source.targaLike ? "out.tga" : "out.bmp";
        // A Targa source's BMP stereogram takes the drawn colours where its
        // Targa one takes the fixed map.
        std::vector<std::string> destinations{own, "out.png"};
        if (source.targaLike && !source.depthImage) destinations.push_back("out.bmp");
        for (const std::string& destination : destinations) {
            for (const Case& c : cases) {
                const std::string what = source.name + " to " + destination + ", style " +
                                         std::to_string(int(c.style)) + ", oversample " +
                                         std::to_string(c.oversample) + (c.conditioned ? ", conditioned" : "") +
                                         (c.hiddenSurface ? ", hidden-surface" : "");
                MemoryFileSystem files;
                PutFiles(files, source);
                ProgramState fileState = StateFor(source, c, destination);
                const testing::RunRecord record = testing::RunInMemory(fileState, files);
                ASSERT_EQ(record.outcome, JobOutcome::Completed) << what;
                const Bytes expected = PixelsOf(*files.Get(destination), destination.ends_with(".png"));
                // The comparisons below step into `expected` by row offsets, which is only valid
                // if every row is there.
                ASSERT_EQ(expected.size(), size_t{3} * kWidth * kHeight) << what;

                // The preview gets a file system without the finished stereogram, so its rows can
                // come from nothing but the source.
                MemoryFileSystem previewFiles;
                PutFiles(previewFiles, source);
                // Built anew rather than copied from `fileState`, whose generator the run may have
                // moved on from the seed.
                const ProgramState previewState = StateFor(source, c, destination);
                // Whole rows, and rows of which only the first columns are
                // wanted (lines made in part where the settings allow),
                // each from a picture opened afresh.
                for (const int columns : {0, 37, 1}) {
                    StereogramRows rows(previewState, previewFiles);
                    ASSERT_TRUE(rows.Open()) << what;
                    ASSERT_EQ(rows.width(), kWidth);
                    ASSERT_EQ(rows.height(), kHeight);
                    // A `columns` of 0 asks for whole rows, here 151 pixels; 37 and 1 ask for that
                    // many from the left, and what lies to their right is not compared.
                    const int shown = columns == 0 ? kWidth : columns;
                    for (const auto& band : bands) {
                        const int first = band[0], count = band[1];
                        // The band of 20 rows from 40 runs past the bottom of a picture 47 high:
                        // MakeRows must still answer Made, and 47 - 40 = 7 rows are compared.
                        const int made = std::min(count, kHeight - first);
                        // Five spare bytes make a stride of 458 for rows of 453, so rows packed
                        // without regard to the stride land in the wrong place.
                        const size_t stride = 3 * kWidth + 5;
                        // The filler makes a pixel left unwritten show up as a mismatch, where a
                        // buffer of zeros could pass for black dots.
                        Bytes rgb(stride * size_t(count), 0xAB);
                        ASSERT_EQ(rows.MakeRows(first, count, rgb.data(), stride, nullptr, columns), RowsOutcome::Made)
                            << what;
                        for (int r = 0; r < made; ++r) {
                            const auto got = rgb.begin() + std::ptrdiff_t(r * stride);
                            const auto want = expected.begin() + std::ptrdiff_t(size_t(first + r) * 3 * kWidth);
                            ASSERT_TRUE(std::equal(got, got + 3 * shown, want))
                                << what << ": row " << first + r << " of band " << first << "+" << count << ", "
                                << shown << " columns";
                        }
                    }
                }
                // The program's own generator is untouched by the preview.
                EXPECT_EQ(previewState.random.state(), StateFor(source, c, destination).random.state());
            }
        }
    }
}

// The top rows of a tall picture stored from the bottom start from the
// state after nearly every line: the lines before them are counted on
// several threads, and a file cut short goes back to counting in file order.
TEST(StereogramRowsTest, TheTopOfATallPictureStoredFromTheBottomIsTheFileRunsTop)
{
    const int width = 203, height = 2600;
    const auto level = [](int x, int line) { return uint8_t((x * 3 + line / 7 + (x / 40 + line / 300) * 37) % 256); };
    const Bytes whole = testing::GreyTarga(width, height, level).Build();
    examples::DepthMapCanvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) canvas.Set(x, y, uint8_t(level(x, height - 1 - y) % 16));
    // The cut takes 500 * 203 + 17 = 101517 bytes off the end, so the data stops inside a line. As
    // the end of a bottom-up file is the top of the picture, the rows asked for from 0 are among
    // those the file no longer holds.
    const struct {
        const char* name;
        Source source;
    } cases[] = {
        {"Targa", {"", "depth.tga", whole, true, false}},
        {"BMP", {"", "depth.bmp", canvas.ToBmp(), false, false}},
        {"Targa cut short", {"", "depth.tga", Bytes(whole.begin(), whole.end() - width * 500 - 17), true, false}},
    };
    for (const auto& c : cases) {
        const std::string destination = c.source.targaLike ? "out.tga" : "out.bmp";
        MemoryFileSystem files;
        PutFiles(files, c.source);
        ProgramState fileState = StateFor(c.source, Case{OutputStyle::BlackWhiteRds, 1, false}, destination);
        ASSERT_EQ(testing::RunInMemory(fileState, files).outcome, JobOutcome::Completed) << c.name;
        const Bytes expected = PixelsOf(*files.Get(destination), false);
        const ProgramState state = StateFor(c.source, Case{OutputStyle::BlackWhiteRds, 1, false}, destination);
        StereogramRows rows(state, files);
        ASSERT_TRUE(rows.Open()) << c.name;
        // The topmost band comes first, so that it can't lean on lines counted for a lower one.
        for (const int first : {0, 1300, height - 3}) {
            Bytes rgb(size_t(3) * width * 3);
            ASSERT_EQ(rows.MakeRows(first, 3, rgb.data(), 3 * width), RowsOutcome::Made) << c.name;
            EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), expected.begin() + std::ptrdiff_t(size_t(first) * 3 * width)))
                << c.name << ", rows from " << first;
        }
        // Checked after all three bands: the two later ones must leave the count at one for each
        // line of the picture.
        EXPECT_EQ(rows.countedLines(), height) << c.name;
    }
}

// The depth the engine takes: a BMP's palette index is its level under
// Maximize Levels (0 to 15, white at 15), turned over when converging; a
// 16-bit PNG's full-range sample is its level (white at 65535).
TEST(StereogramRowsTest, DepthRowsAreTheLevelsTheEngineTakes)
{
    for (const bool converging : {false, true}) {
        const Source bmp = Sources()[0];
        MemoryFileSystem files;
        PutFiles(files, bmp);
        ProgramState state = StateFor(bmp, Case{OutputStyle::BlackWhiteRds, 1, false}, "out.bmp");
        // Only the viewing mode changes. A conditioned case would also switch on the filter and
        // another mapping, and the levels would no longer be the plain 15 - level.
        if (converging) state.settings.viewingMode = ViewingMode::Converging;
        StereogramRows rows(state, files);
        ASSERT_TRUE(rows.Open());
        Bytes grey(size_t(kWidth) * 4);
        ASSERT_EQ(rows.MakeDepthRows(30, 4, grey.data(), kWidth), RowsOutcome::Made);
        for (int r = 0; r < 4; ++r)
            for (int x = 0; x < kWidth; ++x) {
                const int level = LevelAt(x, 30 + r, 15);
                // A factor of 17 spreads 0 to 15 over 0 to 255. At x 70, row 30 the level is 1 + 3
                // + 5 = 9, which gives 153, or 6 * 17 = 102 when converging.
                ASSERT_EQ(grey[size_t(r * kWidth + x)], (converging ? 15 - level : level) * 17) << x << "," << r;
            }
    }
    const Source png16 = Sources()[4];
    MemoryFileSystem files;
    PutFiles(files, png16);
    const ProgramState state = StateFor(png16, Case{OutputStyle::BlackWhiteRds, 1, false}, "out.tga");
    StereogramRows rows(state, files);
    ASSERT_TRUE(rows.Open());
    Bytes grey(size_t(kWidth) * 3);
    ASSERT_EQ(rows.MakeDepthRows(44, 3, grey.data(), kWidth), RowsOutcome::Made);
    // These are the picture's last three rows, and the grey is the top byte of the sample. At x
    // 150, row 46: 16275 + 21380 + 13107 = 50762, the XOR with 6 makes it 50764, and shifted right
    // by 8 that is 198.
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(grey[size_t(r * kWidth + x)], (LevelAt(x, 44 + r, 65535) ^ (x & 7)) >> 8) << x << "," << r;
}

TEST(StereogramRowsTest, SettingsARunRefusesGiveItsMessagesAndNoRows)
{
    const Source bmp = Sources()[0];
    const Source targa = Sources()[1];
    MemoryFileSystem files;
    PutFiles(files, bmp);
    PutFiles(files, targa);
    ProgramState state = StateFor(targa, Case{OutputStyle::BlackWhiteRds, 1, false}, "out.tga");
    state.settings.depthMapping = DepthMapping::MaximizeQuality;
    // A pattern of 300 is nearly twice as wide as the whole picture of 151, which the run's own
    // checks must turn down.
    state.settings.patternWidth = 300;
    StereogramRows tooNear(state, files);
    EXPECT_FALSE(tooNear.Open());
    ASSERT_FALSE(tooNear.failures().empty());
    EXPECT_EQ(tooNear.failures().back().text.find("Separation out of range"), 0u) << tooNear.failures().back().text;
    uint8_t pixel[3] = {};
    // After a failed Open, MakeRows has to give up before it writes: the buffer holds a single
    // pixel, not a row.
    EXPECT_EQ(tooNear.MakeRows(0, 1, pixel, 3), RowsOutcome::Failed);

    ProgramState missing = StateFor(bmp, Case{OutputStyle::BlackWhiteRds, 1, false}, "out.bmp");
    missing.settings.sourcePath = "absent.bmp";
    StereogramRows none(missing, files);
    EXPECT_FALSE(none.Open());
    ASSERT_FALSE(none.failures().empty());
    EXPECT_EQ(none.failures().front().text, "Unable to open source file");
    // Neither preview, though its settings name a destination, may leave a file there.
    EXPECT_FALSE(files.Exists("out.bmp"));
    EXPECT_FALSE(files.Exists("out.tga"));
}

TEST(StereogramRowsTest, ASetFlagEndsTheWorkBetweenLines)
{
    const Source targa = Sources()[1];
    MemoryFileSystem files;
    PutFiles(files, targa);
    const ProgramState state = StateFor(targa, Case{OutputStyle::BlackWhiteRds, 1, false}, "out.tga");
    StereogramRows rows(state, files);
    ASSERT_TRUE(rows.Open());
    std::atomic<bool> cancel{true};
    Bytes rgb(size_t(3) * kWidth * kHeight);
    // The top of a bottom-up picture needs every line below it counted.
    EXPECT_EQ(rows.MakeRows(0, 2, rgb.data(), 3 * kWidth, &cancel), RowsOutcome::Cancelled);
    // The flag was up before the call, so not even one line may have been counted.
    EXPECT_EQ(rows.countedLines(), 0);
    cancel = false;
    // The same object is used again, so a cancelled call must leave it fit to carry on. Rows 0 and
    // 1 then take the count through all 47 lines.
    EXPECT_EQ(rows.MakeRows(0, 2, rgb.data(), 3 * kWidth, &cancel), RowsOutcome::Made);
    EXPECT_EQ(rows.countedLines(), kHeight);
    EXPECT_FALSE(files.Exists("out.tga"));
}

// The Revealed view is what the reveal command makes of the file: a BMP
// source's 16 levels spread over the greys, a Targa source's blended dots.
TEST(StereogramRowsTest, TheRevealOfTheRowsIsThatOfTheFile)
{
    for (const int oversample : {1, 2}) {
        // The two rounds differ in source as well: the BMP at its plain size, the bottom-up Targa
        // with oversampling.
        const Source source = Sources()[oversample == 1 ? 0 : 1];
        const std::string destination = oversample == 1 ? "out.bmp" : "out.tga";
        MemoryFileSystem files;
        PutFiles(files, source);
        ProgramState fileState = StateFor(source, Case{OutputStyle::BlackWhiteRds, oversample, false}, destination);
        ASSERT_EQ(testing::RunInMemory(fileState, files).outcome, JobOutcome::Completed);
        RevealSummary summary;
        {
            // An inner block lets go of both files before depth.pgm is fetched, and the commit
            // comes first so that there is a finished file to fetch.
            auto stereogram = files.OpenForReading(destination);
            auto depth = files.CreateForWriting("depth.pgm");
            ASSERT_TRUE(RevealIntoFile(*stereogram, *depth, false, &fileState.settings, summary).ok());
            ASSERT_TRUE(depth->Commit());
        }
        const Bytes pgm = *files.Get("depth.pgm");
        const std::string header = "P5\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
        // One byte a pixel after the header, 151 * 47 = 7097 in all, lets the comparison below
        // skip the header and run straight through the greys.
        ASSERT_EQ(pgm.size(), header.size() + size_t(kWidth) * kHeight);

        const ProgramState state = StateFor(source, Case{OutputStyle::BlackWhiteRds, oversample, false}, destination);
        StereogramRows rows(state, files);
        ASSERT_TRUE(rows.Open());
        Bytes rgb(size_t(3) * kWidth * kHeight);
        ASSERT_EQ(rows.MakeRows(0, kHeight, rgb.data(), 3 * kWidth), RowsOutcome::Made);
        Bytes grey(size_t(kWidth) * kHeight);
        ASSERT_TRUE(RevealInMemory(rgb.data(), kWidth, kHeight, 3 * kWidth, state.settings, grey.data(), kWidth).ok());
        EXPECT_TRUE(std::equal(grey.begin(), grey.end(), pgm.begin() + std::ptrdiff_t(header.size())))
            << "oversample " << oversample;

        // Tried last, since a reveal that is broken off may leave `grey` in any condition; a flag
        // already set must come back as a failed status.
        std::atomic<bool> cancel{true};
        EXPECT_FALSE(RevealInMemory(rgb.data(), kWidth, kHeight, 3 * kWidth, state.settings, grey.data(), kWidth, &cancel).ok());
    }
}

}  // namespace
}  // namespace miragedots

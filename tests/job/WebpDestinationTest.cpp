// WebP stereograms: the same pixels as the PNG stereogram of the same run,
// for every style, oversampled or not, from sources stored either way up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colorfiles/ColorFileWriter.h"
#include "engine/MessageTexts.h"
#include "imagefiles/WebpPixelReader.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/TargaFixtures.h"
#include "testkit/WideFixtures.h"
#include "tests/support/Pictures.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WebpDecoding.h"

namespace miragedots {
namespace {

using testing::Bytes;

// All four sources and both destination checks use this one size. It is odd both ways, so a row or
// a column does not end on an even boundary.
const int kWidth = 131, kHeight = 37;

// A repeating slope of 0 to 119 with a disc raised by 100 around (60, 18). The highest possible
// value is 219, so the cast to a byte loses nothing. At the centre, 180 + 90 = 270 leaves 30 after
// the remainder, and the disc makes it 130.
uint8_t DepthAt(int x, int y)
{
    const int dx = x - 60, dy = y - 18;
    return uint8_t((x * 3 + y * 5) % 120 + (dx * dx + dy * dy < 200 ? 100 : 0));
}

// The extension in file matters: StateFor picks the source flags from it. Two sources may share a
// file name, because each run pair gets its own file system.
struct Source {
    const char* name;
    const char* file;
    Bytes bytes;
};

std::vector<Source> Sources()
{
    // Dividing by 16 turns depths of 0 to 219 into canvas levels of 0 to 13, so the BMP carries a
    // coarser map than the other three sources. That does no harm, since results are compared only
    // within one source.
    examples::DepthMapCanvas canvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) canvas.Set(x, y, DepthAt(x, y) / 16);
    return {
        {"BMP", "depth.bmp", canvas.ToBmp()},
        {"bottom-up Targa", "depth.tga", testing::GreyTarga(kWidth, kHeight, DepthAt).Build()},
        {"top-down Targa", "depth.tga", testing::GreyTarga(kWidth, kHeight, DepthAt, testing::kTopDown).Build()},
        {"PNG", "depth.png", testing::MakePng(kWidth, kHeight, 8, 0, [](int x, int y, int) { return DepthAt(x, y); }).Build()},
    };
}

struct Style {
    const char* name;
    OutputStyle style;
    const char* background;  // for the dual-image style
};

// FailuresLeaveNoFile takes entry 0 for its runs. A background named here must be one that
// PutFixtures stores.
const Style kStyles[] = {
    {"black and white", OutputStyle::BlackWhiteRds, ""},
    {"random colour", OutputStyle::RandomColorRds, ""},
    {"custom colour", OutputStyle::CustomColorRds, ""},
    {"dual over a 16-colour BMP", OutputStyle::DualImageStereogram, "tile.bmp"},
    {"dual over a true-colour BMP", OutputStyle::DualImageStereogram, "photo.bmp"},
    {"dual over a true-colour PNG", OutputStyle::DualImageStereogram, "photo.png"},
};

void PutFixtures(MemoryFileSystem& files, const Source& source)
{
    files.Put(source.file, source.bytes);
    std::vector<Rgb> palette;
    for (int i = 0; i < 16; ++i) palette.push_back(Rgb{uint8_t(i * 16), uint8_t(255 - i * 9), uint8_t(i * 5)});
    // The remainder keeps each index inside the 16 palette entries built above.
    files.Put("tile.bmp", testing::IndexedBmp(4, palette, 23, 9, [](int x, int y) { return uint8_t((x + 3 * y) % 16); }));
    // One function feeds both photo files, so the BMP and the PNG hold the same colours. The casts
    // wrap on purpose-free large values: x = 40 gives 280, stored as 24.
    const auto photo = [](int x, int y) { return Rgb{uint8_t(x * 7), uint8_t(y * 23 + x), uint8_t(x ^ (y * 5))}; };
    files.Put("photo.bmp", testing::TrueColorBmp(41, 13, photo));
    files.Put("photo.png", testing::MakePng(41, 13, 8, 2, [&](int x, int y, int c) {
                               const Rgb rgb = photo(x, y);
                               return c == 0 ? rgb.red : c == 1 ? rgb.green : rgb.blue;
                           }).Build());
    BaseColor unused = BaseColor::Black;
    // A failed ASSERT leaves only this helper, not the test that called it, and it compiles only
    // because the helper returns void.
    ASSERT_TRUE(WriteColorFile(files, "colors.mdc", {"LtRed", "Green", "LtBlue"}, "Grey", unused).ok());
}

ProgramState StateFor(const Source& source, const Style& style, int oversample, const std::string& destination)
{
    ProgramState state;
    GenerationSettings& s = state.settings;
    s.outputStyle = style.style;
    s.sourcePath = source.file;
    s.sourceIsTarga = std::string(source.file).ends_with(".tga");
    s.sourceIsDepthImage = std::string(source.file).ends_with(".png");
    // TreatedAsTarga is handed the settings as filled so far, so the source fields above have to
    // be set first.
    s.depthMapping = TreatedAsTarga(s) ? DepthMapping::MaximizeQuality : DepthMapping::MaximizeLevels;
    s.colorFilePath = "colors.mdc";
    s.backgroundPath = style.background;
    s.backgroundIsPng = std::string(style.background).ends_with(".png");
    s.destinationPath = destination;
    s.destinationIsPng = destination.ends_with(".png");
    s.destinationIsWebp = destination.ends_with(".webp");
    s.oversample = oversample;
    s.guideDots = true;
    // The fixed seed starts the PNG and WebP runs from the same generator state. Without it
    // neither the pixels nor the final random numbers could be compared.
    state.random.SeedRandom(4321);
    return state;
}

// Every pixel of a WebP file as the reveal's reader gives it, rows from the
// top; empty when it refuses the file.
Bytes ReadWithOurReader(MemoryFileSystem& files, const std::string& name)
{
    const auto file = files.OpenForReading(name);
    WebpPixelReader reader;
    // The null test comes first, so a file that did not open is never dereferenced.
    if (!file || !reader.Open(*file)) return {};
    // Three bytes a pixel, with the factors widened before they are multiplied; 131 by 37 needs
    // 14541 bytes.
    Bytes rgb(static_cast<size_t>(reader.width()) * static_cast<size_t>(reader.height()) * 3);
    // Rows are asked for in order from 0, and row y lands at y * width * 3, so row 2 starts at
    // byte 786. A row that fails discards the whole picture, so a partial read cannot pass for a
    // full one.
    for (int y = 0; y < reader.height(); ++y)
        if (!reader.ReadRow(rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(reader.width()) * 3)) return {};
    return rgb;
}

// Four sources, six styles and two oversampling factors give 48 combinations. Each runs the job
// twice with settings that differ only in the destination, then takes the decoded PNG as the
// expected picture for the WebP.
TEST(WebpDestinationTest, EveryStyleHasThePixelsOfItsPng)
{
    for (const Source& source : Sources()) {
        for (const Style& style : kStyles) {
            for (const int oversample : {1, 3}) {
                const std::string what =
                    std::string(source.name) + ", " + style.name + ", oversampled " + std::to_string(oversample);
                // A fresh file system for each combination keeps an earlier output from standing
                // in for one that was not written, and lets both Targa sources use the same name.
                MemoryFileSystem files;
                PutFixtures(files, source);
                ProgramState png = StateFor(source, style, oversample, "out.png");
                ProgramState webp = StateFor(source, style, oversample, "out.webp");
                ASSERT_EQ(testing::RunInMemory(png, files).outcome, JobOutcome::Completed) << what;
                const testing::RunRecord record = testing::RunInMemory(webp, files);
                ASSERT_EQ(record.outcome, JobOutcome::Completed) << what;
                EXPECT_TRUE(record.messages.empty()) << what;
                const auto expected = testing::DecodePng(files.Get("out.png").value());
                const auto decoded = testing::DecodeWebp(files.Get("out.webp").value());
                ASSERT_TRUE(expected.ok && decoded.ok) << what;
                EXPECT_TRUE(decoded.lossless) << what;
                // This has to stop the test, not just record a failure, because frames[0] is read
                // below.
                ASSERT_EQ(decoded.frames.size(), 1u) << what;
                EXPECT_EQ(decoded.width, kWidth);
                EXPECT_EQ(decoded.height, kHeight);
                EXPECT_EQ(decoded.frames[0].rgb, expected.rgb) << what;
                // The program's own WebP reader, the reveal's, sees the same.
                EXPECT_EQ(ReadWithOurReader(files, "out.webp"), expected.rgb) << what;
                // The generator ends where the PNG run left it.
                EXPECT_EQ(webp.random.NextRandom(), png.random.NextRandom()) << what;
            }
        }
    }
}

// A WebP that cannot be written, or a picture larger than WebP holds,
// leaves no file and says why; the file already under the name stays.
TEST(WebpDestinationTest, FailuresLeaveNoFile)
{
    const Source source = Sources()[0];
    {
        MemoryFileSystem files;
        PutFixtures(files, source);
        files.Put("out.webp", Bytes{1, 2, 3});
        // The count is relative to the writes made so far, so it must be read after the fixtures
        // are in place; the first write call after this point is then the one that fails.
        files.FailWriteCall(files.writeCalls + 1);
        ProgramState state = StateFor(source, kStyles[0], 1, "out.webp");
        const testing::RunRecord record = testing::RunInMemory(state, files);
        EXPECT_EQ(record.outcome, JobOutcome::Failed);
        ASSERT_FALSE(record.messages.empty());
        EXPECT_EQ(record.messages[0], (Message{messages::kDestinationFileError, messages::kWritingDestinationImageLine}));
        // The three bytes stored beforehand must come back unchanged, which shows that the failed
        // run did not replace or truncate them.
        EXPECT_EQ(files.Get("out.webp"), (Bytes{1, 2, 3}));
    }
    {
        MemoryFileSystem files;
        // WebP allows at most 16383 pixels a side, so this height is one too many, while the width
        // of 16 stays well within the limit.
        examples::DepthMapCanvas tall(16, 16384);
        files.Put("tall.bmp", tall.ToBmp());
        ProgramState state = StateFor(source, kStyles[0], 1, "out.webp");
        // Replaces the path StateFor took from the BMP source. The flags it derived still fit, as
        // this is a BMP too.
        state.settings.sourcePath = "tall.bmp";
        const testing::RunRecord record = testing::RunInMemory(state, files);
        EXPECT_EQ(record.outcome, JobOutcome::Failed);
        ASSERT_EQ(record.messages.size(), 2u);
        EXPECT_EQ(record.messages[0], (Message{messages::kDestinationFileError, messages::kWebpTooLarge}));
        EXPECT_EQ(record.messages[1], (Message{messages::kRunStep, messages::kWritingDestination}));
        EXPECT_FALSE(files.Exists("out.webp"));
    }
}

}  // namespace
}  // namespace miragedots

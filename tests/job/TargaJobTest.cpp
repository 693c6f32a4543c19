/*
 * Runs whole stereogram jobs on Targa sources held in memory and checks the bytes written, the
 * warnings and the messages. Most tests start from one set of settings, build a small source from
 * a depth function, run it through RunJob and compare either exact bytes or the pixel lines of two
 * runs. Comparing lines works because each run gets a new ProgramState, so equal depths and
 * settings must give equal dots. The last part makes one chosen step fail at a time and checks
 * both the messages and whether a destination file had been started.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/SeparationTable.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/TargaFixtures.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::Bytes;
using testing::TargaFixture;

// What one run left behind. `destination` and `begun` are separate because a run that fails midway
// has created a file but leaves nothing under the destination's name.
struct JobRun {
    testing::RunRecord record;
    std::optional<Bytes> destination;
    bool begun = false;  // a file was created for the destination
};

// The settings the tests vary from. The path and the two Targa flags are set separately, so a test
// that changes the destination's extension has to change its flags too.
GenerationSettings TargaSettings()
{
    GenerationSettings settings;
    settings.sourcePath = "depth.tga";
    settings.destinationPath = "stereo.tga";
    settings.sourceIsTarga = true;
    settings.destinationIsTarga = true;
    settings.depthMapping = DepthMapping::MaximizeQuality;
    return settings;
}

// Puts the source in a fresh file system and runs one job. The failure arguments number the read
// or write call that is to fail, counting from 1; 0, the default, lets every call succeed.
JobRun RunJob(const Bytes& source, const GenerationSettings& settings, int failReadCall = 0, int failWriteCall = 0)
{
    MemoryFileSystem files;
    files.Put(settings.sourcePath, source);
    files.FailReadCall(failReadCall);
    files.FailWriteCall(failWriteCall);
    ProgramState state;
    state.settings = settings;
    JobRun run;
    run.record = testing::RunInMemory(state, files);
    run.destination = files.Get(settings.destinationPath);
    // Written also finds a file that was started but never got the destination's name, which Get
    // does not return.
    run.begun = files.Written(settings.destinationPath).has_value();
    return run;
}

// Gives the pixel lines without header, image ID or colour map, so files that differ only there
// compare equal. A run without a destination gives an empty list; two such lists would be equal,
// but the expectation on the outcome has by then failed the test.
std::vector<Bytes> LinesOf(const JobRun& run)
{
    EXPECT_EQ(run.record.outcome, JobOutcome::Completed);
    if (!run.destination) return {};
    return testing::SplitWrittenTarga(*run.destination).lines;
}

// The end is moved back by one to leave out the literal's terminating zero, which gives 21 bytes.
const Bytes kImageId(std::begin("Created by MIRAGEDOTS"), std::end("Created by MIRAGEDOTS") - 1);

TEST(TargaJobTest, BlackAndWhiteStereogramOfA100By50Source)
{
    const auto level = [](int x, int line) { return uint8_t((x * line) % 256); };
    const Bytes source = testing::GreyTarga(100, 50, level, testing::kTopDown).Build();
    const JobRun run = RunJob(source, TargaSettings());
    ASSERT_EQ(run.record.outcome, JobOutcome::Completed);
    EXPECT_TRUE(run.record.messages.empty());
    ASSERT_TRUE(run.destination.has_value());
    const Bytes& file = *run.destination;
    // 18 bytes of header, 21 of image ID, 6 of colour map and 100 x 50 = 5000 pixels of one byte:
    // 5045.
    ASSERT_EQ(file.size(), 5045u);
    // Two-byte fields are stored low byte first. 0x15 is the image ID's length, 21; the map has 2
    // entries of 0x18 = 24 bits; 0x64 by 0x32 is 100 by 50; 8 bits a pixel. The last byte, 0x20,
    // marks lines stored from the top, as in this source.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 18), (Bytes{0x15, 0x01, 0x01, 0x00, 0x00, 0x02, 0x00, 0x18, 0x00,
                                                             0x00, 0x00, 0x00, 0x64, 0x00, 0x32, 0x00, 0x08, 0x20}));
    EXPECT_EQ(Bytes(file.begin() + 18, file.begin() + 39), kImageId);
    // Entry 0 is black and entry 1 white, so a pixel byte is an index and may only be 0 or 1.
    EXPECT_EQ(Bytes(file.begin() + 39, file.begin() + 45), (Bytes{0, 0, 0, 0xFF, 0xFF, 0xFF}));
    // Black-and-white values only.
    for (auto it = file.begin() + 45; it != file.end(); ++it) ASSERT_LE(*it, 1);
}

// The name and sourceIsTarga both say Targa while the bytes are a BMP, so the run can complete
// only if the content decides how the source is read. The last header byte is 0 because BMP lines
// are stored from the bottom, and the output keeps that order.
TEST(TargaJobTest, ABmpNamedTgaIsReadAsBmpAndGivesOriginAndDescriptorZero)
{
    examples::DepthMapCanvas canvas(13, 7);
    canvas.FillRect(3, 2, 9, 5, 12);
    GenerationSettings settings = TargaSettings();
    settings.depthMapping = DepthMapping::MaximizeLevels;
    const JobRun run = RunJob(canvas.ToBmp(), settings);
    ASSERT_EQ(run.record.outcome, JobOutcome::Completed);
    const testing::WrittenTarga parts = testing::SplitWrittenTarga(*run.destination);
    EXPECT_EQ(parts.header, (Bytes{21, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 13, 0, 7, 0, 8, 0}));
    EXPECT_EQ(parts.lines.size(), 7u);
    EXPECT_TRUE(parts.trailing.empty());
}

// The same depth in every kind of source gives the same stereogram: grey,
// true colour with the depth in the chosen component, colour-mapped.
TEST(TargaJobTest, EverySourceTypeCarriesDepthInItsChosenComponent)
{
    const int width = 90;
    const int height = 6;
    const auto level = [](int x, int line) { return uint8_t(x < 30 ? 0 : (x * 7 + line * 40) % 256); };
    const JobRun reference = RunJob(testing::GreyTarga(width, height, level).Build(), TargaSettings());

    // Only the red component gives the index back: entry 64 is red 64, green 191, blue 32. Reading
    // another component, or using the map wrongly, would therefore change the depth.
    std::vector<Rgb> map;
    for (int i = 0; i < 256; ++i) map.push_back(Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    const struct {
        const char* name;
        DepthChannel channel;
        TargaFixture fixture;
    } cases[] = {
        {"24-bit green", DepthChannel::Green,
         testing::TrueColorTarga(width, height, 24, [&](int x, int line) { return Rgb{77, level(x, line), 99}; })},
        {"32-bit blue", DepthChannel::Blue,
         testing::TrueColorTarga(width, height, 32, [&](int x, int line) { return Rgb{1, 2, level(x, line)}; })},
        {"colour-mapped red", DepthChannel::Red, testing::ColorMappedTarga(width, height, map, level)},
    };
    for (const auto& c : cases) {
        GenerationSettings settings = TargaSettings();
        settings.depthChannel = c.channel;
        EXPECT_EQ(LinesOf(RunJob(c.fixture.Build(), settings)), LinesOf(reference)) << c.name;
    }
    // With another component the stereogram differs.
    GenerationSettings red = TargaSettings();
    // In this source red is 77 and blue is 99 at every pixel, so the depth shows only in green.
    // This guards against a reader that ignores the chosen channel.
    EXPECT_NE(LinesOf(RunJob(cases[0].fixture.Build(), red)), LinesOf(reference));
}

TEST(TargaJobTest, ReadsThirtyTwoBitSourcesOfTheWidestAcceptedWidth)
{
    const int width = kMaxSourceWidth;
    // Only the last 199 columns are raised, so a reader that loses the end of a long line gives
    // different dots. Four bytes a pixel make these the longest source lines the job accepts.
    const auto level = [](int x, int line) { return uint8_t(x > width - 200 ? 150 + line : 0); };
    const JobRun reference = RunJob(testing::GreyTarga(width, 2, level).Build(), TargaSettings());
    const auto color = [&](int x, int line) { return Rgb{level(x, line), 9, 9}; };
    const JobRun wide = RunJob(testing::TrueColorTarga(width, 2, 32, color).Build(), TargaSettings());
    const std::vector<Bytes> lines = LinesOf(wide);
    // Checked first because two empty lists would also compare equal below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines, LinesOf(reference));
}

TEST(TargaJobTest, LinesMissingFromAShortSourceRepeatTheLastLineRead)
{
    const auto level = [](int x, int line) { return uint8_t(std::min(line, 5) * 30 + x); };
    Bytes shortSource = testing::GreyTarga(70, 10, level).Build();
    shortSource.resize(shortSource.size() - 4 * 70);
    const Bytes fullSource = testing::GreyTarga(70, 10, level).Build();
    const JobRun cut = RunJob(shortSource, TargaSettings());
    const std::vector<Bytes> lines = LinesOf(cut);
    EXPECT_EQ(lines.size(), 10u);
    const JobRun full = RunJob(fullSource, TargaSettings());
    EXPECT_EQ(lines, LinesOf(full));
    // The run says how many lines the file held, and goes on as ever.
    EXPECT_TRUE(cut.record.messages.empty());
    EXPECT_EQ(cut.record.warnings,
              std::vector<std::string>{
                  "depth.tga holds 6 of its 10 lines: the Targa file ends early, and the lines missing repeat the "
                  "last one read"});
    EXPECT_TRUE(full.record.warnings.empty());
}

// However its lines are scheduled, a run counts the whole lines of a Targa
// source that ends early: in file order, from the top for a PNG picture,
// in batches, oversampled; a line cut inside counts as missing.
TEST(TargaJobTest, ASourceThatEndsEarlyIsWarnedOfWhateverTheRoute)
{
    // Each line differs from the others, and the largest value, 9 * 20 + 69 = 249, still fits a
    // byte.
    const auto level = [](int x, int line) { return uint8_t(line * 20 + x); };
    const Bytes whole = testing::GreyTarga(70, 10, level).Build();
    // One route through the job, with the amount cut off and the warning expected. Cutting 280 of
    // the 700 pixel bytes leaves 6 whole lines; cutting 1 leaves 699, which is 9 whole lines and
    // 69 bytes of the tenth.
    struct Case {
        const char* what;
        size_t cutBytes;  // from the end
        const char* destination;
        int oversample;
        LineScheduling scheduling;
        const char* warning;  // null: none
    };
    const char* const kSixOfTen =
        "depth.tga holds 6 of its 10 lines: the Targa file ends early, and the lines missing repeat the last one read";
    const char* const kNineOfTen =
        "depth.tga holds 9 of its 10 lines: the Targa file ends early, and the lines missing repeat the last one read";
    const Case cases[] = {
        {"line by line", 4 * 70, "stereo.tga", 1, LineScheduling::LineByLine, kSixOfTen},
        {"in batches", 4 * 70, "stereo.tga", 1, LineScheduling::Batches, kSixOfTen},
        {"PNG from the top", 4 * 70, "stereo.png", 1, LineScheduling::Automatic, kSixOfTen},
        {"oversampled", 4 * 70, "stereo.tga", 2, LineScheduling::Automatic, kSixOfTen},
        {"one byte short", 1, "stereo.tga", 1, LineScheduling::LineByLine, kNineOfTen},
        {"whole", 0, "stereo.png", 1, LineScheduling::Automatic, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set up by hand rather than through RunJob, which has no argument for the line
        // scheduling.
        MemoryFileSystem files;
        files.Put("depth.tga", Bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(c.cutBytes)));
        ProgramState state;
        state.settings = TargaSettings();
        state.settings.destinationPath = c.destination;
        // Both flags are set again from the extension, since TargaSettings has already marked the
        // destination as a Targa.
        state.settings.destinationIsTarga = std::string(c.destination).ends_with(".tga");
        state.settings.destinationIsPng = std::string(c.destination).ends_with(".png");
        state.settings.oversample = c.oversample;
        const testing::RunRecord run = testing::RunInMemory(state, files, nullptr, nullptr, c.scheduling);
        EXPECT_EQ(run.outcome, JobOutcome::Completed);
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(run.warnings, c.warning == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    }
}

// True when every pixel repeats the one `period` to its left: a line of one
// depth throughout.
bool IsFlat(const Bytes& line, int period)
{
    // Starts at `period`, the first pixel with a neighbour that far to its left; a line no longer
    // than `period` counts as flat.
    for (size_t x = static_cast<size_t>(period); x < line.size(); ++x)
        if (line[x] != line[x - static_cast<size_t>(period)]) return false;
    return true;
}

TEST(TargaJobTest, StereogramsKeepTheDepthMapsOrientation)
{
    const int width = 120;
    const int height = 40;
    // A raised block near the top of the picture (row 0 is the top).
    const auto raised = [](int x, int row) { return row >= 2 && row < 10 && x >= 40 && x < 80; };
    // Depth 0 separates the dots by the table's first entry, so a line with nothing raised repeats
    // at exactly this distance.
    const int flatPeriod = BuildSeparationTable(TargaSettings())[0];
    for (const uint8_t descriptor : {uint8_t{0}, testing::kTopDown}) {
        const auto rowOf = [&](uint8_t d, int line) { return (d & testing::kTopDown) != 0 ? line : height - 1 - line; };
        const auto level = [&](int x, int line) { return uint8_t(raised(x, rowOf(descriptor, line)) ? 200 : 0); };
        const Bytes source = testing::GreyTarga(width, height, level, descriptor).Build();
        const JobRun run = RunJob(source, TargaSettings());
        ASSERT_EQ(run.record.outcome, JobOutcome::Completed);
        const testing::WrittenTarga parts = testing::SplitWrittenTarga(*run.destination);
        ASSERT_EQ(parts.lines.size(), size_t(height));
        const uint8_t written = parts.header[17];
        // The source is built with `descriptor`, but the lines below are placed by what the
        // output's own header says. A flipped picture fails even if its header still matches the
        // source.
        EXPECT_EQ(written, descriptor);
        for (int line = 0; line < height; ++line) {
            const int row = rowOf(written, line);
            // Rows 2 to 9 must not be flat and the others must be, so a block that is missing,
            // moved or upside down is caught.
            EXPECT_EQ(IsFlat(parts.lines[size_t(line)], flatPeriod), !(row >= 2 && row < 10))
                << "descriptor " << int(descriptor) << ", picture row " << row;
        }
    }
}

// Every Targa message of a run, in the order the user sees them. Read calls:
// 1 the recognition's 14 bytes, 2 the header, then image ID, colour map and
// lines; write calls: 1 header, 2 image ID, 3 colour map, then lines.
struct MessageCase {
    // One way to make a run fail. `spoil` alters the source before it is built, and the call
    // numbers make a read or write fail instead; 0 means none.
    const char* name;
    std::function<void(TargaFixture&)> spoil;
    int failReadCall;
    int failWriteCall;
    std::vector<Message> messages;
    bool destinationBegun;
};

// GoogleTest finds this through the type's namespace and prints the case's name in reports instead
// of its raw bytes.
void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

// These messages must be defined above kMessageCases: objects in one file are initialised in
// order, and the table copies them.
const Message kHeaderJob{"Error Message", "Error trying to read Source File header"};
const Message kWriteHeaderJob{"Error Message", "Error trying to write to Destination File"};
Message SourceError(const char* text) { return Message{"Source File Error", text}; }
Message DestinationError(const char* text) { return Message{"Destination File Error", text}; }
void NoChange(TargaFixture&) {}
// A nonempty image ID takes a read of its own, so the map's read moves from call 3 to call 4.
void AddImageId(TargaFixture& f) { f.imageId = {'a', 'b', 'c'}; }
// The two 24-bit entries need the 6 map bytes given here. The grey pixels keep their values, up to
// 7, so this serves only cases that fail before any line is read.
void MakeColorMapped(TargaFixture& f)
{
    f.imageType = 1;
    f.colorMapType = 1;
    f.colorMapLength = 2;
    f.colorMapEntrySize = 24;
    f.colorMap = {0, 0, 0, 9, 9, 9};
}

// The size cases go one past each limit, 8192 and 32768. Faults found in the source's header part
// expect no destination file; a failed line read or any failed write comes after the file was
// created. With 257 entries the map's bytes are not extended, and the message expected is about
// the count, not a failed read.
const MessageCase kMessageCases[] = {
    {"HeaderReadFails", NoChange, 2, 0, {SourceError("Unable to read source TARGAFILEHEADER"), kHeaderJob}, false},
    {"TooWide", [](TargaFixture& f) { f.width = 8192; }, 0, 0,
     {SourceError("Image too large...\nMax Width = 8191\nMax Height = 32767"), kHeaderJob}, false},
    {"TooHigh", [](TargaFixture& f) { f.height = 32768; }, 0, 0,
     {SourceError("Image too large...\nMax Width = 8191\nMax Height = 32767"), kHeaderJob}, false},
    {"RunLengthEncoded", [](TargaFixture& f) { f.imageType = 11; }, 0, 0,
     {SourceError("Targa Source file must be Type 1, 2 or 3"), kHeaderJob}, false},
    {"PixelDepth", [](TargaFixture& f) { f.pixelDepth = 16; }, 0, 0,
     {SourceError("Targa Source pixel depth not supported"), kHeaderJob}, false},
    {"ImageIdReadFails", AddImageId, 3, 0, {SourceError("Unable to read Image ID Field"), kHeaderJob}, false},
    {"TrueColorWithMap", [](TargaFixture& f) { f.imageType = 2; f.pixelDepth = 24; f.colorMapType = 1; }, 0, 0,
     {SourceError("Can only handle Type 1 color mapping."), kHeaderJob}, false},
    {"Map257Entries", [](TargaFixture& f) { MakeColorMapped(f); f.colorMapLength = 257; }, 0, 0,
     {SourceError("Can't handle more than 256 colors."), kHeaderJob}, false},
    {"MapEntrySize", [](TargaFixture& f) { MakeColorMapped(f); f.colorMapEntrySize = 8; }, 0, 0,
     {SourceError("Targa Source color map entry size not supported"), kHeaderJob}, false},
    {"MapReadFails", MakeColorMapped, 3, 0, {SourceError("Unable to read source Palette data"), kHeaderJob}, false},
    {"MapReadFailsAfterImageId", [](TargaFixture& f) { MakeColorMapped(f); AddImageId(f); }, 4, 0,
     {SourceError("Unable to read source Palette data"), kHeaderJob}, false},
    // A failed line read ends the run with the reader's message alone.
    {"LineReadFails", NoChange, 4, 0, {SourceError("Unable to read source image line")}, true},
    {"HeaderWriteFails", NoChange, 0, 1,
     {DestinationError("Unable to write destination TARGAFILEHEADER"), kWriteHeaderJob}, true},
    {"ImageIdWriteFails", NoChange, 0, 2,
     {DestinationError("Unable to write destination TARGAFILEHEADER"), kWriteHeaderJob}, true},
    {"ColorMapWriteFails", NoChange, 0, 3,
     {DestinationError("Unable to write destination TARGAFILEHEADER"), kWriteHeaderJob}, true},
    {"LineWriteFails", NoChange, 0, 5,
     {DestinationError("Unable to write destination image line"),
      Message{"Error Message", "Error in writing Destination Line"}},
     true},
};

class TargaJobMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(TargaJobMessageTest, ShowsTheStepsMessageThenTheJobs)
{
    const MessageCase& c = GetParam();
    TargaFixture fixture = testing::GreyTarga(8, 3, [](int x, int) { return uint8_t(x); });
    c.spoil(fixture);
    const JobRun run = RunJob(fixture.Build(), TargaSettings(), c.failReadCall, c.failWriteCall);
    EXPECT_EQ(run.record.outcome, JobOutcome::Failed);
    // Compares the whole list, so an extra, missing or reordered message fails too.
    EXPECT_EQ(run.record.messages, c.messages);
    EXPECT_EQ(run.begun, c.destinationBegun);
    // A begun file never takes the destination's name.
    EXPECT_FALSE(run.destination.has_value());
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, TargaJobMessageTest, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace miragedots

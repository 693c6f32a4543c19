// A model as a run's source goes the way of a PFM depth map: its picture's
// floats through the automatic range (or the range given) to the same
// stereogram; and the depth map a run writes beside its stereogram.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/MessageTexts.h"
#include "io/MemoryFile.h"
#include "job/DepthOut.h"
#include "job/GenerateStereogram.h"
#include "job/SceneFiles.h"
#include "job/SceneSource.h"
#include "job/SourceKinds.h"
#include "scene/RenderModel.h"
#include "testkit/ModelFixtures.h"
#include "testkit/TargaFixtures.h"
#include "testkit/WideFixtures.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/Recorders.h"

namespace miragedots {
namespace {

using testing::Bytes;

constexpr int kWidth = 160;
constexpr int kHeight = 100;

scene::Mesh Model()
{
    // A torus before a sphere: depth of several levels, a hole, background.
    scene::Mesh torus = testkit::MakeTorus(1.0f, 0.35f, 24, 12);
    scene::Mesh sphere = testkit::MakeSphere(0.5f, 12, 24);
    for (scene::Vec3& v : sphere.vertices) v.z -= 1.2f;
    return testkit::Joined(torus, sphere);
}

SceneOptions Options()
{
    SceneOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.view.pitch = 35;
    options.view.yaw = 20;
    return options;
}

GenerationSettings Settings(const std::string& source)
{
    GenerationSettings settings;
    settings.sourcePath = source;
    settings.destinationPath = "out.png";
    settings.destinationIsPng = true;
    settings.patternWidth = 40;
    return settings;
}

struct Made {
    JobOutcome outcome = JobOutcome::Failed;
    std::vector<Message> messages;
    std::optional<Bytes> destination;
};

Made RunOnce(FileOpener& files, MemoryFileSystem& memory, const GenerationSettings& settings)
{
    ProgramState state;
    state.settings = settings;
    testing::RecordingMessages messages;
    testing::RecordingProgress progress;
    const JobEnvironment environment{files, messages, progress};
    const JobOutcome outcome = GenerateStereogram(state, environment);
    return Made{outcome, messages.messages, memory.Get(settings.destinationPath)};
}

// The model's picture written as a PFM file by the test kit's own writer.
Bytes PfmOfPicture(const scene::DepthPicture& picture)
{
    return testing::BuildPfm(false, picture.width, picture.height, -1.0f, picture.depth);
}

scene::DepthPicture PictureOf(const scene::Mesh& mesh)
{
    scene::RenderRequest request;
    request.width = kWidth;
    request.height = kHeight;
    request.view = Options().view;
    return scene::RenderModel(mesh, request);
}

// With the automatic range, the range given, or "full" (the fitted box,
// back to front), a model's stereogram is byte for byte that of a PFM file
// holding its picture under the same range.
TEST(SceneSource, ModelRunIsThePfmRunOfItsPicture)
{
    const scene::Mesh mesh = Model();
    const scene::DepthPicture picture = PictureOf(mesh);
    struct Case {
        const char* name;
        bool given;
        DepthRange range;
        DepthRange pfmRange;
    };
    const Case cases[] = {
        {"automatic", false, DepthRange::Auto(), DepthRange::Auto()},
        {"auto asked for", true, DepthRange::Auto(), DepthRange::Auto()},
        {"between", true, DepthRange::Between(10, 60), DepthRange::Between(10, 60)},
        {"full: the box", true, DepthRange::Full(), DepthRange::Between(0, picture.fullHigh)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem memory;
        memory.Put("model.stl", testkit::BinaryStlOf(mesh));
        memory.Put("picture.pfm", PfmOfPicture(picture));
        SceneFiles files(memory);

        GenerationSettings model = Settings("model.stl");
        model.depthRange = c.range;
        model.depthRangeGiven = c.given;
        model.nearIsDark = true;  // no meaning for a model: bright is near
        SetSourceKinds(model, files);
        EXPECT_TRUE(model.sourceIsDepthImage);
        model.depthMapping = DefaultDepthMappingFor(model);
        ASSERT_TRUE(PrepareModelSource(memory, model, Options(), files).ok());
        const Made fromModel = RunOnce(files, memory, model);

        GenerationSettings pfm = Settings("picture.pfm");
        pfm.depthRange = c.pfmRange;
        pfm.depthRangeGiven = c.given;
        SetSourceKinds(pfm, memory);
        pfm.depthMapping = DefaultDepthMappingFor(pfm);
        const Made fromPfm = RunOnce(memory, memory, pfm);

        ASSERT_EQ(fromModel.outcome, JobOutcome::Completed);
        ASSERT_EQ(fromPfm.outcome, JobOutcome::Completed);
        EXPECT_TRUE(fromModel.destination == fromPfm.destination);
    }
}

// A model that cannot be read is refused before anything is written.
TEST(SceneSource, AModelThatCannotBeReadIsRefused)
{
    MemoryFileSystem memory;
    const std::string lines = "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2 3\n";
    memory.Put("lines.obj", Bytes(lines.begin(), lines.end()));
    SceneFiles files(memory);
    GenerationSettings settings = Settings("lines.obj");
    const Status status = PrepareModelSource(memory, settings, Options(), files);
    EXPECT_EQ(status.message(), (Message{messages::kSourceFileError, messages::kModelWithoutTriangles}));
    EXPECT_FALSE(files.Holds("lines.obj"));
}

// A still model is rendered once, as it is made ready: every opening (the
// run's, the depth map's beside it, a preview's reopenings) reads that one
// picture, its PFM file, and makes nothing of its own.
TEST(SceneSource, AStillModelIsRenderedOnceForEveryOpening)
{
    const scene::Mesh mesh = Model();
    MemoryFileSystem memory;
    memory.Put("model.stl", testkit::BinaryStlOf(mesh));
    SceneFiles files(memory);
    GenerationSettings settings = Settings("model.stl");
    ASSERT_TRUE(PrepareModelSource(memory, settings, Options(), files).ok());
    const scene::DepthPicture picture = PictureOf(mesh);
    const Bytes expected = PfmBytesOf(picture);
    for (int opening = 0; opening < 3; ++opening) {
        const auto file = files.OpenForReading("model.stl");
        ASSERT_TRUE(file);
        Bytes bytes(expected.size() + 1);
        bytes.resize(static_cast<size_t>(file->Read(bytes.data(), bytes.size())));
        EXPECT_TRUE(bytes == expected) << opening;
        EXPECT_EQ(file->BytesMadeWhenRead(), 0u) << opening;
    }
}

// A turntable's frames are named apart and all served; frame 0 is the
// model unturned, frame n/4 a quarter turn on (a box long in x shows its
// narrow side).
TEST(SceneSource, TurntableFramesAreServedByName)
{
    MemoryFileSystem memory;
    memory.Put("box.stl", testkit::BinaryStlOf(testkit::MakeBox(4, 1, 1)));
    SceneFiles files(memory);
    GenerationSettings settings = Settings("box.stl");
    SceneOptions options = Options();
    options.view = {};
    options.turntableFrames = 8;
    std::vector<std::string> names;
    ASSERT_TRUE(PrepareModelSource(memory, settings, options, files, &names).ok());
    ASSERT_EQ(names.size(), 8u);
    int widths[2] = {0, 0};
    for (const int k : {0, 2}) {
        const auto file = files.OpenForReading(names[static_cast<size_t>(k)]);
        ASSERT_TRUE(file);
        Bytes bytes(20 + 4 * kWidth * kHeight);
        bytes.resize(static_cast<size_t>(file->Read(bytes.data(), bytes.size())));
        const std::string header = "Pf\n160 100\n-1.0\n";
        ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(header.size())), header);
        // The middle row, counted in floats from the data's start.
        const size_t row = header.size() + 4 * static_cast<size_t>(kWidth) * (kHeight / 2);
        for (int x = 0; x < kWidth; ++x) {
            float value;
            std::memcpy(&value, bytes.data() + row + 4 * static_cast<size_t>(x), 4);
            widths[k / 2] += !std::isnan(value);
        }
    }
    EXPECT_GT(widths[0], 3 * widths[1]);
    EXPECT_FALSE(files.Holds("box.stl"));
}

// The depth map beside the stereogram holds the levels the run took:
// 16-bit samples as they are, byte levels as 257 v, rows from the top
// whichever way the source stores them; a model's as its picture's floats
// on the automatic range, near bright and no surface black.
TEST(DepthOut, HoldsTheLevelsTheRunTook)
{
    MemoryFileSystem memory;
    std::vector<uint16_t> samples;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) samples.push_back(static_cast<uint16_t>(x * 7001 + y * 311));
    memory.Put("deep.pgm", testing::BuildPnm("P5", 9, 7, 65535, samples));
    memory.Put("up.tga", testing::GreyTarga(9, 7, [](int x, int line) { return static_cast<uint8_t>(x * 20 + line); }).Build());

    GenerationSettings pgm = Settings("deep.pgm");
    SetSourceKinds(pgm, memory);
    ASSERT_TRUE(WriteDepthOut(memory, pgm, "d1.png").ok());
    const testing::DecodedGrey16 deep = testing::DecodeGrey16Png(*memory.Get("d1.png"));
    ASSERT_EQ(deep.width, 9);
    EXPECT_EQ(deep.samples, samples);

    GenerationSettings tga = Settings("up.tga");
    tga.sourceIsTarga = true;
    tga.depthMapping = DepthMapping::MaximizeQuality;
    ASSERT_TRUE(WriteDepthOut(memory, tga, "d2.png").ok());
    const testing::DecodedGrey16 up = testing::DecodeGrey16Png(*memory.Get("d2.png"));
    ASSERT_EQ(up.height, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(up.At(x, y), 257 * (x * 20 + (6 - y))) << x << "," << y;

    const scene::Mesh mesh = Model();
    memory.Put("model.stl", testkit::BinaryStlOf(mesh));
    SceneFiles files(memory);
    GenerationSettings model = Settings("model.stl");
    ASSERT_TRUE(PrepareModelSource(memory, model, Options(), files).ok());
    ASSERT_TRUE(WriteDepthOut(files, model, "d3.png").ok());
    const testing::DecodedGrey16 depth = testing::DecodeGrey16Png(*memory.Get("d3.png"));
    const scene::DepthPicture picture = PictureOf(mesh);
    float low = 1e30f, high = -1e30f;
    for (const float d : picture.depth)
        if (!std::isnan(d)) low = std::min(low, d), high = std::max(high, d);
    int checked = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float d = picture.At(x, y);
            const double expected = std::isnan(d) ? 0 : std::round((d - low) / (high - low) * 65535.0);
            ASSERT_NEAR(depth.At(x, y), expected, 1) << x << "," << y;
            checked += !std::isnan(d);
        }
    EXPECT_GT(checked, kWidth * kHeight / 4);
}

TEST(DepthOut, AFailedWriteLeavesNoFile)
{
    MemoryFileSystem memory;
    memory.Put("deep.pgm", testing::BuildPnm("P5", 4, 3, 255, std::vector<uint16_t>(12, 9)));
    memory.Put("kept.png", Bytes{1, 2, 3});
    GenerationSettings settings = Settings("deep.pgm");
    SetSourceKinds(settings, memory);
    memory.FailCommitCall(1);
    const Status status = WriteDepthOut(memory, settings, "kept.png");
    EXPECT_EQ(status.message(), (Message{messages::kDestinationFileError, messages::kWritingDepthOut}));
    EXPECT_EQ(*memory.Get("kept.png"), (Bytes{1, 2, 3}));
    EXPECT_EQ(WriteDepthOut(memory, Settings("none.pgm"), "new.png").message().text, messages::kCannotOpenSource);
    EXPECT_FALSE(memory.Exists("new.png"));
}

}  // namespace
}  // namespace miragedots

// Fuzz target: the animated GIF writer, GifAnimationWriter, into an
// in-memory file, read back by giflib's reader: what was written is what
// decodes, or a failing write gives the writer's message; the frames
// compressed apart (EncodeGifFrame, WriteFrame) give the same bytes and the
// same failure. Input: the
// animation's settings, each brought into its range, then the palettes'
// red, green, blue bytes and the pixels' indices (repeated as often as the
// frames need).
//   width 1..300, height 1..40, palette entries 2..256, frames 1..4 (U16
//   each), frames a second -5..60 (U16, brought into 1..50 by the writer),
//   flags (byte; bit 0: odd frames have a palette of their own), the own
//   palette's entries 2..256 (U16), the write call that fails 0..400 (U16;
//   0: none).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/MessageTexts.h"
#include "fuzz/FuzzSupport.h"
#include "imagefiles/GifWriter.h"
#include "io/MemoryFile.h"
#include "testkit/GifDecoding.h"

using namespace miragedots;
using Bytes = std::vector<uint8_t>;

namespace {

struct Settings {
    int width = 1;
    int height = 1;
    int frames = 1;
    int fps = 10;
    int failWriteCall = 0;
    std::vector<Rgb> palette;
    std::vector<Rgb> ownPalette;  // empty: every frame takes the global one
    Bytes pixels;
};

std::vector<Rgb> ReadPalette(fuzz::InputBytes& input, int entries)
{
    const Bytes bytes = input.Take(static_cast<size_t>(entries) * 3);
    std::vector<Rgb> palette(static_cast<size_t>(entries));
    for (size_t i = 0; i < palette.size(); ++i) {
        const auto at = [&](size_t k) { return k < bytes.size() ? bytes[k] : uint8_t{0}; };
        palette[i] = Rgb{at(3 * i), at(3 * i + 1), at(3 * i + 2)};
    }
    return palette;
}

Settings ReadSettings(fuzz::InputBytes& input)
{
    Settings s;
    s.width = input.InRange(1, 300);
    s.height = input.InRange(1, 40);
    const int entries = input.InRange(2, 256);
    s.frames = input.InRange(1, 4);
    s.fps = input.InRange(-5, 60);
    const bool ownPalettes = (input.Byte() & 1) != 0;
    const int ownEntries = input.InRange(2, 256);
    s.failWriteCall = input.InRange(0, 400);
    s.palette = ReadPalette(input, entries);
    if (ownPalettes) s.ownPalette = ReadPalette(input, ownEntries);
    s.pixels = input.Rest();
    return s;
}

bool OwnPaletteFor(const Settings& s, int frame) { return !s.ownPalette.empty() && frame % 2 == 1; }

uint8_t IndexAt(const Settings& s, int frame, int x, int y)
{
    if (s.pixels.empty()) return 0;
    const size_t i = (static_cast<size_t>(frame) * static_cast<size_t>(s.height) + static_cast<size_t>(y)) *
                         static_cast<size_t>(s.width) +
                     static_cast<size_t>(x);
    return s.pixels[i % s.pixels.size()];
}

// The delay a rate gives, modelled apart from the writer: 100 / fps
// centiseconds to the nearest, the rate brought into 1 to 50.
int ExpectedDelay(int fps)
{
    const int rate = std::clamp(fps, 1, 50);
    return static_cast<int>(std::lround(100.0 / rate + 1e-9));
}

// The colour table a palette becomes: black up to a power of two.
std::vector<Rgb> Padded(std::vector<Rgb> palette)
{
    size_t size = 2;
    while (size < palette.size()) size *= 2;
    palette.resize(size, Rgb{});
    return palette;
}

Status WriteAnimation(const Settings& s, ByteFile& file)
{
    GifAnimationWriter writer;
    Status status = writer.Begin(file, s.width, s.height, s.palette, s.fps);
    Bytes row(static_cast<size_t>(s.width));
    for (int f = 0; status && f < s.frames; ++f) {
        status = OwnPaletteFor(s, f) ? writer.BeginFrame(s.ownPalette) : writer.BeginFrame();
        for (int y = 0; status && y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) row[static_cast<size_t>(x)] = IndexAt(s, f, x, y);
            status = writer.WriteRow(row.data());
        }
        if (status) status = writer.EndFrame();
    }
    if (status) status = writer.Finish();
    if (status) FUZZ_CHECK(writer.framesWritten() == s.frames);
    return status;
}

// The same animation, each frame compressed apart and written whole.
Status WriteAnimationApart(const Settings& s, ByteFile& file)
{
    GifAnimationWriter writer;
    Status status = writer.Begin(file, s.width, s.height, s.palette, s.fps);
    Bytes picture(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
    for (int f = 0; status && f < s.frames; ++f) {
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                picture[static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)] =
                    IndexAt(s, f, x, y);
        EncodedGifFrame frame;
        status = EncodeGifFrame(s.width, s.height, OwnPaletteFor(s, f) ? s.ownPalette : s.palette, picture.data(),
                                frame);
        FUZZ_CHECK(status.ok());
        status = writer.WriteFrame(frame);
    }
    if (status) status = writer.Finish();
    return status;
}

void CheckDecoded(const Settings& s, const Bytes& bytes)
{
    const testing::DecodedGif gif = testing::DecodeGif(bytes);
    FUZZ_CHECK(gif.ok);
    FUZZ_CHECK(gif.version == "GIF89a");
    FUZZ_CHECK(gif.width == s.width && gif.height == s.height);
    FUZZ_CHECK(gif.globalPalette == Padded(s.palette));
    FUZZ_CHECK(gif.loopExtensions == 1 && gif.loopCount == 0);
    FUZZ_CHECK(gif.frames.size() == static_cast<size_t>(s.frames));
    for (int f = 0; f < s.frames; ++f) {
        const testing::DecodedGifFrame& frame = gif.frames[static_cast<size_t>(f)];
        FUZZ_CHECK(frame.left == 0 && frame.top == 0 && frame.width == s.width && frame.height == s.height);
        FUZZ_CHECK(frame.delay == ExpectedDelay(s.fps));
        const bool own = OwnPaletteFor(s, f) && s.ownPalette != s.palette;
        FUZZ_CHECK(frame.localPalette == (own ? Padded(s.ownPalette) : std::vector<Rgb>{}));
        const size_t tableSize = own ? frame.localPalette.size() : gif.globalPalette.size();
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                FUZZ_CHECK(frame.Index(x, y) == (IndexAt(s, f, x, y) & (tableSize - 1)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::InputBytes input(data, size);
    const Settings s = ReadSettings(input);
    MemoryFileSystem files;
    Status status = Status::Ok();
    {
        auto file = files.CreateForWriting("animation.gif");
        FUZZ_CHECK(file != nullptr);
        files.FailWriteCall(s.failWriteCall);
        status = WriteAnimation(s, *file);
        if (status) FUZZ_CHECK(file->Commit());
    }
    const bool failedCallReached = s.failWriteCall != 0 && files.writeCalls >= s.failWriteCall;
    MemoryFileSystem apartFiles;
    {
        auto file = apartFiles.CreateForWriting("animation.gif");
        apartFiles.FailWriteCall(s.failWriteCall);
        const Status apart = WriteAnimationApart(s, *file);
        FUZZ_CHECK(apart.ok() == status.ok());
        FUZZ_CHECK(apart.message() == status.message());
        if (apart) FUZZ_CHECK(file->Commit());
    }
    FUZZ_CHECK(apartFiles.Get("animation.gif") == files.Get("animation.gif"));
    if (failedCallReached) {
        FUZZ_CHECK(!status);
        FUZZ_CHECK(status.kind() == FailureKind::IoFailed);
        FUZZ_CHECK(status.message().caption == messages::kDestinationFileError);
        return 0;
    }
    FUZZ_CHECK(status.ok());
    CheckDecoded(s, *files.Get("animation.gif"));
    return 0;
}

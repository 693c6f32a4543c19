/*
 * Encodes WebP files in memory through libwebp, from samples a test supplies. Stills and animation
 * frames share the same two steps, ConfigFor for the settings and ImportInto for the pixels, so a
 * fixture is encoded with the same settings either way. A libwebp call that reports failure ends
 * the process through Stop, so callers have no error result to check. Buffers that libwebp
 * allocates are copied into Bytes before they are released.
 */
#include "testkit/WebpFixtures.h"

#include <cstdio>
#include <cstdlib>

#include <webp/encode.h>
#include <webp/mux.h>

namespace miragedots::testing {

namespace {

// A fixture with sensible fields never fails to encode; one that does is a
// mistake in the test, which should stop there.
[[noreturn]] void Stop(const char* what)
{
    // Aborting ends the whole test program, so the failed call's name goes to stderr first.
    std::fprintf(stderr, "WebpFixture: libwebp failed: %s\n", what);
    std::abort();
}

// The picture as libwebp takes it: RGBA, grey spread over red, green and
// blue, opaque where the fixture has no alpha.
std::vector<uint8_t> ToRgba(const WebpFixture& fixture)
{
    const size_t pixels = static_cast<size_t>(fixture.width) * static_cast<size_t>(fixture.height);
    std::vector<uint8_t> rgba(pixels * 4);
    // Samples missing at the end read as 0 instead of running past the vector. With 3 channels,
    // sample 1 of pixel 2 is at index 7.
    const auto sample = [&](size_t pixel, int s) -> uint8_t {
        const size_t at = pixel * static_cast<size_t>(fixture.channels) + static_cast<size_t>(s);
        return at < fixture.samples.size() ? fixture.samples[at] : 0;
    };
    for (size_t p = 0; p < pixels; ++p) {
        // Below three channels, sample 0 fills all three colours: grey 80 becomes 80, 80, 80, 255.
        for (int c = 0; c < 3; ++c) rgba[p * 4 + static_cast<size_t>(c)] = sample(p, fixture.channels >= 3 ? c : 0);
        rgba[p * 4 + 3] = fixture.channels == 4 ? sample(p, 3) : 255;
    }
    return rgba;
}

// The encoder's settings for the fixture. Lossless keeps the colour under
// transparent pixels ("exact"), which libwebp would otherwise change.
WebPConfig ConfigFor(const WebpFixture& fixture)
{
    WebPConfig config;
    // Fills in libwebp's defaults, so it has to come before the fixture's own settings.
    if (!WebPConfigInit(&config)) Stop("WebPConfigInit");
    // For lossy this sets the fidelity; in lossless mode libwebp takes it as effort, and the
    // pixels stay exact.
    config.quality = static_cast<float>(fixture.quality);
    if (fixture.lossless) {
        config.lossless = 1;
        config.exact = 1;
    }
    return config;
}

// Imports the fixture into `picture`, which the caller frees.
void ImportInto(const WebpFixture& fixture, WebPPicture& picture)
{
    // Resets the whole struct, so the size and format are set after it.
    if (!WebPPictureInit(&picture)) Stop("WebPPictureInit");
    picture.width = fixture.width;
    picture.height = fixture.height;
    // Lossless needs the ARGB planes; with 0 the import converts to YUV with halved chroma, as
    // lossy stores it.
    picture.use_argb = fixture.lossless ? 1 : 0;
    const std::vector<uint8_t> rgba = ToRgba(fixture);
    // The RGBX import ignores the fourth byte, so such a picture carries no alpha. Both imports
    // copy the pixels, which lets `rgba` go at the end of this function.
    const int imported = fixture.channels == 4 ? WebPPictureImportRGBA(&picture, rgba.data(), fixture.width * 4)
                                               : WebPPictureImportRGBX(&picture, rgba.data(), fixture.width * 4);
    if (!imported) Stop("WebPPictureImport");
}

}  // namespace

Bytes WebpFixture::Build() const
{
    WebPConfig config = ConfigFor(*this);
    WebPPicture picture;
    ImportInto(*this, picture);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    // WebPMemoryWrite finds its buffer through custom_ptr, so both are set before encoding starts.
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    if (!WebPEncode(&config, &picture)) Stop("WebPEncode");
    // Copied first, since clearing the writer frees its memory.
    Bytes out(writer.mem, writer.mem + writer.size);
    WebPMemoryWriterClear(&writer);
    WebPPictureFree(&picture);
    return out;
}

WebpFixture MakeWebp(int width, int height, int channels, const std::function<int(int x, int y, int sample)>& value)
{
    WebpFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.channels = channels;
    // The loops below run in the order ToRgba indexes: row, pixel, sample. Values are cut to a
    // byte, so 256 would become 0.
    fixture.samples.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int s = 0; s < channels; ++s) fixture.samples.push_back(static_cast<uint8_t>(value(x, y, s)));
    return fixture;
}

Bytes EncodeWebp(int width, int height, const std::vector<uint8_t>& rgb, int quality)
{
    WebpFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.channels = 3;
    fixture.samples = rgb;
    fixture.quality = quality;
    return fixture.Build();
}

Bytes AnimatedWebp(const std::vector<WebpFixture>& frames)
{
    // The canvas takes its size from the first frame, so there has to be one.
    if (frames.empty()) Stop("an animation needs a frame");
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) Stop("WebPAnimEncoderOptionsInit");
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(frames[0].width, frames[0].height, &options);
    if (encoder == nullptr) Stop("WebPAnimEncoderNew");
    int timestamp = 0;
    for (const WebpFixture& frame : frames) {
        WebPConfig config = ConfigFor(frame);
        WebPPicture picture;
        ImportInto(frame, picture);
        // The timestamp is the frame's start in milliseconds. The encoder is done with the picture
        // when this returns, so it can be freed at once.
        if (!WebPAnimEncoderAdd(encoder, &picture, timestamp, &config)) Stop("WebPAnimEncoderAdd");
        WebPPictureFree(&picture);
        timestamp += 100;
    }
    // A null frame closes the animation and gives the last frame its length: three frames start at
    // 0, 100 and 200 and end at 300.
    if (!WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr)) Stop("WebPAnimEncoderAdd (end)");
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder, &data)) Stop("WebPAnimEncoderAssemble");
    Bytes out(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return out;
}

}  // namespace miragedots::testing

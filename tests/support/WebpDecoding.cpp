/*
 * Decodes WebP bytes held in memory into RGB frames plus facts about the container. DecodeWebp
 * composites the frames through the animation decoder, and ToRgb copies each one out while
 * updating a shared opacity flag. If that succeeds, AllLossless walks the same bytes again with
 * the demuxer, because the composited pixels no longer show how they were coded.
 */
#include "WebpDecoding.h"

#include <webp/decode.h>
#include <webp/demux.h>

namespace miragedots::testing {
namespace {

void ToRgb(const uint8_t* rgba, size_t pixels, DecodedWebpFrame& frame, bool& opaque)
{
    frame.rgb.resize(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) {
        frame.rgb[3 * i] = rgba[4 * i];
        frame.rgb[3 * i + 1] = rgba[4 * i + 1];
        frame.rgb[3 * i + 2] = rgba[4 * i + 2];
        // Carries over between frames: one pixel with alpha below 255 clears it for the whole
        // file.
        opaque = opaque && rgba[4 * i + 3] == 255;
    }
}

// Whether every frame the container holds is lossless.
bool AllLossless(const WebPData& data)
{
    WebPDemuxer* demux = WebPDemux(&data);
    if (demux == nullptr) return false;
    bool lossless = true;
    WebPIterator frame;
    // Frame numbers start at 1; a container that yields no first frame counts as not lossless.
    if (WebPDemuxGetFrame(demux, 1, &frame)) {
        do {
            WebPBitstreamFeatures features;
            // Format 2 is lossless, 1 is lossy and 0 is undefined or mixed.
            lossless = lossless && WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &features) ==
                                       VP8_STATUS_OK && features.format == 2;
        } while (WebPDemuxNextFrame(&frame));
        WebPDemuxReleaseIterator(&frame);
    } else {
        lossless = false;
    }
    WebPDemuxDelete(demux);
    return lossless;
}

}  // namespace

DecodedWebp DecodeWebp(const std::vector<uint8_t>& bytes)
{
    DecodedWebp out;
    // Borrows the vector's memory, so bytes must outlive both the decoder and the demuxer.
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return out;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) return out;
    WebPAnimInfo info;
    if (WebPAnimDecoderGetInfo(decoder, &info)) {
        out.width = static_cast<int>(info.canvas_width);
        out.height = static_cast<int>(info.canvas_height);
        out.loopCount = static_cast<int>(info.loop_count);
        out.ok = true;
        out.opaque = true;
        const size_t pixels = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
        while (WebPAnimDecoderHasMoreFrames(decoder)) {
            uint8_t* rgba = nullptr;
            int timestamp = 0;
            if (!WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) {
                // Frames decoded before the failure stay in the result.
                out.ok = false;
                break;
            }
            DecodedWebpFrame frame;
            // Timestamps are cumulative end times: frames lasting 100 and 50 ms give 100 and 150.
            frame.endMilliseconds = timestamp;
            // The decoder owns rgba and reuses it on the next call, so the pixels are copied now.
            ToRgb(rgba, pixels, frame, out.opaque);
            out.frames.push_back(std::move(frame));
        }
    }
    WebPAnimDecoderDelete(decoder);
    out.lossless = out.ok && AllLossless(data);
    return out;
}

}  // namespace miragedots::testing

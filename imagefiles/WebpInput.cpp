#include "imagefiles/WebpInput.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include <webp/decode.h>
#include <webp/demux.h>

namespace miragedots {
namespace {

// Bytes read from the file at a time.
constexpr size_t kBlockBytes = 64 * 1024;
// The RIFF header: "RIFF", the size of what follows it (little-endian),
// "WEBP"; the file ends 8 bytes after the size's start.
constexpr size_t kRiffHeaderBytes = 12;
// The bytes that hold a WebP's size, whatever its kind: the RIFF header,
// then the VP8X chunk's canvas, a VP8L stream's header or a VP8 key
// frame's, within its first 30 bytes.
constexpr uint64_t kSizeBytes = 64;

uint32_t Little32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

bool IsWebpSignature(const uint8_t* start, size_t size)
{
    return size >= kRiffHeaderBytes && std::memcmp(start, "RIFF", 4) == 0 && std::memcmp(start + 8, "WEBP", 4) == 0;
}

WebpPicture::WebpPicture(ByteFile& file, const WebpLimits& limits) : file_(file), limits_(limits) {}

// The file's bytes up to the end its RIFF header gives, as far as the file
// holds them; `whole` says whether it held them all.
// As far as the RIFF header says, `most` bytes at most.
WebpResult WebpPicture::ReadBytes(std::vector<uint8_t>& bytes, bool& whole, uint64_t most)
{
    uint8_t header[kRiffHeaderBytes] = {};
    if (!file_.SeekToStart()) return WebpResult::ReadFailed;
    const long long got = file_.Read(header, sizeof header);
    if (got < 0) return WebpResult::ReadFailed;
    if (!IsWebpSignature(header, static_cast<size_t>(got))) return WebpResult::DamagedHeader;
    const uint64_t total = std::min(uint64_t(Little32(header + 4)) + 8, most);
    bytes.assign(header, header + sizeof header);
    while (bytes.size() < total) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlockBytes, total - bytes.size()));
        const size_t at = bytes.size();
        bytes.resize(at + want);
        const long long read = file_.Read(bytes.data() + at, want);
        if (read < 0) return WebpResult::ReadFailed;
        bytes.resize(at + static_cast<size_t>(read));
        if (read == 0) break;
    }
    whole = bytes.size() >= total;
    return WebpResult::Ok;
}

WebpResult WebpPicture::Open(bool sizeOnly)
{
    pixels_.reset();
    std::vector<uint8_t> bytes;
    bool whole = false;
    // For the size, the first bytes; all of them where chunks before the
    // picture (a colour profile) push its size further.
    const uint64_t most = sizeOnly ? kSizeBytes : UINT64_MAX;
    if (const WebpResult read = ReadBytes(bytes, whole, most); read != WebpResult::Ok) return read;
    WebPBitstreamFeatures features;
    VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
    if (status == VP8_STATUS_NOT_ENOUGH_DATA && sizeOnly && bytes.size() == most) {
        if (const WebpResult read = ReadBytes(bytes, whole, UINT64_MAX); read != WebpResult::Ok) return read;
        status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
    }
    if (status != VP8_STATUS_OK) return WebpResult::DamagedHeader;
    width_ = features.width;
    height_ = features.height;
    animated_ = features.has_animation != 0;
    if (width_ <= 0 || height_ <= 0) return WebpResult::DamagedHeader;
    if (width_ > limits_.largestWidth || height_ > limits_.largestHeight) return WebpResult::TooLarge;
    const size_t pixels = size_t(width_) * size_t(height_);
    const size_t needed = pixels * (animated_ ? 3 + 8 : 3);
    if (needed > limits_.largestBuffer) return WebpResult::NoMemory;
    if (sizeOnly) return WebpResult::Ok;
    pixels_.reset(new (std::nothrow) uint8_t[pixels * 3]);
    if (!pixels_) return WebpResult::NoMemory;

    const WebpResult decoded = animated_ ? DecodeFirstFrame(bytes) : DecodeStill(bytes);
    if (decoded != WebpResult::Ok) {
        pixels_.reset();
        // Whatever the decoder makes of it, data that stops before the end
        // its header gives was cut short.
        return whole || decoded == WebpResult::NoMemory ? decoded : WebpResult::CutShort;
    }
    return WebpResult::Ok;
}

WebpResult WebpPicture::DecodeStill(const std::vector<uint8_t>& bytes)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return WebpResult::NoMemory;
    config.output.colorspace = MODE_RGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels_.get();
    config.output.u.RGBA.stride = width_ * 3;
    config.output.u.RGBA.size = size_t(width_) * size_t(height_) * 3;
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    switch (status) {
    case VP8_STATUS_OK: return WebpResult::Ok;
    case VP8_STATUS_OUT_OF_MEMORY: return WebpResult::NoMemory;
    case VP8_STATUS_NOT_ENOUGH_DATA:
    case VP8_STATUS_SUSPENDED: return WebpResult::CutShort;
    default: return WebpResult::DamagedData;
    }
}

// The animation decoder puts the first frame onto a transparent black
// canvas as the animation shows it; its red, green and blue are kept.
WebpResult WebpPicture::DecodeFirstFrame(const std::vector<uint8_t>& bytes)
{
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return WebpResult::NoMemory;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) return WebpResult::DamagedData;
    WebPAnimInfo info;
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    WebpResult result = WebpResult::DamagedData;
    if (WebPAnimDecoderGetInfo(decoder, &info) && int(info.canvas_width) == width_ &&
        int(info.canvas_height) == height_ && WebPAnimDecoderGetNext(decoder, &canvas, &timestamp)) {
        const size_t pixels = size_t(width_) * size_t(height_);
        for (size_t p = 0; p < pixels; ++p) std::memcpy(pixels_.get() + 3 * p, canvas + 4 * p, 3);
        result = WebpResult::Ok;
    }
    WebPAnimDecoderDelete(decoder);
    return result;
}

}  // namespace miragedots

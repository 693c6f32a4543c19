#include "WebpEncoding.h"

#include <webp/encode.h>

#include <cstring>

#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

constexpr const char* kCaption = messages::kDestinationFileError;

// The lossless encoder's effort: method 0 to 6 (how hard it searches for
// the transforms and back-references that suit the picture) and quality
// 0 to 100 (how much of that search it does). A stereogram is noise
// repeating one separation to the left: the back-references that find the
// repetition do the compressing, and the plainest search finds them. On
// 4096 x 3072 stereograms of the smooth map (seconds, megabytes):
//   method/quality   0/0          1/0          1/25         3/50
//   black and white  0.09  1.27   0.16  1.26   0.20  1.24   0.27  1.24
//   random colour    0.16  1.21   0.36  1.20   0.54  1.17   0.84  1.16
//   dual, photo      0.18  1.96   1.23  4.25   1.80  6.01   2.39  6.50
//   oversampled 4x   0.28  2.90   0.66  2.86   0.92  2.78   1.26  2.76
// Method 0 at quality 0 is the fastest by 2 to 7 times, its files within
// 5 % of the smallest, and over a photo-like background the smallest by
// far: the higher methods' colour transforms break the repetition.
constexpr int kMethod = 0;
constexpr float kQuality = 0.0f;

Status Failure(int error)
{
    if (error == VP8_ENC_ERROR_OUT_OF_MEMORY || error == VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY)
        return Status::Fail(FailureKind::OutOfMemory, kCaption, messages::kNoMemoryForWebp);
    if (error == VP8_ENC_ERROR_BAD_DIMENSION) return Status::Fail(FailureKind::TooLarge, kCaption, messages::kWebpTooLarge);
    return Status::Fail(FailureKind::IoFailed, kCaption, messages::kWritingDestinationImageLine);
}

// A picture of the rows as ARGB, opaque, in libwebp's own memory; freed
// with the holder.
class ArgbPicture {
public:
    ArgbPicture() { WebPPictureInit(&picture_); }
    ~ArgbPicture() { WebPPictureFree(&picture_); }
    ArgbPicture(const ArgbPicture&) = delete;
    ArgbPicture& operator=(const ArgbPicture&) = delete;

    bool Fill(int width, int height, const RgbRowAt& rowAt)
    {
        picture_.use_argb = 1;
        picture_.width = width;
        picture_.height = height;
        if (!WebPPictureAlloc(&picture_)) return false;
        for (int y = 0; y < height; ++y) {
            const uint8_t* rgb = rowAt(y);
            uint32_t* argb = picture_.argb + static_cast<size_t>(y) * static_cast<size_t>(picture_.argb_stride);
            for (int x = 0; x < width; ++x, rgb += 3)
                argb[x] = 0xff000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
        }
        return true;
    }
    WebPPicture& picture() { return picture_; }

private:
    WebPPicture picture_;
};

WebPConfig LosslessConfig()
{
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    config.method = kMethod;
    config.quality = kQuality;
    // Every pixel is opaque: nothing hides under transparency to change.
    config.exact = 1;
    return config;
}

// Encodes the picture through `writer`, whose bytes go to `sink`.
Status Encode(int width, int height, const RgbRowAt& rowAt, WebPWriterFunction writer, void* sink)
{
    if (Status size = CheckWebpSize(width, height); !size) return size;
    ArgbPicture holder;
    if (!holder.Fill(width, height, rowAt)) return Failure(VP8_ENC_ERROR_OUT_OF_MEMORY);
    WebPPicture& picture = holder.picture();
    picture.writer = writer;
    picture.custom_ptr = sink;
    const WebPConfig config = LosslessConfig();
    if (!WebPEncode(&config, &picture)) return Failure(picture.error_code);
    return Status::Ok();
}

struct FileSink {
    ByteFile* file;
    static int Write(const uint8_t* data, size_t size, const WebPPicture* picture)
    {
        auto* sink = static_cast<FileSink*>(picture->custom_ptr);
        return sink->file->Write(data, size) ? 1 : 0;
    }
};

struct MemorySink {
    std::vector<uint8_t>* bytes;
    static int Write(const uint8_t* data, size_t size, const WebPPicture* picture)
    {
        auto* sink = static_cast<MemorySink*>(picture->custom_ptr);
        try {
            sink->bytes->insert(sink->bytes->end(), data, data + size);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        return 1;
    }
};

// "RIFF", the file's size less 8, "WEBP": what comes before the chunks.
constexpr size_t kRiffHeaderBytes = 12;

}  // namespace

Status CheckWebpSize(int width, int height)
{
    if (width < 1 || height < 1 || width > kMaxWebpSide || height > kMaxWebpSide)
        return Status::Fail(FailureKind::TooLarge, kCaption, messages::kWebpTooLarge);
    return Status::Ok();
}

Status EncodeWebpFrame(int width, int height, const RgbRowAt& rowAt, EncodedWebpFrame& frame)
{
    frame.width = width;
    frame.height = height;
    frame.chunks.clear();
    std::vector<uint8_t> file;
    MemorySink sink{&file};
    const Status encoded = Encode(width, height, rowAt, &MemorySink::Write, &sink);
    if (!encoded) return encoded;
    // A writer that ran out of memory fails the encoding: the file is whole.
    if (file.size() < kRiffHeaderBytes) return Failure(VP8_ENC_ERROR_BAD_WRITE);
    frame.chunks.assign(file.begin() + kRiffHeaderBytes, file.end());
    return Status::Ok();
}

Status WriteWebpStill(ByteFile& file, int width, int height, const RgbRowAt& rowAt)
{
    if (!file.SeekToStart()) return Status::Fail(FailureKind::IoFailed, kCaption, messages::kWritingWebpHeader);
    FileSink sink{&file};
    return Encode(width, height, rowAt, &FileSink::Write, &sink);
}

}  // namespace miragedots

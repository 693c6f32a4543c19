#include "WebpEncoding.h"

#include <webp/encode.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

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

// libwebp's picture over our pixels: libwebp reads them where they lie,
// and an ARGB picture given so is not freed by it (nor, the picture being
// opaque and kept exactly, written to).
class PictureView {
public:
    explicit PictureView(const ArgbPicture& pixels)
    {
        WebPPictureInit(&picture_);
        picture_.use_argb = 1;
        picture_.width = pixels.width();
        picture_.height = pixels.height();
        picture_.argb = const_cast<uint32_t*>(pixels.pixels());
        picture_.argb_stride = pixels.width();
    }
    ~PictureView() { WebPPictureFree(&picture_); }
    PictureView(const PictureView&) = delete;
    PictureView& operator=(const PictureView&) = delete;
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
Status Encode(const ArgbPicture& pixels, WebPWriterFunction writer, void* sink)
{
    if (Status size = CheckWebpSize(pixels.width(), pixels.height()); !size) return size;
    if (!pixels.complete()) return Failure(VP8_ENC_ERROR_BAD_WRITE);
    PictureView view(pixels);
    WebPPicture& picture = view.picture();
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

void ArgbPicture::Reset(int width, int height)
{
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    rows_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

uint32_t* ArgbPicture::AddRow()
{
    if (rows_ >= height_) return nullptr;
    const size_t rowPixels = static_cast<size_t>(width_);
    const size_t needed = (static_cast<size_t>(rows_) + 1) * rowPixels;
    try {
        if (needed > pixels_.capacity()) {
            const size_t whole = static_cast<size_t>(height_) * rowPixels;
            const size_t room = pixels_.capacity() == 0 ? std::min(whole, std::max(kArgbFirstRoom, needed))
                                                        : std::min(whole, std::max(needed, 2 * pixels_.capacity()));
            pixels_.reserve(room);
        }
        pixels_.resize(needed);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
    ++rows_;
    return pixels_.data() + needed - rowPixels;
}

void ArgbPicture::Reverse()
{
    const size_t rowPixels = static_cast<size_t>(width_);
    for (int top = 0, bottom = rows_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels_.begin() + static_cast<std::ptrdiff_t>(top * rowPixels),
                         pixels_.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowPixels),
                         pixels_.begin() + static_cast<std::ptrdiff_t>(bottom * rowPixels));
}

Status EncodeWebpFrame(const ArgbPicture& picture, EncodedWebpFrame& frame)
{
    frame.width = picture.width();
    frame.height = picture.height();
    frame.chunks.clear();
    std::vector<uint8_t> file;
    MemorySink sink{&file};
    const Status encoded = Encode(picture, &MemorySink::Write, &sink);
    if (!encoded) return encoded;
    // A writer that ran out of memory fails the encoding: the file is whole.
    if (file.size() < kRiffHeaderBytes) return Failure(VP8_ENC_ERROR_BAD_WRITE);
    file.erase(file.begin(), file.begin() + kRiffHeaderBytes);
    frame.chunks = std::move(file);
    return Status::Ok();
}

Status WriteWebpStill(ByteFile& file, const ArgbPicture& picture)
{
    if (!file.SeekToStart()) return Status::Fail(FailureKind::IoFailed, kCaption, messages::kWritingWebpHeader);
    FileSink sink{&file};
    return Encode(picture, &FileSink::Write, &sink);
}

}  // namespace miragedots

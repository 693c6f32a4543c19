#include "GifFrameEncoder.h"

#include <cstddef>
#include <new>
#include <utility>

#include "engine/MessageTexts.h"
#include "imagefiles/GifColorMap.h"

namespace miragedots {
namespace {

Status EncodingFailure()
{
    return Status::Fail(FailureKind::IoFailed, messages::kDestinationFileError, messages::kWritingDestinationImageLine);
}

// Where giflib's bytes go: memory, until there is none.
struct MemorySink {
    std::vector<uint8_t>* bytes = nullptr;
    bool failed = false;

    static int Write(GifFileType* gif, const GifByteType* data, int length)
    {
        auto* sink = static_cast<MemorySink*>(gif->UserData);
        if (sink->failed || length <= 0) return 0;
        try {
            sink->bytes->insert(sink->bytes->end(), data, data + length);
        } catch (const std::bad_alloc&) {
            sink->failed = true;
            return 0;
        }
        return length;
    }
};

// giflib's encoder, closed (its closing bytes dropped) however the
// encoding ends.
class Encoder {
public:
    explicit Encoder(std::vector<uint8_t>& bytes) { sink_.bytes = &bytes; }
    ~Encoder()
    {
        if (gif_ == nullptr) return;
        sink_.failed = true;
        int error = 0;
        EGifCloseFile(gif_, &error);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Open()
    {
        int error = 0;
        gif_ = EGifOpen(&sink_, &MemorySink::Write, &error);
        return gif_ != nullptr;
    }
    bool Wrote(int giflibResult) const { return giflibResult == GIF_OK && !sink_.failed; }
    GifFileType* gif() const { return gif_; }

private:
    MemorySink sink_;
    GifFileType* gif_ = nullptr;
};

}  // namespace

Status EncodeGifFrame(int width, int height, const std::vector<Rgb>& palette,
                      const std::function<const uint8_t*(int y)>& rowAt, EncodedGifFrame& frame)
{
    frame = EncodedGifFrame{width, height, palette, {}};
    if (!GifScreenFits(width, height, palette)) return EncodingFailure();
    // A screen whose global table is the frame's palette, then the frame
    // without a table of its own: giflib takes the code size from the
    // palette's table, as the file's writer will for this frame. Only the
    // bytes after the image header are kept.
    std::vector<uint8_t> bytes;
    Encoder encoder(bytes);
    if (!encoder.Open()) return EncodingFailure();
    ColorMapObject* map = MakeGifColorMap(palette);
    if (map == nullptr) return EncodingFailure();
    const int described = EGifPutScreenDesc(encoder.gif(), width, height, map->BitsPerPixel, 0, map);
    GifFreeMapObject(map);
    if (!encoder.Wrote(described) || !encoder.Wrote(EGifPutImageDesc(encoder.gif(), 0, 0, width, height, false, nullptr)))
        return EncodingFailure();
    const size_t dataStart = bytes.size();

    // giflib would keep two bits of an index into a table of two entries,
    // one past it: the mask is the table's own. It masks the row it is
    // given in place, so rows are copied. The compressed bytes take the
    // room they need as they come.
    const int mask = GifTableSize(palette.size()) - 1;
    std::vector<uint8_t> row;
    try {
        row.resize(static_cast<size_t>(width));
    } catch (const std::bad_alloc&) {
        return EncodingFailure();
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = rowAt(y);
        for (size_t x = 0; x < row.size(); ++x) row[x] = static_cast<uint8_t>(source[x] & mask);
        if (!encoder.Wrote(EGifPutLine(encoder.gif(), row.data(), width))) return EncodingFailure();
    }
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(dataStart));
    frame.data = std::move(bytes);
    return Status::Ok();
}

Status EncodeGifFrame(int width, int height, const std::vector<Rgb>& palette, const uint8_t* indices,
                      EncodedGifFrame& frame)
{
    const size_t rowBytes = static_cast<size_t>(width);
    return EncodeGifFrame(width, height, palette, [&](int y) { return indices + static_cast<size_t>(y) * rowBytes; }, frame);
}

}  // namespace miragedots

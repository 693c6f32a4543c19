#include "GifWriter.h"
#include "engine/MessageTexts.h"
#include "imagefiles/GifColorMap.h"

#include <algorithm>

namespace miragedots {
namespace {

constexpr const char* kCaption = messages::kDestinationFileError;
constexpr int kMinFramesPerSecond = 1;
constexpr int kMaxFramesPerSecond = 50;

Status WriteFailure(const char* text) { return Status::Fail(FailureKind::IoFailed, kCaption, text); }

}  // namespace

int GifFrameDelay(int framesPerSecond)
{
    const int fps = std::clamp(framesPerSecond, kMinFramesPerSecond, kMaxFramesPerSecond);
    return (200 + fps) / (2 * fps);
}

// giflib pushes the encoded bytes through this, a few at a time (a
// sub-block is at most 255): they are gathered into writes of up to
// kChunk bytes, which the writer also flushes at the end of every step, so
// a failed write is reported by the step that made it. Once the writer
// gives up, bytes are dropped so that freeing giflib's state writes
// nothing more.
struct GifAnimationWriter::Sink {
    static constexpr size_t kChunk = 16384;

    ByteFile* file = nullptr;
    std::vector<uint8_t> pending;
    bool discard = false;
    bool failed = false;  // giflib does not check every write it makes

    bool Flush()
    {
        if (!failed && !pending.empty() && !file->Write(pending.data(), pending.size())) failed = true;
        pending.clear();
        return !failed;
    }

    static int Write(GifFileType* gif, const GifByteType* bytes, int length)
    {
        auto* sink = static_cast<Sink*>(gif->UserData);
        if (sink->discard || length <= 0) return length > 0 ? length : 0;
        if (sink->failed) return 0;
        sink->pending.insert(sink->pending.end(), bytes, bytes + length);
        if (sink->pending.size() >= kChunk && !sink->Flush()) return 0;
        return length;
    }
};

GifAnimationWriter::GifAnimationWriter() : sink_(std::make_unique<Sink>()) {}

GifAnimationWriter::~GifAnimationWriter() { Close(); }

void GifAnimationWriter::Close()
{
    if (gif_ == nullptr) return;
    sink_->discard = true;
    int error = 0;
    EGifCloseFile(gif_, &error);
    gif_ = nullptr;
}

Status GifAnimationWriter::Begin(ByteFile& file, int width, int height, const std::vector<Rgb>& palette,
                                 int framesPerSecond)
{
    const Status failed = WriteFailure(messages::kWritingGifHeader);
    Close();
    sink_->file = &file;
    sink_->discard = false;
    sink_->failed = false;
    sink_->pending.clear();
    sink_->pending.reserve(Sink::kChunk + 256);
    width_ = width;
    height_ = height;
    delay_ = GifFrameDelay(framesPerSecond);
    palette_ = palette;
    rowsWritten_ = 0;
    inFrame_ = false;
    framesWritten_ = 0;
    if (!GifScreenFits(width, height, palette)) return failed;
    row_.assign(static_cast<size_t>(width), 0);
    if (!file.SeekToStart()) return failed;

    int error = 0;
    gif_ = EGifOpen(sink_.get(), &Sink::Write, &error);
    if (gif_ == nullptr) return failed;
    // The loop and delay extensions are GIF89a's.
    EGifSetGifVersion(gif_, true);
    ColorMapObject* map = MakeGifColorMap(palette);
    if (map == nullptr) return failed;
    const int described = EGifPutScreenDesc(gif_, width, height, map->BitsPerPixel, 0, map);
    GifFreeMapObject(map);
    if (!Wrote(described)) return failed;

    // Loop forever: the application extension browsers and viewers know,
    // its sub-block 1 followed by a 16-bit loop count, 0.
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    if (!Wrote(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE)) ||
        !Wrote(EGifPutExtensionBlock(gif_, sizeof kApplication, kApplication)) ||
        !Wrote(EGifPutExtensionBlock(gif_, sizeof kLoopForever, kLoopForever)) ||
        !Wrote(EGifPutExtensionTrailer(gif_)) || !Flushed())
        return failed;
    return Status::Ok();
}

bool GifAnimationWriter::Wrote(int giflibResult) const { return giflibResult == GIF_OK && !sink_->failed; }

bool GifAnimationWriter::Flushed() { return sink_->Flush(); }

Status GifAnimationWriter::BeginFrame() { return FrameHeader(nullptr); }

Status GifAnimationWriter::BeginFrame(const std::vector<Rgb>& palette)
{
    return FrameHeader(palette == palette_ ? nullptr : &palette);
}

Status GifAnimationWriter::FrameHeader(const std::vector<Rgb>* localPalette)
{
    const Status failed = WriteFailure(messages::kWritingGifFrameHeader);
    if (gif_ == nullptr || inFrame_ || sink_->failed) return failed;
    if (localPalette != nullptr && !GifPaletteFits(*localPalette)) return failed;

    // Every frame covers the whole screen, so what it leaves behind does
    // not matter; "leave in place" is the choice viewers handle best.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay_;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (!Wrote(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension))) return failed;

    ColorMapObject* map = localPalette != nullptr ? MakeGifColorMap(*localPalette) : nullptr;
    if (localPalette != nullptr && map == nullptr) return failed;
    // giflib drops, without freeing it, the table of a frame that had its
    // own when the next has none: free it first.
    if (map == nullptr && gif_->Image.ColorMap != nullptr) {
        GifFreeMapObject(gif_->Image.ColorMap);
        gif_->Image.ColorMap = nullptr;
    }
    const int described = EGifPutImageDesc(gif_, 0, 0, width_, height_, false, map);
    if (map != nullptr) GifFreeMapObject(map);
    if (!Wrote(described) || !Flushed()) return failed;
    inFrame_ = true;
    rowsWritten_ = 0;
    indexMask_ = GifTableSize(localPalette != nullptr ? localPalette->size() : palette_.size()) - 1;
    return Status::Ok();
}

Status GifAnimationWriter::WriteRow(const uint8_t* indices)
{
    const Status failed = WriteFailure(messages::kWritingDestinationImageLine);
    if (gif_ == nullptr || !inFrame_ || rowsWritten_ >= height_ || sink_->failed) return failed;
    // giflib would keep two bits of an index into a table of two entries,
    // one past it: the mask is the table's own.
    for (size_t x = 0; x < row_.size(); ++x) row_[x] = static_cast<uint8_t>(indices[x] & indexMask_);
    if (!Wrote(EGifPutLine(gif_, row_.data(), width_))) return failed;
    ++rowsWritten_;
    return Status::Ok();
}

namespace {

// Whether the data is whole sub-blocks ending with the empty one, and
// nothing after it.
bool WholeSubBlocks(const std::vector<uint8_t>& data)
{
    size_t at = 0;
    while (at < data.size() && data[at] != 0) at += data[at] + size_t{1};
    return at + 1 == data.size();
}

}  // namespace

Status GifAnimationWriter::WriteFrame(const EncodedGifFrame& frame)
{
    if (frame.width != width_ || frame.height != height_ || !WholeSubBlocks(frame.data))
        return WriteFailure(messages::kWritingGifFrameHeader);
    const Status begun = BeginFrame(frame.palette);
    if (!begun) return begun;
    // giflib copies compressed data sub-block by sub-block after the code
    // size its image header wrote, the empty block last.
    const Status failed = WriteFailure(messages::kWritingDestinationImageLine);
    const uint8_t* block = frame.data.data();
    for (; *block != 0; block += *block + 1) {
        if (!Wrote(EGifPutCodeNext(gif_, block))) return failed;
    }
    if (!Wrote(EGifPutCodeNext(gif_, nullptr))) return failed;
    rowsWritten_ = height_;
    return EndFrame();
}

Status GifAnimationWriter::EndFrame()
{
    if (gif_ == nullptr || !inFrame_ || rowsWritten_ != height_ || !Flushed())
        return WriteFailure(messages::kWritingDestinationImageLine);
    inFrame_ = false;
    ++framesWritten_;
    return Status::Ok();
}

Status GifAnimationWriter::Finish()
{
    const Status failed = WriteFailure(messages::kWritingGifTrailer);
    if (gif_ == nullptr || inFrame_ || sink_->failed) return failed;
    int error = 0;
    // Writes the trailer and frees giflib's state, whatever the write did.
    const int closed = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    return closed == GIF_OK && Flushed() ? Status::Ok() : failed;
}

}  // namespace miragedots

/*
 * Streams an animated WebP into a seekable file whose size field stays zero until the end. Begin
 * must come first: it sets the canvas, the rate and both counters, then writes the fixed chunks.
 * WriteFrame appends one full-canvas frame per call, and Finish goes back to fill in the size,
 * which moves the file position, so no frame may follow it. Header and frame bytes pass through
 * the private Write, whose running count in fileBytes_ serves both the size limit and the final
 * RIFF size.
 */
#include "WebpAnimationWriter.h"

#include <array>

#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

constexpr const char* kCaption = messages::kDestinationFileError;

// The largest file a RIFF size (32 bits, the 8 bytes before it uncounted)
// describes.
constexpr uint64_t kMaxRiffFileBytes = 0xffffffffull + 8 - 1;

constexpr uint8_t kAnimationFlag = 0x02;
constexpr uint8_t kDoNotBlend = 0x02;
constexpr size_t kFrameHeaderBytes = 16;

// Low byte first on any machine. Bits 24 to 31 are dropped without a check, so a caller's value
// must stay below 2^24; Put32 relies on this and adds the top byte itself.
void Put24(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
}

void Put32(uint8_t* at, uint32_t value)
{
    Put24(at, value);
    at[3] = static_cast<uint8_t>(value >> 24);
}

void PutTag(uint8_t* at, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(tag[i]);
}

// When frame `index` starts, in milliseconds.
long long FrameStart(int framesPerSecond, long long index)
{
    return (1000 * index + framesPerSecond / 2) / framesPerSecond;
}

}  // namespace

int WebpFrameDuration(int framesPerSecond, long long index)
{
    // Subtracting two rounded starts keeps rounding errors from adding up: at 30 fps the starts
    // are 0, 33, 67 and 100, so three frames last exactly 100 ms.
    return static_cast<int>(FrameStart(framesPerSecond, index + 1) - FrameStart(framesPerSecond, index));
}

Status WebpAnimationWriter::Write(const uint8_t* bytes, size_t count, const char* text)
{
    // Tested before any byte goes out; the count grows only after a successful write.
    if (fileBytes_ + count > kMaxRiffFileBytes)
        return Status::Fail(FailureKind::TooLarge, kCaption, messages::kWebpFileTooLarge);
    if (!file_->Write(bytes, count)) return Status::Fail(FailureKind::IoFailed, kCaption, text);
    fileBytes_ += count;
    return Status::Ok();
}

Status WebpAnimationWriter::Begin(ByteFile& file, int width, int height, int framesPerSecond)
{
    file_ = &file;
    width_ = width;
    height_ = height;
    // FrameStart divides by the rate, so zero or less becomes 1, which gives frames of 1000 ms.
    framesPerSecond_ = framesPerSecond < 1 ? 1 : framesPerSecond;
    framesWritten_ = 0;
    fileBytes_ = 0;
    if (Status size = CheckWebpSize(width, height); !size) return size;
    if (!file.SeekToStart()) return Status::Fail(FailureKind::IoFailed, kCaption, messages::kWritingWebpHeader);

    std::array<uint8_t, 12 + 18 + 14> header{};
    uint8_t* at = header.data();
    PutTag(at, "RIFF");  // the size follows at the end
    PutTag(at + 8, "WEBP");
    at += 12;
    PutTag(at, "VP8X");
    Put32(at + 4, 10);
    at[8] = kAnimationFlag;
    Put24(at + 12, static_cast<uint32_t>(width - 1));
    Put24(at + 15, static_cast<uint32_t>(height - 1));
    at += 18;
    PutTag(at, "ANIM");
    Put32(at + 4, 6);
    // Background white, opaque; no frame shows it, each covers the canvas.
    Put32(at + 8, 0xffffffffu);
    // Loop count 0 (bytes 12 and 13): forever.
    return Write(header.data(), header.size(), messages::kWritingWebpHeader);
}

Status WebpAnimationWriter::WriteFrame(const EncodedWebpFrame& frame)
{
    const char* failed = messages::kWritingDestinationImageLine;
    // RIFF chunks begin at even offsets, so an odd length would misplace the next ANMF. The null
    // test catches a call before Begin.
    if (file_ == nullptr || frame.width != width_ || frame.height != height_ || frame.chunks.size() % 2 != 0)
        return Status::Fail(FailureKind::IoFailed, kCaption, failed);
    // Bounding the length first means the sum below cannot wrap.
    if (frame.chunks.size() > kMaxRiffFileBytes)
        return Status::Fail(FailureKind::TooLarge, kCaption, messages::kWebpFileTooLarge);
    std::array<uint8_t, 8 + kFrameHeaderBytes> header{};
    PutTag(header.data(), "ANMF");
    const uint64_t payload = kFrameHeaderBytes + frame.chunks.size();
    if (payload > 0xffffffffu) return Status::Fail(FailureKind::TooLarge, kCaption, messages::kWebpFileTooLarge);
    Put32(header.data() + 4, static_cast<uint32_t>(payload));
    uint8_t* at = header.data() + 8;  // x and y stay 0
    Put24(at + 6, static_cast<uint32_t>(width_ - 1));
    Put24(at + 9, static_cast<uint32_t>(height_ - 1));
    // The counter still holds this frame's own index, counted from 0; it moves on only once both
    // writes succeed.
    Put24(at + 12, static_cast<uint32_t>(WebpFrameDuration(framesPerSecond_, framesWritten_)));
    at[15] = kDoNotBlend;
    if (Status written = Write(header.data(), header.size(), failed); !written) return written;
    if (Status written = Write(frame.chunks.data(), frame.chunks.size(), failed); !written) return written;
    ++framesWritten_;
    return Status::Ok();
}

Status WebpAnimationWriter::Finish()
{
    const Status failed = Status::Fail(FailureKind::IoFailed, kCaption, messages::kWritingDestinationFile);
    if (file_ == nullptr || framesWritten_ == 0) return failed;
    std::array<uint8_t, 4> size{};
    // With a 44-byte header and one frame of 1000 chunk bytes, the file is 44 + 24 + 1000 = 1068
    // bytes and 1060 is stored.
    Put32(size.data(), static_cast<uint32_t>(fileBytes_ - 8));
    if (!file_->SeekTo(4) || !file_->Write(size.data(), size.size())) return failed;
    return Status::Ok();
}

}  // namespace miragedots

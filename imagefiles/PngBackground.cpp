#include "PngBackground.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "imagefiles/BackgroundImage.h"
#include "imagefiles/InterlacedPixels.h"
#include "imagefiles/SourceLimits.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

constexpr const char* kCaption = messages::kBackgroundFileError;

Status HeaderFailure() { return Status::Fail(FailureKind::Malformed, kCaption, messages::kReadingBackgroundHeaderBytes); }
Status LineFailure() { return Status::Fail(FailureKind::IoFailed, kCaption, messages::kReadingBackgroundLine); }

}  // namespace

PngBackground::PngBackground(ByteFile& file) : input_(file) {}
PngBackground::~PngBackground() = default;

Status PngBackground::ReadHeader()
{
    if (!input_.Restart()) return HeaderFailure();
    PngHeader header;
    const PngHeaderResult result = input_.ReadHeader(header);
    if (result == PngHeaderResult::TooLarge) return ImageTooLarge(messages::kBackgroundTooLarge, kCaption);
    // A failed read of the header is told as a damaged one.
    if (result != PngHeaderResult::Ok) return HeaderFailure();
    width_ = header.width;
    height_ = header.height;
    rowBytes_ = 3 * static_cast<size_t>(width_);
    interlaced_ = header.interlaced;
    return Status::Ok();
}

// The chunks before the image data are read here: a damaged header shows
// only now, as libspng checks a chunk's checksum when it reads the next.
bool PngBackground::StartRows()
{
    nextRow_ = 0;
    return spng_decode_image(input_.context(), nullptr, 0, SPNG_FMT_RGB8, SPNG_DECODE_PROGRESSIVE) == 0;
}

Status PngBackground::DecodeWhole()
{
    const auto noMemory = [] {
        return Status::Fail(FailureKind::OutOfMemory, kCaption, messages::kNoMemoryForInterlacedBackground);
    };
    spng_ctx* context = input_.context();
    if (spng_decode_image(context, nullptr, 0, SPNG_FMT_RGB8, SPNG_DECODE_PROGRESSIVE) != 0) return LineFailure();
    std::unique_ptr<InterlacedPixels> passes(new (std::nothrow) InterlacedPixels(width_, height_, 3));
    if (!passes) return noMemory();
    std::vector<uint8_t> scanline;
    try {
        scanline.resize(rowBytes_);
    } catch (const std::bad_alloc&) {
        return noMemory();
    }
    const PngPassesResult result = DecodePngPasses(context, scanline, [&](int pass, const uint8_t* pixels) {
        uint8_t* kept = passes->AddRow(pass);
        if (kept != nullptr) std::memcpy(kept, pixels, 3 * static_cast<size_t>(passes->PassWidth(pass)));
        return kept != nullptr;
    });
    if (result == PngPassesResult::NoMemory) return noMemory();
    if (result != PngPassesResult::Ok || !passes->Complete() || spng_decode_chunks(context) != 0) return LineFailure();
    whole_ = std::move(passes);
    return Status::Ok();
}

Status PngBackground::Open(BackgroundImageInfo& info)
{
    whole_.reset();
    const Status header = ReadHeader();
    if (!header) return header;
    // An interlaced picture is decoded whole when its first row is asked for.
    if (!interlaced_ && !StartRows()) return HeaderFailure();
    info.kind = SourceKind::Png;
    info.pixels = BackgroundPixels::TrueColor;
    info.width = width_;
    info.height = height_;
    info.bitsPerPixel = 24;
    info.topDown = true;
    info.rowBytes = static_cast<int>(rowBytes_);
    return Status::Ok();
}

Status PngBackground::ReadRow(int rowFromTop, uint8_t* rgb)
{
    if (interlaced_) {
        if (!whole_) {
            const Status decoded = DecodeWhole();
            if (!decoded) return decoded;
        }
        whole_->GatherRow(rowFromTop, rgb);
        return Status::Ok();
    }
    // An earlier row (the top again, as the background tiles) is decoded
    // afresh from the start of the file. The header was read once already:
    // failing now, it is a row that fails.
    if (rowFromTop < nextRow_ && (!ReadHeader() || !StartRows())) return LineFailure();
    spng_ctx* context = input_.context();
    while (nextRow_ <= rowFromTop) {
        // The last row's call answers SPNG_EOI; the chunks after the image
        // data are read then, so that a damaged end is not passed over.
        const int error = spng_decode_row(context, rgb, rowBytes_);
        if (error != 0 && error != SPNG_EOI) return LineFailure();
        if (error == SPNG_EOI && spng_decode_chunks(context) != 0) return LineFailure();
        ++nextRow_;
    }
    return Status::Ok();
}

}  // namespace miragedots

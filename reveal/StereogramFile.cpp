#include "reveal/StereogramFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "imagefiles/JpegInput.h"
#include "imagefiles/WebpInput.h"
#include "imagefiles/PngInput.h"
#include "imagefiles/PngWriter.h"
#include "imagefiles/PnmReader.h"
#include "engine/MessageTexts.h"

namespace miragedots {

namespace {

// Rows of up to this many pixels: the widest line the program makes, with
// room for other programs' pictures; a row is three bytes a pixel.
constexpr int kLargestSide = 65535;

uint32_t Little16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Little32(const uint8_t* p) { return Little16(p) | Little16(p + 2) << 16; }

Status Fail(FailureKind kind, const std::string& text)
{
    return Status::Fail(kind, messages::kRunStep, text);
}

Status Unsupported() { return Fail(FailureKind::Unsupported, messages::kStereogramKind); }

}  // namespace

// BMP:   "BM", bfSize (4), reserved (4), bfOffBits (4) at 10;
//        BITMAPINFOHEADER at 14: biSize (4), biWidth (4, signed),
//        biHeight (4, signed; negative: rows from the top), biPlanes (2),
//        biBitCount (2) at 28, biCompression (4) at 30, ..., biClrUsed (4)
//        at 46; the palette (blue, green, red, reserved) follows the info
//        header; rows padded to 4 bytes.
Status StereogramFile::OpenBmp(const uint8_t* header, size_t size)
{
    if (size < 54) return Fail(FailureKind::Malformed, messages::kStereogramBmpHeaderShort);
    const uint32_t infoSize = Little32(header + 14);
    const int32_t width = static_cast<int32_t>(Little32(header + 18));
    const int32_t height = static_cast<int32_t>(Little32(header + 22));
    bitsPerPixel_ = static_cast<int>(Little16(header + 28));
    const uint32_t compression = Little32(header + 30);
    uint32_t colorsUsed = Little32(header + 46);
    if (infoSize < 40 || compression != 0) return Unsupported();
    if (bitsPerPixel_ != 1 && bitsPerPixel_ != 4 && bitsPerPixel_ != 8 && bitsPerPixel_ != 24 && bitsPerPixel_ != 32) {
        return Unsupported();
    }
    if (height == INT32_MIN || width <= 0 || width > kLargestSide || std::abs(height) > kLargestSide || height == 0) {
        return Fail(FailureKind::TooLarge, messages::kStereogramSize);
    }
    width_ = width;
    height_ = std::abs(height);
    topDown_ = height < 0;
    dataOffset_ = Little32(header + 10);
    stride_ = (static_cast<size_t>(width_) * static_cast<size_t>(bitsPerPixel_) + 31) / 32 * 4;
    indexed_ = bitsPerPixel_ <= 8;
    if (indexed_) {
        const uint32_t entries = 1u << bitsPerPixel_;
        if (colorsUsed == 0 || colorsUsed > entries) colorsUsed = entries;
        return ReadPalette(14 + infoSize, static_cast<int>(colorsUsed), 4);
    }
    return Status::Ok();
}

// Targa: idLength (1), colorMapType (1), imageType (1), colorMapFirst (2),
//        colorMapLength (2), colorMapEntrySize (1), xOrigin (2), yOrigin
//        (2), width (2) at 12, height (2) at 14, pixelDepth (1) at 16,
//        imageDescriptor (1) at 17 (bit 5: rows from the top); then the
//        image id, the colour map (blue, green, red [, alpha]) and the rows.
Status StereogramFile::OpenTarga(const uint8_t* header, size_t size)
{
    if (size < 18) return Fail(FailureKind::Malformed, messages::kStereogramTargaHeaderShort);
    const int imageType = header[2];
    const int mapLength = static_cast<int>(Little16(header + 5));
    const int mapEntryBits = header[7];
    width_ = static_cast<int>(Little16(header + 12));
    height_ = static_cast<int>(Little16(header + 14));
    bitsPerPixel_ = header[16];
    topDown_ = (header[17] & 0x20) != 0;
    if (width_ == 0 || height_ == 0) return Fail(FailureKind::Malformed, messages::kStereogramNoPixels);
    const uint64_t mapOffset = 18u + header[0];
    const int mapEntryBytes = (mapEntryBits + 7) / 8;
    dataOffset_ = mapOffset + (header[1] != 0 ? static_cast<uint64_t>(mapLength) * static_cast<uint64_t>(mapEntryBytes) : 0);
    if (imageType == 1 && bitsPerPixel_ == 8 && (mapEntryBytes == 3 || mapEntryBytes == 4)) {
        indexed_ = true;
        stride_ = static_cast<size_t>(width_);
        return ReadPalette(mapOffset, std::min(mapLength, 256), mapEntryBytes);
    }
    if (imageType == 2 && (bitsPerPixel_ == 24 || bitsPerPixel_ == 32)) {
        stride_ = static_cast<size_t>(width_) * static_cast<size_t>(bitsPerPixel_ / 8);
        return Status::Ok();
    }
    if (imageType == 3 && bitsPerPixel_ == 8) {
        grey_ = true;
        stride_ = static_cast<size_t>(width_);
        return Status::Ok();
    }
    return Unsupported();
}

Status StereogramFile::ReadPalette(uint64_t offset, int count, int bytesPerEntry)
{
    std::vector<uint8_t> entries(static_cast<size_t>(count) * static_cast<size_t>(bytesPerEntry));
    if (!file_->SeekTo(offset) || !ReadRecord(*file_, entries.data(), entries.size())) {
        return Fail(FailureKind::IoFailed, messages::kReadingStereogramPalette);
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = &entries[static_cast<size_t>(i * bytesPerEntry)];
        palette_[static_cast<size_t>(i)] = {entry[2], entry[1], entry[0]};
    }
    return Status::Ok();
}

// PNG, PGM/PPM, JPEG and WebP files, known by their signatures: decoded by
// their own readers, rows from the top.
Status StereogramFile::OpenStreamed(ByteFile& file, const uint8_t* header, size_t size)
{
    if (IsWebpSignature(header, size)) {
        webp_ = std::make_unique<WebpPixelReader>();
        if (Status opened = webp_->Open(file); !opened) return opened;
        width_ = webp_->width();
        height_ = webp_->height();
    } else if (IsJpegSignature(header, size)) {
        jpeg_ = std::make_unique<JpegPixelReader>();
        if (Status opened = jpeg_->Open(file); !opened) return opened;
        width_ = jpeg_->width();
        height_ = jpeg_->height();
    } else if (IsPngSignature(header, size)) {
        png_ = std::make_unique<PngPixelReader>();
        if (Status opened = png_->Open(file); !opened) return opened;
        width_ = png_->width();
        height_ = png_->height();
    } else {
        pnm_ = std::make_unique<PnmPixelReader>();
        if (Status opened = pnm_->Open(file); !opened) return opened;
        width_ = pnm_->width();
        height_ = pnm_->height();
    }
    return Status::Ok();
}

Status StereogramFile::Open(ByteFile& file)
{
    file_ = &file;
    uint8_t header[54] = {};
    const long long size = file.SeekToStart() ? file.Read(header, sizeof header) : -1;
    if (size < 0) return Fail(FailureKind::IoFailed, messages::kReadingStereogram);
    const size_t got = static_cast<size_t>(size);
    if (IsPngSignature(header, got) || PnmReader::Recognizes(header, got) || IsJpegSignature(header, got) ||
        IsWebpSignature(header, got))
        return OpenStreamed(file, header, got);
    Status opened = size >= 2 && header[0] == 'B' && header[1] == 'M' ? OpenBmp(header, static_cast<size_t>(size))
                                                                      : OpenTarga(header, static_cast<size_t>(size));
    if (!opened) return opened;
    if (Status present = CheckRowsPresent(); !present) return present;
    raw_.assign(stride_, 0);
    return Restart();
}

// The last stored row's pixels end the data of a BMP or Targa picture (its
// padding may be left out). A file that ends before them is refused now,
// whatever its size, rather than read through rows that are not there:
// each pass over such a picture would cost the time of the size its
// header claims.
Status StereogramFile::CheckRowsPresent()
{
    if (RowsPresent(height_)) return Status::Ok();
    // Say how far the file goes: the stored rows it holds whole, found by
    // halving, a few reads whatever the size the header claims.
    int held = 0;
    int missing = height_;  // the fewest rows known not to be held
    while (missing - held > 1) {
        const int middle = held + (missing - held) / 2;
        (RowsPresent(middle) ? held : missing) = middle;
    }
    return Fail(FailureKind::IoFailed, std::string(messages::kReadingStereogramRow) + "\nThe file holds " +
                                           std::to_string(held) + " of its " + std::to_string(height_) +
                                           " rows.");
}

// Whether the file holds the pixels of its first `rows` stored rows.
bool StereogramFile::RowsPresent(int rows)
{
    if (rows <= 0) return true;
    const uint64_t pixelBytes = (static_cast<uint64_t>(width_) * static_cast<uint64_t>(bitsPerPixel_) + 7) / 8;
    const uint64_t end = dataOffset_ + static_cast<uint64_t>(rows - 1) * stride_ + pixelBytes;
    uint8_t last = 0;
    return file_->SeekTo(end - 1) && file_->Read(&last, 1) == 1;
}

Status StereogramFile::Restart()
{
    if (png_) return png_->Restart();
    if (pnm_) return pnm_->Restart();
    if (jpeg_) return jpeg_->Restart();
    if (webp_) return webp_->Restart();
    nextRow_ = 0;
    return Status::Ok();
}

Status StereogramFile::ReadRow(uint8_t* rgb)
{
    if (png_) return png_->ReadRow(rgb);
    if (pnm_) return pnm_->ReadRow(rgb);
    if (jpeg_) return jpeg_->ReadRow(rgb);
    if (webp_) return webp_->ReadRow(rgb);
    if (nextRow_ >= height_) return Fail(FailureKind::Refused, messages::kStereogramNoMoreRows);
    const int fileRow = topDown_ ? nextRow_ : height_ - 1 - nextRow_;
    ++nextRow_;
    if (!file_->SeekTo(dataOffset_ + static_cast<uint64_t>(fileRow) * stride_) ||
        !ReadRecord(*file_, raw_.data(), raw_.size())) {
        return Fail(FailureKind::IoFailed, messages::kReadingStereogramRow);
    }
    // One loop per layout, so that the common ones run without a test per
    // pixel.
    const uint8_t* raw = raw_.data();
    const int width = width_;
    if (indexed_ && bitsPerPixel_ == 8) {
        for (int x = 0; x < width; ++x) {
            const auto& colour = palette_[raw[x]];
            rgb[3 * x] = colour[0], rgb[3 * x + 1] = colour[1], rgb[3 * x + 2] = colour[2];
        }
    } else if (indexed_) {
        for (int x = 0; x < width; ++x) {
            int index = 0;
            if (bitsPerPixel_ == 8) index = raw[x];
            if (bitsPerPixel_ == 4) index = (raw[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
            if (bitsPerPixel_ == 1) index = (raw[x / 8] >> (7 - x % 8)) & 1;
            const auto& colour = palette_[static_cast<size_t>(index)];
            rgb[3 * x] = colour[0], rgb[3 * x + 1] = colour[1], rgb[3 * x + 2] = colour[2];
        }
    } else if (grey_) {
        for (int x = 0; x < width; ++x) rgb[3 * x] = rgb[3 * x + 1] = rgb[3 * x + 2] = raw[x];
    } else if (bitsPerPixel_ == 24) {
        for (int x = 0; x < width; ++x) rgb[3 * x] = raw[3 * x + 2], rgb[3 * x + 1] = raw[3 * x + 1], rgb[3 * x + 2] = raw[3 * x];
    } else {
        const int bytes = bitsPerPixel_ / 8;
        for (int x = 0; x < width; ++x) {
            const uint8_t* pixel = raw + x * bytes;
            rgb[3 * x] = pixel[2], rgb[3 * x + 1] = pixel[1], rgb[3 * x + 2] = pixel[0];
        }
    }
    return Status::Ok();
}

DepthMapFile::DepthMapFile() = default;
DepthMapFile::~DepthMapFile() = default;

Status DepthMapFile::Begin(ByteFile& file, int width, int height, bool png)
{
    file_ = &file;
    width_ = width;
    if (png) {
        png_ = std::make_unique<PngWriter>();
        PngLayout layout;
        layout.width = width;
        layout.height = height;
        layout.bitDepth = 8;
        for (int grey = 0; grey < 256; ++grey) {
            const uint8_t g = static_cast<uint8_t>(grey);
            layout.palette.push_back(Rgb{g, g, g});
        }
        return png_->Begin(file, layout);
    }
    const std::string header = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    if (!file.Write(reinterpret_cast<const uint8_t*>(header.data()), header.size())) {
        return Fail(FailureKind::IoFailed, messages::kWritingDepthMap);
    }
    return Status::Ok();
}

Status DepthMapFile::WriteRow(const uint8_t* greys)
{
    if (png_) return png_->WriteRow(greys);
    if (!file_->Write(greys, static_cast<size_t>(width_))) return Fail(FailureKind::IoFailed, messages::kWritingDepthMap);
    return Status::Ok();
}

}  // namespace miragedots

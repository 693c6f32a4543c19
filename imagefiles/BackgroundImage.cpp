/*
 * Turns a BMP, Targa or PNG picture into rows counted from the top, each pixel being one byte (a
 * palette index or grey) or a blue, green, red triple. Open picks the parser from the file's first
 * bytes and fills info_, which then tells ReadRow where a row lies and how its pixels unpack. So
 * Open must succeed before any row is read, and the file must outlive the reads, since only its
 * address is kept. BMP and Targa rows are found by arithmetic on the file offset; PNG rows come
 * from the PngBackground in png_, whose presence decides which path ReadRow takes.
 */
#include "BackgroundImage.h"

#include <algorithm>
#include <string>

#include "imagefiles/BmpFormat.h"
#include "imagefiles/BmpHeader.h"
#include "imagefiles/ImageSniff.h"
#include "imagefiles/PngBackground.h"
#include "imagefiles/SourceLimits.h"
#include "imagefiles/TargaFormat.h"
#include "imagefiles/TargaHeader.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

constexpr const char* kCaption = messages::kBackgroundFileError;
constexpr const char* kNotSupported = messages::kBackgroundKind;

Status Fail(FailureKind kind, const std::string& text) { return Status::Fail(kind, kCaption, text); }
Status ReadFailure(const char* text) { return Fail(FailureKind::IoFailed, text); }

// Widths and heights are checked against the source limits before any row
// length is computed or any buffer sized from them.
Status CheckSize(int64_t width, int64_t height)
{
    // A negative BMP width ends here as well; only the height has its sign taken off before the
    // call.
    if (width < 1 || height < 1) return Fail(FailureKind::Malformed, messages::kBackgroundNoPixels);
    if (width > kMaxSourceWidth || height > kMaxSourceHeight) return ImageTooLarge(messages::kBackgroundTooLarge, kCaption);
    return Status::Ok();
}

// A 5-bit component stretched over 0..255.
uint8_t Expand5(uint8_t c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); }

// A background colour: 16-bit entries and pixels stretched to 8 bits a
// component.
Rgb Expanded(const Rgb& color, int bytes)
{
    if (bytes != 2) return color;
    // Two-byte colours carry 5 bits a component, and repeating the top bits below makes the range
    // reach its end: 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
    return Rgb{Expand5(color.red), Expand5(color.green), Expand5(color.blue)};
}

// Fields are stored as the checks pass, so after a failure info may be partly filled and means
// nothing.
Status ReadBmpBackgroundHeader(ByteFile& file, BackgroundImageInfo& info)
{
    // Both headers are read as one record, so a file too short for them fails before any field is
    // looked at.
    std::array<uint8_t, bmp::kHeadersSize> headers{};
    if (!file.SeekToStart() || !ReadRecord(file, headers.data(), headers.size()))
        return ReadFailure(messages::kReadingBackgroundHeaderBytes);
    const BmpHeader header = ParseBmpHeader(headers.data(), headers.data() + bmp::kFileHeaderSize);
    const uint32_t infoSize = header.biSize;
    // A longer info header is accepted: its extra bytes are skipped because the palette offset
    // below counts from infoSize, not from the fixed size.
    if (infoSize < bmp::kInfoHeaderSize) return Fail(FailureKind::Unsupported, messages::kUnsupportedBackgroundBmpHeader);

    // The sizes are widened to 64 bits before the sign is dropped: a height of -2147483648 has no
    // positive 32-bit counterpart, but here it becomes 2147483648 and can be compared with the
    // limit.
    const int64_t width = header.biWidth;
    const int64_t signedHeight = header.biHeight;
    if (Status size = CheckSize(width, signedHeight < 0 ? -signedHeight : signedHeight); !size) return size;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(signedHeight < 0 ? -signedHeight : signedHeight);
    info.topDown = signedHeight < 0;

    const int bits = header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return Fail(FailureKind::Unsupported, kNotSupported);
    if (header.biCompression != 0)
        return Fail(FailureKind::Unsupported, messages::kBackgroundMustBeUncompressed);
    info.kind = SourceKind::Bmp;
    info.bitsPerPixel = bits;
    info.pixels = bits == 24 ? BackgroundPixels::TrueColor : BackgroundPixels::Indexed;
    // BMP rows are padded to whole groups of 4 bytes. Ten pixels of 4 bits are 40 bits; (40 + 31)
    // / 32 gives 2 groups, so 8 bytes.
    info.rowBytes = static_cast<int>((info.width * int64_t{bits} + 31) / 32 * 4);

    // The palette follows the whole info header: biClrUsed entries, or as
    // many as the pixels can address.
    uint64_t paletteEnd = uint64_t{bmp::kFileHeaderSize} + infoSize;
    if (info.pixels == BackgroundPixels::Indexed) {
        const uint32_t addressable = 1u << bits;
        const uint32_t used = header.biClrUsed;
        // The file's count is capped at what the pixels can address, which also keeps the read
        // inside quads: a 4-bit picture claiming 300 entries gets 16.
        info.paletteEntries = static_cast<int>(used == 0 ? addressable : std::min(used, addressable));
        std::array<uint8_t, 256 * bmp::kRgbQuadSize> quads{};
        const size_t paletteBytes = static_cast<size_t>(info.paletteEntries) * bmp::kRgbQuadSize;
        if (!file.SeekTo(paletteEnd) || !ReadRecord(file, quads.data(), paletteBytes))
            return ReadFailure(messages::kReadingBackgroundPalette);
        for (int i = 0; i < info.paletteEntries; ++i) {
            const uint8_t* quad = &quads[static_cast<size_t>(i) * bmp::kRgbQuadSize];
            // The file stores blue, green, red and a fourth byte that is not used.
            info.palette[static_cast<size_t>(i)] = Rgb{quad[2], quad[1], quad[0]};
        }
        paletteEnd += paletteBytes;
    }
    // An offset of 0, or one pointing into the headers or palette, is replaced by the end of the
    // palette, so pixels are never taken from those bytes.
    info.pixelOffset = std::max<uint64_t>(header.bfOffBits, paletteEnd);
    return Status::Ok();
}

Status ReadTargaBackgroundHeader(ByteFile& file, BackgroundImageInfo& info)
{
    std::array<uint8_t, kTargaHeaderSize> bytes{};
    if (!file.SeekToStart() || !ReadRecord(file, bytes.data(), bytes.size()))
        return ReadFailure(messages::kReadingBackgroundHeaderBytes);
    const TargaHeader header = ParseTargaHeader(bytes.data());
    const int width = header.width;
    const int height = header.height;
    const uint8_t type = header.imageType;
    const int depth = header.pixelDepth;
    const bool knownType = targa::IsUncompressedType(type);
    // Whatever is not a BMP or PNG is read as a Targa header: a file of none
    // of the picture types (a text, a JPEG) fails on its made-up size or
    // type, and the line under the message says what it is.
    const bool targaType = targa::IsTargaType(type);
    const auto named = [&](const Status& failure) { return targaType ? failure : failure.Because(messages::kNotAPictureWeRead); };
    if (Status size = CheckSize(width, height); !size) return named(size);

    // Types 9 to 11 are the run-length coded forms of 1 to 3. Their rows vary in length, so
    // ReadStoredRow could not compute where one starts. They are tested ahead of the general
    // refusal to get the more precise message.
    if (type >= 9 && type <= 11) return Fail(FailureKind::Unsupported, messages::kBackgroundMustBeUncompressed);
    if (!knownType || !targa::IsSupportedPixelDepth(type, static_cast<uint8_t>(depth)))
        return named(Fail(FailureKind::Unsupported, kNotSupported));

    info.kind = SourceKind::Targa;
    info.width = width;
    info.height = height;
    info.bitsPerPixel = depth;
    info.topDown = header.TopDown();
    info.rightToLeft = header.RightToLeft();
    info.rowBytes = width * targa::BytesForBits(depth);
    info.pixels = type == targa::kColorMappedImage ? BackgroundPixels::Indexed
                  : type == targa::kTrueColorImage ? BackgroundPixels::TrueColor
                                                   : BackgroundPixels::Grey;

    const int first = header.colorMapFirstEntry;
    // Without a colour map the length field is ignored, so it cannot shift the pixel offset.
    const int length = header.colorMapType != 0 ? header.colorMapLength : 0;
    const int entryBits = header.colorMapEntrySize;
    const int entryBytes = header.ColorMapEntryBytes();
    const uint64_t mapOffset = kTargaHeaderSize + uint64_t{header.idLength};
    // A colour map is skipped even when the pixels do not index it. With a 10-byte id and 256
    // entries of 3 bytes, the pixels start at 18 + 10 + 768 = 796.
    info.pixelOffset = mapOffset + uint64_t(length) * uint64_t(entryBytes);
    if (info.pixels != BackgroundPixels::Indexed) {
        if (info.pixels == BackgroundPixels::Grey) {
            // The grey ramp lets a grey pixel be looked up in the palette just as an index is.
            info.paletteEntries = 256;
            for (int i = 0; i < 256; ++i) info.palette[static_cast<size_t>(i)] = Rgb{uint8_t(i), uint8_t(i), uint8_t(i)};
        }
        return Status::Ok();
    }

    // Pixel values count from colorMapFirstEntry; the palette is kept by
    // pixel value, so the stored values keep their colours.
    if (header.colorMapType == 0 || length == 0)
        return Fail(FailureKind::Malformed, messages::kBackgroundMapMissing);
    // This must precede the read, which writes length entries starting at palette slot first: 200
    // + 56 just fits, 200 + 57 is refused.
    if (first + length > 256) return Fail(FailureKind::Unsupported, messages::kBackgroundMapTooLong);
    if (!targa::IsSupportedEntrySize(static_cast<uint8_t>(entryBits)))
        return Fail(FailureKind::Unsupported, messages::kBackgroundMapEntrySize);
    Rgb* colors = info.palette.data() + first;
    if (!file.SeekTo(mapOffset) || !ReadTargaColorMap(file, header, colors))
        return ReadFailure(messages::kReadingBackgroundPalette);
    for (int i = 0; i < length; ++i) colors[i] = Expanded(colors[i], entryBytes);
    // The count runs from pixel value 0, not from the first stored entry: first 16 and length 32
    // give 48.
    info.paletteEntries = first + length;
    return Status::Ok();
}

// A BMP or Targa row: stored rows have a fixed length, so any row is a
// seek away.
Status ReadStoredRow(ByteFile& file, const BackgroundImageInfo& info, int rowFromTop, uint8_t* raw, uint8_t* decoded)
{
    // In a bottom-up file of 100 rows, the top row is stored row 99. The row number is not checked
    // here, so it must lie in 0..height - 1.
    const int stored = info.topDown ? rowFromTop : info.height - 1 - rowFromTop;
    const uint64_t offset = info.pixelOffset + uint64_t(stored) * uint64_t(info.rowBytes);
    if (!file.SeekTo(offset) || !ReadRecord(file, raw, static_cast<size_t>(info.rowBytes)))
        return ReadFailure(messages::kReadingBackgroundLine);

    const int w = info.width;
    if (info.kind == SourceKind::Bmp && info.bitsPerPixel < 8) {
        const int bits = info.bitsPerPixel;
        const int perByte = 8 / bits;
        const int mask = (1 << bits) - 1;
        for (int x = 0; x < w; ++x) {
            // For 4-bit pixels, x = 3 falls in byte 1 with shift 8 - 4 * 2 = 0, the low half; x =
            // 2 gets shift 4, the high half.
            const int shift = 8 - bits * (x % perByte + 1);  // leftmost pixel in the high bits
            decoded[x] = static_cast<uint8_t>((raw[x / perByte] >> shift) & mask);
        }
    } else if (info.pixels != BackgroundPixels::TrueColor) {
        // The bytes already are indices or greys. Only the width is copied, which leaves a BMP
        // row's padding behind.
        std::copy_n(raw, w, decoded);
    } else {
        // 24-bit BMP pixels go through the Targa decoder too, as both formats store blue, green,
        // red.
        const int bytes = targa::BytesForBits(info.bitsPerPixel);
        for (int x = 0; x < w; ++x) {
            const Rgb c = Expanded(DecodeTargaColor(raw + static_cast<size_t>(x) * bytes, bytes), bytes);
            decoded[3 * x + 0] = c.blue;
            decoded[3 * x + 1] = c.green;
            decoded[3 * x + 2] = c.red;
        }
    }
    // Mirroring comes after unpacking, when every pixel takes step whole bytes. Five pixels swap 0
    // with 4 and 1 with 3, and the middle one stays.
    if (info.rightToLeft) {
        const int step = info.OutputBytesPerPixel();
        for (int left = 0, right = w - 1; left < right; ++left, --right)
            std::swap_ranges(decoded + left * step, decoded + (left + 1) * step, decoded + right * step);
    }
    return Status::Ok();
}

}  // namespace

BackgroundImage::BackgroundImage() = default;
// Defined here, where PngBackground is a complete type, because destroying what png_ owns needs
// its full definition.
BackgroundImage::~BackgroundImage() = default;

Status BackgroundImage::Open(ByteFile& file)
{
    file_ = &file;
    info_ = BackgroundImageInfo{};
    // Dropping the previous reader matters when the object is opened again: a leftover one would
    // send the rows of a BMP or Targa to the old PNG.
    png_.reset();
    SniffBytes start{};
    if (!ReadSniffBytes(file, start)) return ReadFailure(messages::kReadingBackgroundHeaderBytes);
    if (IsPngSignature(start.data(), start.size())) {
        png_ = std::make_unique<PngBackground>(file);
        return png_->Open(info_);
    }
    if (SniffImageKind(start) == SourceKind::Bmp) return ReadBmpBackgroundHeader(file, info_);
    return ReadTargaBackgroundHeader(file, info_);
}

Status BackgroundImage::ReadRow(int rowFromTop, uint8_t* raw, uint8_t* decoded)
{
    if (!png_) return ReadStoredRow(*file_, info_, rowFromTop, raw, decoded);
    const Status read = png_->ReadRow(rowFromTop, raw);
    if (!read) return read;
    // Stereogram lines hold blue, green, red.
    for (int x = 0; x < info_.width; ++x) {
        // Red and blue trade places, so raw and decoded must be separate buffers: in a shared one
        // this line would overwrite the red byte before it is read two lines below.
        decoded[3 * x + 0] = raw[3 * x + 2];
        decoded[3 * x + 1] = raw[3 * x + 1];
        decoded[3 * x + 2] = raw[3 * x + 0];
    }
    return Status::Ok();
}

}  // namespace miragedots

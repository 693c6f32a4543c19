/*
 * Reads and writes picture files byte by byte. DecodePicture chooses between the BMP and Targa
 * decoders, which both turn the stored row order into rows from the top. The two BMP writers get a
 * zeroed buffer with finished headers from BmpHeaders, then fill in palette and pixels at the
 * offsets those headers imply.
 */
#include "tests/support/Pictures.h"

#include "imagefiles/LittleEndian.h"

namespace miragedots::testing {
namespace {

std::optional<Picture> DecodeBmp(const Bytes& f)
{
    // 14 bytes of file header and 40 of info header come before any palette.
    if (f.size() < 54) return std::nullopt;
    const uint32_t offBits = ReadU32(&f[10]);
    const uint32_t infoSize = ReadU32(&f[14]);
    const int width = static_cast<int32_t>(ReadU32(&f[18]));
    // A negative height marks rows stored from the top down; a positive one means the bottom row
    // comes first.
    const int signedHeight = static_cast<int32_t>(ReadU32(&f[22]));
    const int bits = ReadU16(&f[28]);
    const uint32_t used = ReadU32(&f[46]);
    const int height = signedHeight < 0 ? -signedHeight : signedHeight;
    // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits are 120 bits, which take 16
    // bytes.
    const size_t rowBytes = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    if (f.size() < offBits + rowBytes * height) return std::nullopt;
    std::vector<Rgb> palette;
    if (bits <= 8) {
        // A count of zero stands for the full palette, so 16 entries at 4 bits.
        const uint32_t entries = used != 0 ? used : 1u << bits;
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* q = &f[14 + infoSize + 4 * i];
            // Entries are stored blue, green, red and one spare byte.
            palette.push_back(Rgb{q[2], q[1], q[0]});
        }
    }
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        const int stored = signedHeight < 0 ? y : height - 1 - y;
        const uint8_t* row = &f[offBits + rowBytes * static_cast<size_t>(stored)];
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                picture.pixels.push_back(Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]});
                continue;
            }
            const int perByte = 8 / bits;
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit, x = 0 shifts by 7.
            const int shift = 8 - bits * (x % perByte + 1);
            const int index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
            picture.pixels.push_back(index < static_cast<int>(palette.size()) ? palette[index] : Rgb{});
        }
    }
    return picture;
}

std::optional<Picture> DecodeTarga(const Bytes& f)
{
    if (f.size() < 18) return std::nullopt;
    const int type = f[2];
    const int mapLength = ReadU16(&f[5]);
    const int mapBits = f[7];
    const int width = ReadU16(&f[12]);
    const int height = ReadU16(&f[14]);
    const int pixelBytes = f[16] / 8;
    const bool topDown = (f[17] & 0x20) != 0;
    // The image ID, f[0] bytes long, follows the 18-byte header, and the colour map comes after
    // it. Reading the map moves this offset on to the pixels.
    size_t at = 18 + f[0];
    std::vector<Rgb> map;
    if (f[1] != 0) {
        if (mapBits != 24) return std::nullopt;
        for (int i = 0; i < mapLength; ++i, at += 3) map.push_back(Rgb{f[at + 2], f[at + 1], f[at]});
    }
    if (f.size() < at + static_cast<size_t>(width) * height * pixelBytes) return std::nullopt;
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        const int stored = topDown ? y : height - 1 - y;
        const uint8_t* row = &f[at + static_cast<size_t>(stored) * width * pixelBytes];
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + x * pixelBytes;
            // Type 1 pixels index the map, type 2 hold blue, green, red, and the rest are taken as
            // one grey byte.
            if (type == 1) picture.pixels.push_back(p[0] < map.size() ? map[p[0]] : Rgb{});
            else if (type == 2) picture.pixels.push_back(Rgb{p[2], p[1], p[0]});
            else picture.pixels.push_back(Rgb{p[0], p[0], p[0]});
        }
    }
    return picture;
}

Bytes BmpHeaders(int width, int height, int bits, size_t paletteEntries, bool topDown)
{
    const size_t rowBytes = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const uint32_t offBits = static_cast<uint32_t>(54 + 4 * paletteEntries);
    // The zeros matter: they leave the compression field at 0 for uncompressed, fill the row
    // padding, and let IndexedBmp OR its pixels in.
    Bytes f(offBits + rowBytes * height, 0);
    f[0] = 'B';
    f[1] = 'M';
    WriteU32(&f[2], static_cast<uint32_t>(f.size()));
    WriteU32(&f[10], offBits);
    WriteU32(&f[14], 40);
    WriteU32(&f[18], static_cast<uint32_t>(width));
    WriteU32(&f[22], static_cast<uint32_t>(topDown ? -height : height));
    WriteU16(&f[26], 1);
    WriteU16(&f[28], static_cast<uint32_t>(bits));
    WriteU32(&f[46], static_cast<uint32_t>(paletteEntries));
    return f;
}

}  // namespace

std::optional<Picture> DecodePicture(const Bytes& file)
{
    // Targa has no signature at its start, so whatever lacks the BM mark is tried as Targa; input
    // under 18 bytes then gives nullopt.
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') return DecodeBmp(file);
    return DecodeTarga(file);
}

Bytes IndexedBmp(int bits, const std::vector<Rgb>& palette, int width, int height,
                 const std::function<uint8_t(int x, int y)>& index, bool topDown)
{
    Bytes f = BmpHeaders(width, height, bits, palette.size(), topDown);
    for (size_t i = 0; i < palette.size(); ++i) {
        f[54 + 4 * i + 0] = palette[i].blue;
        f[54 + 4 * i + 1] = palette[i].green;
        f[54 + 4 * i + 2] = palette[i].red;
    }
    const size_t rowBytes = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const size_t offBits = 54 + 4 * palette.size();
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &f[offBits + rowBytes * static_cast<size_t>(topDown ? y : height - 1 - y)];
        // Pixels are ORed into their byte from the high bits down: at 4 bits, indexes 3 and 5 make
        // 0x35. An index must fit in `bits`, or it spills into its left neighbour.
        const int perByte = 8 / bits;
        for (int x = 0; x < width; ++x)
            row[x / perByte] = static_cast<uint8_t>(row[x / perByte] | (index(x, y) << (8 - bits * (x % perByte + 1))));
    }
    return f;
}

Bytes TrueColorBmp(int width, int height, const std::function<Rgb(int x, int y)>& color, bool topDown)
{
    Bytes f = BmpHeaders(width, height, 24, 0, topDown);
    // Three pixels need 9 bytes and take 12; the padding keeps its zeros.
    const size_t rowBytes = (static_cast<size_t>(width) * 24 + 31) / 32 * 4;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &f[54 + rowBytes * static_cast<size_t>(topDown ? y : height - 1 - y)];
        for (int x = 0; x < width; ++x) {
            const Rgb c = color(x, y);
            row[3 * x] = c.blue;
            row[3 * x + 1] = c.green;
            row[3 * x + 2] = c.red;
        }
    }
    return f;
}

}  // namespace miragedots::testing

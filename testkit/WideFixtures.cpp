/*
 * Encodes pictures as PNG, PGM/PPM and PFM bytes without an image library. For PNG, MakePng
 * samples a function into a PngFixture, whose Build packs rows with AppendRow, wraps them with
 * StoredZlib and frames the result with PutChunk. PngOfZeros skips the fixture and takes its image
 * data from ZlibOfZeros, so its claimed size and its data are independent. The PNM and PFM
 * builders write a text header and then the samples directly. Sample counts and ranges are not
 * checked, so callers must supply as many samples as the size needs.
 */
#include "WideFixtures.h"

#include <array>
#include <cmath>
#include <cstring>

namespace miragedots::testing {
namespace {

// Small enough that even a modest picture spans several IDAT chunks: a stream of 1000 bytes makes
// chunks of 256, 256, 256 and 232.
constexpr size_t kIdatChunkBytes = 256;

// Returns the running CRC register without the final inversion, so a result can be passed back as
// `crc` to continue over more data. PutChunk does the inversion itself.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFFu)
{
    // Built once, on the first call. Entry n is what eight single-bit steps make of the byte n, so
    // the loop below can take a whole byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void PutU32Big(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, but the CRC covers type and data together, which is why the
// two are joined first. The type must have at least four characters.
void PutChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutU32Big(out, static_cast<uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutU32Big(out, Crc32(typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes StoredZlib(const Bytes& data)
{
    // The two zlib header bytes announce deflate, and read as one big-endian number they must be a
    // multiple of 31: 0x7801 is 31 x 991.
    Bytes out{0x78, 0x01};
    size_t at = 0;
    // The body runs at least once, so empty data still gets the final block without which the
    // stream would never end.
    do {
        // A stored block's length has 16 bits, so 70000 bytes become one block of 65535 and one of
        // 4465.
        const size_t part = std::min<size_t>(data.size() - at, 65535);
        const bool last = at + part == data.size();
        // The lowest bit marks the last block and the next two, zero, mean stored. The rest of the
        // byte is padding, since the lengths must start on a byte boundary.
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(part));
        out.push_back(static_cast<uint8_t>(part >> 8));
        // The length is repeated with its bits inverted, which a decoder compares with the first
        // copy.
        out.push_back(static_cast<uint8_t>(~part));
        out.push_back(static_cast<uint8_t>(~part >> 8));
        out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + part));
        at += part;
    } while (at < data.size());
    // The Adler-32 checksum is taken over the uncompressed data, not the blocks. A single byte 5
    // gives a = 6 and b = 6, written as 00 06 00 06.
    uint32_t a = 1;
    uint32_t b = 0;
    for (const uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutU32Big(out, b << 16 | a);
    return out;
}

// Filter byte 0, then the samples of the given pixels packed as PNG packs
// them (most significant bits first below 8 bits, big-endian at 16).
void AppendRow(Bytes& out, const PngFixture& png, int y, int firstX, int stepX)
{
    out.push_back(0);
    const int spp = png.SamplesPerPixel();
    int bitsUsed = 0;
    uint8_t current = 0;
    for (int x = firstX; x < png.width; x += stepX) {
        for (int s = 0; s < spp; ++s) {
            const uint16_t v = png.samples[(static_cast<size_t>(y) * static_cast<size_t>(png.width) + static_cast<size_t>(x)) *
                                               static_cast<size_t>(spp) + static_cast<size_t>(s)];
            if (png.bitDepth == 16) {
                out.push_back(static_cast<uint8_t>(v >> 8));
                out.push_back(static_cast<uint8_t>(v));
            } else if (png.bitDepth == 8) {
                out.push_back(static_cast<uint8_t>(v));
            } else {
                // Depths 1, 2 and 4 divide 8, so a sample never straddles two bytes. At 2 bits the
                // samples 1, 2, 3, 0 are shifted by 6, 4, 2 and 0 and make 0x6C. A sample too big
                // for its depth would disturb the bits before it.
                current = static_cast<uint8_t>(current | (v << (8 - png.bitDepth - bitsUsed)));
                bitsUsed += png.bitDepth;
                if (bitsUsed == 8) {
                    out.push_back(current);
                    current = 0;
                    bitsUsed = 0;
                }
            }
        }
    }
    // Rows end on a whole byte: three 1-bit pixels still take one byte, its low five bits zero.
    if (bitsUsed > 0) out.push_back(current);
}

}  // namespace

int PngFixture::SamplesPerPixel() const
{
    // Grey and palette pictures have one sample a pixel, and so does a colour type PNG does not
    // define, so a file with a bad type can still be built.
    switch (colorType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

Bytes PngFixture::Build() const
{
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutU32Big(ihdr, static_cast<uint32_t>(width));
    PutU32Big(ihdr, static_cast<uint32_t>(height));
    ihdr.push_back(static_cast<uint8_t>(bitDepth));
    ihdr.push_back(static_cast<uint8_t>(colorType));
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(interlaced ? 1 : 0);
    PutChunk(out, "IHDR", ihdr);
    // The palette has to come before the image data that refers to it.
    if (colorType == 3) {
        Bytes plte;
        for (const Rgb& c : palette) plte.insert(plte.end(), {c.red, c.green, c.blue});
        PutChunk(out, "PLTE", plte);
    }
    Bytes raw;
    // A palette picture has its PLTE chunk by this point, so headerOnly leaves out only the image
    // data.
    if (headerOnly) {
        PutChunk(out, "IEND", {});
        return out;
    }
    if (!interlaced) {
        for (int y = 0; y < height; ++y) AppendRow(raw, *this, y, 0, 1);
    } else {
        // Adam7: x0, y0, dx, dy of the seven passes; an empty pass has no rows.
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : passes) {
            // A picture 3 pixels wide has nothing in the second pass, which starts at x = 4.
            // Without this test AppendRow would still write a filter byte for its rows and shift
            // the data after them. A pass that starts below the picture ends by itself in the loop
            // over y.
            if (p[0] >= width) continue;
            for (int y = p[1]; y < height; y += p[3]) AppendRow(raw, *this, y, p[0], p[2]);
        }
    }
    // Image data in several chunks, as encoders write it, so that damage
    // can fall in the middle of the picture.
    const Bytes stream = StoredZlib(raw);
    for (size_t at = 0; at < stream.size(); at += kIdatChunkBytes) {
        const size_t part = std::min(kIdatChunkBytes, stream.size() - at);
        PutChunk(out, "IDAT", Bytes(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + part)));
    }
    PutChunk(out, "IEND", {});
    return out;
}

namespace {

// Bits into bytes, least significant bit first, as deflate packs them.
class BitWriter {
public:
    // Keeps a reference, so the byte vector must outlive the writer, and bytes appended directly
    // must wait until Flush has written the last partial byte.
    explicit BitWriter(Bytes& out) : out_(out) {}
    void Put(uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i) PutBit((value >> i) & 1);
    }
    // A Huffman code goes most significant bit first.
    void PutCode(uint32_t code, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) PutBit((code >> i) & 1);
    }
    // Pads a partial byte with zero bits. On a byte boundary it appends nothing, so a call after
    // PutBit has just flushed is harmless.
    void Flush()
    {
        if (used_ > 0) out_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }

private:
    void PutBit(uint32_t bit)
    {
        current_ = static_cast<uint8_t>(current_ | bit << used_);
        if (++used_ == 8) Flush();
    }
    Bytes& out_;
    uint8_t current_ = 0;
    int used_ = 0;
};

}  // namespace

// For a count of 600 it writes one literal, two copies of 258 and 83 more literals. The literal
// must come first, since a copy from one byte back needs a byte to be there.
Bytes ZlibOfZeros(size_t count)
{
    Bytes out{0x78, 0x01};
    BitWriter bits(out);
    bits.Put(1, 1);  // the last block
    bits.Put(1, 2);  // fixed codes
    constexpr uint32_t kLiteralZero = 0x30;  // 8 bits
    constexpr uint32_t kLength258 = 0xC5;    // code 285, 8 bits
    constexpr uint32_t kDistance1 = 0;       // code 0, 5 bits
    size_t left = count;
    if (left > 0) {
        bits.PutCode(kLiteralZero, 8);
        --left;
    }
    for (; left >= 258; left -= 258) {
        bits.PutCode(kLength258, 8);
        bits.PutCode(kDistance1, 5);
    }
    // The rest, at most 257 bytes, goes out as literals, which avoids the shorter length codes and
    // their extra bits.
    for (; left > 0; --left) bits.PutCode(kLiteralZero, 8);
    bits.PutCode(0, 7);  // end of block
    bits.Flush();
    // Adler-32 of zeros: a stays 1, b adds 1 a byte.
    PutU32Big(out, static_cast<uint32_t>(count % 65521) << 16 | 1);
    return out;
}

// dataBytes counts the bytes after inflating, row filter bytes included, and is never compared
// with what width and height would need.
Bytes PngOfZeros(int width, int height, int bitDepth, int colorType, bool interlaced, size_t dataBytes)
{
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutU32Big(ihdr, static_cast<uint32_t>(width));
    PutU32Big(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {static_cast<uint8_t>(bitDepth), static_cast<uint8_t>(colorType), 0, 0,
                             static_cast<uint8_t>(interlaced ? 1 : 0)});
    PutChunk(out, "IHDR", ihdr);
    if (colorType == 3) PutChunk(out, "PLTE", {0, 0, 0});
    PutChunk(out, "IDAT", ZlibOfZeros(dataBytes));
    PutChunk(out, "IEND", {});
    return out;
}

PngFixture MakePng(int width, int height, int bitDepth, int colorType,
                   const std::function<int(int x, int y, int sample)>& value, bool interlaced)
{
    PngFixture png;
    png.width = width;
    png.height = height;
    png.bitDepth = bitDepth;
    png.colorType = colorType;
    png.interlaced = interlaced;
    const int spp = png.SamplesPerPixel();
    // The nesting of row, pixel and sample must match the index AppendRow computes.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int s = 0; s < spp; ++s) png.samples.push_back(static_cast<uint16_t>(value(x, y, s)));
    return png;
}

Bytes BuildPnm(const std::string& magic, int width, int height, int maxval, const std::vector<uint16_t>& samples,
               const std::string& comment)
{
    std::string header = magic + "\n";
    if (!comment.empty()) header += "# " + comment + "\n";
    header += std::to_string(width) + " " + std::to_string(height) + "\n" + std::to_string(maxval) + "\n";
    Bytes out(header.begin(), header.end());
    const bool plain = magic == "P2" || magic == "P3";
    // Counts samples, not pixels, and serves only to place line breaks in the plain formats: a P3
    // picture 2 pixels wide gets six numbers a line.
    const int perRow = width * (magic == "P3" || magic == "P6" ? 3 : 1);
    for (size_t i = 0; i < samples.size(); ++i) {
        if (plain) {
            const std::string number = std::to_string(samples[i]) + ((i + 1) % static_cast<size_t>(perRow) == 0 ? "\n" : " ");
            out.insert(out.end(), number.begin(), number.end());
        } else if (maxval < 256) {
            out.push_back(static_cast<uint8_t>(samples[i]));
        } else {
            // From a maxval of 256 up, a binary sample takes two bytes, high byte first.
            out.push_back(static_cast<uint8_t>(samples[i] >> 8));
            out.push_back(static_cast<uint8_t>(samples[i]));
        }
    }
    return out;
}

Bytes BuildPfm(bool color, int width, int height, float scale, const std::vector<float>& samples)
{
    char header[64];
    std::snprintf(header, sizeof header, "%s\n%d %d\n%g\n", color ? "PF" : "Pf", width, height, static_cast<double>(scale));
    Bytes out(header, header + std::strlen(header));
    const size_t perRow = static_cast<size_t>(width) * (color ? 3 : 1);
    // The sign of the scale carries the byte order; its size goes into the header but does not
    // change the samples.
    const bool little = scale < 0;
    for (int y = height - 1; y >= 0; --y) {
        for (size_t i = 0; i < perRow; ++i) {
            uint32_t bits;
            // The float's bit pattern is copied into an integer and taken apart by shifts, so the
            // host's byte order has no effect. 1.0f is 0x3F800000 and is written little-endian as
            // 00 00 80 3F.
            std::memcpy(&bits, &samples[static_cast<size_t>(y) * perRow + i], 4);
            for (int k = 0; k < 4; ++k) {
                const int shift = little ? 8 * k : 24 - 8 * k;
                out.push_back(static_cast<uint8_t>(bits >> shift));
            }
        }
    }
    return out;
}

// Needs a maximum above zero and a value that is not negative. Value 1 of 2 gives (131070 + 2) / 4
// = 32768, the exact 32767.5 rounded up. The product is taken in long long because it outgrows 32
// bits for values above 16384.
uint16_t FullRangeLevel(int value, int maximum)
{
    // Integer arithmetic, rounding half up: an independent model of the
    // readers' scale.
    return static_cast<uint16_t>((static_cast<long long>(value) * 65535 * 2 + maximum) / (2LL * maximum));
}

}  // namespace miragedots::testing

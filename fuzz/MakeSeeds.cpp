// Writes the seed corpora of the fuzz targets: small, valid files of every
// kind the readers take, and malformed ones that each end on another
// refusal (cut short, too large, of a kind not taken, a broken palette or
// colour line, a failing read), each behind the option bytes of its target.
// Usage: make-fuzz-seeds FOLDER (one sub-folder per target is made).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "imagefiles/BmpFormat.h"
#include "imagefiles/LittleEndian.h"
#include "imagefiles/TargaFormat.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/TargaFixtures.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using miragedots::examples::DepthMapCanvas;

using miragedots::WriteU16;
using miragedots::WriteU32;
namespace bmp = miragedots::bmp;
namespace tga = miragedots::targa::header;
// Offsets in bmp::info_header count from the start of that header, so each use adds kInfo to them,
// while the bmp::file_header offsets are used as they are.
constexpr int kInfo = bmp::kFileHeaderSize;  // where a BMP's info header starts
// Low byte first: 875 (0x036B) becomes 6B 03. Bits above the 16th are dropped without a check,
// which Append32 relies on.
void Append16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Append32(Bytes& b, uint32_t v)
{
    // The low half goes first, so the four bytes end up in little-endian order. No mask is needed
    // because Append16 cuts v to 16 bits.
    Append16(b, v);
    Append16(b, v >> 16);
}
// `front` is taken by value, so the caller's vector stays as it was and calls can be nested, as
// the Encode methods do.
Bytes Joined(Bytes front, const Bytes& back)
{
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// --- Depth maps ----------------------------------------------------------

Bytes ShapesBmp(int width, int height)
{
    // The middle half of the canvas gets depth 12, a circle on top of it 15. The radius is held at
    // 1 or more because width / 8 is 0 for canvases narrower than 8.
    DepthMapCanvas canvas(width, height);
    canvas.FillRect(width / 4, height / 4, 3 * width / 4, 3 * height / 4, 12);
    canvas.FillCircle(width / 2, height / 2, std::max(1, width / 8), 15);
    // Marks in row 0 at every third column. 3 and 16 share no factor, so 16 marks in a row show
    // all 16 depths (0, 3, 6 ... 15, 2, 5 ...). That takes a width of 46, which the 64-wide map
    // has.
    for (int x = 0; x < width; x += 3) canvas.Set(x, 0, x % 16);
    return canvas.ToBmp();
}

// The same picture with a V5 header, two palette entries and a gap.
Bytes V5Bmp()
{
    // The offsets below depend on the layout ToBmp gives: 14 + 40 header bytes, 16 palette entries
    // of 4 bytes, then the rows at 54 + 64 = 118.
    const Bytes plain = ShapesBmp(19, 6);
    Bytes file(14 + 124, 0);
    // Both old headers land at the start of the longer one. The 84 bytes the V5 header has beyond
    // the 40 of the old one stay zero.
    std::copy_n(plain.begin(), 54, file.begin());
    WriteU32(&file[kInfo + bmp::info_header::biSize], 124);
    WriteU32(&file[kInfo + bmp::info_header::biClrUsed], 2);
    // Only the first two palette entries (8 bytes) are taken over, in step with the biClrUsed of 2
    // written above.
    file.insert(file.end(), plain.begin() + 54, plain.begin() + 54 + 8);
    // The gap makes the palette's end differ from the start of the rows, so a reader finds the
    // pixels only by following bfOffBits.
    file.insert(file.end(), 6, 0xA5);
    file.insert(file.end(), plain.begin() + 118, plain.end());
    // 14 + 124 + 8 + 6 = 152 is where the rows begin. This sum must change together with the
    // header, palette or gap sizes above.
    WriteU32(&file[bmp::file_header::bfOffBits], 14 + 124 + 8 + 6);
    return file;
}

using Targa = miragedots::testing::TargaFixture;

// Pixels of `bytes` bytes each with a slope and a bump in every channel.
Bytes PixelBytes(int width, int height, int bytes)
{
    // Rows follow each other without padding, with the channels of a pixel side by side. Values
    // wrap at 256: for y = 2 and c = 1, x = 3 gives 111 + 22 + 90 = 223 and x = 4 gives 260,
    // stored as 4.
    Bytes pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < bytes; ++c) pixels.push_back(static_cast<uint8_t>(x * 37 + y * 11 + c * 90));
    return pixels;
}

// Image type and pixel depth are left at the fixture's defaults, and one byte per pixel is
// supplied. Callers change single fields of the returned fixture before calling Build.
Targa GreyTarga(int width, int height, uint8_t descriptor = 0)
{
    Targa t;
    t.width = uint16_t(width);
    t.height = uint16_t(height);
    t.imageDescriptor = descriptor;
    t.pixels = PixelBytes(width, height, 1);
    return t;
}

Targa TrueColorTarga(int width, int height, int depth)
{
    Targa t;
    t.imageType = 2;
    t.pixelDepth = uint8_t(depth);
    t.width = uint16_t(width);
    t.height = uint16_t(height);
    // Rounds the depth up to whole bytes: 15 and 16 bits take 2, 24 takes 3 and 32 takes 4.
    t.pixels = PixelBytes(width, height, (depth + 7) / 8);
    return t;
}

// `entries` must not be 0, since the pixels are reduced modulo it, and is at most 256 for every
// entry to be within reach of a one-byte index.
Targa MappedTarga(int width, int height, int entries, int entrySize)
{
    Targa t;
    t.imageType = 1;
    t.colorMapType = 1;
    t.colorMapLength = uint16_t(entries);
    t.colorMapEntrySize = uint8_t(entrySize);
    t.width = uint16_t(width);
    t.height = uint16_t(height);
    // The colour map is made as a picture one row high and `entries` wide. An entry size of 20
    // bits rounds up to 3 bytes.
    t.colorMap = PixelBytes(entries, 1, (entrySize + 7) / 8);
    t.pixels = PixelBytes(width, height, 1);
    // Brings each pixel into 0 .. entries - 1, counted from the start of the map. With 256 entries
    // the bytes stay as they are.
    for (uint8_t& p : t.pixels) p = static_cast<uint8_t>(p % entries);
    return t;
}

// `name` becomes the file's name in a target's folder, so two entries of one folder must not share
// it: the later would replace the earlier.
struct NamedFile {
    std::string name;
    Bytes bytes;
};

// Declared ahead because the malformed depth maps use 24-bit and 8-bit files from it, while its
// definition stands with the backgrounds.
Bytes IndexedBmp(int bits, int width, int height, bool topDown);
Bytes IndexedBmpSource(int bits) { return IndexedBmp(bits, 10, 4, false); }

// A copy cut to its first `size` bytes.
Bytes Cut(Bytes bytes, size_t size)
{
    // The minimum keeps resize from growing the file with zeros when `size` is beyond its end.
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

// A copy with a 16- or 32-bit field rewritten.
Bytes With16(Bytes bytes, size_t at, uint32_t value)
{
    // `at` is not checked: both bytes from `at` on must lie inside the file, so a header has to be
    // there already. The file keeps its length.
    WriteU16(&bytes[at], value);
    return bytes;
}
Bytes With32(Bytes bytes, size_t at, uint32_t value)
{
    // As With16, but four bytes from `at` on must exist. Negative numbers are passed as their
    // two's complement, as in uint32_t(-7) for a top-down height.
    WriteU32(&bytes[at], value);
    return bytes;
}

// WriteSeeds takes entries 1, 5 and 14 of this list by position for its runs. Append new entries
// at the end, or adjust those numbers.
std::vector<NamedFile> MalformedSources()
{
    const Bytes bmp = ShapesBmp(33, 7);
    const Bytes grey = GreyTarga(12, 6).Build();
    Targa rle = GreyTarga(12, 6);
    // Only the type changes to run-length coded truth in the header; the pixels stay plain bytes.
    rle.imageType = 11;
    Targa eightBitRgb = TrueColorTarga(6, 4, 8);
    Targa oddMap = MappedTarga(9, 4, 8, 20);
    Targa mapWithoutEntries = MappedTarga(9, 4, 8, 24);
    // The image type stays 1, colour-mapped, while the header now denies that there is a map, so
    // the two fields contradict each other.
    mapWithoutEntries.colorMapType = 0;
    // Most entries change one thing in a valid file, so that the intended refusal is the one met.
    // The cut at 30 ends 16 bytes into the info header; the cut of 20 bytes takes one whole row,
    // as 33 four-bit pixels fill 17 bytes and are padded to 20.
    return {
        {"bad-bmp-cut-in-header", Cut(bmp, 30)},
        {"bad-bmp-cut-in-rows", Cut(bmp, bmp.size() - 20)},
        {"bad-bmp-8192-wide", With32(bmp, kInfo + bmp::info_header::biWidth, 8192)},
        {"bad-bmp-32768-high", With32(bmp, kInfo + bmp::info_header::biHeight, 32768)},
        {"bad-bmp-top-down", With32(bmp, kInfo + bmp::info_header::biHeight, uint32_t(-7))},
        {"bad-bmp-24-bit", IndexedBmpSource(24)},
        {"bad-bmp-8-bit", IndexedBmpSource(8)},
        {"bad-bmp-rle4", With32(bmp, kInfo + bmp::info_header::biCompression, 2)},
        {"bad-bmp-core-header", With32(bmp, kInfo + bmp::info_header::biSize, 12)},
        {"bad-not-an-image", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
        {"bad-tga-cut-in-header", Cut(grey, 10)},
        {"bad-tga-cut-in-pixels", Cut(grey, grey.size() - 7)},
        {"bad-tga-8192-wide", With16(grey, tga::width, 8192)},
        {"bad-tga-32768-high", With16(grey, tga::height, 32768)},
        {"bad-tga-rle", rle.Build()},
        {"bad-tga-rgb8", eightBitRgb.Build()},
        {"bad-tga-map-entry20", oddMap.Build()},
        {"bad-tga-mapped-without-map", mapWithoutEntries.Build()},
    };
}

// Order matters: WriteSeeds picks entries 2, 3, 6, 7 and 10 by position, and the option bytes of
// the source reader's seeds follow from an entry's index.
std::vector<NamedFile> Sources()
{
    Targa withId = GreyTarga(9, 5, miragedots::targa::kTopDown);
    // The image ID lies between the header and the pixels, so a reader that does not skip it would
    // take 40 letters for pixels.
    withId.imageId.assign(40, 'i');
    Targa firstEntry = MappedTarga(7, 3, 4, 24);
    firstEntry.colorMapFirstEntry = 5;
    return {
        {"bmp-1x1", ShapesBmp(1, 1)},
        {"bmp-5x3", ShapesBmp(5, 3)},
        {"bmp-33x7", ShapesBmp(33, 7)},
        {"bmp-64x20", ShapesBmp(64, 20)},
        {"bmp-0x0", ShapesBmp(0, 0)},
        {"bmp-v5-short-palette", V5Bmp()},
        {"tga-grey-12x6", GreyTarga(12, 6).Build()},
        {"tga-grey-topdown-id", withId.Build()},
        {"tga-rgb15-6x4", TrueColorTarga(6, 4, 15).Build()},
        {"tga-rgb16-6x4", TrueColorTarga(6, 4, 16).Build()},
        {"tga-rgb24-10x5", TrueColorTarga(10, 5, 24).Build()},
        {"tga-rgb32-8x3", TrueColorTarga(8, 3, 32).Build()},
        {"tga-map16-9x4", MappedTarga(9, 4, 8, 16).Build()},
        {"tga-map24-first5", firstEntry.Build()},
        {"tga-map32-256", MappedTarga(16, 16, 256, 32).Build()},
    };
}

// --- Backgrounds ---------------------------------------------------------

Bytes IndexedBmp(int bits, int width, int height, bool topDown)
{
    // Used only for the palette of files with up to 8 bits; for 24 bits the number has no meaning
    // here.
    const int entries = 1 << bits;
    // BMP rows are padded to a multiple of 4 bytes. 13 pixels of 1 bit give 44 / 32 = 1 unit, 4
    // bytes; 11 pixels of 24 bits give 295 / 32 = 9 units, 36 bytes.
    const size_t rowBytes = (size_t(width) * bits + 31) / 32 * 4;
    // 14 bytes of file header and 40 of info header. Fields not written below stay 0, among them
    // biCompression (uncompressed) and biClrUsed (the full palette for the bit count).
    Bytes f(54, 0);
    f[0] = 'B';
    f[1] = 'M';
    WriteU32(&f[kInfo + bmp::info_header::biSize], 40);
    WriteU32(&f[kInfo + bmp::info_header::biWidth], uint32_t(width));
    // A negative height marks rows stored from the top. Only this field differs; the row bytes are
    // the same for both orders.
    WriteU32(&f[kInfo + bmp::info_header::biHeight], uint32_t(topDown ? -height : height));
    WriteU16(&f[kInfo + bmp::info_header::biPlanes], 1);
    WriteU16(&f[kInfo + bmp::info_header::biBitCount], uint32_t(bits));
    // Files of up to 8 bits carry a full palette of four-byte entries: blue, green, red and a
    // zero. The 24-bit ones go straight from the headers to the rows.
    if (bits <= 8) {
        for (int i = 0; i < entries; ++i) f.insert(f.end(), {uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 7), 0});
    }
    // Must come after the palette and before the rows, because the file's present size is the
    // pixel offset: 54 + 256 * 4 = 1078 for 8 bits, 54 for 24.
    WriteU32(&f[bmp::file_header::bfOffBits], uint32_t(f.size()));
    // The rows are filled as one-byte pixels, rowBytes wide, so the padding bytes hold pattern
    // values too and not zeros.
    Bytes rows = PixelBytes(int(rowBytes), height, 1);
    f = Joined(f, rows);
    WriteU32(&f[bmp::file_header::bfSize], uint32_t(f.size()));
    return f;
}

// WriteSeeds takes entries 1 and 10 by position for its failing dual-image runs, so their places
// must be kept.
std::vector<NamedFile> MalformedBackgrounds()
{
    const Bytes bmp8 = IndexedBmp(8, 10, 6, false);
    const Bytes rgb = TrueColorTarga(7, 3, 24).Build();
    Targa noMap = MappedTarga(6, 4, 8, 24);
    noMap.colorMapType = 0;
    // Here the map's bytes go as well, unlike in the depth map of the same name, so both the
    // header and the fixture are without a map.
    noMap.colorMap.clear();
    Targa bigMap = MappedTarga(6, 4, 8, 24);
    // Only the declared length is raised; the fixture's map still holds the 8 entries made above.
    bigMap.colorMapLength = 300;
    Targa oddEntries = MappedTarga(6, 4, 8, 20);
    Targa rle = TrueColorTarga(7, 3, 24);
    rle.imageType = 10;
    // The first cut leaves 100 palette bytes, 25 of 256 entries. The second leaves 3 bytes of the
    // last row, as 10 pixels of 8 bits are padded to 12.
    return {
        {"bad-bmp-cut-in-palette", Cut(bmp8, 54 + 100)},
        {"bad-bmp-cut-in-rows", Cut(bmp8, bmp8.size() - 9)},
        {"bad-bmp-no-pixels", With32(bmp8, kInfo + bmp::info_header::biWidth, 0)},
        {"bad-bmp-8192-wide", With32(bmp8, kInfo + bmp::info_header::biWidth, 8192)},
        {"bad-bmp-rle8", With32(bmp8, kInfo + bmp::info_header::biCompression, 1)},
        {"bad-bmp-core-header", With32(bmp8, kInfo + bmp::info_header::biSize, 12)},
        {"bad-bmp-16-bit", With16(bmp8, kInfo + bmp::info_header::biBitCount, 16)},
        {"bad-tga-cut-in-header", Cut(rgb, 12)},
        {"bad-tga-9000-wide", With16(rgb, tga::width, 9000)},
        {"bad-tga-rle", rle.Build()},
        {"bad-tga-mapped-without-map", noMap.Build()},
        {"bad-tga-map-300-entries", bigMap.Build()},
        {"bad-tga-map-entry20", oddEntries.Build()},
    };
}

// WriteSeeds picks entries 1 to 5 and 7 by position for its dual-image runs and a failing read, so
// the order must be kept.
std::vector<NamedFile> Backgrounds()
{
    Targa rightToLeft = TrueColorTarga(7, 3, 24);
    // Only the descriptor changes. The pixel bytes are those of the left-to-right picture, so a
    // reader has to mirror each row.
    rightToLeft.imageDescriptor = miragedots::targa::kRightToLeft;
    Targa offsetMap = MappedTarga(6, 4, 8, 24);
    offsetMap.colorMapFirstEntry = 100;
    return {
        {"bmp1-13x4", IndexedBmp(1, 13, 4, false)},
        {"bmp4-9x5", IndexedBmp(4, 9, 5, false)},
        {"bmp8-10x6-topdown", IndexedBmp(8, 10, 6, true)},
        {"bmp24-11x3", IndexedBmp(24, 11, 3, false)},
        {"tga-grey-8x8", GreyTarga(8, 8).Build()},
        {"tga-map-first100", offsetMap.Build()},
        {"tga-rgb16-5x5", TrueColorTarga(5, 5, 16).Build()},
        {"tga-rgb24-rtl", rightToLeft.Build()},
        {"tga-rgb32-4x9", TrueColorTarga(4, 9, 32).Build()},
    };
}

// --- Colour files --------------------------------------------------------

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Entry 0, with two ranges for each of three colours, is used again by WriteSeeds as the colour
// file of the custom-colour runs.
std::vector<NamedFile> ColorFiles()
{
    // The entries differ in line ends too: CR LF, LF alone, and no end on the last line. The long
    // line puts 90 blanks between its fourth number and a further one, 105 characters in all.
    return {
        {"dialog", Text("RED 50 0 0 50\r\nRED 0 100 50 100\r\nGREEN 0 0 0 50\r\nGREEN 0 100 50 100\r\n"
                        "BLUE 0 50 0 50\r\nBLUE 50 100 50 100\r\nBLACK 50 50 50")},
        {"lower-lf", Text("red 20 20 20 40\ngreen 0 100 0 100\nblack 10 20 30\n")},
        {"keyword-only", Text("RED\nBLUE")},
        {"long-line", Text("GREEN 1 2 3 4" + std::string(90, ' ') + "99\nBLACK 100 100 100\n")},
        {"out-of-range", Text("BLUE 0 0 0 101\n")},
        {"end-before-start", Text("GREEN 10 20 50 50\n")},
        {"signs", Text("RED +5 -0 1 2\nBLACK -1 0 0\n")},
        {"empty", Bytes{}},
    };
}

std::vector<NamedFile> MalformedColorFiles()
{
    // Entry 3 also serves the run with a bad colour file. The binary entry is spelled out as bytes
    // because a string made from a literal would end at its first zero byte, here the very first.
    return {
        {"bad-words-for-numbers", Text("RED a b c d\r\nBLACK x y z\r\n")},
        {"bad-unknown-keyword", Text("PURPLE 0 100 0 100\nRED 0 100 0 100\n")},
        {"bad-missing-numbers", Text("GREEN 10 20\nBLUE 5\nBLACK 1\n")},
        {"bad-over-100", Text("RED 0 255 0 100\nBLACK 0 0 300\n")},
        {"bad-start-after-end", Text("BLUE 0 100 90 10\n")},
        {"bad-binary", Bytes{0x00, 0xFF, 0x0D, 0x0A, 'R', 'E', 'D', 0x00, '1', 0x80, 0x0A}},
        {"bad-no-line-end-long", Text("RED 0 100 0 100" + std::string(400, '9'))},
    };
}

// --- Option bytes --------------------------------------------------------

void Write(const fs::path& folder, const std::string& name, const Bytes& bytes)
{
    // Does nothing for a folder that exists, so callers can write in any order without preparing
    // the folders.
    fs::create_directories(folder);
    // Binary mode keeps the bytes as they are; text mode would turn each 0x0A into two bytes on
    // Windows. A file of the same name is replaced.
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// WriteSeeds fills this by position, so the order of the fields is part of its use: {3, 24, 50,
// 50, 80, 8, 1} sets the flags to 8 and the mapping to 1. Fields left out keep their defaults.
struct RunSettings {
    int style = 0;  // 0 black and white, 1 random colour, 2 custom colour, 3 dual image
    int patternWidth = 60, density = 50, depthFactor = 50, dpi = 80;
    int flags = 0;  // 1 converging, 2 filter, 4 guide dots, 8 Targa destination, 16 favour
    int mapping = 0, channel = 0, favoured = 0, seed = 875;
    int fault = 0;  // 240 + n: the n-th read fails, 224 + n: the n-th write

    Bytes Encode(const Bytes& source, const Bytes& background, const Bytes& colors) const
    {
        // The result is 23 option bytes followed by the three files. Order and widths must match
        // what the target reads, as nothing in the bytes names a field.
        Bytes b{uint8_t(style)};
        // The numbers are stored as the distance from their lowest value: a width of 60 becomes
        // 50, a density of 1 becomes 0. A smaller value would wrap, 9 - 10 giving 65535.
        Append16(b, uint32_t(patternWidth - 10));
        Append16(b, uint32_t(density - 1));
        Append16(b, uint32_t(depthFactor - 1));
        Append16(b, uint32_t(dpi - 10));
        b.push_back(uint8_t(flags));
        // Two numbers share a byte, the mapping in the low four bits and the channel in the high
        // four: mapping 2 and channel 1 give 0x12. Each must stay within 0 to 15.
        b.push_back(uint8_t(mapping | channel << 4));
        b.push_back(uint8_t(favoured));
        Append16(b, uint32_t(seed));
        b.push_back(uint8_t(fault));
        // Only the first two lengths are stored; the colour file is whatever follows the
        // background, so it must come last.
        Append32(b, uint32_t(source.size()));
        Append32(b, uint32_t(background.size()));
        return Joined(Joined(Joined(b, source), background), colors);
    }
};

// The GIF writer's animations: sizes, palettes, frames and rate behind
// the palettes' bytes and the pixels' indices.
struct GifAnimation {
    // Filled by position in WriteGifSeeds, so the order of the fields must be kept.
    int width = 1, height = 1, entries = 2, frames = 3, fps = 10;
    bool ownPalettes = false;
    int ownEntries = 2;
    int failWriteCall = 0;

    Bytes Encode(const Bytes& pixels) const
    {
        // The options always take 15 bytes, since ownEntries is written even when no own palettes
        // follow. The palettes and then the pixels come after them.
        Bytes b;
        Append16(b, uint32_t(width - 1));
        Append16(b, uint32_t(height - 1));
        Append16(b, uint32_t(entries - 2));
        Append16(b, uint32_t(frames - 1));
        // The offset of 5 lets rates down to -5 be stored without wrapping: 10 becomes 15 and 60
        // becomes 65.
        Append16(b, uint32_t(fps + 5));
        b.push_back(ownPalettes ? 1 : 0);
        Append16(b, uint32_t(ownEntries - 2));
        Append16(b, uint32_t(failWriteCall));
        for (int i = 0; i < entries; ++i) b.insert(b.end(), {uint8_t(i * 37), uint8_t(255 - i), uint8_t(i * 5)});
        // The second block of colours is written once, however many frames there are, and may
        // differ in size from the first.
        if (ownPalettes)
            for (int i = 0; i < ownEntries; ++i) b.insert(b.end(), {uint8_t(i * 3), uint8_t(i * 91), uint8_t(200 - i)});
        return Joined(b, pixels);
    }
};

// Values wrap at 256. With an odd step, 256 of them contain every byte value exactly once, as in
// the seed with 256 palette entries and step 7.
Bytes Counting(int count, int step = 1)
{
    Bytes bytes;
    for (int i = 0; i < count; ++i) bytes.push_back(uint8_t(i * step));
    return bytes;
}

void WriteGifSeeds(const fs::path& folder)
{
    // One pixel in each of the three default frames, so three indices fill the whole animation.
    Write(folder, "bw-1x1", GifAnimation{}.Encode(Bytes{1, 0, 1}));
    Write(folder, "random-7x3", GifAnimation{7, 3, 16, 3, 13}.Encode(Counting(16, 5)));
    Write(folder, "custom-300x2", GifAnimation{300, 2, 256, 3, 50}.Encode(Counting(256, 7)));
    // Indices past a palette of 5 (a table of 8).
    Write(folder, "odd-palette-indices-past-it", GifAnimation{9, 4, 5, 2, 7}.Encode(Counting(40, 3)));
    Write(folder, "own-palettes", GifAnimation{12, 6, 16, 4, 6, true, 16}.Encode(Counting(30, 11)));
    Write(folder, "own-palettes-other-size", GifAnimation{5, 5, 4, 3, 12, true, 100}.Encode(Counting(64, 13)));
    // A depth map's pixels as indices; a rate above 50 is brought to 50.
    Write(folder, "shapes-bmp-pixels", GifAnimation{64, 20, 16, 2, 60}.Encode(ShapesBmp(64, 20)));
    // The two seeds below hold the same animation and differ only in which write call is to fail.
    GifAnimation fails{20, 6, 16, 2, 10};
    fails.failWriteCall = 2;
    Write(folder, "bad-write-fails-in-header", fails.Encode(Counting(50, 3)));
    fails.failWriteCall = 12;
    Write(folder, "bad-write-fails-in-frame", fails.Encode(Counting(50, 3)));
}

// Builds the shared lists first and keeps them to the end, since the runs are put together from
// their entries by position. The readers' folders are written first, then the runs, the GIF
// writer's seeds and the file name patterns.
void WriteSeeds(const fs::path& root)
{
    const std::vector<NamedFile> sources = Sources();
    const std::vector<NamedFile> backgrounds = Backgrounds();
    const std::vector<NamedFile> colorFiles = ColorFiles();

    for (size_t i = 0; i < sources.size(); ++i) {
        // Five option bytes, the last for the read to fail, 0 here. The index spreads the other
        // settings: the first two go through 0, 1, 2 and the third alternates between 30 and 0.
        const Bytes options{uint8_t(i % 3), uint8_t(i % 3), uint8_t(i % 2 == 0 ? 30 : 0), 0, 0};
        Write(root / "source_reader", sources[i].name, Joined(options, sources[i].bytes));
    }
    for (const NamedFile& bad : MalformedSources())
        Write(root / "source_reader", bad.name, Joined(Bytes{0, 0, 0, 0, 0}, bad.bytes));
    // The fourth read (the first line of a BMP) and the second (a header) fail.
    Write(root / "source_reader", "bad-read-fails-in-rows", Joined(Bytes{0, 0, 0, 0, 243}, sources[2].bytes));
    Write(root / "source_reader", "bad-read-fails-in-header", Joined(Bytes{1, 0, 0, 0, 241}, sources[6].bytes));

    // This target takes two option bytes. The first goes through 0 to 3 with the index, the second
    // is the fault and stays 0 for no failure.
    for (size_t i = 0; i < backgrounds.size(); ++i)
        Write(root / "background_reader", backgrounds[i].name, Joined(Bytes{uint8_t(i % 4), 0}, backgrounds[i].bytes));
    for (const NamedFile& bad : MalformedBackgrounds())
        Write(root / "background_reader", bad.name, Joined(Bytes{0, 0}, bad.bytes));
    Write(root / "background_reader", "bad-read-fails-in-rows", Joined(Bytes{1, 244}, backgrounds[1].bytes));

    for (size_t i = 0; i < colorFiles.size(); ++i) {
        // The second byte alternates between no bits and the lowest three together. The last two
        // are 875 with the low byte first, the same number as the default seed of RunSettings.
        const Bytes options{0, uint8_t(i % 2 == 0 ? 0 : 1 | 2 | 4), 0, 0x6B, 0x03};
        Write(root / "color_tables", colorFiles[i].name, Joined(options, colorFiles[i].bytes));
    }
    // Option bytes alone, with an empty colour file behind them. The second byte holds 8 in both
    // halves, 0x88.
    Write(root / "color_tables", "random-favour-grey", Bytes{6, 8 | (8 << 4), 0, 0x6B, 0x03});
    for (const NamedFile& bad : MalformedColorFiles())
        Write(root / "color_tables", bad.name, Joined(Bytes{0, 0, 0, 0x6B, 0x03}, bad.bytes));
    Write(root / "color_tables", "bad-read-fails", Joined(Bytes{0, 0, 240 + 1, 0x6B, 0x03}, colorFiles[0].bytes));

    // The generate target's runs; the generate_gif target takes each as
    // one GIF frame (a leading 0), and some as two frames or oversampled.
    std::vector<NamedFile> runs;
    // Collects the runs instead of writing them, because each goes into two folders further down.
    const auto Run = [&](const std::string& name, const Bytes& bytes) { runs.push_back({name, bytes}); };
    // These references stay good because the lists are const and live until the function returns.
    // The sizes noted beside them hold only while the order of the lists does.
    const Bytes& bmp = sources[3].bytes;        // 64 x 20
    const Bytes& grey = sources[6].bytes;       // 12 x 6 Targa
    const Bytes& rgb = sources[10].bytes;       // 10 x 5 Targa
    const Bytes& dialog = colorFiles[0].bytes;
    Run("bw-bmp", RunSettings{}.Encode(bmp, {}, {}));
    Run("bw-bmp-guides-converging", RunSettings{0, 40, 30, 70, 120, 1 | 4}.Encode(bmp, {}, {}));
    Run("random-bmp-favour", RunSettings{1, 60, 50, 50, 80, 16, 0, 0, 9}.Encode(bmp, {}, {}));
    Run("custom-bmp", RunSettings{2}.Encode(bmp, {}, dialog));
    Run("custom-tga-topdown", RunSettings{2, 20, 50, 50, 80, 8, 1}.Encode(sources[7].bytes, {}, dialog));
    Run("bw-tga-filter-quality", RunSettings{0, 60, 50, 50, 80, 2 | 8, 1}.Encode(grey, {}, {}));
    // A width of 10 is the smallest the encoding can hold and is stored as 0; 4000 dpi is stored
    // as 3990.
    Run("bw-tga-rgb-depth-green", RunSettings{0, 10, 99, 100, 4000, 8, 2, 1}.Encode(rgb, {}, {}));
    Run("dual-bmp-over-bmp8", RunSettings{3}.Encode(bmp, backgrounds[2].bytes, {}));
    Run("dual-bmp-over-bmp24", RunSettings{3, 30}.Encode(bmp, backgrounds[3].bytes, {}));
    Run("dual-tga-over-tga-map", RunSettings{3, 24, 50, 50, 80, 8, 1}.Encode(grey, backgrounds[5].bytes, {}));
    Run("dual-tga-over-tga-rgb", RunSettings{3, 24, 50, 50, 80, 8 | 2}.Encode(rgb, backgrounds[7].bytes, {}));
    Run("dual-tga-over-grey-bmpdest", RunSettings{3, 16}.Encode(grey, backgrounds[4].bytes, {}));
    Run("bw-wide-pattern", RunSettings{0, 3000, 1, 1, 10}.Encode(sources[2].bytes, {}, {}));

    // Runs that are refused or fail on the way.
    const std::vector<NamedFile> badSources = MalformedSources();
    const std::vector<NamedFile> badBackgrounds = MalformedBackgrounds();
    const std::vector<NamedFile> badColors = MalformedColorFiles();
    Run("bad-source-cut-in-rows", RunSettings{}.Encode(badSources[1].bytes, {}, {}));
    Run("bad-source-24-bit", RunSettings{}.Encode(badSources[5].bytes, {}, {}));
    Run("bad-source-tga-rle", RunSettings{0, 60, 50, 50, 80, 8}.Encode(badSources[14].bytes, {}, {}));
    Run("bad-bmp-source-tga-destination", RunSettings{0, 60, 50, 50, 80, 8}.Encode(bmp, {}, {}));
    Run("bad-separation-out-of-range", RunSettings{0, 10, 50, 100, 4000}.Encode(bmp, {}, {}));
    Run("bad-dual-background-no-map", RunSettings{3, 24, 50, 50, 80, 8}.Encode(grey, badBackgrounds[10].bytes, {}));
    Run("bad-dual-background-cut", RunSettings{3}.Encode(bmp, badBackgrounds[1].bytes, {}));
    // Made on the spot, as the lists hold no depth map of this size.
    Run("bad-dual-source-one-pixel-wide", RunSettings{3}.Encode(ShapesBmp(1, 4), backgrounds[2].bytes, {}));
    Run("bad-custom-color-file", RunSettings{2}.Encode(bmp, {}, badColors[3].bytes));
    RunSettings readFails;
    // Codes for failing writes start at 224 and those for reads at 240, so n must stay below 16 in
    // both: a larger one would turn a write into a read, or overflow the byte.
    readFails.fault = 240 + 6;
    Run("bad-read-fails-mid-picture", readFails.Encode(bmp, {}, {}));
    RunSettings writeFails;
    writeFails.fault = 224 + 5;
    Run("bad-write-fails-mid-picture", writeFails.Encode(bmp, {}, {}));

    // The same bytes serve both targets. Only the GIF target has the extra leading byte, so
    // leaving it out would shift each of its options by one.
    for (const NamedFile& run : runs) {
        Write(root / "generate", run.name, run.bytes);
        Write(root / "generate_gif", run.name, Joined(Bytes{0}, run.bytes));
    }
    // Bit 0: a second frame; bit 1: oversampled twice.
    const fs::path gifRuns = root / "generate_gif";
    Write(gifRuns, "two-frames-random", Joined(Bytes{1}, RunSettings{1, 60, 50, 50, 80, 16, 0, 0, 9}.Encode(bmp, {}, {})));
    Write(gifRuns, "two-frames-dual-tga-map", Joined(Bytes{1}, RunSettings{3, 24, 50, 50, 80, 8, 1}.Encode(grey, backgrounds[5].bytes, {})));
    Write(gifRuns, "two-frames-custom-topdown", Joined(Bytes{1}, RunSettings{2, 20, 50, 50, 80, 8, 1}.Encode(sources[7].bytes, {}, dialog)));
    Write(gifRuns, "oversampled-bw", Joined(Bytes{2}, RunSettings{}.Encode(bmp, {}, {})));
    Write(gifRuns, "bad-oversampled-random", Joined(Bytes{2}, RunSettings{1}.Encode(bmp, {}, {})));
    RunSettings gifWriteFails;
    gifWriteFails.fault = 224 + 3;
    Write(gifRuns, "bad-write-fails-in-gif", Joined(Bytes{1}, gifWriteFails.Encode(bmp, {}, {})));

    WriteGifSeeds(root / "gif_writer");

    // Frame sequences' names: the frame number (four bytes), then the name.
    const std::vector<NamedFile> names = {
        {"padded", Text("depth%04d.png")},
        {"plain-number", Text("frames/%d.tga")},
        {"percent-signs", Text("100%% at %03d%%.bmp")},
        {"wide-padding", Text("f%018d")},
        {"no-number", Text("100%.bmp")},
        {"bad-two-numbers", Text("%d-%04d.png")},
        {"bad-string", Text("%d%s.png")},
        {"string-alone", Text("frame%s.png")},
        {"bad-space-padding", Text("out%5d.png")},
        {"bad-too-wide", Text("f%019d")},
        {"bad-lone-percent", Text("%d%")},
        {"bad-count-written", Text("out%n.bmp")},
        {"bad-trailing-percent", Text("depth%")},
    };
    // Starts at 7 and grows to 7003 and 7003003, so that numbers shorter and longer than the
    // padding occur. The next step passes 32 bits and wraps to 2708035707, which is defined for
    // unsigned numbers.
    uint32_t number = 7;
    for (const NamedFile& named : names) {
        Bytes seed;
        Append32(seed, number);
        Write(root / "frame_pattern", named.name, Joined(seed, named.bytes));
        number = number * 1000 + 3;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Exactly one argument is taken. Anything else prints the usage and returns 2 before a folder
    // is made.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    WriteSeeds(argv[1]);
    return 0;
}

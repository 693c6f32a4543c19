/*
 * Turns GIF bytes held in memory into plain palette and frame structs with giflib. DecodeGif opens
 * the decoder on a Reading, which feeds it from the vector, lets DGifSlurp take in the whole file,
 * and copies out sizes, palettes, loop count and frames before the closing call frees giflib's own
 * storage. ok is set last, so an early return leaves it false.
 */
#include "GifDecoding.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace miragedots::testing {
namespace {

// The decoder's input position. It borrows the vector, which has to outlive the giflib handle.
struct Reading {
    const std::vector<uint8_t>* bytes = nullptr;
    size_t at = 0;

    static int Read(GifFileType* gif, GifByteType* into, int length)
    {
        auto* reading = static_cast<Reading*>(gif->UserData);
        // Asking for more than is left gives a short count, which is how giflib learns that the
        // data ran out: at position 8 of 10 bytes, a request for 5 copies 2 and returns 2.
        const size_t left = reading->bytes->size() - reading->at;
        const size_t count = std::min(left, static_cast<size_t>(std::max(length, 0)));
        if (count > 0) std::memcpy(into, reading->bytes->data() + reading->at, count);
        reading->at += count;
        return static_cast<int>(count);
    }
};

std::vector<Rgb> PaletteOf(const ColorMapObject* map)
{
    std::vector<Rgb> palette;
    if (map == nullptr) return palette;
    for (int i = 0; i < map->ColorCount; ++i)
        palette.push_back(Rgb{map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return palette;
}

// The NETSCAPE2.0 application block is followed by a sub-block 1, loop
// count (16 bits, low byte first).
void ReadLoop(const ExtensionBlock* blocks, int count, DecodedGif& gif)
{
    for (int i = 0; i + 1 < count; ++i) {
        const ExtensionBlock& name = blocks[i];
        const ExtensionBlock& data = blocks[i + 1];
        if (name.Function != APPLICATION_EXT_FUNC_CODE || name.ByteCount != 11) continue;
        if (std::memcmp(name.Bytes, "NETSCAPE2.0", 11) != 0) continue;
        if (data.Function != CONTINUE_EXT_FUNC_CODE || data.ByteCount != 3 || data.Bytes[0] != 1) continue;
        // Bytes 44 and 1 give 44 + 256 = 300. A later loop block overwrites the count, while
        // loopExtensions keeps the tally.
        gif.loopCount = data.Bytes[1] | (data.Bytes[2] << 8);
        ++gif.loopExtensions;
    }
}

}  // namespace

DecodedGif DecodeGif(const std::vector<uint8_t>& bytes)
{
    DecodedGif decoded;
    // Taken from the raw bytes, so the version is there even when giflib then refuses the file.
    if (bytes.size() >= 6) decoded.version.assign(bytes.begin(), bytes.begin() + 6);
    Reading reading{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reading, &Reading::Read, &error);
    if (gif == nullptr) return decoded;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return decoded;
    }
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    decoded.globalPalette = PaletteOf(gif->SColorMap);
    ReadLoop(gif->ExtensionBlocks, gif->ExtensionBlockCount, decoded);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // giflib keeps the extensions that precede an image with it; the
        // loop block may come before the first one.
        ReadLoop(image.ExtensionBlocks, image.ExtensionBlockCount, decoded);
        DecodedGifFrame frame;
        frame.left = image.ImageDesc.Left;
        frame.top = image.ImageDesc.Top;
        frame.width = image.ImageDesc.Width;
        frame.height = image.ImageDesc.Height;
        frame.interlaced = image.ImageDesc.Interlace;
        frame.localPalette = PaletteOf(image.ImageDesc.ColorMap);
        GraphicsControlBlock control{};
        // Without a graphic control extension the call fails and the three fields keep their -1.
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
            frame.delay = control.DelayTime;
            frame.disposal = control.DisposalMode;
            frame.transparentIndex = control.TransparentColor;
        }
        const size_t pixels = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
        frame.indices.assign(image.RasterBits, image.RasterBits + pixels);
        decoded.frames.push_back(std::move(frame));
    }
    DGifCloseFile(gif, &error);
    decoded.ok = true;
    return decoded;
}

}  // namespace miragedots::testing

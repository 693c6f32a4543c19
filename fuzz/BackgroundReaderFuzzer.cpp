// Fuzz target: the background reader of the dual-image style (BMP, Targa
// and PNG backgrounds). Input: the
// order the rows are read in and a read to fail, then the file. Reads the
// header and, within the pixel budget, every row into buffers exactly as
// long as the header says a row is.

#include <algorithm>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "imagefiles/BackgroundImage.h"
#include "io/MemoryFile.h"

using namespace miragedots;

namespace {

// Bytes a stored row needs at the least for its pixels.
uint64_t PixelBytesOf(const BackgroundImageInfo& info)
{
    return (uint64_t(info.width) * uint64_t(info.bitsPerPixel) + 7) / 8;
}

void CheckHeader(const BackgroundImageInfo& info)
{
    FUZZ_CHECK(info.width >= 1 && info.width <= kMaxSourceWidth);
    FUZZ_CHECK(info.height >= 1 && info.height <= kMaxSourceHeight);
    FUZZ_CHECK(info.rowBytes >= 0 && info.rowBytes <= kBackgroundRowBytes);
    FUZZ_CHECK(uint64_t(info.rowBytes) >= PixelBytesOf(info));
    FUZZ_CHECK(info.paletteEntries >= 0 && info.paletteEntries <= 256);
    if (info.pixels == BackgroundPixels::Indexed) FUZZ_CHECK(info.paletteEntries >= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::InputBytes input(data, size);
    const uint8_t order = input.Byte();
    const uint8_t fault = input.Byte();

    MemoryFileSystem files;
    files.Put("background", input.Rest());
    files.FailReadCall(fault >= 240 ? fault - 239 : 0);
    const std::unique_ptr<ByteFile> file = files.OpenForReading("background");
    FUZZ_CHECK(file != nullptr);

    BackgroundImage background;
    const Status header = background.Open(*file);
    if (!header) {
        FUZZ_CHECK(header.message().caption == "Background File Error" && !header.message().text.empty());
        return 0;
    }
    const BackgroundImageInfo& info = background.info();
    CheckHeader(info);
    if (uint64_t(info.width) * uint64_t(info.height) > fuzz::kReaderPixelBudget) return 0;

    const auto raw = std::make_unique<uint8_t[]>(static_cast<size_t>(info.rowBytes));
    // Each earlier row of a PNG starts its decoding again from the top: a
    // few rows show that it does.
    const bool png = info.kind == SourceKind::Png;
    const auto decoded = std::make_unique<uint8_t[]>(static_cast<size_t>(info.width * info.OutputBytesPerPixel()));
    // The run reads rows top to bottom, from the middle, or wrapping round;
    // any order must do.
    const int start = order % 2 == 0 ? 0 : info.height / 2;
    const int step = order % 4 < 2 ? 1 : info.height - 1;
    const int rows = png && step != 1 ? std::min(info.height, 4) : info.height;
    for (int i = 0; i < rows; ++i) {
        const int row = static_cast<int>((int64_t{start} + int64_t{i} * step) % info.height);
        const Status read = background.ReadRow(row, raw.get(), decoded.get());
        if (!read) {
            FUZZ_CHECK(read.message() == (Message{"Background File Error", "Unable to read background image line"}));
            break;
        }
    }
    return 0;
}

// Fuzz target: the source readers, BMP and Targa, over an in-memory file.
// Input: depth mapping, depth channel, margin and a read to fail, then the
// file. Reads the header and, within the pixel budget, every line into
// buffers exactly as long as the readers may use.

#include <memory>

#include "fuzz/FuzzSupport.h"
#include "imagefiles/BmpFormat.h"
#include "imagefiles/SourceReader.h"
#include "imagefiles/TargaFormat.h"
#include "io/MemoryFile.h"

using namespace miragedots;

namespace {

// Depth entries a line fills behind its margin: a BMP row decodes every
// nibble of its 4-byte groups, a Targa line one entry a pixel.
size_t DecodedEntries(const SourceImageInfo& info)
{
    if (info.kind == SourceKind::Bmp) return 2 * static_cast<size_t>(bmp::SourceRowBytes(info.width));
    return static_cast<size_t>(info.width);
}

void CheckLevels(const SourceImageInfo& info, const SourceReadOptions& options, const uint8_t* depth)
{
    if (info.width == 0) return;
    for (int i = 0; i < options.depthMargin; ++i) FUZZ_CHECK(depth[i] == depth[options.depthMargin]);
    if (info.kind != SourceKind::Bmp) return;
    const int highest = options.depthMapping == DepthMapping::MaximizeLevels ? 15 : 240;
    for (size_t i = 0; i < options.depthMargin + DecodedEntries(info); ++i) FUZZ_CHECK(depth[i] <= highest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::InputBytes input(data, size);
    SourceReadOptions options;
    options.depthMapping = static_cast<DepthMapping>(input.Byte() % 3);
    options.depthChannel = static_cast<DepthChannel>(input.Byte() % 3);
    options.depthMargin = input.InRange(0, 1500);  // half the widest pattern, or none
    const uint8_t fault = input.Byte();

    MemoryFileSystem files;
    files.Put("source", input.Rest());
    files.FailReadCall(fault >= 240 ? fault - 239 : 0);
    const std::unique_ptr<ByteFile> file = files.OpenForReading("source");
    FUZZ_CHECK(file != nullptr);

    SourceImageInfo info;
    const Status header = ReadSourceHeader(*file, options, info);
    FUZZ_CHECK(info.halfWidth == info.width / 2);
    if (!header) {
        FUZZ_CHECK(header.message().caption == "Source File Error" && !header.message().text.empty());
        return 0;
    }
    FUZZ_CHECK(info.width >= 0 && info.width <= kMaxSourceWidth);
    FUZZ_CHECK(info.height >= 0 && info.height <= kMaxSourceHeight);
    if (uint64_t(info.width) * uint64_t(info.height) > fuzz::kReaderPixelBudget) return 0;

    // The raw line is the job's; the depth line ends where the decoding may.
    const auto raw = std::make_unique<uint8_t[]>(kSourceLineBytes);
    const size_t depthEntries = static_cast<size_t>(options.depthMargin) + DecodedEntries(info);
    const auto depth = std::make_unique<uint8_t[]>(depthEntries);
    for (int line = 0; line < info.height; ++line) {
        const Status read = ReadSourceLine(*file, info, options, raw.get(), depth.get());
        if (!read) {
            FUZZ_CHECK(read.message() == (Message{"Source File Error", "Unable to read source image line"}));
            break;
        }
        CheckLevels(info, options, depth.get());
    }
    return 0;
}

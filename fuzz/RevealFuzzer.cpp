// Fuzz target: revealing the depth of arbitrary pictures, read as stereogram
// files (BMP, Targa, PNG, PGM/PPM) and taken as raw pixels, with and
// without settings.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "io/MemoryFile.h"
#include "reveal/RevealDepth.h"
#include "reveal/StereogramFile.h"

namespace {

using namespace miragedots;

// Pictures larger than this are opened but not revealed: a run costs
// width * separations per row, and the fuzzer should stay fast.
constexpr long long kLargestRevealed = 64 * 64;

class CountedRows : public LevelRows {
public:
    explicit CountedRows(int width) : width_(width) {}
    Status WriteRow(const uint8_t* levels) override
    {
        volatile uint8_t sink = 0;
        for (int x = 0; x < width_; ++x) sink = sink ^ levels[x];  // every level must be readable
        ++rows;
        return Status::Ok();
    }
    int rows = 0;

private:
    int width_;
};

// Pixels taken from the bytes as they come, repeated when they run out.
class RawPicture : public PictureRows {
public:
    RawPicture(const uint8_t* data, size_t size, int width, int height)
        : data_(data), size_(size), width_(width), height_(height)
    {
    }
    int width() const override { return width_; }
    int height() const override { return height_; }
    Status Restart() override
    {
        next_ = 0;
        return Status::Ok();
    }
    Status ReadRow(uint8_t* rgb) override
    {
        if (next_ >= height_) std::abort();  // the reveal read past the last row
        for (int i = 0; i < 3 * width_; ++i) {
            const size_t at = static_cast<size_t>(next_) * 3 * static_cast<size_t>(width_) + static_cast<size_t>(i);
            rgb[i] = size_ == 0 ? 0 : data_[at % size_];
        }
        ++next_;
        return Status::Ok();
    }

private:
    const uint8_t* data_;
    size_t size_;
    int width_;
    int height_;
    int next_ = 0;
};

void RevealBothWays(PictureRows& picture, int threshold, const GenerationSettings& settings)
{
    for (const bool withSettings : {false, true}) {
        RevealRequest request;
        request.threshold = threshold;
        if (withSettings) request.settings = &settings;
        CountedRows rows(picture.width());
        RevealSummary summary;
        const Status status = RevealDepth(picture, request, rows, summary);
        if (status.ok() && rows.rows != picture.height()) std::abort();  // a map of the picture's size
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) return 0;
    GenerationSettings settings;
    settings.patternWidth = 10 + data[0] % 60;
    settings.depthMapping = static_cast<DepthMapping>(data[1] % 3);
    settings.viewingMode = (data[1] & 4) != 0 ? ViewingMode::Converging : ViewingMode::Diverging;
    settings.depthFactor = 1 + data[2] % 100;
    const int threshold = data[3] % 4 == 0 ? data[3] : 0;

    // The bytes as a stereogram file.
    MemoryFileSystem files;
    files.Put("stereogram", std::vector<uint8_t>(data, data + size));
    if (auto file = files.OpenForReading("stereogram")) {
        StereogramFile stereogram;
        if (stereogram.Open(*file).ok() &&
            static_cast<long long>(stereogram.width()) * stereogram.height() <= kLargestRevealed) {
            RevealBothWays(stereogram, threshold, settings);
        }
    }

    // The bytes as raw pixels of a small picture.
    RawPicture raw(data + 4, size - 4, 1 + data[2] % 64, 1 + data[3] % 24);
    RevealBothWays(raw, threshold, settings);
    return 0;
}

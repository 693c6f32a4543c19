#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "imagefiles/BufferedInput.h"
#include "io/ByteFile.h"

struct spng_ctx;

namespace miragedots {

// What a PNG's header says, as our readers use it.
struct PngHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;
    bool interlaced = false;
};

// How reading a PNG's header went: refused by the size limits, a failed
// read of the file, or a header that is not a PNG's. Each reader says so
// in its own words.
enum class PngHeaderResult { Ok, TooLarge, ReadFailed, Damaged };

// A libspng decoder that pulls a ByteFile's bytes from its start, limited
// to pictures no larger than any source (or the limits given) and to a few
// megabytes of ancillary chunks. Shared by the PNG source reader, PNG
// backgrounds and the reveal's PNG stereograms. The decoder asks for a few
// bytes at a time (a chunk's length, type and CRC apart from its data), so
// the file is read in blocks: a file written in small chunks would
// otherwise cost several system calls a chunk.
class PngInput {
public:
    // Pictures wider or taller than the limits are refused on their header.
    explicit PngInput(ByteFile& file, uint32_t largestWidth = 0, uint32_t largestHeight = 0);
    ~PngInput();
    PngInput(const PngInput&) = delete;
    PngInput& operator=(const PngInput&) = delete;

    // A fresh decoder at the start of the file; false when there is no
    // memory for one or the file cannot go back to its start.
    bool Restart();
    spng_ctx* context() const { return context_; }

    // The header of the file, read by a decoder just restarted.
    PngHeaderResult ReadHeader(PngHeader& header) const;

private:
    // Exactly `length` bytes, or the end of the file, or a failed read.
    static int Read(spng_ctx*, void* user, void* destination, size_t length);

    BufferedInput input_;
    uint32_t largestWidth_;
    uint32_t largestHeight_;
    spng_ctx* context_ = nullptr;
};

// How reading an interlaced picture's passes went.
enum class PngPassesResult { Ok, NoMemory, Failed };

// Reads the image data of an interlaced picture whose decoder was started
// progressively: every scanline of every pass in turn, decoded into
// `scanline` (as long as a row of the whole picture), then handed to
// `take` with its pass (0 to 6), which keeps what it needs of it and
// answers false when it has no memory for it. The passes are read only as
// far as the file's data goes, so what `take` keeps grows with the data.
PngPassesResult DecodePngPasses(spng_ctx* context, std::vector<uint8_t>& scanline,
                                const std::function<bool(int pass, const uint8_t* scanline)>& take);

// The samples a pixel of a PNG colour type holds (alpha included).
int SamplesPerPixel(int colorType);

// True when the bytes begin with the PNG signature.
bool IsPngSignature(const uint8_t* start, size_t size);

}  // namespace miragedots

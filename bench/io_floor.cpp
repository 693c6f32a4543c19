// The cost of the files alone: reads a depth map line by line with the
// program's own readers and writes a black-and-white destination of the
// same size with the program's own writers, mapping each pixel trivially
// (its depth's lowest bit). A stereogram run cannot be faster than this.
//
//   io-floor SOURCE DESTINATION

#include <cstdio>
#include <memory>
#include <vector>

#include "imagefiles/BmpWriter.h"
#include "imagefiles/SourceHeader.h"
#include "imagefiles/TargaWriter.h"
#include "io/FileNames.h"
#include "io/PosixFile.h"

using namespace miragedots;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: io-floor SOURCE DESTINATION\n");
        return 2;
    }
    PosixFileOpener files;
    auto source = files.OpenForReading(argv[1]);
    auto destination = files.CreateForWriting(argv[2]);
    if (!source || !destination) return 1;
    const SourceReadOptions options{DepthMapping::MaximizeQuality, DepthChannel::Red, 0};
    SourceImageInfo info;
    if (!ReadSourceHeader(*source, options, info)) return 1;

    const bool targa = IsTargaName(argv[2]);
    const DestinationFormat format{OutputStyle::BlackWhiteRds, info.width, info.height, nullptr, &info};
    if (!(targa ? WriteTargaHeader(*destination, format) : WriteBmpHeader(*destination, format))) return 1;
    std::vector<uint8_t> raw(kSourceLineBytes), depth(kMaxSourceWidth + 64), values(kMaxSourceWidth + 64);
    std::vector<uint8_t> row(kDestinationLineBytes);
    for (int line = 0; line < info.height; ++line) {
        if (!ReadSourceLine(*source, info, options, raw.data(), depth.data())) return 1;
        for (int x = 0; x < info.width; ++x) values[static_cast<size_t>(x)] = depth[static_cast<size_t>(x)] & 1;
        const Status written = targa ? WriteTargaLine(*destination, format, values.data())
                                     : WriteBmpLine(*destination, format, values.data(), row.data());
        if (!written) return 1;
    }
    return 0;
}

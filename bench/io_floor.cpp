// The cost of the files alone: reads a depth map line by line with the
// program's own readers and writes a black-and-white destination of the
// same size with the program's own writers, mapping each pixel trivially
// (its depth's lowest bit). A stereogram run cannot be faster than this.
//
//   io-floor SOURCE DESTINATION

#include <cstdio>
#include <memory>
#include <vector>

#include "imagefiles/DestinationWriter.h"
#include "imagefiles/SourceReader.h"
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
    std::vector<uint8_t> raw(kSourceLineBytes), depth(kMaxSourceWidth + 64), values(kMaxSourceWidth + 64);
    std::vector<uint8_t> row(kDestinationLineBytes);
    std::unique_ptr<SourceReader> reader;
    if (!OpenSourceReader(*source, options, raw.data(), reader)) return 1;
    const SourceImageInfo& info = reader->Info();

    const DestinationKind kind = IsTargaName(argv[2]) ? DestinationKind::Targa : DestinationKind::Bmp;
    const std::unique_ptr<DestinationWriter> writer = MakeDestinationWriter(kind, *destination, row.data());
    if (!writer->WriteHeader(DestinationFormat{OutputStyle::BlackWhiteRds, info.width, info.height, nullptr, &info}))
        return 1;
    for (int line = 0; line < info.height; ++line) {
        if (!reader->ReadLine(depth.data())) return 1;
        for (int x = 0; x < info.width; ++x) values[static_cast<size_t>(x)] = depth[static_cast<size_t>(x)] & 1;
        if (!writer->WriteLine(values.data())) return 1;
    }
    return writer->Finish() && destination->Commit() ? 0 : 1;
}

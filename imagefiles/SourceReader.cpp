/*
 * Tells a depth map's format from its first bytes and hands the file to the matching reader.
 * Sniffing yields a kind, MakeSourceReader turns it into a reader, and Open has that reader take
 * in the header. A caller then either keeps the reader and asks it for lines, or keeps the header
 * and has a new reader made for each line.
 */
#include "SourceReader.h"

#include "imagefiles/BmpReader.h"
#include "imagefiles/DepthImageSourceReader.h"
#include "imagefiles/ImageSniff.h"
#include "imagefiles/SourceLimits.h"
#include "imagefiles/TargaReader.h"
#include "imagefiles/WideSource.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

// Reads the first bytes and sets info.kind from them.
Status SniffSource(ByteFile& file, SourceImageInfo& info)
{
    // The format is not known yet, so a Targa file gets this text too.
    if (!SniffSourceKind(file, info.kind)) return SourceReadFailure(messages::kReadingBmpFileHeader);
    return Status::Ok();
}

}  // namespace

bool SniffSourceKind(ByteFile& file, SourceKind& kind)
{
    SniffBytes start{};
    if (!ReadSniffBytes(file, start)) return false;
    // PNG, PGM/PPM and PFM files by their signatures first.
    kind = WideSourceKindOf(start.data(), start.size());
    if (!IsWideSource(kind)) kind = SniffImageKind(start);
    return true;
}

Status SourceReader::Open()
{
    const Status status = ReadHeader();
    // Rounds down: a width of 641 gives 320.
    info_.halfWidth = info_.width / 2;
    return status;
}

std::unique_ptr<SourceReader> MakeSourceReader(ByteFile& file, const SourceReadOptions& options, uint8_t* lineBytes,
                                               const SourceImageInfo& info)
{
    switch (info.kind) {
    case SourceKind::Bmp:
        return std::make_unique<BmpSourceReader>(file, options, lineBytes, info);
    case SourceKind::Targa:
        return std::make_unique<TargaSourceReader>(file, options, lineBytes, info);
    case SourceKind::Png:
    case SourceKind::Pnm:
    case SourceKind::Pfm:
    case SourceKind::Jpeg:
    case SourceKind::Webp:
        return std::make_unique<DepthImageSourceReader>(file, options, lineBytes, info);
    }
    return nullptr;
}

Status OpenSourceReader(ByteFile& file, const SourceReadOptions& options, uint8_t* lineBytes,
                        std::unique_ptr<SourceReader>& reader)
{
    SourceImageInfo info;
    // Cleared before sniffing, so a failed sniff leaves null and not the caller's earlier reader.
    reader.reset();
    if (const Status sniffed = SniffSource(file, info); !sniffed) return sniffed;
    reader = MakeSourceReader(file, options, lineBytes, info);
    return reader->Open();
}

Status ReadSourceHeader(ByteFile& file, const SourceReadOptions& options, SourceImageInfo& info)
{
    Status status = SniffSource(file, info);
    if (status) {
        // No line buffer is needed, as this reader is dropped before any ReadLine.
        const std::unique_ptr<SourceReader> reader = MakeSourceReader(file, options, nullptr, info);
        status = reader->Open();
        // Copied back even when Open fails, so a refused picture still reports its size.
        info = reader->Info();
    }
    info.halfWidth = info.width / 2;
    return status;
}

Status ReadSourceLine(ByteFile& file, const SourceImageInfo& info, const SourceReadOptions& options, uint8_t* rawLine,
                      uint8_t* depthLine)
{
    // This reader never runs Open, so the file must already stand on the wanted line. Its own
    // counters are lost afterwards; for Targa, a short read repeats the previous line only if the
    // same rawLine comes back.
    return MakeSourceReader(file, options, rawLine, info)->ReadLine(depthLine);
}

}  // namespace miragedots

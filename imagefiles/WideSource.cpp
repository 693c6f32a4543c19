/*
 * Chooses a depth map reader in two steps: the file's first bytes give a kind, and the kind gives
 * a new, unopened reader. A kind added here has to appear in all three functions, or a file would
 * be recognised and then find no reader.
 */
#include "WideSource.h"

#include "imagefiles/JpegReader.h"
#include "imagefiles/PfmReader.h"
#include "imagefiles/PngReader.h"
#include "imagefiles/PnmReader.h"
#include "imagefiles/WebpReader.h"

namespace miragedots {

SourceKind WideSourceKindOf(const uint8_t* start, size_t size)
{
    if (PngReader::Recognizes(start, size)) return SourceKind::Png;
    if (PnmReader::Recognizes(start, size)) return SourceKind::Pnm;
    if (PfmReader::Recognizes(start, size)) return SourceKind::Pfm;
    if (JpegReader::Recognizes(start, size)) return SourceKind::Jpeg;
    if (WebpReader::Recognizes(start, size)) return SourceKind::Webp;
    // Nothing matched, so this is a fallback and no proof that the file is a BMP.
    return SourceKind::Bmp;
}

bool IsWideSource(SourceKind kind)
{
    return kind == SourceKind::Png || kind == SourceKind::Pnm || kind == SourceKind::Pfm || kind == SourceKind::Jpeg ||
           kind == SourceKind::Webp;
}

std::unique_ptr<WideSourceReader> MakeWideSourceReader(SourceKind kind)
{
    switch (kind) {
    case SourceKind::Png:
        return std::make_unique<PngReader>();
    case SourceKind::Pnm:
        return std::make_unique<PnmReader>();
    case SourceKind::Pfm:
        return std::make_unique<PfmReader>();
    case SourceKind::Jpeg:
        return std::make_unique<JpegReader>();
    case SourceKind::Webp:
        return std::make_unique<WebpReader>();
    // The kinds that reach this null are those IsWideSource answers false for.
    default:
        return nullptr;
    }
}

}  // namespace miragedots

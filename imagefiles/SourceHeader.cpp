/*
 * Reads depth sources as either BMP or Targa: the first bytes settle info.kind, and that field
 * then routes the header and each later line to the matching reader. ReadSourceLine relies on the
 * info that ReadSourceHeader filled.
 */
#include "SourceHeader.h"

#include "imagefiles/BmpReader.h"
#include "imagefiles/ImageSniff.h"
#include "imagefiles/SourceLimits.h"
#include "imagefiles/TargaReader.h"

namespace miragedots {

Status ReadSourceHeader(ByteFile& file, const SourceReadOptions& options, SourceImageInfo& info)
{
    SniffBytes start{};
    // The format is not known yet, so a Targa file gets this text too.
    if (!ReadSniffBytes(file, start)) return SourceReadFailure("Unable to read source BITMAPFILEHEADER");
    info.kind = SniffImageKind(start);
    const Status status = info.kind == SourceKind::Bmp ? ReadBmpHeader(file, options, info) : ReadTargaHeader(file, info);
    // Computed before the status is returned, so a refused header gets it too; 641 pixels give
    // 320.
    info.halfWidth = info.width / 2;
    return status;
}

Status ReadSourceLine(ByteFile& file, const SourceImageInfo& info, const SourceReadOptions& options, uint8_t* rawLine,
                      uint8_t* depthLine)
{
    if (info.kind == SourceKind::Targa) return ReadTargaLine(file, info, options, rawLine, depthLine);
    return ReadBmpLine(file, info, options, rawLine, depthLine);
}

}  // namespace miragedots

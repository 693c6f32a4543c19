#include "SourceHeader.h"

#include <array>

#include "imagefiles/BmpFormat.h"
#include "imagefiles/BmpReader.h"
#include "imagefiles/LittleEndian.h"
#include "imagefiles/SourceLimits.h"
#include "imagefiles/TargaReader.h"

namespace miragedots {

Status ReadSourceHeader(ByteFile& file, const SourceReadOptions& options, SourceImageInfo& info)
{
    std::array<uint8_t, bmp::kFileHeaderSize> start{};
    if (!file.SeekToStart() || file.Read(start.data(), start.size()) < 0) {
        // The format is not known yet, so a Targa file gets this text too.
        return SourceReadFailure("Unable to read source BITMAPFILEHEADER");
    }
    Status status = Status::Ok();
    if (ReadU16(start.data()) == bmp::kBmSignature) {
        info.kind = SourceKind::Bmp;
        status = ReadBmpHeader(file, options, info);
    } else {
        info.kind = SourceKind::Targa;
        status = ReadTargaHeader(file, info);
    }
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

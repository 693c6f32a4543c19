/*
 * Turns a destination kind into a newly made writer, owned by the caller.
 */
#include "DestinationWriter.h"

#include "imagefiles/BmpWriter.h"
#include "imagefiles/PngDestination.h"
#include "imagefiles/TargaWriter.h"
#include "imagefiles/WebpDestination.h"

namespace miragedots {

std::unique_ptr<DestinationWriter> MakeDestinationWriter(DestinationKind kind, ByteFile& file, uint8_t* rowBytes)
{
    switch (kind) {
    case DestinationKind::Bmp:
        // The BMP writer alone takes rowBytes and keeps the pointer, so the buffer must outlive
        // it.
        return std::make_unique<BmpDestinationWriter>(file, rowBytes);
    case DestinationKind::Png:
        return std::make_unique<PngDestinationWriter>(file);
    case DestinationKind::Webp:
        return std::make_unique<WebpDestinationWriter>(file);
    case DestinationKind::Targa:
        return std::make_unique<TargaDestinationWriter>(file);
    }
    // Reached only when kind holds none of the four enumerators.
    return nullptr;
}

}  // namespace miragedots

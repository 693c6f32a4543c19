#include "TargaWriter.h"

namespace miragedots {

// Targa stereograms arrive with the Targa writer.
Status WriteTargaHeader(ByteFile&, const DestinationFormat&)
{
    return Status::Fail(FailureKind::Unsupported, "Destination File Error", "Unable to write destination TARGAFILEHEADER");
}

Status WriteTargaLine(ByteFile&, const DestinationFormat&, const uint8_t*, uint8_t*)
{
    return Status::Fail(FailureKind::Unsupported, "Destination File Error", "Unable to write destination image line");
}

}  // namespace miragedots

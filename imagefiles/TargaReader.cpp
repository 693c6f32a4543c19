#include "TargaReader.h"

namespace miragedots {

// Targa sources arrive with the Targa reader; until then they are refused.
Status ReadTargaHeader(ByteFile&, SourceImageInfo&)
{
    return Status::Fail(FailureKind::Unsupported, "Source File Error", "Targa Source file must be Type 1, 2 or 3");
}

Status ReadTargaLine(ByteFile&, const SourceImageInfo&, const SourceReadOptions&, uint8_t*, uint8_t*)
{
    return Status::Fail(FailureKind::Unsupported, "Source File Error", "Unable to read source image line");
}

}  // namespace miragedots

/*
 * Reads a picture's opening bytes from the start of its file, then tells BMP from Targa by the
 * first two.
 */
#include "ImageSniff.h"

#include "imagefiles/BmpFormat.h"
#include "imagefiles/LittleEndian.h"

namespace miragedots {

bool ReadSniffBytes(ByteFile& file, SniffBytes& start)
{
    return file.SeekToStart() && ReadRecord(file, start.data(), start.size());
}

SourceKind SniffImageKind(const SniffBytes& start)
{
    if (ReadU16(start.data()) == bmp::kBmSignature) return SourceKind::Bmp;
    return SourceKind::Targa;
}

}  // namespace miragedots

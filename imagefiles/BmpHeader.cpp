/*
 * Picks the BMP header fields the readers need out of raw little-endian bytes, without checking
 * any of them; judging the values is left to the caller.
 */
#include "BmpHeader.h"

#include "imagefiles/BmpFormat.h"
#include "imagefiles/LittleEndian.h"

namespace miragedots {

BmpHeader ParseBmpHeader(const uint8_t* fileHeader, const uint8_t* infoHeader)
{
    BmpHeader h;
    h.bfType = ReadU16(fileHeader + bmp::file_header::bfType);
    h.bfSize = ReadU32(fileHeader + bmp::file_header::bfSize);
    h.bfOffBits = ReadU32(fileHeader + bmp::file_header::bfOffBits);
    h.biSize = ReadU32(infoHeader + bmp::info_header::biSize);
    // Width and height are signed in the file: the bytes F6 FF FF FF read as -10, and a negative
    // height marks rows stored top first.
    h.biWidth = static_cast<int32_t>(ReadU32(infoHeader + bmp::info_header::biWidth));
    h.biHeight = static_cast<int32_t>(ReadU32(infoHeader + bmp::info_header::biHeight));
    h.biPlanes = ReadU16(infoHeader + bmp::info_header::biPlanes);
    h.biBitCount = ReadU16(infoHeader + bmp::info_header::biBitCount);
    h.biCompression = ReadU32(infoHeader + bmp::info_header::biCompression);
    h.biClrUsed = ReadU32(infoHeader + bmp::info_header::biClrUsed);
    return h;
}

}  // namespace miragedots

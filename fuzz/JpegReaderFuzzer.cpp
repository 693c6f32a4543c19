// Fuzz target: the JPEG readers over an in-memory file. The depth-map
// reader takes its options from the input's front, as the other wide
// readers' targets do; the reveal's pixel reader then reads the file that
// follows them.

#include "fuzz/PixelReaderFuzz.h"
#include "fuzz/WideReaderFuzz.h"
#include "imagefiles/JpegPixelReader.h"
#include "imagefiles/JpegReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    miragedots::fuzz::FuzzWideReader<miragedots::JpegReader>(data, size);
    miragedots::fuzz::InputBytes input(data, size);
    input.Take(miragedots::fuzz::kWideReaderOptionBytes);
    miragedots::fuzz::FuzzPixelReader<miragedots::JpegPixelReader>(input.Rest());
    return 0;
}

// Fuzz target: the Png depth-map reader over an in-memory file.

#include "fuzz/WideReaderFuzz.h"
#include "imagefiles/PngReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return miragedots::fuzz::FuzzWideReader<miragedots::PngReader>(data, size);
}

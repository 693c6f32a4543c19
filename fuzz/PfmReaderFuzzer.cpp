// Fuzz target: the Pfm depth-map reader over an in-memory file.

#include "fuzz/WideReaderFuzz.h"
#include "imagefiles/PfmReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return miragedots::fuzz::FuzzWideReader<miragedots::PfmReader>(data, size);
}

// Fuzz target: the Pnm depth-map reader over an in-memory file.

#include "fuzz/WideReaderFuzz.h"
#include "imagefiles/PnmReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return miragedots::fuzz::FuzzWideReader<miragedots::PnmReader>(data, size);
}

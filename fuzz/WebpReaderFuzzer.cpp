// Fuzz target: the WebP readers over an in-memory file. The depth-map
// reader takes its options from the input's front, as the other wide
// readers' targets do; the reveal's pixel reader then reads the file that
// follows them. libwebp decodes a picture whole when it is opened, so an
// input whose header announces more than the pixel budget is skipped
// before either reader sees it.

#include <webp/decode.h>

#include "fuzz/PixelReaderFuzz.h"
#include "fuzz/WideReaderFuzz.h"
#include "imagefiles/WebpPixelReader.h"
#include "imagefiles/WebpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fuzz = miragedots::fuzz;
    fuzz::InputBytes input(data, size);
    input.Take(fuzz::kWideReaderOptionBytes);
    const std::vector<uint8_t> file = input.Rest();
    int width = 0;
    int height = 0;
    if (WebPGetInfo(file.data(), file.size(), &width, &height) &&
        uint64_t(width) * uint64_t(height) > fuzz::kReaderPixelBudget) {
        return 0;
    }
    fuzz::FuzzWideReader<miragedots::WebpReader>(data, size);
    fuzz::FuzzPixelReader<miragedots::WebpPixelReader>(file);
    return 0;
}

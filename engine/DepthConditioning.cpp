#include "DepthConditioning.h"

namespace miragedots {

void SmoothDepthLine(uint8_t* depth, int n)
{
    if (n <= 0) return;
    const int last = depth[n - 1];
    // Upward in place: entries i+1 and i+2 are still unsmoothed at step i.
    for (int i = 0; i < n; ++i) {
        const int b = i + 1 < n ? depth[i + 1] : last;
        const int c = i + 2 < n ? depth[i + 2] : last;
        depth[i] = static_cast<uint8_t>((depth[i] + b + c) / 3);
    }
}

void InvertDepthLine(uint8_t* depth, int n, DepthMapping mapping)
{
    const int maximum = DepthMaximumOf(mapping);
    for (int i = 0; i < n; ++i) depth[i] = static_cast<uint8_t>(~depth[i] & maximum);
}

int GuideDotSizeOf(int height) { return height < 320 ? 10 : height / 32; }

void AddGuideDots(uint8_t* values, int width, int halfWidth, int patternWidth, int guideDotSize)
{
    const int right = halfWidth + patternWidth / 2;
    const int left = right - patternWidth;
    for (int j = 0; j < guideDotSize; ++j) {
        for (const int x : {left + j, right + j}) {
            if (x >= 0 && x < width) values[x] = 0;
        }
    }
}

}  // namespace miragedots

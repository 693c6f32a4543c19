#include "DepthConditioning.h"

namespace miragedots {

namespace {

template <class Level>
void SmoothLevels(Level* depth, int n)
{
    if (n <= 0) return;
    const int last = depth[n - 1];
    // Upward in place: entries i+1 and i+2 are still unsmoothed at step i.
    for (int i = 0; i < n; ++i) {
        const int b = i + 1 < n ? depth[i + 1] : last;
        const int c = i + 2 < n ? depth[i + 2] : last;
        depth[i] = static_cast<Level>((depth[i] + b + c) / 3);
    }
}

}  // namespace

void SmoothDepthLine(uint8_t* depth, int n) { SmoothLevels(depth, n); }

void SmoothDepthLine(uint16_t* depth, int n) { SmoothLevels(depth, n); }

void InvertDepthLine(uint8_t* depth, int n, DepthMapping mapping)
{
    const int maximum = DepthMaximumOf(mapping);
    for (int i = 0; i < n; ++i) depth[i] = static_cast<uint8_t>(~depth[i] & maximum);
}

void InvertDepthLine(uint16_t* depth, int n, DepthMapping mapping)
{
    if (mapping != DepthMapping::MaximizeLevels) {
        for (int i = 0; i < n; ++i) depth[i] = static_cast<uint16_t>(65535 - depth[i]);
        return;
    }
    // Whole levels of 16 colours: the byte level's inversion, at the wide
    // level that stands for it.
    for (int i = 0; i < n; ++i) depth[i] = static_cast<uint16_t>(257 * (~(depth[i] / 257) & 15));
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

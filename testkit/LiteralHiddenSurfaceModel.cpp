/*
 * Works out which pixels of one row must show the same dot, then colours the row from those links.
 * Depth levels become fractions, the fractions become an array in which an entry points at itself
 * or further right, and the colouring relies on that direction: going from the right, it finds a
 * linked pixel's partner already filled.
 */
#include "testkit/LiteralHiddenSurfaceModel.h"

#include <algorithm>

namespace miragedots::testing {

// The paper's DrawAutoStereogram for one row, its names and its order of
// arithmetic kept: Z float, mu double, zt float.
std::vector<int> LiteralHiddenSurfaceLinks(const std::vector<float>& Z, int E, double mu, bool visibilityTest)
{
    const int maxX = static_cast<int>(Z.size());
    const auto round = [](double X) { return (int)((X) + 0.5); };
    // Nearer points get smaller separations: with E = 90 and mu = 1/3, depth 0 gives 45 pixels and
    // depth 1 gives 36.
    const auto separation = [&](float z) { return round((1 - mu * z) * E / (2 - mu * z)); };
    // The mend: beyond either end of the row lies the far plane.
    const auto depthAt = [&](int column) { return column < 0 || column >= maxX ? 0.0f : Z[column]; };

    std::vector<int> same(static_cast<size_t>(maxX));
    for (int x = 0; x < maxX; x++) same[x] = x;
    for (int x = 0; x < maxX; x++) {
        int s = separation(Z[x]);
        int left = x - s / 2;
        // Adding s to left keeps an odd separation whole: s = 45 at x = 100 links 78 with 123.
        int right = left + s;
        if (0 <= left && right < maxX) {
            int visible = 1;
            if (visibilityTest) {
                int t = 1;
                float zt;
                do {
                    // The sight line's depth t columns away. It grows with t, so the search can
                    // end once it reaches 1, the nearest depth.
                    zt = Z[x] + 2 * (2 - mu * Z[x]) * t / (mu * E);
                    visible = depthAt(x - t) < zt && depthAt(x + t) < zt;
                    t++;
                } while (visible && zt < 1);
            }
            if (visible) {
                int k;
                // Follows the links already made from left, so that none is lost and each still
                // points right. With same[3] = 7, linking 3 to 5 gives same[3] = 5, then same[5] =
                // 7.
                for (k = same[left]; k != left && k != right; k = same[left])
                    if (k < right) {
                        left = k;
                    } else {
                        same[left] = right;
                        left = right;
                        right = k;
                    }
                same[left] = right;
            }
        }
    }
    return same;
}

// `largest` must not be 0; level 51 of 255 becomes 0.2.
std::vector<float> DepthsOfLevels(const std::vector<int>& levels, int largest)
{
    std::vector<float> Z;
    Z.reserve(levels.size());
    for (const int level : levels) Z.push_back(static_cast<float>(level) / static_cast<float>(largest));
    return Z;
}

std::vector<uint8_t> LiteralHiddenSurfaceRow(const std::vector<int>& same, const DotRule& rule,
                                             RandomGenerator& random)
{
    const int maxX = static_cast<int>(same.size());
    const bool dual = rule.style == OutputStyle::DualImageStereogram;
    const int bytes = dual ? rule.background.bytesPerPixel : 1;
    std::vector<uint8_t> pix(static_cast<size_t>(maxX) * static_cast<size_t>(bytes));
    for (int x = maxX - 1; x >= 0; x--) {
        if (same[x] == x) {
            const int r = random.NextRandom();
            if (dual) {
                const int column = x % rule.background.width;
                for (int b = 0; b < bytes; ++b) pix[x * bytes + b] = rule.background.pixels[column * bytes + b];
                continue;
            }
            // The low 14 bits run from 0 to 16383, so a threshold of 8192 turns half of the values
            // into dots.
            const int dot = (r & 16383) < rule.densityThreshold ? 1 : 0;
            switch (rule.style) {
            case OutputStyle::RandomColorRds: pix[x] = static_cast<uint8_t>(r & 15); break;
            case OutputStyle::CustomColorRds: pix[x] = static_cast<uint8_t>(std::clamp(rule.colorRow * dot, 0, 255)); break;
            default: pix[x] = static_cast<uint8_t>(dot); break;
            }
        } else {
            for (int b = 0; b < bytes; ++b) pix[x * bytes + b] = pix[same[x] * bytes + b];
        }
    }
    return pix;
}

}  // namespace miragedots::testing

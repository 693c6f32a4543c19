#include "scene/TextDepth.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/MessageTexts.h"
#include "scene/NearestSites.h"
#include "scene/TextLines.h"

namespace miragedots::scene {
namespace {

Status NoMemoryForText()
{
    return Status::Fail(FailureKind::OutOfMemory, messages::kSourceFileError, messages::kNoMemoryForText);
}

}  // namespace

std::vector<float> DepthOfCoverage(const CoverageMask& mask, int bevel)
{
    const size_t count = mask.coverage.size();
    if (bevel <= 0) {
        std::vector<float> depth(count);
        for (size_t k = 0; k < count; ++k) depth[k] = PlateauDepthOf(mask.coverage[k]);
        return depth;
    }
    std::vector<uint8_t> isSite(count);
    for (size_t k = 0; k < count; ++k) isSite[k] = mask.coverage[k] < CoverageMask::kFull;
    const std::vector<int32_t> nearest = NearestSites(mask.width, mask.height, isSite);
    isSite = {};
    // Made only now, so that the sites and the search for the nearest
    // never lie beside it.
    std::vector<float> depth(count);
    const size_t width = size_t(mask.width);
    for (size_t k = 0; k < count; ++k) {
        const int32_t site = nearest[k];
        if (site < 0) {
            depth[k] = 1;  // wholly covered, no edge anywhere
            continue;
        }
        const double dx = double(k % width) - double(size_t(site) % width);
        const double dy = double(k / width) - double(size_t(site) / width);
        // The site's centre lies (its coverage - 1/2) inside the edge.
        const double inside = std::sqrt(dx * dx + dy * dy) + double(mask.coverage[size_t(site)]) / CoverageMask::kFull - 0.5;
        depth[k] = float(std::clamp(inside / bevel, 0.0, 1.0));
    }
    return depth;
}

Status RenderTextCoverage(const TextSource& source, int width, int height, CoverageMask& mask)
{
    FontFile font;
    if (Status found = FindFont(source.font, font); !found) return found;
    try {
        return DrawTextCoverage(SplitTextLines(source.text), font, width, height, mask);
    } catch (const std::bad_alloc&) {
        return NoMemoryForText();
    }
}

Status RenderTextDepth(const TextSource& source, int width, int height, DepthPicture& picture)
{
    CoverageMask mask;
    if (Status drawn = RenderTextCoverage(source, width, height, mask); !drawn) return drawn;
    try {
        picture.width = width;
        picture.height = height;
        picture.depth = DepthOfCoverage(mask, source.bevel);
        picture.fullLow = 0;
        picture.fullHigh = 1;
    } catch (const std::bad_alloc&) {
        return NoMemoryForText();
    }
    return Status::Ok();
}

Status CheckTextSource(const TextSource& source)
{
    FontFile font;
    if (Status found = FindFont(source.font, font); !found) return found;
    return CheckTextCoverage(SplitTextLines(source.text), font);
}

}  // namespace miragedots::scene

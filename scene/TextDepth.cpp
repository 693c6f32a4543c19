/*
 * Turns text into depth by way of a coverage mask. The font is found first, then the split lines
 * are drawn into the mask, and PartsOfCoverage adds the table of nearest edge pixels when there is
 * a bevel. DepthAt works out a pixel from those parts, so the depth can be unrolled into floats or
 * read piecemeal with the same result.
 */
#include "scene/TextDepth.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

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

float TextDepthParts::DepthAt(size_t k) const
{
    if (bevel <= 0) return float(mask.coverage[k]) / CoverageMask::kFull;
    // Reached only with a bevel, since the table is empty without one.
    const int32_t site = nearest[k];
    if (site < 0) return 1;  // wholly covered, no edge anywhere
    const size_t width = size_t(mask.width);
    const double dx = double(k % width) - double(size_t(site) % width);
    const double dy = double(k / width) - double(size_t(site) / width);
    // The site's centre lies (its coverage - 1/2) inside the edge.
    const double inside = std::sqrt(dx * dx + dy * dy) + double(mask.coverage[size_t(site)]) / CoverageMask::kFull - 0.5;
    // With a bevel of 4, a site 3 pixels away and covered 51 of 255 gives 3 + 0.2 - 0.5 = 2.7, so
    // the depth is 0.675. An uncovered pixel that is its own site gives -0.5, which the clamp
    // raises to 0.
    return float(std::clamp(inside / bevel, 0.0, 1.0));
}

TextDepthParts PartsOfCoverage(CoverageMask mask, int bevel)
{
    TextDepthParts parts;
    parts.bevel = bevel;
    if (bevel > 0) {
        const size_t count = mask.coverage.size();
        std::vector<uint8_t> isSite(count);
        for (size_t k = 0; k < count; ++k) isSite[k] = mask.coverage[k] < CoverageMask::kFull;
        parts.nearest = NearestSites(mask.width, mask.height, isSite);
    }
    // Moved last, because the site search above still reads the mask.
    parts.mask = std::move(mask);
    return parts;
}

std::vector<float> DepthOfCoverage(const CoverageMask& mask, int bevel)
{
    const TextDepthParts parts = PartsOfCoverage(mask, bevel);
    std::vector<float> depth(mask.coverage.size());
    for (size_t k = 0; k < depth.size(); ++k) depth[k] = parts.DepthAt(k);
    return depth;
}

Status RenderTextParts(const TextSource& source, int width, int height, TextDepthParts& parts)
{
    FontFile font;
    if (Status found = FindFont(source.font, font); !found) return found;
    try {
        CoverageMask mask;
        if (Status drawn = DrawTextCoverage(SplitTextLines(source.text), font, width, height, mask); !drawn)
            return drawn;
        // Assigned only once drawing has succeeded, so a refusal leaves the caller's parts as they
        // were.
        parts = PartsOfCoverage(std::move(mask), source.bevel);
    } catch (const std::bad_alloc&) {
        return NoMemoryForText();
    }
    return Status::Ok();
}

Status RenderTextDepth(const TextSource& source, int width, int height, DepthPicture& picture)
{
    TextDepthParts parts;
    if (Status drawn = RenderTextParts(source, width, height, parts); !drawn) return drawn;
    try {
        picture.width = width;
        picture.height = height;
        picture.depth.assign(parts.mask.coverage.size(), 0);
        for (size_t k = 0; k < picture.depth.size(); ++k) picture.depth[k] = parts.DepthAt(k);
        // The range is fixed, not measured: strokes only 3 pixels deep under a bevel of 10 stay at
        // 0.3 of the span.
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

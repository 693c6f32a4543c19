/*
 * Opens the picture, begins a map of the same size, then has RevealDepth push each finished row
 * through GreyDepthRows into that map, one row at a time.
 */
#include "reveal/RevealIntoFile.h"

#include <optional>

namespace miragedots {

GreyDepthRows::GreyDepthRows(DepthMapFile& file, const SeparationLevels* levels, int width)
    : file_(file), asGreys_(levels != nullptr), greys_(static_cast<size_t>(width))
{
    // The table then stays all zero and unread, since WriteRow passes the rows straight through.
    if (levels == nullptr) return;
    for (int level = 0; level < 256; ++level) greyOf_[static_cast<size_t>(level)] = levels->GreyOf(static_cast<uint8_t>(level));
}

Status GreyDepthRows::WriteRow(const uint8_t* levels)
{
    if (!asGreys_) return file_.WriteRow(levels);
    for (size_t x = 0; x < greys_.size(); ++x) greys_[x] = greyOf_[levels[x]];
    return file_.WriteRow(greys_.data());
}

Status RevealIntoFile(ByteFile& stereogram, ByteFile& depthMap, bool png, const GenerationSettings* settings,
                      RevealSummary& summary)
{
    StereogramFile picture;
    if (Status opened = picture.Open(stereogram); !opened) return opened;
    DepthMapFile map;
    // The map's size comes from the picture, so Open has to succeed first.
    if (Status begun = map.Begin(depthMap, picture.width(), picture.height(), png); !begun) return begun;
    RevealRequest request;
    request.settings = settings;
    if (settings != nullptr && settings->oversample > 1) request.threshold = kBlendedDotsThreshold;
    std::optional<SeparationLevels> levels;
    if (settings != nullptr) levels = SeparationLevels::Inverting(*settings);
    // The constructor copies the 256 greys into its own table and does not keep the pointer to the
    // levels.
    GreyDepthRows rows(map, levels ? &*levels : nullptr, picture.width());
    return RevealDepth(picture, request, rows, summary);
}

}  // namespace miragedots

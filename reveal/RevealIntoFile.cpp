#include "reveal/RevealIntoFile.h"

#include <optional>

namespace miragedots {

Status GreyDepthRows::WriteRow(const uint8_t* levels)
{
    if (levels_ == nullptr) return file_.WriteRow(levels);
    for (size_t x = 0; x < greys_.size(); ++x) greys_[x] = levels_->GreyOf(levels[x]);
    return file_.WriteRow(greys_.data());
}

Status RevealIntoFile(ByteFile& stereogram, ByteFile& depthMap, bool png, const GenerationSettings* settings,
                      RevealSummary& summary)
{
    StereogramFile picture;
    if (Status opened = picture.Open(stereogram); !opened) return opened;
    DepthMapFile map;
    if (Status begun = map.Begin(depthMap, picture.width(), picture.height(), png); !begun) return begun;
    RevealRequest request;
    request.settings = settings;
    if (settings != nullptr && settings->oversample > 1) request.threshold = kBlendedDotsThreshold;
    std::optional<SeparationLevels> levels;
    if (settings != nullptr) levels = SeparationLevels::Inverting(*settings);
    GreyDepthRows rows(map, levels ? &*levels : nullptr, picture.width());
    return RevealDepth(picture, request, rows, summary);
}

}  // namespace miragedots

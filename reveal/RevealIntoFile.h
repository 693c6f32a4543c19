#pragma once

#include <cstdint>
#include <vector>

#include "engine/Status.h"
#include "io/ByteFile.h"
#include "reveal/RevealDepth.h"
#include "reveal/SeparationLevels.h"
#include "reveal/StereogramFile.h"

namespace miragedots {

// Revealed levels as greys into a depth-map file: through the settings'
// levels when there are settings, as they come otherwise (the stretch is
// already grey).
class GreyDepthRows : public LevelRows {
public:
    GreyDepthRows(DepthMapFile& file, const SeparationLevels* levels, int width)
        : file_(file), levels_(levels), greys_(static_cast<size_t>(width))
    {
    }
    Status WriteRow(const uint8_t* levels) override;

private:
    DepthMapFile& file_;
    const SeparationLevels* levels_;
    std::vector<uint8_t> greys_;
};

// Reveals the stereogram in `stereogram` (any picture StereogramFile reads)
// into `depthMap`, a grey picture of its size: PNG when `png` is set, PGM
// otherwise. With `settings` the levels are those of the settings' depth
// map, otherwise the separations found are stretched; settings that
// oversample made blended dots, which match within kBlendedDotsThreshold.
Status RevealIntoFile(ByteFile& stereogram, ByteFile& depthMap, bool png, const GenerationSettings* settings,
                      RevealSummary& summary);

}  // namespace miragedots

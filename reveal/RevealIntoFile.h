#pragma once

#include <array>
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
    GreyDepthRows(DepthMapFile& file, const SeparationLevels* levels, int width);
    Status WriteRow(const uint8_t* levels) override;

private:
    DepthMapFile& file_;
    bool asGreys_;
    std::array<uint8_t, 256> greyOf_{};  // each level's grey, with levels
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

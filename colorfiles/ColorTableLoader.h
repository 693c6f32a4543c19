#pragma once

#include <string>

#include "colorfiles/BaseColors.h"
#include "engine/ColorTables.h"
#include "engine/GenerationSettings.h"
#include "engine/RandomGenerator.h"
#include "engine/Status.h"
#include "imagefiles/ByteFile.h"
#include "imagefiles/SourceImageInfo.h"

namespace miragedots {

// What the loader reads besides the colour file.
struct ColorLoadContext {
    OutputStyle style = OutputStyle::BlackWhiteRds;
    bool destinationIsTarga = false;
    const SourceImageInfo* source = nullptr;  // its Targa descriptor sets the row order
    BaseColor backgroundChoice = BaseColor::Black;
    bool backgroundChoiceActive = false;
};

// Fills the colour tables for the two colour styles: from the colour
// definition file for the custom style, by random draws from the base
// colours for the random style.
Status LoadColorTables(FileOpener& files, const std::string& colorFilePath, const ColorLoadContext& context,
                       RandomGenerator& random, ColorTables& tables);

}  // namespace miragedots

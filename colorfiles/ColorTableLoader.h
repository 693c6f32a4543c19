#pragma once

#include <string>

#include "colorfiles/BaseColors.h"
#include "engine/ColorTables.h"
#include "engine/GenerationSettings.h"
#include "engine/RandomGenerator.h"
#include "engine/Status.h"
#include "imagefiles/SourceImageInfo.h"
#include "io/ByteFile.h"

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
// colours for the random style. Writes only the entries the file or the
// draws cover; entries written before a failure stay written.
//
// Failures, all with the caption "Color File Error": the file cannot be
// opened ("Unable to open color file") or read ("Unable to read color
// file"), a number outside 0 to 100 ("Color file values out of range"), a
// start line not below its end line ("End line must be larger than Start
// line"), any other style ("Not RANDOM or COLORFILE mode").
Status LoadColorTables(FileOpener& files, const std::string& colorFilePath, const ColorLoadContext& context,
                       RandomGenerator& random, ColorTables& tables);

}  // namespace miragedots

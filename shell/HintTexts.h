/*
 * Maps the panel's controls to the one-line hints shown for them. The lookup takes two steps:
 * HintOf turns a command into a Hint, and HintText turns that into its words. ColorFileButton, for
 * example, gives Hint::ColorFile, number 4, and then "Select color definition file." Both
 * functions are constexpr and keep no state, and the texts are string literals, so the pointers
 * stay valid for the whole run.
 */
#pragma once

#include "shell/CommandIds.h"

namespace miragedots::shell {

// The hints of the hint line, numbered as the panel's controls are listed.
enum class Hint : int {
    None = 0,
    // The values after this one count up by themselves to Exit = 15, so a hint inserted in the
    // middle renumbers those behind it.
    SourceFile = 1,
    DestinationFile,
    BackgroundFile,
    ColorFile,
    CreateColor,
    PatternWidth,
    PixelDensity,
    DepthFactor,
    DotsPerInch,
    BlackWhite,
    RandomColor,
    CustomColor,
    DualImage,
    Generate,  // also after every generation run
    Exit,      // also at start, after About, Help and Preferences, after minimising
};

// Never returns null: None gives an empty string, which leaves the line blank.
inline constexpr const char* HintText(Hint hint)
{
    // Without a default case, a compiler that checks enum switches can warn when a new Hint has no
    // text here.
    switch (hint) {
    case Hint::None: return "";
    case Hint::SourceFile: return "Select source image file. (16 color BMP, Targa, PNG, PGM/PPM or PFM)";
    case Hint::DestinationFile: return "Select destination image file.";
    case Hint::BackgroundFile: return "Select background file. (Must be Targa or BMP)";
    case Hint::ColorFile: return "Select color definition file.";
    case Hint::CreateColor: return "Create color definition file.";
    // The ranges in these texts are only words; changing a limit elsewhere means changing the text
    // by hand.
    case Hint::PatternWidth: return "Enter pattern width. (10 - 3000)";
    case Hint::PixelDensity: return "Enter pixel density. (1 - 99)";
    case Hint::DepthFactor: return "Enter pixel depth factor. (1 - 100)";
    case Hint::DotsPerInch: return "Enter target dots/inch. (10 - 4000)";
    case Hint::BlackWhite: return "MIRAGEDOTS will generate a Black & White RDS.";
    case Hint::RandomColor: return "MIRAGEDOTS will generate a Random Color RDS.";
    case Hint::CustomColor: return "MIRAGEDOTS will generate a Custom Color RDS - Use Color file.";
    case Hint::DualImage: return "MIRAGEDOTS will generate a Dual-Image Stereogram - Use Background file.";
    case Hint::Generate: return "Use generate to create the stereogram.";
    case Hint::Exit: return "Use exit to quit program.";
    }
    // Reached only by a number cast to Hint that matches no enumerator.
    return "";
}

// The hint a panel control's focus or command brings up; None for a menu command.
inline constexpr Hint HintOf(CommandId control)
{
    switch (control) {
    case CommandId::SourceFileButton: return Hint::SourceFile;
    case CommandId::DestinationFileButton: return Hint::DestinationFile;
    case CommandId::BackgroundFileButton: return Hint::BackgroundFile;
    case CommandId::ColorFileButton: return Hint::ColorFile;
    case CommandId::CreateColorButton: return Hint::CreateColor;
    case CommandId::PatternWidthField: return Hint::PatternWidth;
    case CommandId::PixelDensityField: return Hint::PixelDensity;
    case CommandId::DepthFactorField: return Hint::DepthFactor;
    case CommandId::DotsPerInchField: return Hint::DotsPerInch;
    case CommandId::BlackWhiteButton: return Hint::BlackWhite;
    case CommandId::RandomColorButton: return Hint::RandomColor;
    case CommandId::CustomColorButton: return Hint::CustomColor;
    case CommandId::DualImageButton: return Hint::DualImage;
    case CommandId::GenerateButton: return Hint::Generate;
    case CommandId::ExitButton: return Hint::Exit;
    // Commands without a hint of their own end here, so a new panel control shows an empty hint
    // until it gets a case above.
    default: return Hint::None;
    }
}

}  // namespace miragedots::shell

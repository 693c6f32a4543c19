#pragma once

namespace miragedots::shell {

// The texts of the hint line, by index 1 to 15 (slot 0 is empty).
inline constexpr int kHintCount = 16;
inline constexpr const char* kHintTexts[kHintCount] = {
    "",
    "Select source image file. (Must be Targa or 16 color BMP)",
    "Select destination image file.",
    "Select background file. (Must be Targa or BMP)",
    "Select color definition file.",
    "Create color definition file.",
    "Enter pattern width. (10 - 3000)",
    "Enter pixel density. (1 - 99)",
    "Enter pixel depth factor. (1 - 100)",
    "Enter target dots/inch. (10 - 4000)",
    "MIRAGEDOTS will generate a Black & White RDS.",
    "MIRAGEDOTS will generate a Random Color RDS.",
    "MIRAGEDOTS will generate a Custom Color RDS - Use Color file.",
    "MIRAGEDOTS will generate a Dual-Image Stereogram - Use Background file.",
    "Use generate to create the stereogram.",
    "Use exit to quit program.",
};

// Hints that more than one place brings up.
inline constexpr int kHintGenerate = 14;
inline constexpr int kHintExit = 15;

}  // namespace miragedots::shell

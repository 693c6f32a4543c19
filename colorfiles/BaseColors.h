#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace miragedots {

// The 16 named colours of the colour definition files and the random-colour
// style, in their fixed order.
enum class BaseColor : int {
    Black, LtRed, LtGreen, LtYellow, LtBlue, LtMagenta, LtCyan, White,
    Grey, Red, Green, Yellow, Blue, Magenta, Cyan, LtGrey,
};

inline constexpr int kBaseColorCount = 16;

struct ColorTriple {
    int red;
    int green;
    int blue;
};

struct BaseColorInfo {
    std::string_view name;
    ColorTriple percent;  // used when a colour file is written
    ColorTriple level;    // used by the random-colour fill
};

inline constexpr std::array<BaseColorInfo, kBaseColorCount> kBaseColors{{
    {"Black", {0, 0, 0}, {0, 0, 0}},
    {"LtRed", {100, 0, 0}, {255, 0, 0}},
    {"LtGreen", {0, 100, 0}, {0, 255, 0}},
    {"LtYellow", {100, 100, 0}, {255, 255, 0}},
    {"LtBlue", {0, 0, 100}, {0, 0, 255}},
    {"LtMagenta", {100, 0, 100}, {255, 0, 255}},
    {"LtCyan", {0, 100, 100}, {0, 255, 255}},
    {"White", {100, 100, 100}, {255, 255, 255}},
    {"Grey", {50, 50, 50}, {128, 128, 128}},
    {"Red", {50, 0, 0}, {128, 0, 0}},
    {"Green", {0, 50, 0}, {0, 128, 0}},
    {"Yellow", {50, 50, 0}, {128, 128, 0}},
    {"Blue", {0, 0, 50}, {0, 0, 128}},
    {"Magenta", {50, 0, 50}, {128, 0, 128}},
    {"Cyan", {0, 50, 50}, {0, 128, 128}},
    {"LtGrey", {75, 75, 75}, {192, 192, 192}},
}};

inline const BaseColorInfo& InfoOf(BaseColor color) { return kBaseColors[static_cast<size_t>(color)]; }

// The base colour of that name, compared without regard to letter case.
std::optional<BaseColor> BaseColorNamed(std::string_view name);

}  // namespace miragedots

#pragma once

#include <array>

#include "shell/CommandIds.h"

namespace miragedots::shell {

// Geometry of the main panel in client pixels, origin top left. Rectangles
// are (left, top, right, bottom) with right and bottom just outside what a
// fill covers; frames are drawn on all four edges.
struct PanelRect {
    int left;
    int top;
    int right;
    int bottom;
};

inline constexpr int kPanelWidth = 475;   // R, the client width
inline constexpr int kWindowHeight = 435; // menu bar and panel together

enum class ControlKind { PushButton, NumberField, StyleButton };

struct ControlPlacement {
    CommandId id;
    ControlKind kind;
    const char* text;
    int x;
    int y;
    int width;
    int height;
    bool createdEnabled;
};

// The 15 panel controls in creation order.
inline constexpr std::array<ControlPlacement, 15> kPanelControls{{
    {CommandId::SourceFileButton, ControlKind::PushButton, "&Source File...", 20, 20, 138, 23, true},
    {CommandId::DestinationFileButton, ControlKind::PushButton, "&Destination File...", 20, 50, 138, 23, true},
    {CommandId::BackgroundFileButton, ControlKind::PushButton, "&Background File...", 20, 80, 138, 23, false},
    {CommandId::ColorFileButton, ControlKind::PushButton, "&Color File...", 20, 110, 138, 23, false},
    {CommandId::CreateColorButton, ControlKind::PushButton, "C&reate Color...", 20, 140, 138, 23, false},
    {CommandId::PatternWidthField, ControlKind::NumberField, "60", 310, 145, 38, 17, true},
    {CommandId::PixelDensityField, ControlKind::NumberField, "50", 310, 171, 38, 17, true},
    {CommandId::DepthFactorField, ControlKind::NumberField, "50", 310, 197, 38, 17, true},
    {CommandId::DotsPerInchField, ControlKind::NumberField, "80", 310, 223, 38, 17, true},
    {CommandId::BlackWhiteButton, ControlKind::StyleButton, "Black && White RDS", 45, 268, 200, 22, true},
    {CommandId::RandomColorButton, ControlKind::StyleButton, "Random Color RDS", 45, 290, 200, 22, true},
    {CommandId::CustomColorButton, ControlKind::StyleButton, "Custom Color RDS", 45, 312, 200, 22, true},
    {CommandId::DualImageButton, ControlKind::StyleButton, "Dual-Image Stereogram", 45, 334, 200, 22, true},
    {CommandId::GenerateButton, ControlKind::PushButton, "&Generate", 379, 5, 80, 26, true},
    {CommandId::ExitButton, ControlKind::PushButton, "E&xit", 379, 37, 80, 26, true},
}};

// The four file-name boxes, in painting order.
enum class NameBox { Source, Destination, Background, ColorFile };
inline constexpr std::array<PanelRect, 4> kNameBoxes{{
    {171, 20, 348, 42},
    {171, 50, 348, 72},
    {171, 80, 348, 102},
    {171, 110, 348, 132},
}};

// The number fields' frames and labels, in panel order.
inline constexpr std::array<PanelRect, 4> kFieldFrames{{
    {307, 143, 348, 162},
    {307, 169, 348, 188},
    {307, 195, 348, 214},
    {307, 221, 348, 240},
}};
struct LabelSpec {
    const char* text;
    int x;
    int y;
};
inline constexpr std::array<LabelSpec, 4> kParameterLabels{{
    {"Pattern Width", 172, 145},
    {"Pixel Density", 172, 171},
    {"Depth Factor", 172, 197},
    {"Pixels/Inch", 172, 223},
}};

inline constexpr PanelRect kIconFrame{270, 287, 310, 327};
inline constexpr int kIconFrameThickness = 4;
inline constexpr int kIconX = 274;
inline constexpr int kIconY = 291;
inline constexpr int kIconSize = 32;

// The "Output Style" group's frame; its title stands at (30, 246).
inline constexpr PanelRect kStyleGroupFrame{20, 252, 347, 361};

// The progress bar spans at most this many pixels.
inline constexpr int kProgressSpan = 452;

// The bar's width after line lineIndex (from 0) of lineCount, 0 for none.
constexpr int ProgressWidth(int lineIndex, int lineCount)
{
    if (lineCount <= 0) return 0;
    return static_cast<int>(static_cast<long long>(kProgressSpan) * (lineIndex + 1) / lineCount);
}

}  // namespace miragedots::shell

#pragma once

namespace miragedots::shell {

// The main window's command ids: every menu item, panel button and number
// field ends as one of these, whatever sent it (menu, click, keyboard).
enum class CommandId : int {
    Exit = 256,
    About = 768,
    HelpContents = 1024,
    HelpSearch = 1280,
    ViewSource = 1792,
    ViewDestination = 2048,
    ViewBackground = 2304,
    RevealDepth = 11008,
    Preview = 11776,
    RevealPicture = 12032,
    TextAsSource = 12288,
    HiddenSurface = 12800,
    ModelView = 12544,
    Browse = 2560,
    Preferences = 2816,
    Diverging = 3072,
    Converging = 3328,
    EnableFilter = 3584,
    DisableFilter = 3840,
    MaximizeDepth = 4096,
    MaximizeQuality = 4352,
    MaximizeLevels = 4608,
    UseRed = 4864,
    AddGuideDots = 5120,
    NoGuideDots = 5376,
    UseGreen = 5632,
    UseBlue = 5888,
    // Options > Oversampling: samples a pixel.
    Oversample1 = 9984,
    Oversample2 = 10240,
    Oversample3 = 11264,
    Oversample4 = 10496,
    Oversample6 = 11520,
    Oversample8 = 10752,
    // The panel controls; each control's id is also its command.
    ExitButton = 6144,
    GenerateButton = 6400,
    SourceFileButton = 6656,
    DestinationFileButton = 6912,
    BackgroundFileButton = 7168,
    ColorFileButton = 7424,
    CreateColorButton = 7680,
    PatternWidthField = 7936,
    PixelDensityField = 8192,
    DepthFactorField = 8448,
    DotsPerInchField = 8704,
    BlackWhiteButton = 8960,
    RandomColorButton = 9216,
    CustomColorButton = 9472,
    DualImageButton = 9728,
};

}  // namespace miragedots::shell

#pragma once

#include <cstdint>
#include <string>

namespace miragedots {

enum class OutputStyle : int {
    BlackWhiteRds = 1,
    RandomColorRds = 2,
    CustomColorRds = 4,
    DualImageStereogram = 8,
};

enum class DepthMapping { MaximizeLevels, MaximizeQuality, MaximizeDepth };
enum class ViewingMode { Diverging, Converging };
enum class DepthChannel : int { Red = 0, Green = 1, Blue = 2 };

// Which values of a PNG, PGM/PPM or PFM source span the depth levels.
struct DepthRange {
    enum class Kind {
        Full,      // the format's own range: 0 to 2^bits - 1, or 0 to maxval
        Auto,      // the file's smallest and largest finite value
        Explicit,  // minimum to maximum, values beyond them clipped
    };
    Kind kind = Kind::Full;
    double minimum = 0;
    double maximum = 0;

    static DepthRange Full() { return DepthRange{}; }
    static DepthRange Auto() { return DepthRange{Kind::Auto, 0, 0}; }
    static DepthRange Between(double low, double high) { return DepthRange{Kind::Explicit, low, high}; }

    bool operator==(const DepthRange&) const = default;
};

// Accepted range of a numeric setting; the shell's entry fields and the
// command line refuse values outside it, the job trusts them.
struct SettingRange {
    int minimum;
    int maximum;
    constexpr bool Contains(long long value) const { return value >= minimum && value <= maximum; }
};

inline constexpr SettingRange kPatternWidthRange{10, 3000};
inline constexpr SettingRange kPixelDensityRange{1, 99};
inline constexpr SettingRange kDepthFactorRange{1, 100};
inline constexpr SettingRange kDotsPerInchRange{10, 4000};

// Every parameter of a run, with the values the program starts with.
struct GenerationSettings {
    OutputStyle outputStyle = OutputStyle::BlackWhiteRds;
    int patternWidth = 60;
    int pixelDensity = 50;
    int depthFactor = 50;
    int dotsPerInch = 80;
    ViewingMode viewingMode = ViewingMode::Diverging;
    bool filterEnabled = false;
    DepthMapping depthMapping = DepthMapping::MaximizeLevels;
    bool guideDots = false;
    DepthChannel depthChannel = DepthChannel::Red;

    std::string sourcePath;
    std::string destinationPath;
    std::string backgroundPath;
    std::string colorFilePath;

    bool sourceIsTarga = false;
    bool destinationIsTarga = false;
    bool backgroundIsTarga = false;
    // A PNG, PGM/PPM or PFM source (by its content, see job/SourceKinds),
    // a PNG destination or background (by their names' endings).
    bool sourceIsDepthImage = false;
    bool destinationIsPng = false;
    // A WebP destination (its name ends in ".webp"): made as a PNG one is,
    // the same pixels in a lossless WebP picture.
    bool destinationIsWebp = false;
    bool backgroundIsPng = false;

    // PNG, PGM/PPM and PFM sources: the range of values that spans the
    // depth levels (the format's default when not given), and whether dark
    // rather than bright is near.
    DepthRange depthRange;
    bool depthRangeGiven = false;
    bool nearIsDark = false;

    // Each line is made N times as wide and blended back: sub-pixel
    // separations. 1 is the plain whole-pixel stereogram.
    int oversample = 1;

    // Lines by the symmetric linking with a visibility test (Thimbleby,
    // Inglis and Witten, 1994) instead of the pattern walk; the depth
    // mapping does not apply.
    bool hiddenSurface = false;

    // Every field, so that a field added above takes part (the window's
    // preview is remade when any of them changes).
    bool operator==(const GenerationSettings&) const = default;
};

// A source that the window and the command line treat as a Targa source
// (its depth mapping, the depth factor, the smoothing filter): a Targa
// file, or a PNG, PGM/PPM or PFM depth map.
inline bool TreatedAsTarga(const GenerationSettings& settings)
{
    return settings.sourceIsTarga || settings.sourceIsDepthImage;
}

// A PNG or WebP destination: any source goes with it, its rows are stored
// top row first, and it holds full colour.
inline bool DestinationIsPngOrWebp(const GenerationSettings& settings)
{
    return settings.destinationIsPng || settings.destinationIsWebp;
}

// The left margin of a depth line: half the pattern width, except in the
// dual-image style and for hidden-surface lines, whose depth lines have
// none (output pixel x shows source pixel x).
inline int DepthMarginOf(const GenerationSettings& settings)
{
    if (settings.hiddenSurface) return 0;
    return settings.outputStyle == OutputStyle::DualImageStereogram ? 0 : settings.patternWidth / 2;
}

// The mapping a source gets unless one is asked for; the window applies it
// when a source is picked and the command line when --mapping is absent, so
// both make the same picture. A BMP source's 16 colours are its levels; a
// Targa source (or one treated as one) gets Maximize Depth when converging, Maximize Quality when
// diverging.
inline DepthMapping DefaultDepthMappingFor(const GenerationSettings& settings)
{
    if (!TreatedAsTarga(settings)) return DepthMapping::MaximizeLevels;
    return settings.viewingMode == ViewingMode::Converging ? DepthMapping::MaximizeDepth
                                                           : DepthMapping::MaximizeQuality;
}

// The largest depth level that inversion reflects about.
inline int DepthMaximumOf(DepthMapping mapping)
{
    return mapping == DepthMapping::MaximizeLevels ? 15 : 255;
}

}  // namespace miragedots

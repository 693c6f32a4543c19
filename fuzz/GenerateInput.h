#pragma once

// The input of the run's fuzz targets (generate, generate_gif): the
// settings, each brought into its accepted range, a read or write to fail,
// the lengths of the source and the background, then the three files.

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "imagefiles/LittleEndian.h"
#include "imagefiles/SourceImageInfo.h"
#include "io/MemoryFile.h"
#include "job/GenerateStereogram.h"

namespace miragedots::fuzz {

using Bytes = std::vector<uint8_t>;

inline constexpr char kSource[] = "source";
inline constexpr char kBackground[] = "background";
inline constexpr char kColors[] = "colors.mdc";
inline constexpr char kDestination[] = "destination";

class Messages : public MessageReporter {
public:
    void ReportError(const Message& message) override { shown.push_back(message); }
    std::vector<Message> shown;
};

class Progress : public ProgressReporter {
public:
    void ClearStatusLine() override {}
    void ShowProgress(int, int) override {}
};

inline OutputStyle StyleOf(uint8_t byte)
{
    constexpr OutputStyle kStyles[] = {OutputStyle::BlackWhiteRds, OutputStyle::RandomColorRds,
                                       OutputStyle::CustomColorRds, OutputStyle::DualImageStereogram};
    return kStyles[byte % 4];
}

inline void ReadSettings(InputBytes& input, ProgramState& state)
{
    GenerationSettings& s = state.settings;
    s.outputStyle = StyleOf(input.Byte());
    s.patternWidth = input.InRange(kPatternWidthRange.minimum, kPatternWidthRange.maximum);
    s.pixelDensity = input.InRange(kPixelDensityRange.minimum, kPixelDensityRange.maximum);
    s.depthFactor = input.InRange(kDepthFactorRange.minimum, kDepthFactorRange.maximum);
    s.dotsPerInch = input.InRange(kDotsPerInchRange.minimum, kDotsPerInchRange.maximum);
    const uint8_t flags = input.Byte();
    s.viewingMode = flags & 1 ? ViewingMode::Converging : ViewingMode::Diverging;
    s.filterEnabled = (flags & 2) != 0;
    s.guideDots = (flags & 4) != 0;
    s.destinationIsTarga = (flags & 8) != 0;
    state.backgroundChoiceActive = (flags & 16) != 0;
    const uint8_t choices = input.Byte();
    s.depthMapping = static_cast<DepthMapping>((choices & 15) % 3);
    s.depthChannel = static_cast<DepthChannel>((choices >> 4) % 3);
    state.backgroundChoice = static_cast<BaseColor>(input.Byte() % 16);
    state.random.SeedRandom(input.U16());
    s.sourcePath = kSource;
    s.backgroundPath = kBackground;
    s.colorFilePath = kColors;
    s.destinationPath = kDestination;
}

// Width and height as a header announces them; 0 where the file is too
// short to say.
struct Announced {
    uint64_t width = 0;
    uint64_t height = 0;
};

inline Announced AnnouncedSize(const Bytes& file, bool background)
{
    const auto u16 = [&](size_t at) { return at + 2 <= file.size() ? uint64_t{ReadU16(&file[at])} : 0; };
    const auto i32 = [&](size_t at) {
        if (at + 4 > file.size()) return uint64_t{0};
        const int64_t value = static_cast<int32_t>(ReadU32(&file[at]));
        return static_cast<uint64_t>(value < 0 ? -value : value);
    };
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') {
        // The source reader takes the low 16 bits, the background reader all 32.
        return background ? Announced{i32(18), i32(22)} : Announced{u16(18), u16(22)};
    }
    return Announced{u16(12), u16(14)};
}

// The work a run would do: every line is the margin, the picture and, in
// the dual-image style, a background row.
inline bool WithinBudget(const ProgramState& state, const Bytes& source, const Bytes& background,
                         uint64_t budget = kRunPixelBudget)
{
    const Announced picture = AnnouncedSize(source, false);
    if (picture.width > kMaxSourceWidth || picture.height > kMaxSourceHeight) return true;  // refused at once
    uint64_t perLine = picture.width + uint64_t(state.settings.patternWidth / 2);
    if (state.settings.outputStyle == OutputStyle::DualImageStereogram)
        perLine += std::min<uint64_t>(AnnouncedSize(background, true).width, kMaxSourceWidth) * 4;
    return picture.height * perLine <= budget;
}

// A run's files and options, read from the front of the input.
struct RunInput {
    ProgramState state;
    uint8_t fault = 0;  // 240 + n: the n-th read fails, 224 + n: the n-th write
    Bytes source;
    Bytes background;
    Bytes colors;

    // The source, background and colour file, with the fault armed.
    void PutFiles(MemoryFileSystem& files) const
    {
        files.Put(kSource, source);
        files.Put(kBackground, background);
        files.Put(kColors, colors);
        if (fault >= 240) files.FailReadCall(fault - 239);
        else if (fault >= 224) files.FailWriteCall(fault - 223);
    }
};

inline RunInput ReadRunInput(InputBytes& input)
{
    RunInput run;
    ReadSettings(input, run.state);
    run.fault = input.Byte();
    const uint32_t sourceLength = input.U32();
    const uint32_t backgroundLength = input.U32();
    run.source = input.Take(sourceLength);
    run.background = input.Take(backgroundLength);
    run.colors = input.Rest();
    return run;
}

}  // namespace miragedots::fuzz

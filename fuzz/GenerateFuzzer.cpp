// Fuzz target: a whole run, GenerateStereogram, from a fuzzed source (and
// background and colour file) to an in-memory destination. Input: the
// settings, each brought into its accepted range, a read or write to fail,
// the lengths of the source and the background, then the three files.

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "imagefiles/BmpFormat.h"
#include "imagefiles/LittleEndian.h"
#include "imagefiles/TargaFormat.h"
#include "io/MemoryFile.h"
#include "job/GenerateStereogram.h"

using namespace miragedots;
using Bytes = std::vector<uint8_t>;

namespace {

const char kSource[] = "source";
const char kBackground[] = "background";
const char kColors[] = "colors.mdc";
const char kDestination[] = "destination";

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

OutputStyle StyleOf(uint8_t byte)
{
    constexpr OutputStyle kStyles[] = {OutputStyle::BlackWhiteRds, OutputStyle::RandomColorRds,
                                       OutputStyle::CustomColorRds, OutputStyle::DualImageStereogram};
    return kStyles[byte % 4];
}

void ReadSettings(fuzz::InputBytes& input, ProgramState& state)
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

Announced AnnouncedSize(const Bytes& file, bool background)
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
bool WithinBudget(const ProgramState& state, const Bytes& source, const Bytes& background)
{
    const Announced picture = AnnouncedSize(source, false);
    if (picture.width > kMaxSourceWidth || picture.height > kMaxSourceHeight) return true;  // refused at once
    uint64_t perLine = picture.width + uint64_t(state.settings.patternWidth / 2);
    if (state.settings.outputStyle == OutputStyle::DualImageStereogram)
        perLine += std::min<uint64_t>(AnnouncedSize(background, true).width, kMaxSourceWidth) * 4;
    return picture.height * perLine <= fuzz::kRunPixelBudget;
}

bool IsCaption(const std::string& caption)
{
    for (const char* known : {"Source File Error", "Destination File Error", "Color File Error",
                              "Background File Error", "Error Message"})
        if (caption == known) return true;
    return false;
}

// Job messages of the steps before the destination is created.
bool EndedBeforeTheDestination(const std::vector<Message>& shown)
{
    for (const Message& m : shown) {
        if (m.caption != "Error Message") continue;
        for (const char* text : {"Error opening Source File", "Error trying to read Source File header",
                                 "Error trying to read Background File header", "Error trying to set up color arrays",
                                 "Error trying to open Destination File"})
            if (m.text == text) return true;
        if (m.text.rfind("Error trying to allocate", 0) == 0 || m.text.rfind("Separation out of range", 0) == 0)
            return true;
    }
    return false;
}

// The size the written header announces for the whole file.
uint64_t AnnouncedFileSize(const Bytes& file)
{
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') return file.size() >= 6 ? ReadU32(&file[2]) : 0;
    if (file.size() < kTargaHeaderSize) return 0;
    const uint64_t mapBytes = file[targa::header::colorMapType] != 0
                                  ? uint64_t{ReadU16(&file[targa::header::colorMapLength])} *
                                        targa::BytesForBits(file[targa::header::colorMapEntrySize])
                                  : 0;
    const uint64_t pixels =
        uint64_t{ReadU16(&file[targa::header::width])} * ReadU16(&file[targa::header::height]);
    return kTargaHeaderSize + file[targa::header::idLength] + mapBytes +
           pixels * targa::BytesForBits(file[targa::header::pixelDepth]);
}

void CheckCompleted(const ProgramState& state, const MemoryFileSystem& files, const Bytes& source)
{
    const auto written = files.Get(kDestination);
    FUZZ_CHECK(written.has_value());
    FUZZ_CHECK(written->size() == AnnouncedFileSize(*written));
    const Announced picture = AnnouncedSize(source, false);
    const Announced stereogram = AnnouncedSize(*written, true);
    FUZZ_CHECK(stereogram.width == picture.width && stereogram.height == picture.height);
    const bool bmp = written->size() >= 2 && (*written)[0] == 'B' && (*written)[1] == 'M';
    FUZZ_CHECK(state.settings.destinationIsTarga == !bmp);
}

void CheckFailed(const std::vector<Message>& shown, const MemoryFileSystem& files)
{
    FUZZ_CHECK(!shown.empty());
    for (const Message& m : shown) FUZZ_CHECK(IsCaption(m.caption) && !m.text.empty());
    // Every failure ends with the run's own message, except a line that
    // cannot be read, whose reader's message stands alone.
    const Message& last = shown.back();
    FUZZ_CHECK(last.caption == "Error Message" || last.text == "Unable to read source image line" ||
               last.text == "Unable to read background image line");
    if (EndedBeforeTheDestination(shown)) FUZZ_CHECK(!files.Exists(kDestination));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::InputBytes input(data, size);
    ProgramState state;
    ReadSettings(input, state);
    const uint8_t fault = input.Byte();
    const uint32_t sourceLength = input.U32();
    const uint32_t backgroundLength = input.U32();
    const Bytes source = input.Take(sourceLength);
    const Bytes background = input.Take(backgroundLength);
    const Bytes colors = input.Rest();
    if (!WithinBudget(state, source, background)) return 0;

    MemoryFileSystem files;
    files.Put(kSource, source);
    files.Put(kBackground, background);
    files.Put(kColors, colors);
    if (fault >= 240) files.FailReadCall(fault - 239);
    else if (fault >= 224) files.FailWriteCall(fault - 223);

    Messages messages;
    Progress progress;
    const JobEnvironment environment{files, messages, progress};
    const JobOutcome outcome = GenerateStereogram(state, environment);

    // Nothing the run only reads is ever changed.
    FUZZ_CHECK(files.Get(kSource) == source && files.Get(kBackground) == background && files.Get(kColors) == colors);
    if (outcome == JobOutcome::Completed) {
        FUZZ_CHECK(messages.shown.empty());
        CheckCompleted(state, files, source);
    } else {
        CheckFailed(messages.shown, files);
    }
    return 0;
}

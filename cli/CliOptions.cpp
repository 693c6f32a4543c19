#include "CliOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "engine/GenerationSettings.h"
#include "engine/MessageTexts.h"
#include "engine/OversampleTable.h"
#include "io/FileNames.h"
#include "io/PosixFile.h"
#include "job/SourceKinds.h"
#include "job/TextSource.h"

namespace miragedots::cli {
namespace {

// The numbers a frame sequence starts from, and its frame rates.
constexpr SettingRange kFirstFrameRange{0, 999999999};
constexpr SettingRange kFramesPerSecondRange{1, 50};
constexpr SettingRange kShimmerRange{1, 1000000};
// The largest frame position --frames takes.
constexpr long long kLastFramePosition = 999999999;

std::optional<long long> ParseWholeNumber(const std::string& text)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// "full", "auto" or "MIN:MAX" with MIN below MAX, both finite numbers.
std::optional<DepthRange> ParseDepthRange(const std::string& text)
{
    if (text == "full") return DepthRange::Full();
    if (text == "auto") return DepthRange::Auto();
    const size_t colon = text.find(':', 1);
    if (colon == std::string::npos) return std::nullopt;
    double low = 0;
    double high = 0;
    const char* first = text.data();
    const char* middle = first + colon;
    const char* last = first + text.size();
    const auto lowRead = std::from_chars(first, middle, low);
    const auto highRead = std::from_chars(middle + 1, last, high);
    if (lowRead.ec != std::errc() || lowRead.ptr != middle || highRead.ec != std::errc() || highRead.ptr != last)
        return std::nullopt;
    if (!std::isfinite(low) || !std::isfinite(high) || !(low < high)) return std::nullopt;
    return DepthRange::Between(low, high);
}

// "A-B" (A to B inclusive, A at most B) or "A-" (from A to the end), both
// whole numbers from 0.
bool ParseSlice(const std::string& text, long long& first, std::optional<long long>& last)
{
    const size_t dash = text.find('-');
    if (dash == std::string::npos || dash == 0) return false;
    const auto from = ParseWholeNumber(text.substr(0, dash));
    if (!from || *from < 0 || *from > kLastFramePosition) return false;
    first = *from;
    last.reset();
    if (dash + 1 == text.size()) return true;
    const auto to = ParseWholeNumber(text.substr(dash + 1));
    if (!to || *to < *from || *to > kLastFramePosition) return false;
    last = *to;
    return true;
}

std::optional<double> ParseDecimal(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "WxH" (or "WXH"), both whole numbers within the sources' limits.
bool ParseSize(const std::string& text, int& width, int& height)
{
    const size_t cross = text.find_first_of("xX");
    if (cross == std::string::npos) return false;
    const auto w = ParseWholeNumber(text.substr(0, cross));
    const auto h = ParseWholeNumber(text.substr(cross + 1));
    if (!w || !h || !kSceneWidthRange.Contains(*w) || !kSceneHeightRange.Contains(*h)) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

// "YAW,PITCH" or "YAW,PITCH,ROLL" in degrees, each from -360 to 360.
bool ParseView(const std::string& text, scene::ModelView& view)
{
    std::vector<double> angles;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const auto angle = ParseDecimal(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!angle || std::abs(*angle) > 360) return false;
        angles.push_back(*angle);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (angles.size() < 2 || angles.size() > 3) return false;
    view.yaw = angles[0];
    view.pitch = angles[1];
    view.roll = angles.size() == 3 ? angles[2] : 0;
    return true;
}

template <class Enum>
std::optional<Enum> ParseChoice(const std::string& text, const std::map<std::string, Enum>& choices)
{
    const auto found = choices.find(text);
    if (found == choices.end()) return std::nullopt;
    return found->second;
}

class Parser {
public:
    explicit Parser(CliRequest& request) : request_(request) {}

    // Applies one option that takes a value; false (with the error set) when
    // the value is not acceptable.
    bool ApplyValue(const std::string& option, const std::string& value);
    bool ApplyFlag(const std::string& option);
    bool IsValueOption(const std::string& option) const;
    bool IsFlag(const std::string& option) const;

private:
    bool Number(const std::string& option, const std::string& value, SettingRange range, int& field);
    bool Refuse(const std::string& text)
    {
        request_.usageError = text;
        return false;
    }

    CliRequest& request_;
};

bool Parser::IsValueOption(const std::string& option) const { return TakesValue(option); }

bool Parser::IsFlag(const std::string& option) const
{
    return option == "--converging" || option == "--filter" || option == "--guide-dots" || option == "--quiet" ||
           option == "--same-dots" || option == "--join" || option == "--hidden-surface" || option == "--stats";
}

bool Parser::Number(const std::string& option, const std::string& value, SettingRange range, int& field)
{
    const auto number = ParseWholeNumber(value);
    if (!number || !range.Contains(*number)) {
        return Refuse(option + " must be a whole number from " + std::to_string(range.minimum) + " to " +
                      std::to_string(range.maximum) + ", not '" + value + "'");
    }
    field = static_cast<int>(*number);
    return true;
}

bool Parser::ApplyValue(const std::string& option, const std::string& value)
{
    GenerationSettings& s = request_.settings;
    if (option == "--pattern-width") return Number(option, value, kPatternWidthRange, s.patternWidth);
    if (option == "--density") return Number(option, value, kPixelDensityRange, s.pixelDensity);
    if (option == "--depth-factor") return Number(option, value, kDepthFactorRange, s.depthFactor);
    if (option == "--dpi") return Number(option, value, kDotsPerInchRange, s.dotsPerInch);
    if (option == "--seed") {
        int seed = 0;
        if (!Number(option, value, SettingRange{0, 65535}, seed)) return false;
        request_.seed = static_cast<uint16_t>(seed);
        return true;
    }
    if (option == "--oversample") {
        const auto factor = ParseWholeNumber(value);
        // 1 is the plain stereogram.
        if (!factor || *factor < 1 || *factor > 8 || (*factor != 1 && !IsOversampleFactor(static_cast<int>(*factor))))
            return Refuse("--oversample must be 1, 2, 3, 4, 6 or 8, not '" + value + "'");
        s.oversample = static_cast<int>(*factor);
        return true;
    }
    if (option == "--first") {
        int first = 0;
        if (!Number(option, value, kFirstFrameRange, first)) return false;
        request_.frames.first = first;
        request_.frames.firstGiven = true;
        return true;
    }
    if (option == "--fps") {
        if (!Number(option, value, kFramesPerSecondRange, request_.frames.framesPerSecond)) return false;
        request_.frames.framesPerSecondGiven = true;
        return true;
    }
    if (option == "--shimmer") return Number(option, value, kShimmerRange, request_.frames.shimmer);
    if (option == "--frames") {
        if (!ParseSlice(value, request_.frames.sliceFirst, request_.frames.sliceLast))
            return Refuse("--frames must be A-B (frames A to B, counted from 0, A at most B) or A- (from A to the "
                          "end), not '" + value + "'");
        request_.frames.sliceGiven = true;
        return true;
    }
    if (option == "--style") {
        const auto style = ParseChoice<OutputStyle>(value, {{"bw", OutputStyle::BlackWhiteRds},
                                                            {"random", OutputStyle::RandomColorRds},
                                                            {"custom", OutputStyle::CustomColorRds},
                                                            {"dual", OutputStyle::DualImageStereogram}});
        if (!style) return Refuse("--style must be bw, random, custom or dual, not '" + value + "'");
        s.outputStyle = *style;
        return true;
    }
    if (option == "--mapping") {
        const auto mapping = ParseChoice<DepthMapping>(value, {{"levels", DepthMapping::MaximizeLevels},
                                                               {"quality", DepthMapping::MaximizeQuality},
                                                               {"depth", DepthMapping::MaximizeDepth}});
        if (!mapping) return Refuse("--mapping must be levels, quality or depth, not '" + value + "'");
        s.depthMapping = *mapping;
        request_.mappingGiven = true;
        return true;
    }
    if (option == "--channel") {
        const auto channel = ParseChoice<DepthChannel>(
            value, {{"red", DepthChannel::Red}, {"green", DepthChannel::Green}, {"blue", DepthChannel::Blue}});
        if (!channel) return Refuse("--channel must be red, green or blue, not '" + value + "'");
        s.depthChannel = *channel;
        return true;
    }
    if (option == "--near") {
        const auto dark = ParseChoice<bool>(value, {{"bright", false}, {"dark", true}});
        if (!dark) return Refuse("--near must be bright or dark, not '" + value + "'");
        s.nearIsDark = *dark;
        return true;
    }
    if (option == "--depth-range") {
        const auto range = ParseDepthRange(value);
        if (!range) return Refuse("--depth-range must be full, auto or MIN:MAX (MIN below MAX), not '" + value + "'");
        s.depthRange = *range;
        s.depthRangeGiven = true;
        return true;
    }
    if (option == "--size") {
        if (!ParseSize(value, request_.scene.width, request_.scene.height))
            return Refuse("--size must be WIDTHxHEIGHT, 1..8191 by 1..32767 pixels (1024x768), not '" + value + "'");
        return true;
    }
    if (option == "--view") {
        if (!ParseView(value, request_.scene.view))
            return Refuse("--view must be YAW,PITCH or YAW,PITCH,ROLL in degrees, each -360..360 (0,-90), not '" +
                          value + "'");
        return true;
    }
    if (option == "--perspective") {
        const auto fov = ParseDecimal(value);
        if (!fov || *fov < scene::kMinFieldOfView || *fov > scene::kMaxFieldOfView)
            return Refuse("--perspective must be a field of view of 1 to 150 degrees, not '" + value + "'");
        request_.scene.view.fieldOfView = *fov;
        return true;
    }
    if (option == "--turntable") {
        return Number(option, value, SettingRange{1, 3600}, request_.scene.turntableFrames);
    }
    if (option == "--depth-out") {
        if (value.empty()) return Refuse(option + " needs a path");
        if (!IsPngName(value)) return Refuse("--depth-out must name a PNG file (ending in .png), not '" + value + "'");
        request_.depthOutPath = value;
        return true;
    }
    if (option == "--text") {
        request_.text.text = value;
        request_.textGiven = true;
        return true;
    }
    if (option == "--font") {
        request_.text.font = value.empty() ? scene::kDefaultTextFont : value;
        return true;
    }
    if (option == "--bevel") return Number(option, value, scene::kBevelRange, request_.text.bevel);
    if (option == "--favour") {
        const auto color = BaseColorNamed(value);
        if (!color) return Refuse("--favour must name one of the 16 base colours (Black, LtRed, ... LtGrey), not '" +
                                  value + "'");
        request_.backgroundChoice = *color;
        request_.backgroundChoiceActive = true;
        return true;
    }
    if (value.empty()) return Refuse(option + " needs a path");
    if (option == "--color-file") s.colorFilePath = value;
    if (option == "--background") s.backgroundPath = value;
    return true;
}

bool Parser::ApplyFlag(const std::string& option)
{
    GenerationSettings& s = request_.settings;
    if (option == "--converging") s.viewingMode = ViewingMode::Converging;
    if (option == "--filter") s.filterEnabled = true;
    if (option == "--guide-dots") s.guideDots = true;
    if (option == "--quiet") request_.quiet = true;
    if (option == "--same-dots") request_.frames.sameDots = true;
    if (option == "--join") request_.join.active = true;
    if (option == "--hidden-surface") s.hiddenSurface = true;
    if (option == "--stats") request_.stats = true;
    return true;
}

CliRequest UsageError(CliRequest request, const std::string& text)
{
    request.action = CliRequest::Action::UsageError;
    request.usageError = text;
    return request;
}

std::optional<std::string> CheckOperandsAndStyle(const GenerationSettings& s)
{
    if (s.outputStyle == OutputStyle::CustomColorRds && s.colorFilePath.empty())
        return "--style custom needs --color-file PATH";
    if (s.outputStyle == OutputStyle::DualImageStereogram && s.backgroundPath.empty())
        return "--style dual needs --background PATH";
    return std::nullopt;
}

// The operands of a frame sequence (several sources, or one or both names
// holding a frame number) into `frames`; the usage error, if any. A single
// source and a destination without a frame number leave `frames` inactive:
// one run as ever, whatever the names end in.
std::optional<std::string> ReadFrameOperands(const std::vector<std::string>& operands, CliRequest::Frames& frames)
{
    const std::string& destination = operands.back();
    const FramePatternReading destinationReading = ReadFramePattern(destination);
    if (destinationReading.kind == FramePatternReading::Kind::Malformed) return destinationReading.problem;
    FramePatternReading sourceReading;
    if (operands.size() == 2) {
        sourceReading = ReadFramePattern(operands[0]);
        if (sourceReading.kind == FramePatternReading::Kind::Malformed) return sourceReading.problem;
    }
    const bool sourcePattern = sourceReading.kind == FramePatternReading::Kind::Pattern;
    const bool destinationPattern = destinationReading.kind == FramePatternReading::Kind::Pattern;
    if (frames.shimmer > 0) {
        if (operands.size() != 2 || sourcePattern) return "--shimmer needs one SOURCE, without a frame number";
        if (frames.sameDots) return "--shimmer makes frame k from seed + k: --same-dots would make every frame alike";
    }
    frames.active = operands.size() > 2 || sourcePattern || destinationPattern || frames.shimmer > 0;
    if (frames.sliceGiven && !frames.active) return "--frames needs a sequence of frames (several SOURCEs, "
                                                    "one holding a frame number, or --shimmer)";
    if (frames.sliceGiven && !destinationPattern)
        return "--frames makes numbered frames only (out%04d.png); join them into one GIF or WebP afterwards "
               "with --join";
    if (frames.firstGiven && !sourcePattern) return "--first needs a SOURCE holding a frame number (depth%04d.png)";
    const bool animation = IsGifName(destination) || IsWebpName(destination);
    if (frames.framesPerSecondGiven && !((frames.active || frames.turntable) && !destinationPattern && animation))
        return "--fps needs several frames and a DESTINATION ending in .gif or .webp";
    if (!frames.active) return std::nullopt;

    if (destinationPattern) {
        frames.destinationPattern = destinationReading.pattern;
    } else if (IsGifName(destination)) {
        frames.gifPath = destination;
    } else if (IsWebpName(destination)) {
        frames.webpPath = destination;
    } else if (operands.size() > 2) {
        return "too many operands: '" + operands[1] +
               "' (several frames need a DESTINATION holding a frame number, as out%04d.png, or ending in .gif "
               "or .webp)";
    } else {
        return "'" + destination +
               "' must hold a frame number (out%04d.png) or end in .gif or .webp for the frames of '" + operands[0] +
               "'";
    }
    if (sourcePattern) {
        frames.sourcePattern = sourceReading.pattern;
    } else if (frames.shimmer > 0) {
        frames.sources.assign(static_cast<size_t>(frames.shimmer), operands[0]);
    } else {
        frames.sources.assign(operands.begin(), operands.end() - 1);
    }
    return std::nullopt;
}

// --join FRAMES DESTINATION: a name holding a frame number and a GIF or
// WebP; the options of a run make no sense with it.
std::optional<std::string> ReadJoinOperands(const std::vector<std::string>& operands, CliRequest& request)
{
    if (operands.size() != 2) return "--join takes FRAMES (out%04d.png) and one DESTINATION ending in .gif or .webp";
    const FramePatternReading reading = ReadFramePattern(operands[0]);
    if (reading.kind == FramePatternReading::Kind::Malformed) return reading.problem;
    if (reading.kind != FramePatternReading::Kind::Pattern)
        return "--join needs FRAMES holding a frame number (out%04d.png), not '" + operands[0] + "'";
    const std::string& destination = operands[1];
    if (!IsGifName(destination) && !IsWebpName(destination))
        return "--join makes one animation: '" + destination + "' must end in .gif or .webp";
    const CliRequest::Frames& frames = request.frames;
    if (frames.shimmer > 0 || frames.sliceGiven || frames.sameDots)
        return "--join takes frames already made: --shimmer, --frames and --same-dots do not go with it";
    for (const std::string& option : request.valueOptionsGiven) {
        if (option != "--first" && option != "--fps") return "--join takes only --first and --fps, not " + option;
    }
    request.join.frames = reading.pattern;
    request.join.destination = destination;
    return std::nullopt;
}

// A turntable: one model and a destination of frames.
std::optional<std::string> ReadTurntableOperands(const std::vector<std::string>& operands, CliRequest::Frames& frames)
{
    if (operands.size() != 2 || frames.sourcePattern)
        return "--turntable needs one SOURCE, a 3-D model, and a DESTINATION for its frames";
    if (!frames.destinationPattern) {
        if (IsGifName(operands[1])) frames.gifPath = operands[1];
        else if (IsWebpName(operands[1])) frames.webpPath = operands[1];
        else return "--turntable needs a DESTINATION holding a frame number (out%04d.png) or ending in .gif or .webp";
    }
    frames.active = true;
    frames.turntable = true;
    frames.sources = {operands[0]};
    return std::nullopt;
}

// --text: the words are the source, DESTINATION the one operand, one
// stereogram.
CliRequest ReadTextOperands(const std::vector<std::string>& operands, CliRequest request)
{
    if (operands.empty()) return UsageError(request, "missing operand: --text needs a DESTINATION");
    if (operands.size() > 1)
        return UsageError(request, "too many operands: --text takes only a DESTINATION, not '" + operands[0] + "'");
    if (request.join.active || request.scene.turntableFrames > 0)
        return UsageError(request, "--text makes one stereogram: no --join or --turntable");
    const FramePatternReading destination = ReadFramePattern(operands[0]);
    if (destination.kind == FramePatternReading::Kind::Malformed) return UsageError(request, destination.problem);
    if (destination.kind == FramePatternReading::Kind::Pattern)
        return UsageError(request, "--text makes one stereogram: '" + operands[0] + "' must not hold a frame number");

    GenerationSettings& s = request.settings;
    s.destinationPath = operands[0];
    SetFileKinds(s, true);
    UseTextSourceName(s, request.text);
    if (!request.mappingGiven) s.depthMapping = DefaultDepthMappingFor(s);
    if (const auto problem = CheckOperandsAndStyle(s)) return UsageError(request, *problem);
    return request;
}

}  // namespace

bool TakesValue(const std::string& option)
{
    static const char* const kValueOptions[] = {"--style", "--pattern-width", "--density", "--depth-factor",
                                                "--dpi",   "--mapping",       "--channel", "--color-file",
                                                "--background", "--favour",   "--seed", "--near",
                                                "--depth-range", "--oversample", "--first", "--fps",
                                                "--shimmer", "--frames",
                                                "--size", "--view", "--perspective", "--turntable", "--depth-out",
                                                "--text", "--font", "--bevel"};
    for (const char* name : kValueOptions)
        if (option == name) return true;
    return false;
}

CliRequest ParseCommandLine(const std::vector<std::string>& arguments)
{
    CliRequest request;
    Parser parser(request);
    std::vector<std::string> operands;
    bool optionsEnded = false;

    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument.rfind("--", 0) != 0) {
            if (!optionsEnded && argument.size() > 1 && argument[0] == '-')
                return UsageError(request, "unknown option '" + argument + "'");
            operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help") {
            request.action = CliRequest::Action::Help;
            return request;
        }
        if (argument == "--version") {
            request.action = CliRequest::Action::Version;
            return request;
        }
        const size_t equals = argument.find('=');
        const std::string option = argument.substr(0, equals);
        if (parser.IsFlag(option) && equals == std::string::npos) {
            parser.ApplyFlag(option);
            continue;
        }
        if (!parser.IsValueOption(option)) return UsageError(request, "unknown option '" + argument + "'");
        const std::optional<std::string> value = TakeOptionValue(arguments, i);
        if (!value) return UsageError(request, option + " needs a value");
        if (!parser.ApplyValue(option, *value)) return UsageError(request, request.usageError);
        request.valueOptionsGiven.push_back(option);
    }

    if (request.textGiven) return ReadTextOperands(operands, request);
    if (operands.size() < 2) return UsageError(request, "missing operand: SOURCE and DESTINATION are needed");
    if (request.join.active) {
        if (const auto problem = ReadJoinOperands(operands, request)) return UsageError(request, *problem);
        return request;
    }
    request.frames.turntable = request.scene.turntableFrames > 0;
    if (const auto problem = ReadFrameOperands(operands, request.frames)) return UsageError(request, *problem);
    if (request.frames.turntable) {
        if (const auto problem = ReadTurntableOperands(operands, request.frames)) return UsageError(request, *problem);
    }
    if (request.frames.active && !request.depthOutPath.empty())
        return UsageError(request, "--depth-out is for a single stereogram, not frames");

    GenerationSettings& s = request.settings;
    const CliRequest::Frames& frames = request.frames;
    s.sourcePath = frames.sourcePattern ? frames.sourcePattern->NameOf(frames.first) : operands[0];
    s.destinationPath = frames.destinationPattern ? frames.destinationPattern->NameOf(frames.first)
                        : frames.active           ? (frames.gifPath.empty() ? frames.webpPath : frames.gifPath)
                                                  : operands[1];
    SetFileKinds(s, request.mappingGiven);
    if (const auto problem = CheckOperandsAndStyle(s)) return UsageError(request, *problem);
    return request;
}

std::optional<std::string> TakeOptionValue(const std::vector<std::string>& arguments, size_t& i)
{
    const std::string& argument = arguments[i];
    if (const size_t equals = argument.find('='); equals != std::string::npos) return argument.substr(equals + 1);
    if (i + 1 < arguments.size()) return arguments[++i];
    return std::nullopt;
}

std::vector<std::string> UnusedOptionWarnings(const CliRequest& request)
{
    struct StyleOption {
        const char* option;
        OutputStyle style;
        const char* styleName;
    };
    constexpr StyleOption kStyleOptions[] = {
        {"--favour", OutputStyle::RandomColorRds, "random"},
        {"--color-file", OutputStyle::CustomColorRds, "custom"},
        {"--background", OutputStyle::DualImageStereogram, "dual"},
    };
    const auto given = [&](const char* option) {
        return std::find(request.valueOptionsGiven.begin(), request.valueOptionsGiven.end(), option) !=
               request.valueOptionsGiven.end();
    };
    std::vector<std::string> warnings;
    for (const StyleOption& o : kStyleOptions) {
        if (given(o.option) && request.settings.outputStyle != o.style)
            warnings.push_back(std::string(o.option) + " has no effect without --style " + o.styleName);
    }
    if (given("--channel")) {
        // A sequence's frames are of one kind: its first tells.
        const CliRequest::Frames& frames = request.frames;
        const std::string source = !frames.active           ? request.settings.sourcePath
                                   : !frames.sources.empty() ? frames.sources.front()
                                   : frames.sourcePattern    ? frames.sourcePattern->NameOf(frames.first)
                                                             : std::string();
        PosixFileOpener files;
        switch (SourceDepthOf(files, source)) {
        case SourceDepthFrom::Grey:
            warnings.push_back("--channel has no effect on the grey source " + source);
            break;
        case SourceDepthFrom::PaletteIndex:
            warnings.push_back("--channel has no effect on the BMP source " + source +
                               ", whose palette indices are its levels");
            break;
        case SourceDepthFrom::ColorComponent:
        case SourceDepthFrom::Unknown:
            break;
        }
    }
    if (given("--mapping") && request.settings.hiddenSurface)
        warnings.push_back("--mapping has no effect with --hidden-surface, whose depth is the level over the largest level");
    for (const char* option : {"--font", "--bevel"}) {
        if (!request.textGiven && given(option)) warnings.push_back(std::string(option) + " has no effect without --text");
    }
    if (request.textGiven) {
        // The letters are near, and their depth is no picture's grey or colour.
        if (given("--near")) warnings.push_back("--near has no effect on --text: the letters are near");
        if (given("--channel")) warnings.push_back("--channel has no effect on --text: its depth has no colours");
    }
    // The options of a model's picture, and --near, which a model's depth
    // does not use.
    PosixFileOpener files;
    const bool model = !request.textGiven && !request.settings.sourcePath.empty() &&
                       IsModelSource(files, request.settings.sourcePath);
    if (model && given("--near")) warnings.push_back("--near has no effect on a 3-D model: its nearest surface is near");
    for (const char* option : {"--view", "--perspective"}) {
        if (!model && given(option)) warnings.push_back(std::string(option) + " has no effect without a 3-D model SOURCE");
    }
    return warnings;
}

std::optional<Message> CheckDepthOut(const CliRequest& request)
{
    const std::string& out = request.depthOutPath;
    if (out.empty()) return std::nullopt;
    const GenerationSettings& s = request.settings;
    for (const std::string* other : {&s.sourcePath, &s.destinationPath, &s.backgroundPath, &s.colorFilePath}) {
        if (other->empty()) continue;
        std::error_code error;
        if (*other == out || std::filesystem::equivalent(*other, out, error))
            return Message{messages::kProgram, "The depth map file (--depth-out) must differ from the run's other files"};
    }
    return std::nullopt;
}

void SetFileKinds(GenerationSettings& s, bool mappingGiven)
{
    PosixFileOpener files;
    SetSourceKinds(s, files);
    s.destinationIsTarga = IsTargaName(s.destinationPath);
    s.backgroundIsTarga = IsTargaName(s.backgroundPath);
    s.destinationIsPng = IsPngName(s.destinationPath);
    s.destinationIsWebp = IsWebpName(s.destinationPath);
    s.backgroundIsPng = IsPngName(s.backgroundPath);
    if (!mappingGiven) s.depthMapping = DefaultDepthMappingFor(s);
}

const char* UsageText()
{
    return R"(Usage: miragedots-cli [OPTIONS] SOURCE DESTINATION
       miragedots-cli [OPTIONS] SOURCE... FRAMES
       miragedots-cli [OPTIONS] --text WORDS DESTINATION

Turns a depth map (SOURCE) into a single-image random-dot stereogram
(DESTINATION), as the MIRAGEDOTS window's Generate button does right after
the program starts. SOURCE is a 16-colour BMP, a Targa, a PNG, a PGM or
PPM, a PFM, a JPEG or a WebP file, recognised by its content, or a 3-D
model (below). DESTINATION is a PNG file when its name ends in ".png", a
lossless WebP picture (the PNG's pixels) for ".webp", a Targa file for an
extension of exactly ".tga" in any letter case ("x.TGA"), otherwise BMP
("x.tgax", "x.tga.bmp"). Any source makes a PNG or WebP; a BMP source also
makes BMP, a Targa source Targa, and a PNG, PGM/PPM, PFM, JPEG, WebP or
model source Targa files.

Options:
  --style S            bw, random, custom or dual (default bw)
  --pattern-width N    repeat distance of the dots, 10..3000 (default 60)
  --density N          percentage of dots, 1..99 (default 50)
  --depth-factor N     1..100 (default 50)
  --dpi N              target resolution, 10..4000 (default 80)
  --converging         for cross-eyed viewing (default: diverging)
  --filter             smooth the depth of Targa, PNG, PGM/PPM and PFM sources
  --mapping M          levels, quality or depth (default: levels for a BMP
                       source; for a Targa, PNG, PGM/PPM or PFM source depth
                       when converging, quality otherwise)
  --guide-dots         add two guide dots on the first lines of the file: the
                       bottom of a BMP picture (its rows run upwards), the top
                       of a PNG, PGM/PPM, PFM or top-down Targa picture
  --oversample N       1, 2, 3, 4, 6 or 8 (default 1): make each line N times
                       as wide and blend it back, for depth steps finer than
                       a pixel; gives 8-bit grey (bw) or 24-bit colour
  --hidden-surface     link each dot symmetrically about the point it shows
                       and leave out points one eye cannot see (Thimbleby,
                       Inglis and Witten, 1994): clean edges beside near
                       objects; --mapping does not apply, the depth is
                       level / largest level and the depth factor sets the
                       depth of field (depth factor / 150)
  --stats              after the run, write its echo score to standard
                       output: the pixels tied to a partner across a depth
                       step that hides their point from one eye (not
                       counted for oversampled runs and frame sequences)
  --channel C          colour component of a colour Targa, PNG, PPM or PFM
                       source that carries the depth: red, green or blue
                       (default red); grey sources use their grey value
  --near N             bright or dark: which end of a PNG, PGM/PPM or PFM
                       source's values is near (default bright)
  --depth-range R      values of a PNG, PGM/PPM or PFM source that span the
                       depth: full (0 to the format's largest value, the
                       default for integer sources), auto (the file's own
                       smallest to largest finite value, the default for
                       PFM) or MIN:MAX (clipped beyond them); NaN and
                       infinite values are the far plane
  --color-file PATH    colour definition file (required by --style custom)
  --background PATH    background image (required by --style dual)
  --favour NAME        random colours favour this base colour (Black, LtRed,
                       LtGreen, LtYellow, LtBlue, LtMagenta, LtCyan, White,
                       Grey, Red, Green, Yellow, Blue, Magenta, Cyan, LtGrey)
  --seed N             start value of the random dots, 0..65535 (default 875)
  --quiet              no progress bar
  --help               show this help and exit
  --version            show the version and exit

Moving stereograms (frame sequences):
  Several SOURCEs, or one holding a frame number (depth%04d.png: %d or %0Nd,
  %% for a percent sign), make one stereogram a frame. FRAMES is a name
  holding a frame number (out%04d.png: frame n goes to out000n.png, any
  destination kind the sources allow; listed sources are frames 0, 1, ...)
  or a name ending in ".gif": one animated GIF, looping forever, or in
  ".webp": one animated lossless WebP, looping forever, in full colour (the
  numbered PNG frames' pixels). Frame k (counted from 0) takes its dots from
  seed + k, and frames are made on every core. --depth-range auto spans
  every frame's values alike.
  --first N            number of a pattern SOURCE's first frame (default 0);
                       frames follow while their files exist
  --same-dots          every frame from the same seed: unchanged areas keep
                       their dots
  --shimmer N          N frames (1..1000000) of the one SOURCE, frame k's
                       dots from seed + k: the depth stays, the dots change
  --frames A-B         make only frames A to B (counted from 0 whatever
                       --first says; A- to the end) into numbered files, each
                       the file the whole run makes: many machines can share
                       a long sequence. With --depth-range auto every frame's
                       source is read first, as for the whole run; a range
                       given as MIN:MAX needs no such pass
  --fps N              frames a second of a GIF or WebP, 1..50 (default 10):
                       a WebP frame k starts at 1000 k / N ms, rounded

Joining numbered frames made apart:
  miragedots-cli --join [--first N] [--fps N] FRAMES DESTINATION
                       puts numbered PNG frames (out%04d.png, from --first on
                       while they exist) into one animated WebP or GIF
                       (DESTINATION ends in .webp or .gif): a WebP is the
                       file a whole run makes, byte for byte; a GIF shows the
                       same pictures, its palettes the colours they use

3-D models:
  A SOURCE that is an STL (binary or ASCII), OBJ, PLY or glTF 2.0 model
  (.gltf with its buffers embedded or beside it, .glb), recognised by its
  content and name, is rendered into depth: looked at from +Z towards -Z
  with +Y up, its bounding box fitted into the picture within a margin of
  5 % of the shorter side. Its depth is read as a PFM source's: by default
  the nearest surface is the nearest level and the farthest surface seen
  the far end; where no surface lies is the far plane. --depth-range
  MIN:MAX is in pixels of the picture from the back of the model's fitted
  box (full: from its back to its front); --near does not apply.
  --size WxH           picture size of a model or a text, 1..8191 by
                       1..32767 (default 1024x768)
  --view Y,P[,R]       turn the model first: yaw about its vertical axis,
                       pitch (positive tips its top towards you), roll, in
                       degrees (default 0,0; a Z-up CAD model: 0,-90)
  --perspective FOV    a perspective camera of FOV degrees (1..150) across
                       the shorter side (default: orthographic)
  --turntable N        N frames of the model turning once about the
                       picture's vertical axis, into FRAMES (a GIF or
                       numbered files), frame k from seed + k
  --depth-out FILE.png also write the depth map the run used, any source:
                       a 16-bit grey PNG, near bright

Text:
  miragedots-cli [OPTIONS] --text WORDS DESTINATION
                       draws the words (a newline or \n breaks the line, \\
                       is a backslash) as a raised plateau on the far plane,
                       as large as fits the picture (--size) within a margin
                       of 5 % of its shorter side, centred; no SOURCE. Its
                       depth is read as a PFM source's: 0 the far plane, 1
                       the letters' top (--depth-range MIN:MAX in those
                       units); --near and --channel do not apply
  --text WORDS         the words, in UTF-8
  --font NAME          a fontconfig name ("DejaVu Serif:italic", "monospace")
                       or a font file's path (default "DejaVu Sans:bold"); a
                       family not installed is refused, naming the nearest
  --bevel PX           round the letters' edges into a ramp PX pixels wide,
                       0..1000 (default 0: upright sides)

Revealing the depth hidden in a stereogram:
  miragedots-cli --reveal STEREOGRAM DEPTHMAP [--verify SOURCE] [OPTIONS]
                       writes the depth of a BMP, Targa, PNG, PGM/PPM or
                       JPEG stereogram (ours or another program's) as a grey
                       picture, near bright: PNG when DEPTHMAP ends in ".png",
                       PGM otherwise. --reveal and the options may come in
                       any order; the two other names are STEREOGRAM and
                       DEPTHMAP. Given the options the stereogram was
                       made with (--pattern-width, --dpi, --depth-factor,
                       --mapping, --converging), the levels are those of its
                       depth map, which it holds up to levels that share a
                       separation; otherwise the depth is stretched from the
                       farthest to the nearest found. A picture with no
                       repeating pattern (noise, a flat colour) gives a flat
                       map, and the summary line says so.
  --verify SOURCE      compare with the depth map the stereogram was made
                       from (same options); exit status 1 below 99 % of the
                       pixels away from the sides and depth edges, or when
                       no pixel lies that far from them
  --threshold N        pixels match when no colour differs by more than N
                       (0..255, default 0): for blended dots (scaled,
                       anti-aliased or JPEG copies), about 80 recovers their
                       shapes, not their exact levels; noise gives a flat map

Messages are written to standard error as "CAPTION: TEXT"; a file that
would not open, or holds no picture this program reads, is named on the
line after with the reason ("  PATH: REASON").
Exit status: 0 the stereogram was made, 1 the run was refused or failed,
2 the command line was not understood.
)";
}

}  // namespace miragedots::cli

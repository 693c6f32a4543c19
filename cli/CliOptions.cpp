/*
 * Turns the argument strings into one CliRequest. ParseCommandLine walks the arguments once:
 * Parser writes option values straight into the request, and the remaining arguments gather as
 * operands. The operands are read only after the walk, because options such as --text, --join and
 * --turntable change what they mean and may stand after them. The operand readers hand back a
 * problem text or nothing, and UsageError turns a problem into the request that is returned. For a
 * run, the paths are settled first, then the kinds of the files, then the check that the style has
 * the file it needs.
 */
#include "CliOptions.h"

#include <functional>
#include <map>
#include <optional>

#include "cli/OptionValues.h"
#include "engine/GenerationSettings.h"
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
// The minimum of 1 leaves 0 free to mean that --shimmer was not given, which is what the tests for
// frames.shimmer > 0 rely on.
constexpr SettingRange kShimmerRange{1, 1000000};

// Writes options into a request it only refers to, so the request must outlive the parser. A
// refusal sets usageError but leaves the action alone; the caller has to pass the text through
// UsageError to make the request an error.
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
    // Returns false so that a caller can record the text and fail in one return statement.
    bool Refuse(const std::string& text)
    {
        request_.usageError = text;
        return false;
    }

    CliRequest& request_;
};

bool Parser::IsValueOption(const std::string& option) const { return TakesValue(option); }

// Each name here needs its own line in ApplyFlag, which returns true for a name it does not know:
// a flag listed only here would be accepted and do nothing.
bool Parser::IsFlag(const std::string& option) const
{
    return option == "--converging" || option == "--filter" || option == "--guide-dots" || option == "--quiet" ||
           option == "--same-dots" || option == "--join" || option == "--hidden-surface" || option == "--stats";
}

// Writes the field only after the value has passed, so a refused value leaves the default in
// place. With the range of --fps, "60" is refused with "--fps must be a whole number from 1 to 50,
// not '60'".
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

// Tries the option names one after another, and each branch returns. A name listed in TakesValue
// but given no branch here would fall through to the path options at the end and be accepted
// without effect.
bool Parser::ApplyValue(const std::string& option, const std::string& value)
{
    GenerationSettings& s = request_.settings;
    if (option == "--pattern-width") return Number(option, value, kPatternWidthRange, s.patternWidth);
    if (option == "--density") return Number(option, value, kPixelDensityRange, s.pixelDensity);
    if (option == "--depth-factor") return Number(option, value, kDepthFactorRange, s.depthFactor);
    if (option == "--dpi") return Number(option, value, kDotsPerInchRange, s.dotsPerInch);
    if (option == "--seed") {
        // Number fills an int while the seed is 16 bits wide, so the value goes through a local;
        // the limit of 65535 keeps the cast from losing anything.
        int seed = 0;
        if (!Number(option, value, SettingRange{0, 65535}, seed)) return false;
        request_.seed = static_cast<uint16_t>(seed);
        return true;
    }
    if (option == "--oversample") {
        // The bounds are tested before the cast to int, so a huge number cannot shrink into a
        // factor that looks valid. IsOversampleFactor is asked only about 2 to 8.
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
        // The flag is needed because 0 is also the default: ReadFrameOperands can then refuse even
        // "--first 0" when the source holds no frame number.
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
        // ParseSlice writes into the request directly. "0-" gives the same two values as the
        // defaults, so only sliceGiven tells that the option was there.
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
        // Keeps the later default from replacing this choice when the kind of the source is known.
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
        // The result is an optional holding a bool: the test below asks whether the word was
        // recognised, not what it means. "bright" passes the test and stores false.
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
        // At least 1 frame, so that turntableFrames at 0 means no turntable was asked for.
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
        // ParseCommandLine goes by this flag and not by the words, so an empty "--text=" still
        // takes the path of a text source.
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
        // Black is both a valid choice and the default, so a separate flag records that a colour
        // was asked for.
        request_.backgroundChoiceActive = true;
        return true;
    }
    // Only --color-file and --background get this far. An empty path is refused here because
    // CheckOperandsAndStyle takes an empty path to mean that the option was not given.
    if (value.empty()) return Refuse(option + " needs a path");
    if (option == "--color-file") s.colorFilePath = value;
    if (option == "--background") s.backgroundPath = value;
    return true;
}

// The tests are independent and only switch things on, so repeating a flag changes nothing.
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

// The request is taken by value and the copy is changed. The text may therefore refer to
// usageError in the caller's own request, as it does when ParseCommandLine passes on a refusal
// from Parser.
CliRequest UsageError(CliRequest request, const std::string& text)
{
    request.action = CliRequest::Action::UsageError;
    request.usageError = text;
    return request;
}

// Can run only once all options are read, since --color-file may come after --style custom.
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
    // Needs at least one operand; ParseCommandLine has already made sure of two.
    const std::string& destination = operands.back();
    const FramePatternReading destinationReading = ReadFramePattern(destination);
    if (destinationReading.kind == FramePatternReading::Kind::Malformed) return destinationReading.problem;
    FramePatternReading sourceReading;
    // A frame number in a source counts only when it is the sole source. In a longer list each
    // name is taken literally, whatever it holds.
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
    // "a.png b.png" stays inactive, while "a.png out%04d.png" and "a.png b.png c.gif" are
    // sequences. A turntable is not counted here: ReadTurntableOperands sets active for it
    // afterwards.
    frames.active = operands.size() > 2 || sourcePattern || destinationPattern || frames.shimmer > 0;
    if (frames.sliceGiven && !frames.active) return "--frames needs a sequence of frames (several SOURCEs, "
                                                    "one holding a frame number, or --shimmer)";
    if (frames.sliceGiven && !destinationPattern)
        return "--frames makes numbered frames only (out%04d.png); join them into one GIF or WebP afterwards "
               "with --join";
    if (frames.firstGiven && !sourcePattern) return "--first needs a SOURCE holding a frame number (depth%04d.png)";
    const bool animation = IsGifName(destination) || IsWebpName(destination);
    // The turntable is tested by itself because active may still be false for it at this point, so
    // frames.turntable must be set before this function is called.
    if (frames.framesPerSecondGiven && !((frames.active || frames.turntable) && !destinationPattern && animation))
        return "--fps needs several frames and a DESTINATION ending in .gif or .webp";
    if (!frames.active) return std::nullopt;

    // A frame number wins over the ending: "out%04d.gif" means numbered files, not one animation.
    if (destinationPattern) {
        frames.destinationPattern = destinationReading.pattern;
    } else if (IsGifName(destination)) {
        frames.gifPath = destination;
    } else if (IsWebpName(destination)) {
        frames.webpPath = destination;
    } else if (operands.size() > 2) {
        // With three plain names, such as "a.png b.png c.png", the last cannot hold several
        // frames, so the second is reported as the one too many.
        return "too many operands: '" + operands[1] +
               "' (several frames need a DESTINATION holding a frame number, as out%04d.png, or ending in .gif "
               "or .webp)";
    } else {
        // Two operands reach this branch only when the source holds a frame number or --shimmer
        // was given, so there are several frames but no place for them.
        return "'" + destination +
               "' must hold a frame number (out%04d.png) or end in .gif or .webp for the frames of '" + operands[0] +
               "'";
    }
    if (sourcePattern) {
        // The list of sources stays empty in this case; the pattern stands in for it.
        frames.sourcePattern = sourceReading.pattern;
    } else if (frames.shimmer > 0) {
        // "--shimmer 3" with a.png lists a.png three times, so there is one entry for each frame.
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
    // A malformed frame number gets its own explanation, ahead of the general message that there
    // is none.
    if (reading.kind == FramePatternReading::Kind::Malformed) return reading.problem;
    if (reading.kind != FramePatternReading::Kind::Pattern)
        return "--join needs FRAMES holding a frame number (out%04d.png), not '" + operands[0] + "'";
    const std::string& destination = operands[1];
    if (!IsGifName(destination) && !IsWebpName(destination))
        return "--join makes one animation: '" + destination + "' must end in .gif or .webp";
    const CliRequest::Frames& frames = request.frames;
    if (frames.shimmer > 0 || frames.sliceGiven || frames.sameDots)
        return "--join takes frames already made: --shimmer, --frames and --same-dots do not go with it";
    // This list holds only options that take a value, which is why --same-dots, a flag, is tested
    // by name above. --shimmer and --frames would be caught here too, but the test above gives
    // them a clearer message.
    for (const std::string& option : request.valueOptionsGiven) {
        if (option != "--first" && option != "--fps") return "--join takes only --first and --fps, not " + option;
    }
    // The request's join is filled only when everything has passed.
    request.join.frames = reading.pattern;
    request.join.destination = destination;
    return std::nullopt;
}

// A turntable: one model and a destination of frames.
std::optional<std::string> ReadTurntableOperands(const std::vector<std::string>& operands, CliRequest::Frames& frames)
{
    // Relies on ReadFrameOperands having run first, since that is what fills sourcePattern and
    // destinationPattern.
    if (operands.size() != 2 || frames.sourcePattern)
        return "--turntable needs one SOURCE, a 3-D model, and a DESTINATION for its frames";
    if (!frames.destinationPattern) {
        if (IsGifName(operands[1])) frames.gifPath = operands[1];
        else if (IsWebpName(operands[1])) frames.webpPath = operands[1];
        else return "--turntable needs a DESTINATION holding a frame number (out%04d.png) or ending in .gif or .webp";
    }
    frames.active = true;
    frames.turntable = true;
    // The model is listed once, however many frames are wanted; their number stays in
    // scene.turntableFrames.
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
    // Passing true holds back the default depth mapping, which has to wait until UseTextSourceName
    // has put the text in place as the source. It is chosen two lines below, unless --mapping was
    // given.
    SetFileKinds(s, true);
    UseTextSourceName(s, request.text);
    if (!request.mappingGiven) s.depthMapping = DefaultDepthMappingFor(s);
    if (const auto problem = CheckOperandsAndStyle(s)) return UsageError(request, *problem);
    return request;
}

}  // namespace

// Needs no Parser, so other code can ask too. A new option with a value needs its name here and a
// branch in Parser::ApplyValue.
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

// Stops at the first problem. --help and --version also return at once, so they work without
// operands, but an unknown option standing before them is still reported as an error.
CliRequest ParseCommandLine(const std::vector<std::string>& arguments)
{
    CliRequest request;
    Parser parser(request);
    std::vector<std::string> operands;
    bool optionsEnded = false;

    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and an empty argument count as operands. "-x" is refused as an unknown
        // option, unless a "--" came before it.
        if (optionsEnded || argument.size() < 2 || argument.rfind("--", 0) != 0) {
            if (!optionsEnded && argument.size() > 1 && argument[0] == '-')
                return UsageError(request, "unknown option '" + argument + "'");
            operands.push_back(argument);
            continue;
        }
        // Only the first "--" is dropped; a later one is an operand, because optionsEnded is
        // tested first.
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
        // A flag takes no value: "--quiet=1" fails this test, is no value option either, and ends
        // as an unknown option.
        if (parser.IsFlag(option) && equals == std::string::npos) {
            parser.ApplyFlag(option);
            continue;
        }
        if (!parser.IsValueOption(option)) return UsageError(request, "unknown option '" + argument + "'");
        // May move i on to the value, so that the loop's own step then passes it. The next
        // argument is taken whatever it looks like: "--text --quiet" draws the word "--quiet".
        const std::optional<std::string> value = TakeOptionValue(arguments, i);
        if (!value) return UsageError(request, option + " needs a value");
        if (!parser.ApplyValue(option, *value)) return UsageError(request, request.usageError);
        request.valueOptionsGiven.push_back(option);
    }

    // Comes before the count of operands, because a text source needs only a destination.
    if (request.textGiven) return ReadTextOperands(operands, request);
    if (operands.size() < 2) return UsageError(request, "missing operand: SOURCE and DESTINATION are needed");
    if (request.join.active) {
        if (const auto problem = ReadJoinOperands(operands, request)) return UsageError(request, *problem);
        // A join makes no stereogram, so it returns without paths or file kinds in the settings.
        return request;
    }
    // Has to be set before ReadFrameOperands, whose check of --fps reads it.
    request.frames.turntable = request.scene.turntableFrames > 0;
    if (const auto problem = ReadFrameOperands(operands, request.frames)) return UsageError(request, *problem);
    if (request.frames.turntable) {
        if (const auto problem = ReadTurntableOperands(operands, request.frames)) return UsageError(request, *problem);
    }
    // Tested after both readers, because a turntable may become active only in the second.
    if (request.frames.active && !request.depthOutPath.empty())
        return UsageError(request, "--depth-out is for a single stereogram, not frames");

    GenerationSettings& s = request.settings;
    const CliRequest::Frames& frames = request.frames;
    // For a sequence the settings get the names of its first frame, so that the file kinds can be
    // told from real names. With more than two operands, operands[1] is a source, so the
    // destination comes from the frames instead.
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
    // Splits at the first "=" only: "--text=a=b" gives "a=b". "--text=" gives an empty value,
    // which is not the same as none.
    if (const size_t equals = argument.find('='); equals != std::string::npos) return argument.substr(equals + 1);
    if (i + 1 < arguments.size()) return arguments[++i];
    return std::nullopt;
}

void SetFileKinds(GenerationSettings& s, bool mappingGiven)
{
    PosixFileOpener files;
    SetSourceKinds(s, files);
    SetDestinationKinds(s);
    SetBackgroundKinds(s);
    // Chosen last, from the settings that the calls above have filled in.
    if (!mappingGiven) s.depthMapping = DefaultDepthMappingFor(s);
}

}  // namespace miragedots::cli

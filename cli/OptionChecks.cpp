// The checks between a run's options, made once they are all read: the
// options that have no effect on this run, and --depth-out's file.
#include "cli/CliOptions.h"

#include <algorithm>
#include <filesystem>

#include "engine/MessageTexts.h"
#include "io/PosixFile.h"
#include "job/SourceKinds.h"

namespace miragedots::cli {

// Collects the texts and leaves printing to the caller; nothing here stops the run. The tests ask
// which options were typed, not what values they hold, so a default never causes a warning. Some
// of them examine the source through a file opener, so the result can depend on the file as well
// as on the command line.
std::vector<std::string> UnusedOptionWarnings(const CliRequest& request)
{
    struct StyleOption {
        const char* option;
        OutputStyle style;
        const char* styleName;
    };
    // One row for each option that serves a single style. A new option of that sort needs only a
    // row, as the loop below builds its warning from it.
    constexpr StyleOption kStyleOptions[] = {
        {"--favour", OutputStyle::RandomColorRds, "random"},
        {"--color-file", OutputStyle::CustomColorRds, "custom"},
        {"--background", OutputStyle::DualImageStereogram, "dual"},
    };
    // Looks for the option by its full spelling, dashes included, so the names passed in must
    // match those recorded in valueOptionsGiven.
    const auto given = [&](const char* option) {
        return std::find(request.valueOptionsGiven.begin(), request.valueOptionsGiven.end(), option) !=
               request.valueOptionsGiven.end();
    };
    std::vector<std::string> warnings;
    for (const StyleOption& o : kStyleOptions) {
        // With --favour given and the style left at bw, this yields "--favour has no effect
        // without --style random".
        if (given(o.option) && request.settings.outputStyle != o.style)
            warnings.push_back(std::string(o.option) + " has no effect without --style " + o.styleName);
    }
    if (given("--channel")) {
        // A sequence's frames are of one kind: its first tells.
        const CliRequest::Frames& frames = request.frames;
        // A single run has its own source path. A sequence is judged by its first listed source
        // or, failing that, by the pattern's first name: depth%04d.png with first number 3 asks
        // about depth0003.png. A sequence with neither gives an empty name.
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
        // No warning in either case: a colour source uses the option, and for an unknown one there
        // is no ground to say that it does not.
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
    // The cheap tests stand first, so no file is examined for a text run or an empty source path.
    const bool model = !request.textGiven && !request.settings.sourcePath.empty() &&
                       IsModelSource(files, request.settings.sourcePath);
    if (model && given("--near")) warnings.push_back("--near has no effect on a 3-D model: its nearest surface is near");
    for (const char* option : {"--view", "--perspective"}) {
        // Text counts as no model here, so --view given together with --text is warned about as
        // well.
        if (!model && given(option)) warnings.push_back(std::string(option) + " has no effect without a 3-D model SOURCE");
    }
    return warnings;
}

// Gives the refusal's message, or nothing when no depth map is asked for or its path differs from
// the run's four other paths. It guards against the depth map being written over the source, the
// stereogram, the background or the colour file.
std::optional<Message> CheckDepthOut(const CliRequest& request)
{
    const std::string& out = request.depthOutPath;
    if (out.empty()) return std::nullopt;
    const GenerationSettings& s = request.settings;
    for (const std::string* other : {&s.sourcePath, &s.destinationPath, &s.backgroundPath, &s.colorFilePath}) {
        // An empty path means that the run has no such file, so there is nothing to compare.
        if (other->empty()) continue;
        std::error_code error;
        // Comparing the text finds equal names even when no file exists yet. equivalent finds one
        // existing file under two names, such as a link and its target; when it cannot look, it
        // sets the error and gives false instead of throwing.
        if (*other == out || std::filesystem::equivalent(*other, out, error))
            return Message{messages::kProgram, "The depth map file (--depth-out) must differ from the run's other files"};
    }
    return std::nullopt;
}

}  // namespace miragedots::cli

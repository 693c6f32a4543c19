#include "cli/RevealCommand.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "cli/CliOptions.h"
#include "io/FileNames.h"
#include "imagefiles/SourceReader.h"
#include "imagefiles/TargaFormat.h"
#include "io/PosixFile.h"
#include "reveal/RevealCheck.h"
#include "reveal/RevealDepth.h"
#include "reveal/SeparationLevels.h"
#include "reveal/RevealIntoFile.h"
#include "reveal/StereogramFile.h"
#include "engine/MessageTexts.h"

namespace miragedots::cli {

namespace {

constexpr int kExitCompleted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Options that say the stereogram's settings are known.
bool NamesASetting(const std::string& argument)
{
    static const char* const kSettings[] = {"--pattern-width", "--dpi", "--depth-factor", "--mapping",
                                            "--style", "--converging"};
    const std::string option = argument.substr(0, argument.find('='));
    return std::any_of(std::begin(kSettings), std::end(kSettings), [&](const char* name) { return option == name; });
}

int Usage(const std::string& text)
{
    std::fprintf(stderr, "miragedots-cli: %s (see miragedots-cli --help)\n", text.c_str());
    return kExitUsage;
}

int Fail(const Status& status)
{
    std::fprintf(stderr, "%s: %s\n", status.message().caption.c_str(), status.message().text.c_str());
    return kExitFailed;
}

void PrintSummary(const StereogramFile& stereogram, const RevealSummary& summary)
{
    std::fprintf(stderr, "Revealed %d x %d: separations %d to %d pixels; %.1f %% of the pixels matched unambiguously\n",
                 stereogram.width(), stereogram.height(), summary.smallestSeparation, summary.largestSeparation,
                 100.0 * summary.UnambiguousShare());
}

// The revealed levels, kept whole: the source's lines are compared with
// them afterwards, each with the row at its place in the picture (a
// source stored from the bottom made a PNG stereogram written from the
// top). A check, not a streaming run.
class KeptRows : public LevelRows {
public:
    explicit KeptRows(int width) : width_(width) {}
    Status WriteRow(const uint8_t* levels) override
    {
        kept.insert(kept.end(), levels, levels + width_);
        return Status::Ok();
    }
    const uint8_t* Row(int y) const { return &kept[static_cast<size_t>(y) * static_cast<size_t>(width_)]; }
    std::vector<uint8_t> kept;

private:
    int width_;
};

int RevealAndVerify(StereogramFile& stereogram, const RevealRequest& reveal, const std::string& sourcePath,
                    LevelRows& output, RevealSummary& summary)
{
    PosixFileOpener files;
    const auto sourceFile = files.OpenForReading(sourcePath);
    if (!sourceFile) return Fail(Status::Fail(FailureKind::IoFailed, messages::kRunStep, messages::kCannotOpenSource));
    const GenerationSettings& settings = *reveal.settings;
    const SourceReadOptions options{settings.depthMapping, settings.depthChannel, 0};
    std::vector<uint8_t> lineBytes(kSourceLineBytes);
    std::unique_ptr<SourceReader> source;
    if (Status opened = OpenSourceReader(*sourceFile, options, lineBytes.data(), source); !opened) return Fail(opened);
    const int width = stereogram.width();
    const int height = stereogram.height();
    if (source->Info().width != width || source->Info().height != height) {
        return Fail(Status::Fail(FailureKind::Refused, messages::kRunStep,
                                 messages::kSourceAndStereogramSize));
    }
    KeptRows rows(width);
    if (Status revealed = RevealDepth(stereogram, reveal, rows, summary); !revealed) return Fail(revealed);
    RevealCheck check(settings);
    std::vector<uint8_t> line(static_cast<size_t>(width) + 16);
    const bool sourceFromTop = targa::IsTopDown(source->Info());
    for (int stored = 0; stored < height; ++stored) {
        if (Status read = source->ReadLine(line.data()); !read) return Fail(read);
        check.AddRow(line.data(), rows.Row(sourceFromTop ? stored : height - 1 - stored), width);
    }
    for (int y = 0; y < height; ++y) {
        if (Status written = output.WriteRow(rows.Row(y)); !written) return Fail(written);
    }
    PrintSummary(stereogram, summary);
    std::fprintf(stderr, "Verified: %.2f %% of %lld pixels away from the sides and depth edges have their separation%s\n",
                 100.0 * check.Share(), check.counted(), check.Passes() ? "" : " (below 99 %)");
    return check.Passes() ? kExitCompleted : kExitFailed;
}

}  // namespace

bool AsksToReveal(const std::vector<std::string>& arguments)
{
    return std::find(arguments.begin(), arguments.end(), "--reveal") != arguments.end();
}

int RunReveal(const std::vector<std::string>& arguments)
{
    std::string stereogramPath, depthMapPath, verifyPath;
    int threshold = 0;
    bool settingsGiven = false;
    std::vector<std::string> generation;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--reveal") {
            if (i + 2 >= arguments.size()) return Usage("--reveal needs STEREOGRAM and DEPTHMAP");
            stereogramPath = arguments[i + 1];
            depthMapPath = arguments[i + 2];
            i += 2;
        } else if (argument == "--verify") {
            if (i + 1 >= arguments.size()) return Usage("--verify needs SOURCE");
            verifyPath = arguments[++i];
            settingsGiven = true;
        } else if (argument == "--threshold") {
            if (i + 1 >= arguments.size()) return Usage("--threshold needs a value");
            const std::string& value = arguments[++i];
            if (value.empty() || value.size() > 3 || !std::all_of(value.begin(), value.end(), ::isdigit) ||
                std::stoi(value) > 255) {
                return Usage("--threshold must be a number from 0 to 255, not '" + value + "'");
            }
            threshold = std::stoi(value);
        } else {
            settingsGiven = settingsGiven || NamesASetting(argument);
            generation.push_back(argument);
        }
    }
    // The generation options are read as for a run: the source decides the
    // default mapping as it did when the stereogram was made.
    generation.push_back(verifyPath.empty() ? stereogramPath : verifyPath);
    generation.push_back(depthMapPath);
    const CliRequest request = ParseCommandLine(generation);
    if (request.action == CliRequest::Action::UsageError) return Usage(request.usageError);

    PosixFileOpener files;
    const auto input = files.OpenForReading(stereogramPath);
    if (!input) return Fail(Status::Fail(FailureKind::IoFailed, messages::kRunStep, messages::kCannotOpenStereogram));
    StereogramFile stereogram;
    if (Status opened = stereogram.Open(*input); !opened) return Fail(opened);
    const auto output = files.CreateForWriting(depthMapPath);
    if (!output) return Fail(Status::Fail(FailureKind::IoFailed, messages::kRunStep, messages::kCannotCreateDepthMap));
    DepthMapFile depthMap;
    if (Status begun = depthMap.Begin(*output, stereogram.width(), stereogram.height(), IsPngName(depthMapPath));
        !begun) {
        return Fail(begun);
    }

    RevealRequest reveal;
    reveal.threshold = threshold;
    std::optional<SeparationLevels> levels;
    if (settingsGiven) {
        reveal.settings = &request.settings;
        levels = SeparationLevels::Inverting(request.settings);
    }
    GreyDepthRows rows(depthMap, levels ? &*levels : nullptr, stereogram.width());
    RevealSummary summary;
    if (!verifyPath.empty()) return RevealAndVerify(stereogram, reveal, verifyPath, rows, summary);
    if (Status revealed = RevealDepth(stereogram, reveal, rows, summary); !revealed) return Fail(revealed);
    PrintSummary(stereogram, summary);
    return kExitCompleted;
}

}  // namespace miragedots::cli

/*
 * Runs a reveal from the command line to its exit status. The stereogram is opened first, then the
 * depth map's file is begun, and RevealDepth sends rows of levels through GreyDepthRows into it.
 * With a source to verify against, the rows are kept in memory first, compared with the source's
 * lines and then written out. Either way the file takes its name only through Commit, after the
 * last row, and each failure before that returns without committing.
 */
#include "cli/RevealCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "cli/CliOptions.h"
#include "cli/CliReporters.h"
#include "cli/RevealArguments.h"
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
// Also the status of a reveal that worked but whose check did not pass.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Usage(const std::string& text)
{
    std::fprintf(stderr, "miragedots-cli: %s (see miragedots-cli --help)\n", text.c_str());
    return kExitUsage;
}

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const Status& status)
{
    std::fprintf(stderr, "%s: %s\n", status.message().caption.c_str(), status.message().text.c_str());
    return kExitFailed;
}

// A file that would not open: the message, then the file and the reason.
int FailOpening(const char* text, const std::string& path, int error)
{
    std::fprintf(stderr, "%s: %s\n%s\n", messages::kRunStep, text, FileReasonLine(path, error).c_str());
    return kExitFailed;
}

// The share is a fraction: 0.875 prints as 87.5 %.
void PrintSummary(const StereogramFile& stereogram, const RevealSummary& summary)
{
    if (!summary.patternFound) {
        std::fprintf(stderr, "Revealed %d x %d: no repeating pattern found; the depth map is flat\n", stereogram.width(),
                     stereogram.height());
        return;
    }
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
        // Rows are appended in the order they come, so Row(y) finds the right one only if they
        // arrive from the top, each once.
        kept.insert(kept.end(), levels, levels + width_);
        return Status::Ok();
    }
    // The pointer holds until the next WriteRow, which may move the storage. y must be below the
    // number of rows written.
    const uint8_t* Row(int y) const { return &kept[static_cast<size_t>(y) * static_cast<size_t>(width_)]; }
    std::vector<uint8_t> kept;

private:
    int width_;
};

// The depth map written whole takes its name; until then a file there
// stays as it was.
int Commit(DestinationFile& depthMap)
{
    if (depthMap.Commit()) return kExitCompleted;
    return Fail(Status::Fail(FailureKind::IoFailed, messages::kRunStep, messages::kWritingDepthMap));
}

// Reads the source only after the whole reveal, but opens it and compares sizes before, so a
// source that does not fit costs no reveal. The depth map must already be begun, and output must
// write into it.
int RevealAndVerify(StereogramFile& stereogram, const RevealRequest& reveal, const std::string& sourcePath,
                    LevelRows& output, DestinationFile& depthMap, RevealSummary& summary)
{
    PosixFileOpener files;
    const auto sourceFile = files.OpenForReading(sourcePath);
    if (!sourceFile) return FailOpening(messages::kCannotOpenSource, sourcePath, errno);
    // Safe to dereference because --verify also sets settingsGiven, and RunReveal then fills in
    // the pointer.
    const GenerationSettings& settings = *reveal.settings;
    const SourceReadOptions options{settings.depthMapping, settings.depthChannel, 0};
    // Declared ahead of the reader that is opened on it, so it is destroyed after that reader.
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
    // Lines come in the order the file stores them. In a source of height 4 stored from the
    // bottom, the first line read is compared with row 3 and the last with row 0.
    for (int stored = 0; stored < height; ++stored) {
        if (Status read = source->ReadLine(line.data()); !read) return Fail(read);
        check.AddRow(line.data(), rows.Row(sourceFromTop ? stored : height - 1 - stored), width);
    }
    // Written after every source line has been read, so a source that breaks off leaves the depth
    // map uncommitted.
    for (int y = 0; y < height; ++y) {
        if (Status written = output.WriteRow(rows.Row(y)); !written) return Fail(written);
    }
    // The depth map is whole whatever the check finds: it shows what was
    // revealed.
    if (Commit(depthMap) != kExitCompleted) return kExitFailed;
    PrintSummary(stereogram, summary);
    // With no pixel counted there is no share to judge, so this ends as a failure, though the
    // depth map has already been committed.
    if (check.counted() == 0) return Fail(Status::Fail(FailureKind::Refused, messages::kRunStep, messages::kNothingToVerify));
    std::fprintf(stderr, "Verified: %.2f %% of %lld pixels away from the sides and depth edges have their separation%s\n",
                 100.0 * check.Share(), check.counted(), check.Passes() ? "" : " (below 99 %)");
    return check.Passes() ? kExitCompleted : kExitFailed;
}

}  // namespace

// Help and the version go to stdout and return before any file is touched; messages and the
// summary go to stderr.
int RunReveal(const std::vector<std::string>& arguments)
{
    const RevealArguments parsed = ParseRevealArguments(arguments);
    switch (parsed.action) {
    case RevealArguments::Action::Help:
        std::fputs(UsageText(), stdout);
        return kExitCompleted;
    case RevealArguments::Action::Version:
        std::printf("miragedots-cli %s\n", MIRAGEDOTS_VERSION);
        return kExitCompleted;
    case RevealArguments::Action::UsageError:
        return Usage(parsed.usageError);
    case RevealArguments::Action::Reveal:
        break;
    }
    const std::string& stereogramPath = parsed.stereogramPath;
    const std::string& depthMapPath = parsed.depthMapPath;
    const std::string& verifyPath = parsed.verifyPath;

    PosixFileOpener files;
    const auto input = files.OpenForReading(stereogramPath);
    // errno is read straight after the failed open, before another call can change it.
    if (!input) return FailOpening(messages::kCannotOpenStereogram, stereogramPath, errno);
    StereogramFile stereogram;
    if (Status opened = stereogram.Open(*input); !opened) return Fail(opened);
    // Created only once the stereogram has opened, so an input that cannot be read never gets as
    // far as the depth map's file.
    const auto output = files.CreateForWriting(depthMapPath);
    if (!output) return FailOpening(messages::kCannotCreateDepthMap, depthMapPath, errno);
    DepthMapFile depthMap;
    // The depth map's name decides whether it is written as PNG; its size is the stereogram's.
    if (Status begun = depthMap.Begin(*output, stereogram.width(), stereogram.height(), IsPngName(depthMapPath));
        !begun) {
        return Fail(begun);
    }

    RevealRequest reveal;
    reveal.threshold = parsed.threshold;
    std::optional<SeparationLevels> levels;
    if (parsed.settingsGiven) {
        // Points into parsed, which lives until this function returns and so outlasts the reveal.
        reveal.settings = &parsed.settings;
        levels = SeparationLevels::Inverting(parsed.settings);
    }
    // Without known settings there are no levels to invert to, and the rows get a null pointer.
    // levels is declared first because rows is handed its address.
    GreyDepthRows rows(depthMap, levels ? &*levels : nullptr, stereogram.width());
    RevealSummary summary;
    if (!verifyPath.empty()) return RevealAndVerify(stereogram, reveal, verifyPath, rows, *output, summary);
    if (Status revealed = RevealDepth(stereogram, reveal, rows, summary); !revealed) return Fail(revealed);
    // The summary waits for the commit, so it is printed only for a depth map that has its name.
    if (Commit(*output) != kExitCompleted) return kExitFailed;
    PrintSummary(stereogram, summary);
    return kExitCompleted;
}

}  // namespace miragedots::cli

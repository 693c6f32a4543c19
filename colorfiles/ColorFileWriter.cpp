/*
 * Turns names of base colours into the text of a colour definition file and writes it through a
 * DestinationFile. WriteColorFile resolves all the listed names first, then creates the file,
 * writes the gradient lines, looks up the background and writes its line. Commit comes last, so
 * every earlier return leaves the destination uncommitted. The numbers written are the percent
 * triples of kBaseColors, not the 0 to 255 levels.
 */
#include "ColorFileWriter.h"
#include "engine/MessageTexts.h"

#include <memory>

namespace miragedots {
namespace {

const char kLineEnd[] = "\r\n";

Status DialogFailure(FailureKind kind, const char* text) { return Status::Fail(kind, kColorDialogCaption, text); }

std::string FourNumbers(int a, int b, int c, int d)
{
    return std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d);
}

struct Component {
    const char* keyword;  // with its one trailing space
    // The member pointer picks red, green or blue out of a ColorTriple, so one loop can write all
    // three components.
    int ColorTriple::*percent;
};

constexpr Component kComponents[] = {
    {"RED ", &ColorTriple::red},
    {"GREEN ", &ColorTriple::green},
    {"BLUE ", &ColorTriple::blue},
};

// The gradient lines of all three components. One colour covers the whole
// height; n colours make n - 1 segments, segment k running from line
// k * 100 / (n - 1) to (k + 1) * 100 / (n - 1).
std::string GradientLines(const std::vector<BaseColor>& colors)
{
    std::string text;
    const int n = static_cast<int>(colors.size());
    for (const Component& component : kComponents) {
        auto percentOf = [&](int k) { return InfoOf(colors[static_cast<size_t>(k)]).percent.*component.percent; };
        // The segment loop below makes n - 1 passes, so a single colour would get no line from it;
        // here it gets one flat segment instead.
        if (n == 1) {
            text += component.keyword + FourNumbers(percentOf(0), percentOf(0), 0, 100) + kLineEnd;
            continue;
        }
        // With four colours the bounds are 0, 33, 66 and 100 (100 / 3, 200 / 3, 300 / 3). Each end
        // uses the same expression as the next start, so segments meet without a gap.
        for (int k = 0; k + 1 < n; ++k) {
            text += component.keyword +
                    FourNumbers(percentOf(k), percentOf(k + 1), k * 100 / (n - 1), (k + 1) * 100 / (n - 1)) +
                    kLineEnd;
        }
    }
    return text;
}

std::string BackgroundLine(const ColorTriple& percent)
{
    return "BLACK " + std::to_string(percent.red) + " " + std::to_string(percent.green) + " " +
           std::to_string(percent.blue);
}

bool WriteText(ByteFile& file, const std::string& text)
{
    return file.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

Status WriteColorFile(FileOpener& files, const std::string& path, const std::vector<std::string>& colorNames,
                      const std::optional<std::string>& backgroundName, BaseColor& backgroundChoice)
{
    if (colorNames.empty())
        return Status::Fail(FailureKind::Refused, kEmptyColorListCaption, kEmptyColorListText);
    std::vector<BaseColor> colors;
    for (const std::string& name : colorNames) {
        const std::optional<BaseColor> color = BaseColorNamed(name);
        if (!color) return DialogFailure(FailureKind::Malformed, messages::kReadingColorEntries);
        colors.push_back(*color);
    }

    const std::unique_ptr<DestinationFile> file = files.CreateForWriting(path);
    if (!file) return DialogFailure(FailureKind::IoFailed, messages::kCannotOpenColorFile);
    // A short write would leave a file that loads as a different palette.
    const Status writeFailed = DialogFailure(FailureKind::IoFailed, messages::kWritingColorFile);
    if (!WriteText(*file, GradientLines(colors))) return writeFailed;

    ColorTriple background{0, 0, 0};
    if (backgroundName) {
        const std::optional<BaseColor> color = BaseColorNamed(*backgroundName);
        if (!color) return DialogFailure(FailureKind::Malformed, messages::kReadingBackgroundColor);
        // The caller's choice changes before the last write, so it keeps the new value even when
        // that write or Commit fails.
        backgroundChoice = *color;
        background = InfoOf(*color).percent;
    }
    if (!WriteText(*file, BackgroundLine(background)) || !file->Commit()) return writeFailed;
    return Status::Ok();
}

}  // namespace miragedots

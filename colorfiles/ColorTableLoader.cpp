#include "ColorTableLoader.h"

#include <memory>

#include "colorfiles/ColorFileReader.h"
#include "colorfiles/ColorGradient.h"
#include "colorfiles/RandomColorFill.h"
#include "imagefiles/TargaFormat.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

constexpr const char* kCaption = messages::kColorFileError;

Status ColorFileFailure(FailureKind kind, const char* text) { return Status::Fail(kind, kCaption, text); }

GradientOrder GradientOrderFor(const ColorLoadContext& context)
{
    const bool topToBottom = context.destinationIsTarga && context.source != nullptr && targa::IsTopDown(*context.source);
    return topToBottom ? GradientOrder::TopRowFirst : GradientOrder::BottomRowFirst;
}

bool IsPercentage(int value) { return value >= 0 && value <= 100; }

bool NumbersInRange(const ColorLine& line)
{
    for (int value : {line.startLevel, line.endLevel, line.startLine, line.endLine, line.background.red,
                      line.background.green, line.background.blue}) {
        if (!IsPercentage(value)) return false;
    }
    return true;
}

std::array<uint16_t, 256>& TableOf(ColorLineKind kind, ColorTables& tables)
{
    if (kind == ColorLineKind::Green) return tables.green;
    if (kind == ColorLineKind::Blue) return tables.blue;
    return tables.red;
}

// The custom-colour style: one gradient line after another until the end
// of the file or a line without a keyword; then the background, which only
// the last line read can give, since every line starts from the defaults.
Status LoadColorFile(FileOpener& files, const std::string& path, GradientOrder order, ColorTables& tables)
{
    const std::unique_ptr<ByteFile> file = files.OpenForReading(path);
    if (!file) return ColorFileFailure(FailureKind::IoFailed, messages::kCannotOpenColorFile).Because(WhyNotOpened());

    ColorFileLineReader reader(*file);
    ColorLine lastRead;
    std::string text;
    for (;;) {
        const ColorFileLineReader::Result result = reader.NextLine(text);
        // A failed read is not the end of the file: the tables would be
        // incomplete, so the run must not go on as if they were.
        if (result == ColorFileLineReader::Result::ReadFailed)
            return ColorFileFailure(FailureKind::IoFailed, messages::kReadingColorFile);
        if (result == ColorFileLineReader::Result::EndOfFile) break;

        lastRead = ParseColorLine(text);
        if (lastRead.kind == ColorLineKind::NoKeyword) break;
        if (!NumbersInRange(lastRead))
            return ColorFileFailure(FailureKind::Malformed, messages::kColorValuesOutOfRange);
        if (lastRead.startLine >= lastRead.endLine)
            return ColorFileFailure(FailureKind::Malformed, messages::kEndLineBeforeStart);
        if (lastRead.IsGradient()) ApplyGradient(lastRead, order, TableOf(lastRead.kind, tables));
    }

    tables.red[0] = static_cast<uint16_t>(BackgroundLevelOf(lastRead.background.red));
    tables.green[0] = static_cast<uint16_t>(BackgroundLevelOf(lastRead.background.green));
    tables.blue[0] = static_cast<uint16_t>(BackgroundLevelOf(lastRead.background.blue));
    return Status::Ok();
}

}  // namespace

Status LoadColorTables(FileOpener& files, const std::string& colorFilePath, const ColorLoadContext& context,
                       RandomGenerator& random, ColorTables& tables)
{
    switch (context.style) {
    case OutputStyle::CustomColorRds:
        return LoadColorFile(files, colorFilePath, GradientOrderFor(context), tables);
    case OutputStyle::RandomColorRds:
        FillRandomColorTables(random, ColorFavour{context.backgroundChoice, context.backgroundChoiceActive}, tables);
        return Status::Ok();
    default:
        return ColorFileFailure(FailureKind::Refused, messages::kNotAColorStyle);
    }
}

}  // namespace miragedots

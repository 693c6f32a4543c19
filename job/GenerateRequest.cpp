#include "GenerateRequest.h"

#include "io/FileNames.h"

namespace miragedots {
namespace {

const char kCaption[] = "MIRAGEDOTS";

bool SameFile(const std::string& first, const std::string& second)
{
    return first == second || IsSameExistingFile(first, second);
}

}  // namespace

std::optional<Message> CheckGenerateRequest(const GenerationSettings& settings)
{
    if (SameFile(settings.sourcePath, settings.destinationPath) ||
        SameFile(settings.sourcePath, settings.backgroundPath) ||
        SameFile(settings.destinationPath, settings.backgroundPath)) {
        return Message{kCaption, "Source, Destination, and Background files must be different"};
    }
    // The colour file is read before the destination is created, so naming
    // it as the destination would silently replace it with the stereogram.
    if (settings.outputStyle == OutputStyle::CustomColorRds &&
        SameFile(settings.destinationPath, settings.colorFilePath)) {
        return Message{kCaption, "Destination and Color files must be different"};
    }
    if (settings.outputStyle == OutputStyle::DualImageStereogram) {
        if (settings.destinationIsTarga != settings.backgroundIsTarga)
            return Message{kCaption, "Destination file must be same type as Background."};
    } else if (settings.destinationIsTarga != settings.sourceIsTarga) {
        return Message{kCaption, "Destination file must be same type as Source."};
    }
    return std::nullopt;
}

}  // namespace miragedots

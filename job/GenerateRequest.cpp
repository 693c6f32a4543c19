#include "GenerateRequest.h"

#include "io/FileNames.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

constexpr const char* kCaption = messages::kProgram;

bool SameFile(const std::string& first, const std::string& second)
{
    return first == second || IsSameExistingFile(first, second);
}

}  // namespace

// Any source makes a PNG or WebP stereogram. Otherwise a BMP source makes a BMP
// file and a Targa source a Targa file, as ever, and a PNG, PGM/PPM or
// PFM source a Targa file, its rows in the source's order.
bool DestinationSuitsSource(const GenerationSettings& settings)
{
    if (DestinationIsPngOrWebp(settings)) return true;
    if (settings.sourceIsDepthImage) return settings.destinationIsTarga;
    return settings.destinationIsTarga == settings.sourceIsTarga;
}

// A PNG background goes with a PNG or WebP destination; BMP and Targa backgrounds
// with a destination of their own kind, or a PNG one.
bool DestinationSuitsBackground(const GenerationSettings& settings)
{
    if (DestinationIsPngOrWebp(settings)) return true;
    if (settings.backgroundIsPng) return false;
    return settings.destinationIsTarga == settings.backgroundIsTarga;
}

std::optional<Message> CheckGenerateRequest(const GenerationSettings& settings)
{
    if (SameFile(settings.sourcePath, settings.destinationPath) ||
        SameFile(settings.sourcePath, settings.backgroundPath) ||
        SameFile(settings.destinationPath, settings.backgroundPath)) {
        return Message{kCaption, messages::kFilesMustDiffer};
    }
    // The colour file is read before the destination is created, so naming
    // it as the destination would silently replace it with the stereogram.
    if (settings.outputStyle == OutputStyle::CustomColorRds &&
        SameFile(settings.destinationPath, settings.colorFilePath)) {
        return Message{kCaption, messages::kColorFileMustDiffer};
    }
    if (settings.outputStyle == OutputStyle::DualImageStereogram) {
        if (!DestinationSuitsBackground(settings)) return Message{kCaption, kDestinationLikeBackground};
    } else if (!DestinationSuitsSource(settings)) {
        return Message{kCaption, kDestinationLikeSource};
    }
    return std::nullopt;
}

}  // namespace miragedots

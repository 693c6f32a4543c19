/*
 * Sets the format flags in a GenerationSettings and tells how a source's pixels give its depth.
 * Names are judged first; for the source, a model check and then the file's content can overrule
 * the name. SourceDepthOf uses none of those flags: it opens the path itself and decides from the
 * first bytes.
 */
#include "SourceKinds.h"

#include <algorithm>
#include <array>

#include "imagefiles/ImageSniff.h"
#include "imagefiles/TargaFormat.h"

#include "imagefiles/SourceReader.h"
#include "imagefiles/WideSource.h"
#include "io/FileNames.h"
#include "job/SceneSource.h"

namespace miragedots {

void SetSourceKinds(GenerationSettings& settings, FileOpener& files)
{
    settings.sourceIsTarga = IsTargaName(settings.sourcePath);
    settings.sourceIsDepthImage = IsDepthImageName(settings.sourcePath);
    if (settings.sourcePath.empty()) return;
    // A 3-D model is rendered into float depth and read as a PFM source is.
    if (IsModelSource(files, settings.sourcePath)) {
        // Both flags are set outright so that nothing judged from the name survives, and the
        // return keeps the model from being sniffed as an image.
        settings.sourceIsTarga = false;
        settings.sourceIsDepthImage = true;
        return;
    }
    const auto file = files.OpenForReading(settings.sourcePath);
    SourceKind kind = SourceKind::Bmp;
    // Content overrules the name both ways; if opening or sniffing fails, the name's answer
    // stands.
    if (file && SniffSourceKind(*file, kind)) settings.sourceIsDepthImage = IsWideSource(kind);
}

void SetDestinationKinds(GenerationSettings& settings)
{
    settings.destinationIsTarga = IsTargaName(settings.destinationPath);
    settings.destinationIsPng = IsPngName(settings.destinationPath);
    settings.destinationIsWebp = IsWebpName(settings.destinationPath);
}

void SetBackgroundKinds(GenerationSettings& settings)
{
    settings.backgroundIsTarga = IsTargaName(settings.backgroundPath);
    settings.backgroundIsPng = IsPngName(settings.backgroundPath);
}

SourceDepthFrom SourceDepthOf(FileOpener& files, const std::string& path)
{
    const auto file = files.OpenForReading(path);
    // A PNG's colour type is the byte after IHDR's size and bit depth.
    constexpr size_t kPngColorType = 25;
    // Zero-filled, so the fixed offsets read below hold 0 where a file is shorter than 32 bytes.
    std::array<uint8_t, 32> start{};
    const long long read = file ? file->Read(start.data(), start.size()) : -1;
    if (read < 0) return SourceDepthFrom::Unknown;
    const SourceKind wide = WideSourceKindOf(start.data(), static_cast<size_t>(read));
    switch (wide) {
    case SourceKind::Png: {
        const uint8_t type = start[kPngColorType];
        // Types 0 and 4 are grey without and with alpha; 2, 3 and 6 are colour or palette.
        return type == 0 || type == 4 ? SourceDepthFrom::Grey : SourceDepthFrom::ColorComponent;
    }
    case SourceKind::Pnm:
        // The magic's second character decides: P2 and P5 are greymaps, while P3 and P6 give
        // ColorComponent.
        return start[1] == '2' || start[1] == '5' ? SourceDepthFrom::Grey : SourceDepthFrom::ColorComponent;
    case SourceKind::Pfm:
        return start[1] == 'f' ? SourceDepthFrom::Grey : SourceDepthFrom::ColorComponent;
    case SourceKind::Jpeg:
    case SourceKind::Webp:
        // A WebP keeps three components whatever it shows; whether a JPEG
        // is grey is said only in its frame header, past these bytes.
        return SourceDepthFrom::ColorComponent;
    default:
        break;
    }
    SniffBytes sniff{};
    std::copy_n(start.begin(), sniff.size(), sniff.begin());
    if (SniffImageKind(sniff) == SourceKind::Bmp) return SourceDepthFrom::PaletteIndex;
    // Whatever was recognised neither as a wide source nor as a BMP is read as a Targa header.
    const uint8_t type = start[targa::header::imageType];
    return type == targa::kGreyImage ? SourceDepthFrom::Grey : SourceDepthFrom::ColorComponent;
}

}  // namespace miragedots

/*
 * Classifies the source by its name first, then lets recognised content overrule the depth-image
 * answer.
 */
#include "SourceKinds.h"

#include "imagefiles/SourceReader.h"
#include "imagefiles/WideSource.h"
#include "io/FileNames.h"

namespace miragedots {

void SetSourceKinds(GenerationSettings& settings, FileOpener& files)
{
    settings.sourceIsTarga = IsTargaName(settings.sourcePath);
    settings.sourceIsDepthImage = IsDepthImageName(settings.sourcePath);
    if (settings.sourcePath.empty()) return;
    const auto file = files.OpenForReading(settings.sourcePath);
    SourceKind kind = SourceKind::Bmp;
    // Content that is not wide also clears a flag the name had set; sourceIsTarga keeps its
    // answer.
    if (file && SniffSourceKind(*file, kind)) settings.sourceIsDepthImage = IsWideSource(kind);
}

}  // namespace miragedots

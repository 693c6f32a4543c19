#include "job/TextSource.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace miragedots {
namespace {

// A text without a bevel keeps its coverage, a byte a pixel, and makes
// each row's depth of it as the row is read: the floats a drawn picture
// would hold, never held.
class CoverageRows : public DepthRows {
public:
    explicit CoverageRows(scene::CoverageMask mask) : mask_(std::move(mask)) {}
    void Row(int y, float* values) const override
    {
        const size_t width = static_cast<size_t>(mask_.width);
        const uint8_t* coverage = mask_.coverage.data() + static_cast<size_t>(y) * width;
        for (size_t x = 0; x < width; ++x) values[x] = scene::PlateauDepthOf(coverage[x]);
    }

private:
    const scene::CoverageMask mask_;
};

}  // namespace

std::string TextSourceName(const scene::TextSource& text)
{
    std::string name = "\"";
    for (const char c : text.text) {
        if (c == '\n') name += "\\n";
        else name += c;
    }
    return name + "\"";
}

Status PrepareTextSource(GenerationSettings& settings, const scene::TextSource& text, const SceneOptions& options,
                         SceneFiles& scene, bool mappingGiven)
{
    // Drawn once, here, where a refusal can still be reported: every
    // opening reads the same picture, and cannot fail.
    const int width = options.width;
    const int height = options.height;
    if (text.bevel <= 0) {
        scene::CoverageMask mask;
        if (Status drawn = scene::RenderTextCoverage(text, width, height, mask); !drawn) return drawn;
        UseTextSourceName(settings, text);
        scene.Add(settings.sourcePath, width, height, std::make_shared<const CoverageRows>(std::move(mask)));
    } else {
        auto picture = std::make_shared<scene::DepthPicture>();
        if (Status drawn = scene::RenderTextDepth(text, width, height, *picture); !drawn) return drawn;
        UseTextSourceName(settings, text);
        scene.Add(settings.sourcePath, std::move(picture));
    }
    if (!mappingGiven) settings.depthMapping = DefaultDepthMappingFor(settings);
    return Status::Ok();
}

Status PrepareTextSource(ProgramState& state, SceneFiles& scene)
{
    if (!state.textSource) return Status::Ok();
    const TextAsSource& text = *state.textSource;
    SceneOptions options;
    options.width = text.width;
    options.height = text.height;
    return PrepareTextSource(state.settings, text.text, options, scene, true);
}

void UseTextSourceName(GenerationSettings& settings, const scene::TextSource& text)
{
    settings.sourcePath = TextSourceName(text);
    UseSceneSource(settings, 0, 1);
}

}  // namespace miragedots

#include "job/TextSource.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace miragedots {
namespace {

// A text source keeps the parts its depth is made of (its coverage and,
// with a bevel, the nearest edges) and makes each row's depth of them as
// the row is read: the floats a drawn picture would hold, never held.
class TextRows : public DepthRows {
public:
    explicit TextRows(scene::TextDepthParts parts) : parts_(std::move(parts)) {}
    void Row(int y, float* values) const override
    {
        const size_t width = static_cast<size_t>(parts_.mask.width);
        const size_t first = static_cast<size_t>(y) * width;
        for (size_t x = 0; x < width; ++x) values[x] = parts_.DepthAt(first + x);
    }

private:
    const scene::TextDepthParts parts_;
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
    scene::TextDepthParts parts;
    if (Status drawn = scene::RenderTextParts(text, options.width, options.height, parts); !drawn) return drawn;
    UseTextSourceName(settings, text);
    scene.Add(settings.sourcePath, options.width, options.height, std::make_shared<const TextRows>(std::move(parts)));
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

#include "job/TextSource.h"

#include <memory>

namespace miragedots {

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
    auto picture = std::make_shared<scene::DepthPicture>();
    if (Status drawn = scene::RenderTextDepth(text, options.width, options.height, *picture); !drawn) return drawn;
    UseTextSourceName(settings, text);
    scene.Add(settings.sourcePath, std::move(picture));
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

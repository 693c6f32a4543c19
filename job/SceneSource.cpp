/*
 * Turns a 3-D model named as the run's source into depth pictures the run can open by name.
 * PrepareSceneSource passes a model on to PrepareModelSource, which reads the mesh, registers
 * either one finished picture or a painter for each turntable frame, and ends with UseSceneSource.
 * The settings change only in that last step, so a refusal leaves them as they were.
 */
#include "SceneSource.h"

#include <memory>
#include <new>

#include "engine/MessageTexts.h"
#include "imagefiles/ModelReader.h"
#include "imagefiles/WideSource.h"
#include "scene/RenderModel.h"

namespace miragedots {
namespace {

constexpr size_t kSignatureBytes = 16;

}  // namespace

bool IsModelSource(FileOpener& files, const std::string& path)
{
    uint8_t start[kSignatureBytes] = {};
    // Stays 0 for an empty file or a failed read too, so these are judged like a file that did not
    // open.
    size_t size = 0;
    if (const auto file = files.OpenForReading(path)) {
        const long long read = file->Read(start, sizeof start);
        if (read > 0) size = static_cast<size_t>(read);
    }
    if (IsWideSource(WideSourceKindOf(start, size))) return false;
    return ModelFormatOf(path, start, size).has_value();
}

void UseSceneSource(GenerationSettings& settings, float fullLow, float fullHigh)
{
    settings.sourceIsDepthImage = true;
    settings.sourceIsTarga = false;
    settings.nearIsDark = false;
    // Other given ranges stay as they are. A span of 0 to 2.5 becomes Between(0, 2.5); a flat one,
    // 0 to 0, falls back to the automatic range.
    if (settings.depthRangeGiven && settings.depthRange.kind == DepthRange::Kind::Full)
        settings.depthRange = fullHigh > fullLow ? DepthRange::Between(fullLow, fullHigh) : DepthRange::Auto();
}

Status PrepareSceneSource(FileOpener& files, ProgramState& state, SceneFiles& scene)
{
    if (state.settings.sourcePath.empty() || !IsModelSource(files, state.settings.sourcePath)) return Status::Ok();
    return PrepareModelSource(files, state.settings, state.scene, scene);
}

std::string TurntableFrameName(const std::string& model, int k, int n)
{
    return model + " (turn " + std::to_string(k + 1) + " of " + std::to_string(n) + ")";
}

Status PrepareModelSource(FileOpener& files, GenerationSettings& settings, const SceneOptions& options,
                          SceneFiles& scene, std::vector<std::string>* frameNames)
{
    auto mesh = std::make_shared<scene::Mesh>();
    const Status read = ReadModel(files, settings.sourcePath, *mesh);
    if (!read) return read;

    scene::RenderRequest request;
    request.view = options.view;
    request.width = options.width;
    request.height = options.height;
    const int frames = options.turntableFrames;
    // Without a list to take the frame names, a turntable setting still makes one picture.
    request.turntable = frames > 0 && frameNames != nullptr;
    const std::shared_ptr<const scene::Mesh> model = mesh;
    // Each painter shares ownership of the mesh, which must outlive this call, and holds its own
    // copy of the request with its turn.
    const auto painter = [model](scene::RenderRequest r) {
        return [model, r](scene::DepthPicture& picture) { picture = scene::RenderModel(*model, r); };
    };
    if (request.turntable) {
        frameNames->clear();
        for (int k = 0; k < frames; ++k) {
            scene::RenderRequest frame = request;
            // With 8 frames, k = 3 turns 135 degrees; the last is 315, so frame 0 is not repeated
            // at 360.
            frame.turn = 360.0 * k / frames;
            const std::string name = TurntableFrameName(settings.sourcePath, k, frames);
            scene.Add(name, frame.width, frame.height, painter(frame));
            frameNames->push_back(name);
        }
    } else {
        // Rendered once, here: the run, the depth map beside it and a
        // preview's reopenings all read the one picture.
        auto picture = std::make_shared<scene::DepthPicture>();
        try {
            *picture = scene::RenderModel(*model, request);
        } catch (const std::bad_alloc&) {
            return Status::Fail(FailureKind::OutOfMemory, messages::kSourceFileError, messages::kNoMemoryForSourcePixels);
        }
        // From here on, opening the source's path through scene gives the picture, not the model
        // file.
        scene.Add(settings.sourcePath, std::move(picture));
    }
    // Every frame shares one fitting, so the depth the picture can span is
    // that of any frame.
    UseSceneSource(settings, 0, scene::FittedDepthSpan(*model, request));
    return Status::Ok();
}

}  // namespace miragedots

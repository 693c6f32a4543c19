#pragma once

#include <string>
#include <vector>

#include "engine/GenerationSettings.h"
#include "engine/Status.h"
#include "io/ByteFile.h"
#include "job/SceneFiles.h"
#include "scene/ModelView.h"

namespace miragedots {

// The picture size of a synthesised source (a model or text), and how a
// model is looked at.
struct SceneOptions {
    int width = 1024;
    int height = 768;
    scene::ModelView view;
    // A turntable of this many frames, 0 for one picture.
    int turntableFrames = 0;
};

// The sizes a synthesised source may have: those of the other sources.
inline constexpr SettingRange kSceneWidthRange{1, 8191};
inline constexpr SettingRange kSceneHeightRange{1, 32767};

// Whether the source at `path` is a 3-D model: by its content where that
// tells (a picture's signature says it is none), else by its name. A file
// that cannot be opened is judged by its name.
bool IsModelSource(FileOpener& files, const std::string& path);

// Makes the settings' source, a synthesised one, ready for the run: the
// run reads it through `scene` as it reads a PFM depth map, with the
// automatic range unless one was given; "full" becomes the depth the
// picture can span (for a model, its fitted box from back to front); and
// a bright end is near (--near has no meaning here). The settings' kinds
// become those of a PNG, PGM/PPM or PFM source. `fullLow`/`fullHigh` are
// the picture's DepthPicture fullLow and fullHigh.
void UseSceneSource(GenerationSettings& settings, float fullLow, float fullHigh);

// A 3-D model as the source of the settings: the model read (the refusal
// when it cannot be), its picture registered in `scene` under the source's
// name, and the settings made ready for it (UseSceneSource). For a
// turntable, `frameNames` receives the name of each frame's picture, in
// order, each registered in `scene`; the settings then stand for frame 0.
Status PrepareModelSource(FileOpener& files, GenerationSettings& settings, const SceneOptions& options,
                          SceneFiles& scene, std::vector<std::string>* frameNames = nullptr);

// The name a turntable's frame k of n is read under.
std::string TurntableFrameName(const std::string& model, int k, int n);

}  // namespace miragedots

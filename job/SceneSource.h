#pragma once

#include <string>
#include <vector>

#include "engine/GenerationSettings.h"
#include "engine/Status.h"
#include "io/ByteFile.h"
#include "job/ProgramState.h"
#include "job/SceneFiles.h"
#include "job/SceneOptions.h"
#include "scene/ModelView.h"

namespace miragedots {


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
// when it cannot be), its picture rendered and registered in `scene` under
// the source's name, and the settings made ready for it (UseSceneSource).
// For a turntable, `frameNames` receives the name of each frame's picture,
// in order, each registered in `scene` to be rendered as it is read; the
// settings then stand for frame 0.
Status PrepareModelSource(FileOpener& files, GenerationSettings& settings, const SceneOptions& options,
                          SceneFiles& scene, std::vector<std::string>* frameNames = nullptr);

// The run of `state` made ready when its source is synthesised (a 3-D
// model: PrepareModelSource with state.scene), its picture registered in
// `scene`; nothing to do for a source read from a file. The refusal when
// the model cannot be read: show it, then the job's "Error trying to read
// Source File header", as a header the run could not read.
Status PrepareSceneSource(FileOpener& files, ProgramState& state, SceneFiles& scene);

// The name a turntable's frame k of n is read under.
std::string TurntableFrameName(const std::string& model, int k, int n);

}  // namespace miragedots

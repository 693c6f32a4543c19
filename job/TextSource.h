#pragma once

#include <string>

#include "engine/GenerationSettings.h"
#include "engine/Status.h"
#include "job/ProgramState.h"
#include "job/SceneFiles.h"
#include "job/SceneSource.h"
#include "scene/TextDepth.h"

namespace miragedots {

// The name a text source is read under and named by in messages: the text
// in quotes, a line break shown as \n.
std::string TextSourceName(const scene::TextSource& text);

// A text as the source of the settings: its letters drawn into depth at
// the options' size (the refusal when the font is not found, the text has
// nothing to draw or its letters would be smaller than a pixel), the
// picture registered in `scene` under TextSourceName, and the settings
// made ready to read it as a PFM depth map (UseSceneSource): the far plane
// 0, the letters' top 1, the automatic range spanning the two. The
// depth mapping becomes the one such a source gets unless `mappingGiven`.
Status PrepareTextSource(GenerationSettings& settings, const scene::TextSource& text, const SceneOptions& options,
                         SceneFiles& scene, bool mappingGiven);

// The same for a state whose source is a text (its textSource), keeping
// the depth mapping the state holds; nothing to do, and Ok, for a state
// whose source is a file.
Status PrepareTextSource(ProgramState& state, SceneFiles& scene);

// Makes the settings those of a text source before it is drawn: its name
// as the source's, and the kinds of a depth map read as a PFM file. The
// depth mapping is left as it is.
void UseTextSourceName(GenerationSettings& settings, const scene::TextSource& text);

}  // namespace miragedots

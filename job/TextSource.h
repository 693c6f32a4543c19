#pragma once

#include <string>

#include "engine/GenerationSettings.h"
#include "engine/Status.h"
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

}  // namespace miragedots

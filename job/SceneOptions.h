#pragma once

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

    bool operator==(const SceneOptions&) const = default;
};

}  // namespace miragedots

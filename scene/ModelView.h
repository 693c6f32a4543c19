#pragma once

namespace miragedots::scene {

// How a model is looked at. The camera looks from +Z towards -Z with +Y up
// on the picture; the model is first turned by yaw (about its vertical Y
// axis, counter-clockwise seen from above), then pitch (about X: positive
// tips its top towards the viewer) and then roll (about the line of sight,
// counter-clockwise on the picture), all in degrees. A Z-up model (as CAD
// programs write STL) stands upright with pitch -90.
struct ModelView {
    double yaw = 0;
    double pitch = 0;
    double roll = 0;
    // Perspective camera of this field of view across the picture's
    // shorter side, in degrees; 0 for the orthographic camera.
    double fieldOfView = 0;
    // Turned further by this many degrees about the picture's vertical
    // axis after the view (the frames of a turntable).
    double turn = 0;

    bool operator==(const ModelView&) const = default;
};

inline constexpr double kMinFieldOfView = 1;
inline constexpr double kMaxFieldOfView = 150;

}  // namespace miragedots::scene

/*
 * Carries the Model View between the settings file, the dialog's values and the options for
 * rendering a scene. Loading has no failure result, since unusable entries leave defaults in
 * place, while saving reports whether each key was stored.
 */
#include "shell/ModelViewSettings.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "imagefiles/SourceImageInfo.h"

namespace miragedots::shell {
namespace {

constexpr char kModelSection[] = "model";
// Must agree with the turn limit in the dialog: a larger one here would load turns that its fields
// cannot show.
constexpr int kMostTurn = 360;

// Accepts a number only if it fills the whole text: "-45" gives -45, while "+45", " 45", "45.5",
// an empty text and a number too large for an int give nothing.
std::optional<int> WholeNumber(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Tells a bad number from a bad text: a width of "0" is raised to 1, but "abc" becomes the
// fallback, 1024.
int Held(std::optional<int> value, int fallback, int low, int high)
{
    return value ? std::clamp(*value, low, high) : fallback;
}

}  // namespace

ModelViewValues LoadModelView(const SettingsLocation& location)
{
    const ModelViewValues defaults;
    const auto read = [&](const char* key) { return ReadProfileString(location.settingsPath, kModelSection, key, ""); };
    ModelViewValues values;
    values.width = Held(WholeNumber(read("width")), defaults.width, 1, kMaxSourceWidth);
    values.height = Held(WholeNumber(read("height")), defaults.height, 1, kMaxSourceHeight);
    const std::string view = read("view");
    const size_t comma = view.find(',');
    // Yaw and pitch are taken together or not at all. "400,-20" loads as 360 and -20, while
    // "30,abc" or "1,2,3" leaves both at 0, because the part after the first comma is not a whole
    // number.
    if (comma != std::string::npos) {
        const auto yaw = WholeNumber(view.substr(0, comma));
        const auto pitch = WholeNumber(view.substr(comma + 1));
        if (yaw && pitch) {
            values.yaw = std::clamp(*yaw, -kMostTurn, kMostTurn);
            values.pitch = std::clamp(*pitch, -kMostTurn, kMostTurn);
        }
    }
    values.perspective = read("perspective") == "1";
    return values;
}

// Stops at the first key that fails, so a failure at view leaves the new width and height stored
// and perspective untried.
bool SaveModelView(const SettingsLocation& location, const ModelViewValues& values)
{
    return SaveProfileValue(location, kModelSection, "width", std::to_string(values.width)) &&
           SaveProfileValue(location, kModelSection, "height", std::to_string(values.height)) &&
           SaveProfileValue(location, kModelSection, "view",
                            std::to_string(values.yaw) + "," + std::to_string(values.pitch)) &&
           SaveProfileValue(location, kModelSection, "perspective", values.perspective ? "1" : "0");
}

SceneOptions SceneOptionsOf(const ModelViewValues& values)
{
    SceneOptions options;
    options.width = values.width;
    options.height = values.height;
    options.view.yaw = values.yaw;
    options.view.pitch = values.pitch;
    // A field of view of 0 stands for the perspective camera being off.
    options.view.fieldOfView = values.perspective ? kWindowFieldOfView : 0;
    return options;
}

}  // namespace miragedots::shell

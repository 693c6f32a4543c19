#pragma once

#include "job/SceneOptions.h"
#include "shell/ModelViewDialog.h"
#include "shell/SettingsFile.h"

namespace miragedots::shell {

// The Model View kept in the settings file:
//   [model]
//   width=1024
//   height=768
//   view=YAW,PITCH     (whole degrees)
//   perspective=0      (1: the perspective camera)
// A missing or unreadable value takes its default; sizes and turns out of
// the dialog's ranges are held to them.
ModelViewValues LoadModelView(const SettingsLocation& location);
bool SaveModelView(const SettingsLocation& location, const ModelViewValues& values);

// The picture a model source is rendered at, from the Model View.
SceneOptions SceneOptionsOf(const ModelViewValues& values);

}  // namespace miragedots::shell

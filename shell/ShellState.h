#pragma once

#include <string>

#include "shell/CommandIds.h"
#include "shell/HintTexts.h"
#include "shell/SettingsFile.h"

namespace miragedots::shell {

// What the hint line along the bottom shows: a hint, nothing (a run has
// just begun or ended) or the progress bar of a run.
enum class StatusLine { Hint, Cleared, Progress };

// The window's own state beside the generation settings; the panel is
// painted from it, the commands change it.
struct ShellState {
    SettingsLocation location;
    ShellSettings settings;  // viewer and the choosers' starting directories

    CommandId rememberedFocus = CommandId::ExitButton;  // gets the focus back after boxes and dialogs
    Hint currentHint = Hint::Exit;
    StatusLine statusLine = StatusLine::Hint;
    int progressWidth = 0;  // pixels of the bar while statusLine is Progress

    bool patternWidthActive = true;
    bool pixelDensityActive = true;
    bool depthFactorActive = false;  // true exactly while the source is a Targa file
    bool dotsPerInchActive = true;

    // File names without their folders, as the name boxes show them.
    std::string sourceName;
    std::string destinationName;
    std::string backgroundName;
    std::string colorFileName;

    int currentIcon = 0;  // 0 to 3: the style icon shown on the panel and as window icon
};

}  // namespace miragedots::shell

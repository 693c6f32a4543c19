#pragma once

#include <optional>

#include "colorfiles/BaseColors.h"
#include "engine/ColorTables.h"
#include "engine/GenerationSettings.h"
#include "engine/RandomGenerator.h"
#include "scene/TextDepth.h"
#include "job/SceneOptions.h"

namespace miragedots {

inline constexpr uint16_t kStartSeed = 875;

// Words drawn as the source in a picture of their own size (the window's
// File > Text as Source...).
struct TextAsSource {
    scene::TextSource text;
    int width = 1024;
    int height = 768;

    bool operator==(const TextAsSource&) const = default;
};

// Everything a run reads and leaves behind, owned by the program (window or
// command line) for as long as it runs and handed to each run.
struct ProgramState {
    ProgramState() { random.SeedRandom(kStartSeed); }

    GenerationSettings settings;
    RandomGenerator random;     // never reseeded after start: runs continue the sequence
    ColorTables colorTables;    // all 0 at start, reset after each destination header
    BaseColor backgroundChoice = BaseColor::Black;
    bool backgroundChoiceActive = false;
    // When present, the source is this text, and settings.sourcePath the
    // name it goes by (job/TextSource); otherwise the file at sourcePath.
    std::optional<TextAsSource> textSource;
    // The picture of a synthesised source (a 3-D model, text): its size and
    // the model's view.
    SceneOptions scene;
};

// Whether two states make the same next run: the same settings, the
// generator where the other's is, the same colour tables and background
// choice, the same text as the source if any, the same picture of a
// synthesised source.
inline bool SameNextRun(const ProgramState& a, const ProgramState& b)
{
    return a.settings == b.settings && a.random.state() == b.random.state() && a.colorTables == b.colorTables &&
           a.backgroundChoice == b.backgroundChoice && a.backgroundChoiceActive == b.backgroundChoiceActive &&
           a.textSource == b.textSource && a.scene == b.scene;
}

}  // namespace miragedots

#pragma once

#include <optional>

#include "engine/GenerationSettings.h"
#include "shell/CommandIds.h"

namespace miragedots::shell {

// What the keyboard's way around the panel depends on: which buttons are
// enabled, which parameters apply, and the output style.
struct PanelFacts {
    OutputStyle style = OutputStyle::BlackWhiteRds;
    bool backgroundFileEnabled = false;
    bool colorFileEnabled = false;
    bool createColorEnabled = false;
    bool dualImageEnabled = true;
    bool patternWidthActive = true;
    bool pixelDensityActive = true;
    bool depthFactorActive = false;
    bool dotsPerInchActive = true;

    // A button qualifies while enabled, a number field while its parameter applies.
    bool Qualifies(CommandId control) const;
};

// What a Tab or Shift+Tab does: move the focus to a control, beep, or nothing.
struct FocusStep {
    enum class Kind { Nothing, Beep, Move };
    Kind kind = Kind::Nothing;
    CommandId to{};

    friend bool operator==(const FocusStep&, const FocusStep&) = default;
};

enum class TabDirection { Forward, Backward };
enum class Arrow { Left, Right, Up, Down };

// The style button: the radio button of the style in force.
CommandId StyleButtonOf(OutputStyle style);
bool IsStyleButton(CommandId control);
bool IsNumberField(CommandId control);

// Tab (Forward) or Shift+Tab (Backward) from the focused control.
FocusStep TabStep(CommandId from, TabDirection direction, const PanelFacts& facts);

// An arrow key on a style button: the button that gets the focus (the
// style does not change). Nothing for any other control, where the arrow
// keys are the control's own.
std::optional<CommandId> ArrowStep(CommandId from, Arrow arrow, const PanelFacts& facts);

// The panel's mnemonic letters (either case): the command a letter sends,
// nothing for a letter dropped, and whether it is one of them at all.
bool IsMnemonicLetter(char letter);
std::optional<CommandId> MnemonicCommand(char letter, OutputStyle style);

// A click on a number field whose parameter does not apply is refused: the
// field gets neither the click nor the focus.
bool RefusesClick(CommandId control, const PanelFacts& facts);

}  // namespace miragedots::shell

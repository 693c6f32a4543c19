/*
 * Answers keyboard questions about the panel by table lookup and keeps no state: the caller passes
 * the current PanelFacts with each question and carries out the answer itself. TabStep picks the
 * forward or backward table, finds the row for the focused control and takes the first candidate
 * that Resolve accepts. ArrowStep walks a separate ring of style buttons, and the mnemonic
 * functions share one letter table. Enabled and active tests go through PanelFacts::Qualifies, so
 * a control gets the same answer in Tab, arrow and click handling.
 */
#include "shell/PanelNavigation.h"

#include <array>
#include <cctype>

namespace miragedots::shell {
namespace {

using C = CommandId;

// A candidate of a row: a control tried with or without its test, or the
// style button (in every style, or only in the first three).
struct Candidate {
    // End is the default, so the slots a table row leaves unfilled become End and yield no target.
    // Tested asks PanelFacts::Qualifies first, while Untested gives its control even when that is
    // disabled.
    enum class Kind { End, Tested, Untested, StyleButtonOfFirstThree, StyleButton };
    Kind kind = Kind::End;
    CommandId id{};
};
constexpr Candidate Tested(CommandId id) { return {Candidate::Kind::Tested, id}; }
constexpr Candidate Untested(CommandId id) { return {Candidate::Kind::Untested, id}; }
constexpr Candidate kStyleOfFirstThree{Candidate::Kind::StyleButtonOfFirstThree, {}};
constexpr Candidate kStyle{Candidate::Kind::StyleButton, {}};

// The control a row starts from: one control (a number field only while its
// parameter applies), or any of the four style buttons.
struct From {
    enum class Kind { Control, AnyStyleButton };
    Kind kind = Kind::Control;
    CommandId id{};
};
constexpr From At(CommandId id) { return {From::Kind::Control, id}; }
constexpr From kAnyStyleButton{From::Kind::AnyStyleButton, {}};

constexpr FocusStep kNothing{FocusStep::Kind::Nothing, {}};
constexpr FocusStep kBeep{FocusStep::Kind::Beep, {}};
constexpr FocusStep MoveTo(CommandId id) { return {FocusStep::Kind::Move, id}; }

// One row: the focus goes to the first candidate that qualifies, otherwise
// `otherwise` happens.
struct FocusRow {
    From from;
    // Tried from left to right, so the order is the priority. The longest row, Shift+Tab from a
    // style button, fills all five slots; a sixth candidate needs a larger array.
    std::array<Candidate, 5> candidates;
    // Applies only when this row matched and all its candidates failed. A control with no matching
    // row gets TabStep's own default instead, which differs by direction.
    FocusStep otherwise = kNothing;
};

// Tab. A row that is not here (an inactive field, say) does nothing.
const std::array<FocusRow, 12> kTabRows{{
    {At(C::ExitButton), {Tested(C::SourceFileButton)}},
    {At(C::SourceFileButton), {Tested(C::DestinationFileButton)}},
    {At(C::DestinationFileButton),
     {Tested(C::BackgroundFileButton), Tested(C::ColorFileButton), Tested(C::CreateColorButton),
      Tested(C::PatternWidthField)}},
    {At(C::BackgroundFileButton), {Tested(C::DepthFactorField), Tested(C::DotsPerInchField), kStyleOfFirstThree}},
    {At(C::ColorFileButton), {Untested(C::CreateColorButton)}},
    {At(C::CreateColorButton), {Tested(C::PatternWidthField), kStyleOfFirstThree}},
    {At(C::PatternWidthField),
     {Tested(C::PixelDensityField), Tested(C::DepthFactorField), Tested(C::DotsPerInchField), kStyleOfFirstThree}},
    {At(C::PixelDensityField), {Tested(C::DepthFactorField), Tested(C::DotsPerInchField), kStyleOfFirstThree}},
    {At(C::DepthFactorField), {Untested(C::DotsPerInchField)}},
    {At(C::DotsPerInchField), {kStyle}},
    {kAnyStyleButton, {Untested(C::GenerateButton)}},
    {At(C::GenerateButton), {Untested(C::ExitButton)}},
}};

// Shift+Tab. A row that is not here beeps. From Generate the focus goes to
// the style button in every style, the dual-image one included.
const std::array<FocusRow, 12> kShiftTabRows{{
    {At(C::ExitButton), {Untested(C::GenerateButton)}},
    {At(C::GenerateButton), {kStyle}},
    {kAnyStyleButton,
     {Tested(C::DotsPerInchField), Tested(C::DepthFactorField), Tested(C::PixelDensityField),
      Tested(C::PatternWidthField), Tested(C::CreateColorButton)},
     MoveTo(C::DestinationFileButton)},
    {At(C::DotsPerInchField),
     {Tested(C::DepthFactorField), Tested(C::PixelDensityField), Tested(C::PatternWidthField),
      Tested(C::BackgroundFileButton)},
     kBeep},
    {At(C::DepthFactorField),
     {Tested(C::PixelDensityField), Tested(C::PatternWidthField), Tested(C::BackgroundFileButton)},
     kBeep},
    {At(C::PixelDensityField), {Tested(C::PatternWidthField), Tested(C::BackgroundFileButton)}, kBeep},
    {At(C::PatternWidthField), {Tested(C::CreateColorButton), Tested(C::DestinationFileButton)}, kBeep},
    {At(C::CreateColorButton), {Tested(C::ColorFileButton)}, MoveTo(C::DestinationFileButton)},
    {At(C::ColorFileButton), {Untested(C::DestinationFileButton)}},
    {At(C::BackgroundFileButton), {Untested(C::DestinationFileButton)}},
    {At(C::DestinationFileButton), {Tested(C::SourceFileButton)}},
    {At(C::SourceFileButton), {Tested(C::ExitButton)}},
}};

// The arrows on the style buttons. Left and Down go down the list, Up and
// Right up it; the list is a ring through "Dual-Image Stereogram", which is
// passed over while disabled.
struct ArrowRow {
    CommandId from;
    // The plain neighbours in the ring, whether enabled or not; ArrowStep does the skipping.
    CommandId down;
    CommandId up;
};
constexpr std::array<ArrowRow, 4> kArrowRows{{
    {C::BlackWhiteButton, C::RandomColorButton, C::DualImageButton},
    {C::RandomColorButton, C::CustomColorButton, C::BlackWhiteButton},
    {C::CustomColorButton, C::DualImageButton, C::RandomColorButton},
    {C::DualImageButton, C::BlackWhiteButton, C::CustomColorButton},
}};

// The mnemonic letters and their commands; Color File... only in the
// custom-colour style.
struct Mnemonic {
    char letter;
    CommandId command;
};
constexpr std::array<Mnemonic, 7> kMnemonics{{
    {'g', C::GenerateButton},
    {'s', C::SourceFileButton},
    {'d', C::DestinationFileButton},
    {'b', C::BackgroundFileButton},
    {'c', C::ColorFileButton},
    {'r', C::CreateColorButton},
    {'x', C::ExitButton},
}};

bool StyleIsOneOfFirstThree(OutputStyle style) { return style != OutputStyle::DualImageStereogram; }

// An inactive number field matches no row even though the tables list it, so from there Tab does
// nothing and Shift+Tab beeps. Buttons match on identity alone, without a check that they are
// enabled.
bool RowStartsAt(const From& from, CommandId control, const PanelFacts& facts)
{
    if (from.kind == From::Kind::AnyStyleButton) return IsStyleButton(control);
    if (from.id != control) return false;
    return !IsNumberField(control) || facts.Qualifies(control);
}

// An empty result means "try the next candidate", not "stop"; TabStep falls back to the row's
// `otherwise` only after the last one.
std::optional<CommandId> Resolve(const Candidate& candidate, const PanelFacts& facts)
{
    switch (candidate.kind) {
    case Candidate::Kind::End: return std::nullopt;
    case Candidate::Kind::Tested:
        if (facts.Qualifies(candidate.id)) return candidate.id;
        return std::nullopt;
    case Candidate::Kind::Untested: return candidate.id;
    case Candidate::Kind::StyleButtonOfFirstThree:
        // In the dual-image style this candidate gives nothing. Tab from Background File with both
        // the depth factor and dots per inch inactive therefore stays where it is.
        if (StyleIsOneOfFirstThree(facts.style)) return StyleButtonOf(facts.style);
        return std::nullopt;
    // Given without asking dualImageEnabled, unlike a Tested candidate.
    case Candidate::Kind::StyleButton: return StyleButtonOf(facts.style);
    }
    return std::nullopt;
}

}  // namespace

bool PanelFacts::Qualifies(CommandId control) const
{
    switch (control) {
    case C::BackgroundFileButton: return backgroundFileEnabled;
    case C::ColorFileButton: return colorFileEnabled;
    case C::CreateColorButton: return createColorEnabled;
    case C::DualImageButton: return dualImageEnabled;
    case C::PatternWidthField: return patternWidthActive;
    case C::PixelDensityField: return pixelDensityActive;
    case C::DepthFactorField: return depthFactorActive;
    case C::DotsPerInchField: return dotsPerInchActive;
    default: return true;  // the buttons that are never disabled
    }
}

CommandId StyleButtonOf(OutputStyle style)
{
    switch (style) {
    case OutputStyle::BlackWhiteRds: return C::BlackWhiteButton;
    case OutputStyle::RandomColorRds: return C::RandomColorButton;
    case OutputStyle::CustomColorRds: return C::CustomColorButton;
    case OutputStyle::DualImageStereogram: return C::DualImageButton;
    }
    // Reached only by a value outside the four enumerators; the switch covers each named style.
    return C::BlackWhiteButton;
}

bool IsStyleButton(CommandId control)
{
    return control == C::BlackWhiteButton || control == C::RandomColorButton || control == C::CustomColorButton ||
           control == C::DualImageButton;
}

bool IsNumberField(CommandId control)
{
    return control == C::PatternWidthField || control == C::PixelDensityField || control == C::DepthFactorField ||
           control == C::DotsPerInchField;
}

// With the default PanelFacts, Tab from Destination File rejects the background, colour and
// create-colour buttons, which are disabled, and moves to the pattern width. The next steps are
// pixel density, then dots per inch (the depth factor is inactive), then the black-and-white
// button, then Generate.
FocusStep TabStep(CommandId from, TabDirection direction, const PanelFacts& facts)
{
    // The reference can bind to either table because both have the same type, row count included.
    // Adding a row to just one of them stops this line from compiling.
    const auto& rows = direction == TabDirection::Forward ? kTabRows : kShiftTabRows;
    for (const FocusRow& row : rows) {
        // The first matching row decides alone; later rows are not consulted even if its
        // candidates all fail.
        if (!RowStartsAt(row.from, from, facts)) continue;
        for (const Candidate& candidate : row.candidates)
            if (const auto to = Resolve(candidate, facts)) return MoveTo(*to);
        return row.otherwise;
    }
    // No row matched: the control is not in the table or is an inactive number field.
    return direction == TabDirection::Forward ? kNothing : kBeep;
}

std::optional<CommandId> ArrowStep(CommandId from, Arrow arrow, const PanelFacts& facts)
{
    const bool down = arrow == Arrow::Left || arrow == Arrow::Down;
    for (const ArrowRow& row : kArrowRows) {
        if (row.from != from) continue;
        const CommandId to = down ? row.down : row.up;
        // Fails only for the dual-image button. With it disabled, Down from Custom Color finds it
        // as the neighbour and goes on to Black/White, while Up from Black/White goes on to Custom
        // Color.
        if (facts.Qualifies(to)) return to;
        // Only the dual-image button is ever passed over.
        return down ? C::BlackWhiteButton : C::CustomColorButton;
    }
    return std::nullopt;
}

bool IsMnemonicLetter(char letter)
{
    // The cast matters where char is signed: std::tolower has undefined behaviour for negative
    // values other than EOF, which a non-ASCII letter could produce.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    for (const Mnemonic& mnemonic : kMnemonics)
        if (mnemonic.letter == lower) return true;
    return false;
}

// Looks at the style but not at which buttons are enabled. For 'c' outside the custom-colour style
// it gives nothing although IsMnemonicLetter still says true, so a caller can tell a dropped
// letter from one that was never a mnemonic.
std::optional<CommandId> MnemonicCommand(char letter, OutputStyle style)
{
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    for (const Mnemonic& mnemonic : kMnemonics) {
        if (mnemonic.letter != lower) continue;
        if (mnemonic.command == C::ColorFileButton && style != OutputStyle::CustomColorRds) return std::nullopt;
        return mnemonic.command;
    }
    return std::nullopt;
}

bool RefusesClick(CommandId control, const PanelFacts& facts)
{
    // Buttons are not refused here, disabled or not; the rule concerns the four number fields.
    return IsNumberField(control) && !facts.Qualifies(control);
}

}  // namespace miragedots::shell

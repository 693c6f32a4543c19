// The panel's keyboard tables on their own: walks of Tab and Shift+Tab over
// the styles and the parameters' activity, the arrows of the style group
// and the mnemonic letters. The expected orders are written out control by
// control as a user meets them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/PanelNavigation.h"

namespace miragedots::testing {
namespace {

using shell::Arrow;
using shell::CommandId;
using shell::FocusStep;
using shell::PanelFacts;
using shell::TabDirection;

using C = CommandId;

// The panel as each style leaves it, with a BMP source or none.
PanelFacts StyleFacts(OutputStyle style)
{
    // Facts not set here keep the defaults of PanelFacts: the depth factor inactive, the other
    // parameters active. Color File... belongs to Custom Color alone, while Create Color... serves
    // Random Color as well.
    PanelFacts facts;
    facts.style = style;
    facts.backgroundFileEnabled = style == OutputStyle::DualImageStereogram;
    facts.colorFileEnabled = style == OutputStyle::CustomColorRds;
    facts.createColorEnabled = style == OutputStyle::RandomColorRds || style == OutputStyle::CustomColorRds;
    facts.pixelDensityActive = style != OutputStyle::DualImageStereogram;
    return facts;
}

// A Targa source differs from a BMP here in one fact, the active depth factor. The facts come in
// by value, so the caller's copy stays as it was and can be used again for the plain cases.
PanelFacts WithTarga(PanelFacts facts)
{
    facts.depthFactorActive = true;
    return facts;
}

// The controls the focus visits from Exit until it is back on Exit.
std::vector<CommandId> Walk(TabDirection direction, const PanelFacts& facts)
{
    // Feeds the answer of each TabStep in as the next start, so the whole chain is checked and not
    // just single rows. A complete walk has Exit at both ends; one that stops on Nothing or Beep
    // ends on the control where it got stuck.
    std::vector<CommandId> visited{C::ExitButton};
    CommandId at = C::ExitButton;
    // The longest order expected below takes 10 steps, so 20 leave room for a wrong detour.
    // Without the limit a cycle that misses Exit would never end.
    for (int step = 0; step < 20; ++step) {
        const FocusStep next = TabStep(at, direction, facts);
        if (next.kind != FocusStep::Kind::Move) break;
        at = next.to;
        visited.push_back(at);
        if (at == C::ExitButton) break;
    }
    return visited;
}

TEST(PanelNavigationTest, TabAndShiftTabOrders)
{
    struct Case {
        const char* name;
        PanelFacts facts;
        TabDirection direction;
        std::vector<CommandId> order;
    };
    const PanelFacts bw = StyleFacts(OutputStyle::BlackWhiteRds);
    const PanelFacts random = StyleFacts(OutputStyle::RandomColorRds);
    const PanelFacts custom = StyleFacts(OutputStyle::CustomColorRds);
    const PanelFacts dual = StyleFacts(OutputStyle::DualImageStereogram);
    const auto F = TabDirection::Forward;
    const auto B = TabDirection::Backward;
    // The backward orders are not simply the forward ones reversed. In the dual-image style Tab
    // goes from Background File... to Pixels/Inch, but Shift+Tab goes from Pixels/Inch to Pattern
    // Width and on to Destination File..., so it misses Background File... altogether.
    const Case cases[] = {
        {"start", bw, F,
         {C::ExitButton, C::SourceFileButton, C::DestinationFileButton, C::PatternWidthField, C::PixelDensityField,
          C::DotsPerInchField, C::BlackWhiteButton, C::GenerateButton, C::ExitButton}},
        {"Targa source", WithTarga(bw), F,
         {C::ExitButton, C::SourceFileButton, C::DestinationFileButton, C::PatternWidthField, C::PixelDensityField,
          C::DepthFactorField, C::DotsPerInchField, C::BlackWhiteButton, C::GenerateButton, C::ExitButton}},
        {"random colour", random, F,
         {C::ExitButton, C::SourceFileButton, C::DestinationFileButton, C::CreateColorButton, C::PatternWidthField,
          C::PixelDensityField, C::DotsPerInchField, C::RandomColorButton, C::GenerateButton, C::ExitButton}},
        {"custom colour", custom, F,
         {C::ExitButton, C::SourceFileButton, C::DestinationFileButton, C::ColorFileButton, C::CreateColorButton,
          C::PatternWidthField, C::PixelDensityField, C::DotsPerInchField, C::CustomColorButton, C::GenerateButton,
          C::ExitButton}},
        // From Background File... the order passes over Pattern Width.
        {"dual image", dual, F,
         {C::ExitButton, C::SourceFileButton, C::DestinationFileButton, C::BackgroundFileButton, C::DotsPerInchField,
          C::DualImageButton, C::GenerateButton, C::ExitButton}},
        {"dual image, Targa source", WithTarga(dual), F,
         {C::ExitButton, C::SourceFileButton, C::DestinationFileButton, C::BackgroundFileButton, C::DepthFactorField,
          C::DotsPerInchField, C::DualImageButton, C::GenerateButton, C::ExitButton}},
        {"start, back", bw, B,
         {C::ExitButton, C::GenerateButton, C::BlackWhiteButton, C::DotsPerInchField, C::PixelDensityField,
          C::PatternWidthField, C::DestinationFileButton, C::SourceFileButton, C::ExitButton}},
        {"Targa source, back", WithTarga(bw), B,
         {C::ExitButton, C::GenerateButton, C::BlackWhiteButton, C::DotsPerInchField, C::DepthFactorField,
          C::PixelDensityField, C::PatternWidthField, C::DestinationFileButton, C::SourceFileButton, C::ExitButton}},
        // Back from the fields to Create Color..., whose own step goes to Color File... when enabled.
        {"custom colour, back", custom, B,
         {C::ExitButton, C::GenerateButton, C::CustomColorButton, C::DotsPerInchField, C::PixelDensityField,
          C::PatternWidthField, C::CreateColorButton, C::ColorFileButton, C::DestinationFileButton,
          C::SourceFileButton, C::ExitButton}},
        {"random colour, back", random, B,
         {C::ExitButton, C::GenerateButton, C::RandomColorButton, C::DotsPerInchField, C::PixelDensityField,
          C::PatternWidthField, C::CreateColorButton, C::DestinationFileButton, C::SourceFileButton,
          C::ExitButton}},
        // Shift+Tab from Generate reaches the dual-image button too.
        {"dual image, back", dual, B,
         {C::ExitButton, C::GenerateButton, C::DualImageButton, C::DotsPerInchField, C::PatternWidthField,
          C::DestinationFileButton, C::SourceFileButton, C::ExitButton}},
    };
    for (const Case& c : cases) EXPECT_EQ(Walk(c.direction, c.facts), c.order) << c.name;
}

TEST(PanelNavigationTest, SingleStepsAtTheEdges)
{
    struct Case {
        const char* name;
        PanelFacts facts;
        CommandId from;
        TabDirection direction;
        FocusStep step;
    };
    const PanelFacts bw = StyleFacts(OutputStyle::BlackWhiteRds);
    const PanelFacts dual = StyleFacts(OutputStyle::DualImageStereogram);
    const FocusStep nothing{FocusStep::Kind::Nothing, {}};
    const FocusStep beep{FocusStep::Kind::Beep, {}};
    const auto move = [](CommandId to) { return FocusStep{FocusStep::Kind::Move, to}; };
    const auto F = TabDirection::Forward;
    const auto B = TabDirection::Backward;
    // These rows start on controls that a walk in the same style would not visit, such as a
    // disabled button or an inactive field, or take a step whose usual targets are switched off.
    // In black and white Create Color... is disabled, yet Tab from Color File... still answers
    // with it.
    const Case cases[] = {
        // A focused field whose parameter does not apply.
        {"inactive depth factor, Tab", bw, C::DepthFactorField, F, nothing},
        {"inactive depth factor, Shift+Tab", bw, C::DepthFactorField, B, beep},
        {"inactive pixel density, Shift+Tab", dual, C::PixelDensityField, B, beep},
        // Disabled buttons keep their rows.
        {"Background File... while disabled", bw, C::BackgroundFileButton, F, move(C::DotsPerInchField)},
        {"Color File... to Create Color... untested", bw, C::ColorFileButton, F, move(C::CreateColorButton)},
        {"Background File... back", bw, C::BackgroundFileButton, B, move(C::DestinationFileButton)},
        // Dual image: from Create Color... the style button does not qualify.
        {"dual image, Create Color...", dual, C::CreateColorButton, F, move(C::PatternWidthField)},
        {"dual image, Background File..., no depth nor dpi",
         [] {
             // The depth factor is inactive by default and Pixels/Inch is switched off here, so
             // the row for Background File... runs out of targets. It gives up at that point and
             // does not look on to the style button or Generate.
             PanelFacts f = StyleFacts(OutputStyle::DualImageStereogram);
             f.dotsPerInchActive = false;
             return f;
         }(),
         C::BackgroundFileButton, F, nothing},
        {"Pixels/Inch back to Background File...",
         [] {
             // Pixel Density is already inactive in the dual-image style. With Pattern Width off
             // too, the step falls through to Background File..., which Pattern Width hides in the
             // full backward walk.
             PanelFacts f = StyleFacts(OutputStyle::DualImageStereogram);
             f.patternWidthActive = false;
             return f;
         }(),
         C::DotsPerInchField, B, move(C::BackgroundFileButton)},
        {"Pixels/Inch back, nothing qualifies",
         [] {
             // Black and white has neither Background File..., Color File... nor Create Color...
             // enabled, so with both fields off no target is left. Destination File... is not a
             // fallback for this row, and the answer is a beep.
             PanelFacts f = StyleFacts(OutputStyle::BlackWhiteRds);
             f.patternWidthActive = false;
             f.pixelDensityActive = false;
             return f;
         }(),
         C::DotsPerInchField, B, beep},
    };
    for (const Case& c : cases) EXPECT_EQ(TabStep(c.from, c.direction, c.facts), c.step) << c.name;
}

TEST(PanelNavigationTest, ArrowsGoRoundTheStyleGroup)
{
    // Down and Left go on through black and white, random colour, custom colour and dual image; Up
    // and Right go back. Both wrap at the ends. A disabled dual image is skipped, not landed on:
    // Left from custom colour then gives black and white, and Right from black and white gives
    // custom colour.
    struct Case {
        CommandId from;
        Arrow arrow;
        bool dualEnabled;
        std::optional<CommandId> to;
    };
    const Case cases[] = {
        {C::BlackWhiteButton, Arrow::Down, true, C::RandomColorButton},
        {C::BlackWhiteButton, Arrow::Left, true, C::RandomColorButton},
        {C::RandomColorButton, Arrow::Down, true, C::CustomColorButton},
        {C::CustomColorButton, Arrow::Down, true, C::DualImageButton},
        {C::CustomColorButton, Arrow::Left, false, C::BlackWhiteButton},
        {C::DualImageButton, Arrow::Down, true, C::BlackWhiteButton},
        {C::DualImageButton, Arrow::Left, true, C::BlackWhiteButton},
        {C::BlackWhiteButton, Arrow::Up, true, C::DualImageButton},
        {C::BlackWhiteButton, Arrow::Right, false, C::CustomColorButton},
        {C::RandomColorButton, Arrow::Up, true, C::BlackWhiteButton},
        {C::CustomColorButton, Arrow::Right, true, C::RandomColorButton},
        {C::DualImageButton, Arrow::Up, true, C::CustomColorButton},
        {C::DualImageButton, Arrow::Right, true, C::CustomColorButton},
        // Elsewhere the arrows are the control's own.
        {C::GenerateButton, Arrow::Down, true, std::nullopt},
        {C::PatternWidthField, Arrow::Left, true, std::nullopt},
    };
    for (const Case& c : cases) {
        // Fresh facts for each row leave dualEnabled as the one fact that varies. The style stays
        // at its default throughout, so the step has to go by the button the arrow starts from and
        // not by the chosen style.
        PanelFacts facts;
        facts.dualImageEnabled = c.dualEnabled;
        EXPECT_EQ(ArrowStep(c.from, c.arrow, facts), c.to)
            << static_cast<int>(c.from) << " arrow " << static_cast<int>(c.arrow);
    }
}

TEST(PanelNavigationTest, MnemonicLetters)
{
    // The last two members are separate answers. C counts as a mnemonic whatever the style,
    // because IsMnemonicLetter is not given one, but in black and white or dual image it comes
    // with no command. A caller must be ready for true together with an empty command.
    struct Case {
        char letter;
        OutputStyle style;
        bool isMnemonic;
        std::optional<CommandId> command;
    };
    const auto bw = OutputStyle::BlackWhiteRds;
    // B and R give their commands in black and white although both buttons are disabled in that
    // style. The answer says which button a letter means, not whether that button can be pressed.
    const Case cases[] = {
        {'g', bw, true, C::GenerateButton},      {'G', bw, true, C::GenerateButton},
        {'s', bw, true, C::SourceFileButton},    {'D', bw, true, C::DestinationFileButton},
        {'b', bw, true, C::BackgroundFileButton}, {'r', bw, true, C::CreateColorButton},
        {'X', bw, true, C::ExitButton},          {'c', bw, true, std::nullopt},
        {'C', OutputStyle::DualImageStereogram, true, std::nullopt},
        {'c', OutputStyle::CustomColorRds, true, C::ColorFileButton},
        {'a', bw, false, std::nullopt},          {'5', bw, false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::IsMnemonicLetter(c.letter), c.isMnemonic) << c.letter;
        EXPECT_EQ(shell::MnemonicCommand(c.letter, c.style), c.command) << c.letter;
    }
}

TEST(PanelNavigationTest, OnlyInactiveFieldsRefuseClicks)
{
    PanelFacts facts;  // the depth factor does not apply, the other three do
    EXPECT_TRUE(shell::RefusesClick(C::DepthFactorField, facts));
    EXPECT_FALSE(shell::RefusesClick(C::PatternWidthField, facts));
    EXPECT_FALSE(shell::RefusesClick(C::DotsPerInchField, facts));
    // RefusesClick is about fields whose parameter does not apply. A disabled button gets false as
    // well, so false must not be read as meaning that the control is enabled.
    facts.backgroundFileEnabled = false;
    EXPECT_FALSE(shell::RefusesClick(C::BackgroundFileButton, facts));
}

}  // namespace
}  // namespace miragedots::testing

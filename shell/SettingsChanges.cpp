/*
 * Connects commands to the settings they change and reports changes of the program state. Menu
 * choices are written straight into the settings, while number fields are looked up in a table
 * that names the range and the member to fill. StateWatch keeps a copy of the state it last
 * reported and emits a signal only when the live state differs from it.
 */
#include "shell/SettingsChanges.h"

#include <array>

namespace miragedots::shell {
namespace {

// Each row holds a pointer to member, so one piece of code can serve every field through
// settings.*value. The array's size has to follow the number of rows.
constexpr std::array<FieldBinding, 4> kFieldBindings{{
    {CommandId::PatternWidthField, kPatternWidthRange, &GenerationSettings::patternWidth},
    {CommandId::PixelDensityField, kPixelDensityRange, &GenerationSettings::pixelDensity},
    {CommandId::DepthFactorField, kDepthFactorRange, &GenerationSettings::depthFactor},
    {CommandId::DotsPerInchField, kDotsPerInchRange, &GenerationSettings::dotsPerInch},
}};

}  // namespace

bool ApplyOptionCommand(CommandId id, GenerationSettings& s)
{
    switch (id) {
    case CommandId::Diverging: s.viewingMode = ViewingMode::Diverging; return true;
    case CommandId::Converging: s.viewingMode = ViewingMode::Converging; return true;
    case CommandId::EnableFilter: s.filterEnabled = true; return true;
    case CommandId::DisableFilter: s.filterEnabled = false; return true;
    case CommandId::MaximizeQuality: s.depthMapping = DepthMapping::MaximizeQuality; return true;
    case CommandId::MaximizeDepth: s.depthMapping = DepthMapping::MaximizeDepth; return true;
    case CommandId::MaximizeLevels: s.depthMapping = DepthMapping::MaximizeLevels; return true;
    case CommandId::AddGuideDots: s.guideDots = true; return true;
    case CommandId::NoGuideDots: s.guideDots = false; return true;
    case CommandId::UseRed: s.depthChannel = DepthChannel::Red; return true;
    case CommandId::UseGreen: s.depthChannel = DepthChannel::Green; return true;
    case CommandId::UseBlue: s.depthChannel = DepthChannel::Blue; return true;
    case CommandId::Oversample1: s.oversample = 1; return true;
    case CommandId::Oversample2: s.oversample = 2; return true;
    case CommandId::Oversample3: s.oversample = 3; return true;
    case CommandId::Oversample4: s.oversample = 4; return true;
    case CommandId::Oversample6: s.oversample = 6; return true;
    case CommandId::Oversample8: s.oversample = 8; return true;
    // The one command here that toggles; the others set a fixed value, so repeating them changes
    // nothing.
    case CommandId::HiddenSurface: s.hiddenSurface = !s.hiddenSurface; return true;
    // The settings are untouched when this returns false, so a caller can go on to try the command
    // elsewhere.
    default: return false;
    }
}

// The result points into the constant table and stays valid for the whole run.
const FieldBinding* BindingOf(CommandId id)
{
    for (const FieldBinding& binding : kFieldBindings)
        if (binding.id == id) return &binding;
    return nullptr;
}

// The state is held by reference and must outlive the watch. Its value at construction counts as
// already told, so followers get no signal for it.
StateWatch::StateWatch(const ProgramState& state, QObject* parent) : QObject(parent), state_(state), told_(state) {}

void StateWatch::noteChanges()
{
    if (SameNextRun(state_, told_)) return;
    // Updated before the signal, so a directly connected follower that calls noteChanges again
    // finds no difference and does not start a loop.
    told_ = state_;
    emit changed(state_);
}

}  // namespace miragedots::shell

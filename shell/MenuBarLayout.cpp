/*
 * Returns the menu bar as plain data, rebuilt on each call, with no widget and no state behind it.
 * Each entry pairs a command with its label and says whether it can carry a check mark.
 */
#include "shell/MenuBarLayout.h"

namespace miragedots::shell {
namespace {

// The null text alone marks a separator, so test the text before using the id. A search by id
// alone would go wrong in File, where the separator comes before the real Exit item and carries
// the same id.
constexpr MenuItem kSeparator{CommandId::Exit, nullptr, false};

}  // namespace

// The ampersand makes the letter after it the mnemonic, and no letter repeats within a menu: the
// three Maximize items take M, x and z. A new Options item must also avoid V, which the
// Oversampling title uses.
std::vector<Menu> MenuBarLayout()
{
    return {
        {"&File",
         {{CommandId::TextAsSource, "&Text as Source...", false},
          {CommandId::RevealPicture, "Re&veal a Picture...", false},
          kSeparator,
          {CommandId::Exit, "E&xit", false}}},
        {"&Configure", {{CommandId::Preferences, "&Preferences...", false}}},
        {"&Options",
         {{CommandId::Diverging, "&Diverging", true},
          {CommandId::Converging, "&Converging", true},
          kSeparator,
          {CommandId::EnableFilter, "&Enable Filter", true},
          {CommandId::DisableFilter, "D&isable Filter", true},
          kSeparator,
          {CommandId::MaximizeQuality, "&Maximize Quality", true},
          {CommandId::MaximizeDepth, "Ma&ximize Depth", true},
          {CommandId::MaximizeLevels, "Maximi&ze Levels", true},
          {CommandId::HiddenSurface, "&Hidden-Surface Removal", true},
          kSeparator,
          {CommandId::AddGuideDots, "&Add Guide Dots", true},
          {CommandId::NoGuideDots, "&No Guide Dots", true},
          kSeparator,
          {CommandId::UseRed, "Use &Red", true},
          {CommandId::UseGreen, "Use &Green", true},
          {CommandId::UseBlue, "Use &Blue", true},
          kSeparator,
          {CommandId::ModelView, "M&odel View...", false}}},
        {"&View",
         {{CommandId::ViewSource, "&Source File...", false},
          {CommandId::ViewDestination, "&Destination File...", false},
          {CommandId::ViewBackground, "&Background File...", false},
          {CommandId::Browse, "B&rowse...", false},
          kSeparator,
          {CommandId::RevealDepth, "R&eveal Depth...", false},
          kSeparator,
          {CommandId::Preview, "&Preview", true}}},
        {"&Help",
         {{CommandId::HelpContents, "&Contents...", false},
          {CommandId::HelpSearch, "&Search...", false},
          {CommandId::About, "&About...", false}}},
    };
}

}  // namespace miragedots::shell

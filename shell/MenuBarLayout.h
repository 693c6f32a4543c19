#pragma once

#include <array>
#include <vector>

#include "shell/CommandIds.h"

namespace miragedots::shell {

// The menu bar: items in order, a null text for a separator.
struct MenuItem {
    CommandId id;
    const char* text;
    bool checkable;
};

struct Menu {
    const char* title;
    std::vector<MenuItem> items;
};

// The menus from File to Help, each item once.
std::vector<Menu> MenuBarLayout();

// The last item of the Options menu: a submenu of oversampling factors,
// exactly one checked. Each factor's digit is its letter.
inline constexpr const char* kOversamplingTitle = "O&versampling";
struct FactorItem {
    CommandId id;
    const char* text;  // UTF-8
    int factor;
};
inline constexpr std::array<FactorItem, 6> kOversampleItems{{
    {CommandId::Oversample1, "&1\u00d7", 1},
    {CommandId::Oversample2, "&2\u00d7", 2},
    {CommandId::Oversample3, "&3\u00d7", 3},
    {CommandId::Oversample4, "&4\u00d7", 4},
    {CommandId::Oversample6, "&6\u00d7", 6},
    {CommandId::Oversample8, "&8\u00d7", 8},
}};

}  // namespace miragedots::shell

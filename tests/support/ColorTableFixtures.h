#pragma once

#include <cstdint>

#include "engine/ColorTables.h"

namespace miragedots::testing {

// No level is ever 999: an entry that still holds it was not written.
inline constexpr uint16_t kUntouched = 999;

inline ColorTables UntouchedTables()
{
    ColorTables tables;
    tables.red.fill(kUntouched);
    tables.green.fill(kUntouched);
    tables.blue.fill(kUntouched);
    return tables;
}

}  // namespace miragedots::testing

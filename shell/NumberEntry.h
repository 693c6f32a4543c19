#pragma once

#include <cstdint>
#include <string_view>

#include "engine/GenerationSettings.h"

namespace miragedots::shell {

// The number a field's text stands for, read as an unsigned whole number
// with blanks allowed around it. Text that is not such a number, or is too
// large for 32 bits, reads as 0, which no field accepts.
uint32_t ReadFieldNumber(std::string_view text);

// The value in force after a field loses the focus: the entry when the range
// accepts it, else the current value (and the caller beeps).
struct FieldCommit {
    int value;
    bool accepted;
};
FieldCommit CommitNumberField(std::string_view text, SettingRange range, int current);

}  // namespace miragedots::shell

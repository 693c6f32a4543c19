/*
 * Turns the text of a number field into a value to keep: the text is read as a number, which
 * replaces the current value only when the range contains it.
 */
#include "shell/NumberEntry.h"

#include <limits>

namespace miragedots::shell {

uint32_t ReadFieldNumber(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    const size_t last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checked after each digit, so value is at most 32 bits wide before the next
        // multiplication and the 64-bit arithmetic cannot wrap, however long the text.
        if (value > std::numeric_limits<uint32_t>::max()) return 0;
    }
    return static_cast<uint32_t>(value);
}

FieldCommit CommitNumberField(std::string_view text, SettingRange range, int current)
{
    const uint32_t entry = ReadFieldNumber(text);
    if (range.Contains(entry)) return {static_cast<int>(entry), true};
    return {current, false};
}

}  // namespace miragedots::shell

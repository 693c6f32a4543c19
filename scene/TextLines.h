#pragma once

#include <string_view>
#include <vector>

namespace miragedots::scene {

// One line of a text as the code points to draw, in order.
using TextLine = std::vector<char32_t>;

// Stands for every byte sequence that is not UTF-8.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Splits a text into the lines to draw. A line breaks at a newline and at
// the two characters backslash and n (a newline typed on a command line);
// a doubled backslash stands for one backslash. A carriage return, tab and
// the other control characters are white space, never glyphs. Bytes that are not
// UTF-8 (a stray continuation byte, a sequence cut short, an overlong
// form, a surrogate, a value past U+10FFFF) become one replacement
// character each, so no input is refused or read past its end.
std::vector<TextLine> SplitTextLines(std::string_view text);

}  // namespace miragedots::scene

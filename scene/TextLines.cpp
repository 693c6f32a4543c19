/*
 * Cuts a text into lines of code points in one pass from left to right. Backslash pairs are
 * matched on the raw bytes first; whatever remains is decoded and becomes a line break, a space or
 * a character to draw. Every step consumes at least one byte, so the pass ends on malformed input
 * too.
 */
#include "scene/TextLines.h"

#include <cstddef>
#include <cstdint>

namespace miragedots::scene {
namespace {

// The code point starting at text[at], and how many bytes it takes: a
// replacement character for one byte where the bytes are not UTF-8.
struct Decoded {
    char32_t codePoint;
    size_t length;
};

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

Decoded DecodeAt(std::string_view text, size_t at)
{
    const uint8_t lead = static_cast<uint8_t>(text[at]);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;  // below it the form is overlong
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return {kReplacementCharacter, 1};
    }
    // Needs at < text.size(), which the caller's loop ensures; otherwise the subtraction would
    // wrap.
    if (text.size() - at < length) return {kReplacementCharacter, 1};
    for (size_t k = 1; k < length; ++k) {
        const uint8_t byte = static_cast<uint8_t>(text[at + k]);
        // Only the lead byte is consumed, so E2 41 gives a replacement character and then a
        // readable A.
        if (!IsContinuation(byte)) return {kReplacementCharacter, 1};
        // Six bits a byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = value << 6 | (byte & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (value < smallest || value > 0x10FFFF || surrogate) return {kReplacementCharacter, 1};
    return {value, length};
}

}  // namespace

std::vector<TextLine> SplitTextLines(std::string_view text)
{
    // Starts with one line, so back() is valid and an empty text gives one empty line.
    std::vector<TextLine> lines(1);
    for (size_t at = 0; at < text.size();) {
        // Pairs are taken from the left, so two backslashes and an n give a backslash and the
        // letter n. A backslash before anything else, or at the end, is drawn as itself.
        if (text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == 'n' || text[at + 1] == '\\')) {
            if (text[at + 1] == 'n') {
                lines.emplace_back();
            } else {
                lines.back().push_back(U'\\');
            }
            at += 2;
            continue;
        }
        const Decoded decoded = DecodeAt(text, at);
        at += decoded.length;
        const char32_t c = decoded.codePoint;
        if (c == U'\n') {
            lines.emplace_back();
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            lines.back().push_back(U' ');  // tab, carriage return, other controls
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

}  // namespace miragedots::scene

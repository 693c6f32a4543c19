#include "ColorFileReader.h"

#include <cctype>
#include <span>

namespace miragedots {

// --- Reading -------------------------------------------------------------

int ColorFileLineReader::PeekByte()
{
    if (position_ == filled_) {
        if (failed_) return kFailed;
        const long long delivered = file_.Read(buffer_.data(), buffer_.size());
        if (delivered < 0) {
            failed_ = true;
            return kFailed;
        }
        position_ = 0;
        filled_ = static_cast<size_t>(delivered);
        if (filled_ == 0) return kEnd;
    }
    return buffer_[position_];
}

int ColorFileLineReader::NextByte()
{
    const int byte = PeekByte();
    if (byte >= 0) ++position_;
    return byte;
}

// A text stream delivers CR LF as a single '\n'; a CR on its own stays.
int ColorFileLineReader::NextCharacter()
{
    const int character = NextByte();
    if (character == '\r' && PeekByte() == '\n') return NextByte();
    return character;
}

ColorFileLineReader::Result ColorFileLineReader::NextLine(std::string& line)
{
    line.clear();
    while (line.size() < kMaxReadCharacters) {
        const int character = NextCharacter();
        if (character == kFailed) return Result::ReadFailed;
        if (character == kEnd) break;
        line.push_back(static_cast<char>(character));
        if (character == '\n') break;
    }
    return line.empty() ? Result::EndOfFile : Result::Line;
}

// --- Parsing -------------------------------------------------------------

namespace {

struct Keyword {
    std::string_view text;
    ColorLineKind kind;
};

// In the order they are tried.
constexpr Keyword kKeywords[] = {
    {"red", ColorLineKind::Red},
    {"green", ColorLineKind::Green},
    {"blue", ColorLineKind::Blue},
    {"black", ColorLineKind::Background},
};

bool StartsWithIgnoringCase(std::string_view line, std::string_view keyword)
{
    if (line.size() < keyword.size()) return false;
    for (size_t i = 0; i < keyword.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != keyword[i]) return false;
    }
    return true;
}

bool IsWhiteSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Beyond any valid number; a longer run of digits stays here rather than
// wrapping round into the valid range.
constexpr int kNumberCeiling = 1000000;

// One decimal integer as "%d" reads it: white space, an optional sign, at
// least one digit. Consumes what it read; false (text untouched) when the
// text holds no number here.
bool ReadNumber(std::string_view& text, int& number)
{
    size_t at = 0;
    while (at < text.size() && IsWhiteSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    if (at == text.size() || !IsDigit(text[at])) return false;
    int magnitude = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > kNumberCeiling) magnitude = kNumberCeiling;
    }
    number = negative ? -magnitude : magnitude;
    text.remove_prefix(at);
    return true;
}

// Fills the fields in order until a number cannot be read.
void ReadNumbers(std::string_view text, std::span<int* const> fields)
{
    for (int* field : fields) {
        if (!ReadNumber(text, *field)) return;
    }
}

}  // namespace

ColorLine ParseColorLine(std::string_view line)
{
    // The line is used as a C string: a NUL byte ends it.
    line = line.substr(0, line.find('\0'));

    ColorLine result;
    for (const Keyword& keyword : kKeywords) {
        if (!StartsWithIgnoringCase(line, keyword.text)) continue;
        result.kind = keyword.kind;
        // Numbers start one character after the keyword; a line that ends
        // at the keyword or right after it has none.
        const std::string_view numbers =
            line.size() > keyword.text.size() ? line.substr(keyword.text.size() + 1) : std::string_view();
        if (result.kind == ColorLineKind::Background) {
            ColorTriple& rgb = result.background;
            ReadNumbers(numbers, std::array<int*, 3>{&rgb.red, &rgb.green, &rgb.blue});
        } else {
            ReadNumbers(numbers, std::array<int*, 4>{&result.startLevel, &result.endLevel, &result.startLine,
                                                     &result.endLine});
        }
        return result;
    }
    return result;
}

}  // namespace miragedots

/*
 * Parses settings text into raw lines and changes single values among them. Get and Set both look
 * a key up through Find, which classifies the lines afresh with ShapeOf on every call, so the
 * lines themselves are the only record and a Set shows in the next Get. Text joins the lines
 * again; with no Set in between, it gives back exactly the bytes Parse was given.
 */
#include "shell/ProfileText.h"

#include <algorithm>
#include <cctype>

namespace miragedots::shell {
namespace {

// The carriage return counts as a blank, so in a file with "\r\n" line ends it never becomes part
// of a name or value.
constexpr char kBlanks[] = " \t\r";

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Compares byte by byte. The casts matter: std::tolower is undefined for a negative char other
// than EOF, which a byte above 127 can be.
bool SameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Takes off one pair only, and only when both ends are the same quote: "'a'" gives a, while a lone
// quote or a mixed pair stays as it is.
std::string Unquote(std::string_view value)
{
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// The value as it must stand in the file to read back unchanged: quoted
// when reading would otherwise trim its blanks or strip its quotes.
std::string Quoted(const std::string& value)
{
    if (value.empty()) return value;
    const bool trimmed = Trim(value).size() != value.size();
    const bool enclosed = value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
    // A value that has its own quotes gets a second pair, since Unquote removes the outer one on
    // reading: 'a' is written as "'a'" and comes back as 'a'.
    return trimmed || enclosed ? "\"" + value + "\"" : value;
}

// What one line of the file is.
struct LineShape {
    // Other covers blank lines, comments, a header without its closing bracket and text without an
    // equals sign; Find passes over them all.
    enum class Kind { Other, Section, Setting };
    Kind kind = Kind::Other;
    // Both views point into the line given to ShapeOf and are valid only while that line is
    // unchanged.
    std::string_view name;   // section name or key
    std::string_view value;  // a setting's raw value
};

// The first equals sign divides key from value, so "a=b=c" is key a with value "b=c". A ';' or '#'
// starts a comment only at the front of the line; further on it belongs to the value. Text after a
// header's closing bracket is ignored.
LineShape ShapeOf(std::string_view line)
{
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == ';' || text.front() == '#') return {};
    if (text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos) return {};
        return {LineShape::Kind::Section, Trim(text.substr(1, close - 1)), {}};
    }
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) return {};
    return {LineShape::Kind::Setting, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

}  // namespace

ProfileText ProfileText::Parse(std::string_view text)
{
    ProfileText profile;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // Only a last line without '\n' gets here. Text that ends in '\n' leaves the loop by its
        // condition, with no extra empty line added.
        if (end == std::string_view::npos) {
            profile.lines_.emplace_back(text.substr(start));
            profile.endsWithLineEnd_ = false;
            break;
        }
        profile.lines_.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return profile;
}

ProfileText::Found ProfileText::Find(std::string_view section, std::string_view key) const
{
    Found found;
    bool inSection = false;
    bool sectionDone = false;  // only the first matching section counts
    for (size_t i = 0; i < lines_.size() && !sectionDone; ++i) {
        const LineShape shape = ShapeOf(lines_[i]);
        if (shape.kind == LineShape::Kind::Section) {
            // The next header ends the section whatever its name, so a second section of the same
            // name is not searched.
            if (inSection) {
                sectionDone = true;
            } else if (SameWord(shape.name, section)) {
                inSection = found.sectionFound = true;
                // Starting at the header lets Set put the first key of an empty section directly
                // below it.
                found.lastLineOfSection = i;
            }
            continue;
        }
        if (!inSection || shape.kind != LineShape::Kind::Setting) continue;
        // Only settings move this on, so comments and blank lines that trail the section stay
        // below a key Set adds.
        found.lastLineOfSection = i;
        if (!found.keyFound && SameWord(shape.name, key)) {
            found.keyFound = true;
            found.keyLine = i;
        }
    }
    return found;
}

std::string ProfileText::Get(std::string_view section, std::string_view key, const std::string& fallback) const
{
    const Found found = Find(section, key);
    if (!found.keyFound) return fallback;
    return Unquote(ShapeOf(lines_[found.keyLine]).value);
}

void ProfileText::Set(std::string_view section, std::string_view key, const std::string& value)
{
    endsWithLineEnd_ = true;  // a saved file always ends its last line
    const Found found = Find(section, key);
    if (found.keyFound) {
        std::string& line = lines_[found.keyLine];
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        // The key keeps the file's spelling, but blanks around the equals sign go: "Viewer = a"
        // set to b becomes "Viewer=b". The name is a view into this same line, so the new text
        // must be built in full before the assignment overwrites it.
        line = std::string(ShapeOf(line).name) + "=" + Quoted(value) + (carriageReturn ? "\r" : "");
        return;
    }
    const std::string setting = std::string(key) + "=" + Quoted(value);
    if (found.sectionFound) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(found.lastLineOfSection + 1), setting);
        return;
    }
    // Appended piece by piece: GCC 12 at -O3 takes "[" + std::string(section)
    // for a copy that may overlap itself (a -Wrestrict false positive).
    std::string sectionLine(1, '[');
    sectionLine += section;
    sectionLine += ']';
    lines_.push_back(sectionLine);
    lines_.push_back(setting);
}

std::string ProfileText::Text() const
{
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i];
        if (i + 1 < lines_.size() || endsWithLineEnd_) text += '\n';
    }
    return text;
}

}  // namespace miragedots::shell

#include "FramePattern.h"

#include <optional>

namespace miragedots {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A frame number at `at` (which holds a '%'): "%d" or "%0Nd" with N from 1
// to kMaxFrameDigits. Its digit count and length, if it is one.
struct Conversion {
    int digits = 0;
    size_t length = 0;
};

std::optional<Conversion> ConversionAt(std::string_view name, size_t at)
{
    size_t i = at + 1;
    if (i < name.size() && name[i] == 'd') return Conversion{0, 2};
    if (i >= name.size() || name[i] != '0') return std::nullopt;
    ++i;
    int digits = 0;
    while (i < name.size() && IsDigit(name[i]) && digits <= kMaxFrameDigits) {
        digits = digits * 10 + (name[i] - '0');
        ++i;
    }
    if (digits < 1 || digits > kMaxFrameDigits || i >= name.size() || name[i] != 'd') return std::nullopt;
    return Conversion{digits, i + 1 - at};
}

// Whether the '%' at `at` starts what printf would take for a whole
// number ("%5d", "%-3i", "%u"): a frame number written another way.
bool LooksLikeANumber(std::string_view name, size_t at)
{
    size_t i = at + 1;
    while (i < name.size() && std::string_view("0123456789-+ #.'").find(name[i]) != std::string_view::npos) ++i;
    return i < name.size() && std::string_view("diu").find(name[i]) != std::string_view::npos;
}

// Whether the '%' at `at` starts another printf conversion that takes an
// argument ("%s", "%n", "%5s"), or ends the name: a name that printf would
// misread, meant as a pattern and mistyped, never a plain file name.
bool LooksLikeAnotherConversion(std::string_view name, size_t at)
{
    size_t i = at + 1;
    while (i < name.size() && std::string_view("0123456789-+#.").find(name[i]) != std::string_view::npos) ++i;
    return i >= name.size() || name[i] == 's' || name[i] == 'n';
}

// The name in single quotes, as the problems below show it. Appended piece
// by piece: GCC 12 at -O3 takes "'" + std::string(name) for a copy that may
// overlap itself (a -Wrestrict false positive).
std::string Quoted(std::string_view name)
{
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '\'';
    quoted += name;
    quoted += '\'';
    return quoted;
}

}  // namespace

std::string FramePattern::NameOf(long long number) const
{
    const std::string digitsOfNumber = std::to_string(number < 0 ? 0 : number);
    std::string name = before;
    if (static_cast<int>(digitsOfNumber.size()) < digits)
        name.append(static_cast<size_t>(digits) - digitsOfNumber.size(), '0');
    name += digitsOfNumber;
    name += after;
    return name;
}

FramePatternReading ReadFramePattern(std::string_view name)
{
    FramePatternReading reading;
    int conversions = 0;
    bool strayPercent = false;
    bool otherNumber = false;
    bool otherConversion = false;
    std::string* text = &reading.pattern.before;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') {
            text->push_back(name[i]);
            continue;
        }
        if (i + 1 < name.size() && name[i + 1] == '%') {
            text->push_back('%');
            ++i;
            continue;
        }
        if (const auto conversion = ConversionAt(name, i)) {
            ++conversions;
            reading.pattern.digits = conversion->digits;
            text = &reading.pattern.after;
            i += conversion->length - 1;
            continue;
        }
        strayPercent = true;
        otherNumber = otherNumber || LooksLikeANumber(name, i);
        otherConversion = otherConversion || LooksLikeAnotherConversion(name, i);
        text->push_back('%');
    }
    if (conversions == 0 && !otherNumber && !otherConversion) return FramePatternReading{};
    if (otherNumber) {
        reading.kind = FramePatternReading::Kind::Malformed;
        reading.problem = Quoted(name) + " writes its frame number as %d or %0Nd (%04d), not otherwise";
    } else if (conversions > 1) {
        reading.kind = FramePatternReading::Kind::Malformed;
        reading.problem = Quoted(name) + " holds more than one frame number";
    } else if (strayPercent) {
        reading.kind = FramePatternReading::Kind::Malformed;
        reading.problem = Quoted(name) +
                          " holds a '%' that is neither the frame number (%d or %04d) nor a percent sign (%%)";
    } else {
        reading.kind = FramePatternReading::Kind::Pattern;
        return reading;
    }
    reading.pattern = FramePattern{};
    return reading;
}

}  // namespace miragedots

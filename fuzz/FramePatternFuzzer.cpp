// Fuzz target: a frame sequence's file names. The input's first four bytes
// give a frame number, the rest a name as the user might type it. Whatever
// the name, reading it never fails in an unsafe way; a name read as a
// pattern expands as printf would expand it (checked against snprintf, which
// is safe only because the pattern was accepted: one "%d" or "%0Nd" and
// "%%"), and its parts written back as a pattern read the same.

#include <algorithm>
#include <cstdio>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "io/FramePattern.h"

namespace {

using miragedots::FramePattern;
using miragedots::FramePatternReading;

// The same text with every "%" written "%%".
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        escaped.push_back(c);
        if (c == '%') escaped.push_back('%');
    }
    return escaped;
}

// What printf makes of an accepted pattern with `number`.
std::string Printed(const std::string& pattern, int number)
{
    std::string out(pattern.size() + 32, '\0');
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int length = std::snprintf(out.data(), out.size(), pattern.c_str(), number);
#pragma GCC diagnostic pop
    FUZZ_CHECK(length >= 0 && static_cast<size_t>(length) < out.size());
    out.resize(static_cast<size_t>(length));
    return out;
}

// Whether printf would take a "%" of the name for a conversion that reads a
// string or writes a count ("%s", "%-5s", "%n"), or the name ends in a lone
// "%": a mistyped pattern, never a plain name.
bool HoldsAMistypedConversion(const std::string& name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') continue;
        if (i + 1 < name.size() && name[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t next = i + 1;
        while (next < name.size() && std::string("0123456789-+#.").find(name[next]) != std::string::npos) ++next;
        if (next == name.size() || name[next] == 's' || name[next] == 'n') return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    miragedots::fuzz::InputBytes input(data, size);
    const int number = static_cast<int>(input.U32() % 1000000000u);
    const std::vector<uint8_t> rest = input.Rest();
    const std::string name(rest.begin(), rest.end());

    const FramePatternReading reading = miragedots::ReadFramePattern(name);
    switch (reading.kind) {
    case FramePatternReading::Kind::Plain:
        FUZZ_CHECK(reading.pattern.before.empty() && reading.pattern.after.empty() && reading.problem.empty());
        FUZZ_CHECK(!HoldsAMistypedConversion(name));
        break;
    case FramePatternReading::Kind::Malformed:
        FUZZ_CHECK(!reading.problem.empty());
        break;
    case FramePatternReading::Kind::Pattern: {
        const FramePattern& pattern = reading.pattern;
        FUZZ_CHECK(pattern.digits >= 0 && pattern.digits <= miragedots::kMaxFrameDigits);
        const std::string expanded = pattern.NameOf(number);
        const std::string digits = std::to_string(number);
        FUZZ_CHECK(expanded.size() ==
                   pattern.before.size() + pattern.after.size() +
                       std::max(digits.size(), static_cast<size_t>(pattern.digits)));
        // printf stops at a NUL byte, which no file name holds.
        if (name.find('\0') == std::string::npos) FUZZ_CHECK(expanded == Printed(name, number));
        const std::string conversion = pattern.digits == 0 ? "%d" : "%0" + std::to_string(pattern.digits) + "d";
        const FramePatternReading again =
            miragedots::ReadFramePattern(Escaped(pattern.before) + conversion + Escaped(pattern.after));
        FUZZ_CHECK(again.kind == FramePatternReading::Kind::Pattern);
        FUZZ_CHECK(again.pattern.NameOf(number) == expanded);
        break;
    }
    }
    return 0;
}

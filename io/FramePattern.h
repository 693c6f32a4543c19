#pragma once

#include <string>
#include <string_view>

namespace miragedots {

// A file name that holds a frame number, as "depth%04d.png" writes it: the
// text before and after the number ("%%" there stands for one "%") and the
// number's least count of digits, zero-padded. The name is expanded here,
// never handed to printf.
struct FramePattern {
    std::string before;
    std::string after;
    int digits = 0;  // 0: as many as the number has

    // The name of frame `number` (0 or more).
    std::string NameOf(long long number) const;
};

// What a name is as a frame pattern.
struct FramePatternReading {
    enum class Kind {
        Plain,      // no frame number ("%d" or "%0Nd"): the name as it is
        Pattern,    // one frame number, any other "%" written "%%"
        Malformed,  // a frame number and something else after a "%", or
                    // a "%" that printf would take for a conversion
                    // ("%5d", "%s", "%n", a "%" at the end)
    };
    Kind kind = Kind::Plain;
    FramePattern pattern;  // for Kind::Pattern
    std::string problem;   // for Kind::Malformed: one line, for the user
};

// The widest padding a frame number takes ("%018d").
inline constexpr int kMaxFrameDigits = 18;

FramePatternReading ReadFramePattern(std::string_view name);

}  // namespace miragedots

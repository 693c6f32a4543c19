#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "colorfiles/BaseColors.h"
#include "io/ByteFile.h"

namespace miragedots {

// Reads a colour definition file as a text stream, one read at a time: a
// read stops after the line end or after 79 characters, whichever comes
// first. CR LF and a bare LF both count as one line-end character ('\n');
// so a line of more than 78 characters is split and its rest is read as a
// line of its own.
class ColorFileLineReader {
public:
    static constexpr size_t kMaxReadCharacters = 79;

    enum class Result { Line, EndOfFile, ReadFailed };

    explicit ColorFileLineReader(ByteFile& file) : file_(file) {}

    // The next read into `line`, with its '\n' when one was read.
    Result NextLine(std::string& line);

private:
    static constexpr int kEnd = -1;
    static constexpr int kFailed = -2;

    int NextByte();
    int PeekByte();
    int NextCharacter();

    ByteFile& file_;
    std::array<uint8_t, 512> buffer_{};
    size_t position_ = 0;
    size_t filled_ = 0;
    bool failed_ = false;
};

// What one line of a colour definition file says.
enum class ColorLineKind { Red, Green, Blue, Background, NoKeyword };

// The seven numbers of a line hold these defaults until the line gives them.
struct ColorLine {
    ColorLineKind kind = ColorLineKind::NoKeyword;
    int startLevel = 0;
    int endLevel = 0;
    int startLine = 0;
    int endLine = 1;
    ColorTriple background{0, 0, 0};

    bool IsGradient() const { return kind != ColorLineKind::Background && kind != ColorLineKind::NoKeyword; }
};

// Matches the keyword (without regard to case, over the keyword's own
// length, in the order red, green, blue, black) and reads the numbers
// starting one character after it. A number that cannot be read keeps its
// default, and so do all that follow it.
ColorLine ParseColorLine(std::string_view line);

}  // namespace miragedots

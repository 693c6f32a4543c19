/*
 * Checks the two steps that turn a color file into values. ColorFileLineReader cuts the bytes of a
 * file into reads of limited length, and ParseColorLine takes one line and gives its keyword,
 * gradient numbers and background. The reader is run over files held in memory, while the parser
 * is called on plain strings, so a failure points to one step or the other. Both are driven mainly
 * by tables of input and expected result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colorfiles/ColorFileReader.h"
#include "io/MemoryFile.h"

namespace miragedots {
namespace {

MemoryFileSystem::Bytes BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Every read the reader makes of `text`, until the end of the file.
std::vector<std::string> ReadsOf(const std::string& text)
{
    MemoryFileSystem files;
    files.Put("c.mdc", BytesOf(text));
    auto file = files.OpenForReading("c.mdc");
    ColorFileLineReader reader(*file);
    std::vector<std::string> reads;
    // The loop below stops on any result but Line, a failed read included, so the test of a failed
    // read calls NextLine itself.
    std::string line;
    while (reader.NextLine(line) == ColorFileLineReader::Result::Line) reads.push_back(line);
    return reads;
}

std::string Repeat(char c, size_t count) { return std::string(count, c); }

// A line end arrives as a single "\n" and takes up one of the 79 characters. So 78 letters and
// their line end fill one read exactly, while 79 letters fill it alone and the next read is just
// "\n".
TEST(ColorFileLineReader, ReadsAtMost79CharactersWithTheLineEndCountedOnce)
{
    // Six 73-byte lines, then a line whose CR is the last byte of the
    // reader's first 512-byte chunk and whose LF opens the second.
    std::string acrossChunks;
    for (int i = 0; i < 6; ++i) acrossChunks += Repeat('x', 71) + "\r\n";
    // The six lines before take 6 * 73 = 438 bytes and the 73 letters bring that to 511, which
    // puts the CR at offset 511 and the LF at 512.
    acrossChunks += Repeat('y', 73) + "\r\nz";
    std::vector<std::string> acrossChunksReads(6, Repeat('x', 71) + "\n");
    acrossChunksReads.push_back(Repeat('y', 73) + "\n");
    acrossChunksReads.push_back("z");

    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> reads;
    } cases[] = {
        {"empty file", "", {}},
        {"no line end after the last line", "RED 1 2 3 4", {"RED 1 2 3 4"}},
        {"CR LF is one line end", "A\r\nB", {"A\n", "B"}},
        {"bare LF", "A\nB\n", {"A\n", "B\n"}},
        {"a CR on its own is an ordinary character", "A\rB\r", {"A\rB\r"}},
        {"empty lines", "\r\n\n", {"\n", "\n"}},
        {"78 characters and CR LF fit one read", Repeat('a', 78) + "\r\nB", {Repeat('a', 78) + "\n", "B"}},
        {"79 characters leave the line end to a read of its own",
         Repeat('a', 79) + "\r\nB",
         {Repeat('a', 79), "\n", "B"}},
        {"a long line is split every 79 characters",
         Repeat('a', 200),
         {Repeat('a', 79), Repeat('a', 79), Repeat('a', 42)}},
        {"CR LF split between two chunks of the file", acrossChunks, acrossChunksReads},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadsOf(c.text), c.reads);
    }
}

TEST(ColorFileLineReader, AFailedReadIsNotTheEndOfTheFile)
{
    MemoryFileSystem files;
    files.Put("c.mdc", BytesOf("RED 1 2 3 4\r\n"));
    auto file = files.OpenForReading("c.mdc");
    // Set before the reader exists, so that its very first read of the file is the one that fails.
    files.FailReadCall(1);
    ColorFileLineReader reader(*file);
    std::string line;
    // A result of its own lets a caller tell a file that was cut short by an error from one that
    // simply ended.
    EXPECT_EQ(reader.NextLine(line), ColorFileLineReader::Result::ReadFailed);
}

// A flat copy of the parsed line, so that one comparison covers every value. The tables fill it by
// position, so the order of the fields must stay in step with them and with ParsedOf.
struct Parsed {
    ColorLineKind kind;
    int startLevel, endLevel, startLine, endLine;
    int red, green, blue;
    bool operator==(const Parsed&) const = default;
};

Parsed ParsedOf(const ColorLine& line)
{
    return {line.kind,           line.startLevel,       line.endLevel,        line.startLine,
            line.endLine,        line.background.red, line.background.green, line.background.blue};
}

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Parsed.
void PrintTo(const Parsed& p, std::ostream* os)
{
    *os << "kind " << static_cast<int>(p.kind) << " gradient " << p.startLevel << ' ' << p.endLevel << ' '
        << p.startLine << ' ' << p.endLine << " background " << p.red << ' ' << p.green << ' ' << p.blue;
}

// After the keyword one character is skipped, whatever it is, and numbers are read until one
// fails. "RED1 2 3 4 5" therefore loses its 1 and gives 2 3 4 5, and "REDDISH" loses a D and finds
// no number at "ISH". Values not reached keep their defaults: 0 0 0 1 for the gradient and 0 0 0
// for the background.
TEST(ParseColorLine, MatchesKeywordsOverTheirOwnLengthAndReadsNumbersOneCharacterAfter)
{
    using K = ColorLineKind;
    // The line with a zero byte needs its length of 12 spelled out, or the string would end at
    // that byte. The large numbers are picked to expose wrapping: 65636 is 65536 + 100 and
    // 4294967396 is 2^32 + 100, so either would turn into a plausible 100 in 16 or 32 bits. Values
    // past a million are held at 1000000 or -1000000.
    const struct {
        std::string line;
        Parsed parsed;
    } cases[] = {
        {"RED 1 2 3 4", {K::Red, 1, 2, 3, 4, 0, 0, 0}},
        {"green 5 6 7 8\n", {K::Green, 5, 6, 7, 8, 0, 0, 0}},
        {"BlUe 9 10 11 12", {K::Blue, 9, 10, 11, 12, 0, 0, 0}},
        {"BLACK 10 20 30", {K::Background, 0, 0, 0, 1, 10, 20, 30}},
        {"BLACK 10 20 30 40", {K::Background, 0, 0, 0, 1, 10, 20, 30}},
        {"black 50", {K::Background, 0, 0, 0, 1, 50, 0, 0}},
        // The keyword's own length only: the rest is skipped by one character.
        {"REDDISH 1 2 3 4", {K::Red, 0, 0, 0, 1, 0, 0, 0}},
        {"RED:1 2 3 4", {K::Red, 1, 2, 3, 4, 0, 0, 0}},
        {"RED1 2 3 4 5", {K::Red, 2, 3, 4, 5, 0, 0, 0}},
        {"BLUEBERRY 1 2 3 4", {K::Blue, 0, 0, 0, 1, 0, 0, 0}},
        // No numbers at all.
        {"RED", {K::Red, 0, 0, 0, 1, 0, 0, 0}},
        {"RED\n", {K::Red, 0, 0, 0, 1, 0, 0, 0}},
        {"RED ", {K::Red, 0, 0, 0, 1, 0, 0, 0}},
        // A number that cannot be read keeps its default, and so do the rest.
        {"RED 10 20 x 100", {K::Red, 10, 20, 0, 1, 0, 0, 0}},
        {"RED 1,2,3,4", {K::Red, 1, 0, 0, 1, 0, 0, 0}},
        {"RED 1 - 3 4", {K::Red, 1, 0, 0, 1, 0, 0, 0}},
        {"RED +5 -6 7 8", {K::Red, 5, -6, 7, 8, 0, 0, 0}},
        {"RED\t1\t2\r3  4 junk", {K::Red, 1, 2, 3, 4, 0, 0, 0}},
        {std::string("RED 1 2\0 3 4", 12), {K::Red, 1, 2, 0, 1, 0, 0, 0}},
        // Digits beyond any valid number stay beyond it instead of wrapping.
        {"RED 0 0 0 65636", {K::Red, 0, 0, 0, 65636, 0, 0, 0}},
        {"RED 0 0 0 4294967396", {K::Red, 0, 0, 0, 1000000, 0, 0, 0}},
        {"BLACK -99999999999 0 0", {K::Background, 0, 0, 0, 1, -1000000, 0, 0}},
        // No keyword.
        {"", {K::NoKeyword, 0, 0, 0, 1, 0, 0, 0}},
        {"\n", {K::NoKeyword, 0, 0, 0, 1, 0, 0, 0}},
        {"RE", {K::NoKeyword, 0, 0, 0, 1, 0, 0, 0}},
        {" RED 1 2 3 4", {K::NoKeyword, 0, 0, 0, 1, 0, 0, 0}},
        {"BLAC 1 2 3", {K::NoKeyword, 0, 0, 0, 1, 0, 0, 0}},
        {"YELLOW 1 2 3 4", {K::NoKeyword, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ParsedOf(ParseColorLine(c.line)), c.parsed);
    }
}

}  // namespace
}  // namespace miragedots

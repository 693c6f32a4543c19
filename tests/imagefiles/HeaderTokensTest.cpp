#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagefiles/HeaderTokens.h"
#include "io/MemoryFile.h"

namespace miragedots {
namespace {

// Reads the numbers (or words) of `text` until the first failure, and
// what byte is left unread after the last one.
struct Tokens {
    std::vector<std::string> read;
    int next = -1;
};

Tokens ReadAll(const std::string& text, HeaderTokens::Comments comments, bool words)
{
    MemoryFileSystem files;
    files.Put("header", MemoryFileSystem::Bytes(text.begin(), text.end()));
    auto file = files.OpenForReading("header");
    BufferedInput input(*file, 4);  // small blocks: tokens cross block ends
    HeaderTokens tokens(input, comments);
    Tokens out;
    for (;;) {
        if (words) {
            const std::string word = tokens.Word(8);
            if (word.empty()) break;
            out.read.push_back(word);
        } else {
            const long number = tokens.Number();
            if (number < 0) break;
            out.read.push_back(std::to_string(number));
        }
        out.next = input.Peek();
    }
    return out;
}

struct TokenCase {
    const char* text;
    HeaderTokens::Comments comments;
    bool words;
    std::vector<std::string> expected;
    int nextAfterLast;  // the byte after the last token, still unread
};

class HeaderTokenCases : public ::testing::TestWithParam<TokenCase> {};

TEST_P(HeaderTokenCases, ReadsTheTokensAndLeavesTheByteAfterTheLast)
{
    const TokenCase c = GetParam();
    const Tokens tokens = ReadAll(c.text, c.comments, c.words);
    EXPECT_EQ(tokens.read, c.expected) << c.text;
    if (!c.expected.empty()) {
        EXPECT_EQ(tokens.next, c.nextAfterLast) << c.text;
    }
}

using C = HeaderTokens::Comments;
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderTokenCases,
    ::testing::Values(
        // Numbers: any white space between, comments to the end of their
        // line (either line end), even inside a run of white space.
        TokenCase{"640 480\n255\n", C::Hash, false, {"640", "480", "255"}, '\n'},
        TokenCase{"\t\v\f 7\r\n8 ", C::Hash, false, {"7", "8"}, ' '},
        TokenCase{"# a comment 99\n12 #x\r34#y\n5", C::Hash, false, {"12", "34", "5"}, -1},
        // A comment may follow a number with no space between.
        TokenCase{"12#9\n3", C::Hash, false, {"12", "3"}, -1},
        // Without comments, "#" ends the numbers.
        TokenCase{"12 #9\n3", C::None, false, {"12"}, ' '},
        // A number stops at the first byte that is not a digit.
        TokenCase{"12x 3", C::Hash, false, {"12"}, 'x'},
        // Nine digits are the most a number may have.
        TokenCase{"999999999 1", C::Hash, false, {"999999999", "1"}, -1},
        TokenCase{"1234567890 1", C::Hash, false, {}, -1},
        TokenCase{"-1", C::Hash, false, {}, -1},
        TokenCase{"", C::Hash, false, {}, -1},
        // Words run to white space; "#" is part of a word when the format
        // has no comments.
        TokenCase{"PF\n3 2\n-1.0\n", C::None, true, {"PF", "3", "2", "-1.0"}, '\n'},
        TokenCase{"a#b c", C::None, true, {"a#b", "c"}, -1},
        TokenCase{"a #b\nc", C::Hash, true, {"a", "c"}, -1},
        // Eight bytes are the most this table's words may have.
        TokenCase{"12345678 x", C::None, true, {"12345678", "x"}, -1},
        TokenCase{"123456789 x", C::None, true, {}, -1}));

}  // namespace
}  // namespace miragedots

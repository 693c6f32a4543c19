#pragma once

#include <string>

#include "imagefiles/BufferedInput.h"

namespace miragedots {

// White space as the text headers of PGM/PPM and PFM count it.
inline bool IsHeaderSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The words and numbers of a text header (PGM/PPM, PFM, and the samples of
// plain PGM/PPM), separated by white space. PGM/PPM headers also hold
// comments: a "#" starts one and it runs to the end of its line.
// Each read leaves the byte after its word or number unread, so that a
// binary file's single white-space byte before its pixels can be checked.
class HeaderTokens {
public:
    enum class Comments { None, Hash };

    HeaderTokens(BufferedInput& input, Comments comments) : input_(input), comments_(comments) {}

    // A decimal number of digits only; -1 when none comes next or it has
    // more digits than any accepted field needs (so it cannot overflow).
    // It ends at the first byte that is not a digit.
    long Number();
    // The next word, up to white space; empty when none comes next or it is
    // longer than `maxLength` bytes.
    std::string Word(size_t maxLength);

    static constexpr int kMaxDigits = 9;

private:
    // Takes white space (and comments) and returns the first byte after
    // them, or -1 at the end.
    int SkipSpace();

    BufferedInput& input_;
    Comments comments_;
};

}  // namespace miragedots

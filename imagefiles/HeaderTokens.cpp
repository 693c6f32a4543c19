/*
 * Splits a text header into numbers and words, both skipping white space and comments first and
 * peeking ahead so that the byte ending a token stays unread.
 */
#include "HeaderTokens.h"

namespace miragedots {

int HeaderTokens::SkipSpace()
{
    int c = input_.Get();
    for (;;) {
        // Stops on the line end, which the next turn skips as white space, or on -1, which is
        // returned.
        if (c == '#' && comments_ == Comments::Hash) {
            while (c != '\n' && c != '\r' && c != -1) c = input_.Get();
        } else if (IsHeaderSpace(c)) {
            c = input_.Get();
        } else {
            return c;
        }
    }
}

long HeaderTokens::Number()
{
    int c = SkipSpace();
    if (c < '0' || c > '9') return -1;
    long value = 0;
    for (int digits = 1;; ++digits) {
        // Nine digits reach at most 999999999, which fits a 32-bit long; a tenth is refused before
        // it is added.
        if (digits > kMaxDigits) return -1;
        value = value * 10 + (c - '0');
        const int following = input_.Peek();
        if (following < '0' || following > '9') return value;
        c = input_.Get();
    }
}

std::string HeaderTokens::Word(size_t maxLength)
{
    int c = SkipSpace();
    std::string word;
    while (c != -1 && !IsHeaderSpace(c)) {
        if (word.size() == maxLength) return {};
        word.push_back(static_cast<char>(c));
        if (IsHeaderSpace(input_.Peek())) break;
        c = input_.Get();
    }
    return word;
}

}  // namespace miragedots

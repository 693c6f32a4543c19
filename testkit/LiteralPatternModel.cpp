/*
 * Synthesizes one line from 8-bit depth by literally resizing a pattern buffer, as a reference
 * result. LiteralSynthesizeLine fills the buffer with starting indices, then for each pixel
 * shrinks or grows it to that pixel's separation and reads one index. Equal indices become equal
 * dots afterwards, through a table of random draws or, in the dual style, through the background
 * column where the index first appeared. LiteralLineSynthesis passes the same result through the
 * LineSynthesis interface.
 */
#include "testkit/LiteralPatternModel.h"

#include <algorithm>
#include <map>

namespace miragedots::testing {
namespace {

// Only the first patternLength entries are live. The vectors are sized once by the caller and not
// enlarged here, so no separation may exceed kMaxSeparation.
struct PatternBuffer {
    std::vector<uint32_t> entries;
    std::vector<uint32_t> scratch;
    int patternLength = 0;
    int readPosition = 0;
    uint32_t nextIndex = 0;

    // Drops the k entries next in line and unrolls the rest to start at 0: from a b c d, reading
    // at b, k = 1 leaves c d a.
    void Shrink(int k)
    {
        const int L = patternLength;
        const int p = readPosition;
        std::copy(entries.begin(), entries.begin() + L, scratch.begin());
        for (int j = 0; j < L - k; ++j) entries[j] = scratch[(p + k + j) % L];
        patternLength = L - k;
        readPosition = 0;
    }

    // Puts k new indices in front, where the next pixels read them, with the old entries behind in
    // reading order. nextIndex moves on by k, so an index handed out here is not handed out again.
    void Grow(int k)
    {
        const int L = patternLength;
        const int p = readPosition;
        std::copy(entries.begin(), entries.begin() + L, scratch.begin());
        for (int j = 0; j < k; ++j) entries[j] = nextIndex + static_cast<uint32_t>(j);
        for (int j = 0; j < L; ++j) entries[k + j] = scratch[(p + j) % L];
        patternLength = L + k;
        nextIndex += static_cast<uint32_t>(k);
        readPosition = 0;
    }
};

}  // namespace

LiteralLine LiteralSynthesizeLine(const uint8_t* depth, int width, const SeparationTable& table, const DotRule& rule,
                                  RandomGenerator& random)
{
    const int halfWidth = rule.halfWidth;
    const int patternWidth = rule.patternWidth;
    const bool dual = rule.style == OutputStyle::DualImageStereogram;
    PatternBuffer buffer;
    buffer.entries.assign(static_cast<size_t>(LineSynthesizer::kMaxSeparation), 0);
    buffer.scratch.assign(static_cast<size_t>(LineSynthesizer::kMaxSeparation), 0);

    int t = 0;
    if (!dual) {
        // The buffer starts at the first pixel's separation, so that pixel causes no resize, and
        // growth numbers its indices from there.
        t = table[depth[0]];
        for (int i = 0; i < patternWidth; ++i) buffer.entries[i] = static_cast<uint32_t>(i);
        buffer.nextIndex = static_cast<uint32_t>(t);
    } else {
        // Descending from the middle pixel's separation; growth then hands
        // out indices from the pattern width on.
        t = table[depth[halfWidth - 1]];
        const int top = table[depth[halfWidth]];
        // The remainder is taken twice because % keeps a negative sign in C++: with pattern width
        // 100 and top 90, i = 90 gives -1, which becomes 99.
        for (int i = 0; i < t; ++i)
            buffer.entries[i] = static_cast<uint32_t>(((top - 1 - i) % patternWidth + patternWidth) % patternWidth);
        buffer.nextIndex = static_cast<uint32_t>(patternWidth);
    }
    const int start = t;
    buffer.patternLength = t;
    buffer.readPosition = 0;
    const uint32_t firstFresh = buffer.nextIndex;

    LiteralLine line;
    line.indices.resize(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        // The resize comes before the read, so this pixel already sees a buffer of its own
        // separation's length and repeats the index s pixels back if that was not dropped.
        const int s = table[depth[x]];
        if (s < t) buffer.Shrink(t - s);
        if (s > t) buffer.Grow(s - t);
        t = s;
        line.indices[x] = buffer.entries[buffer.readPosition];
        if (++buffer.readPosition == buffer.patternLength) buffer.readPosition = 0;
    }
    line.nextIndex = buffer.nextIndex;
    // Counts the starting entries plus those added by growth. In the dual style this can differ
    // from nextIndex, which starts at the pattern width whatever the starting length.
    line.created = static_cast<uint32_t>(start) + (buffer.nextIndex - firstFresh);

    if (dual) {
        // One draw per created index, though the dots come from the background:
        // an index shows the background pixel where it is first received.
        for (uint32_t i = 0; i < line.created; ++i) random.NextRandom();
        const int bytes = rule.background.bytesPerPixel;
        line.values.resize(static_cast<size_t>(width) * static_cast<size_t>(bytes));
        std::map<uint32_t, int> firstColumn;
        for (int x = 0; x < width; ++x) {
            // emplace keeps the first column stored for an index, so later pixels with that index
            // copy the same background pixel. Columns past the background's width wrap round.
            const int column = firstColumn.emplace(line.indices[x], x).first->second % rule.background.width;
            for (int b = 0; b < bytes; ++b)
                line.values[static_cast<size_t>(x * bytes + b)] = rule.background.pixels[column * bytes + b];
        }
        return line;
    }

    // Outside the dual style nextIndex equals created, so this makes one draw per created index,
    // in index order, including indices that a shrink dropped before any pixel showed them.
    std::vector<uint8_t> dotColorTable(line.nextIndex, 0);
    for (uint32_t i = 0; i < line.nextIndex; ++i) {
        const int r = random.NextRandom();
        if (rule.style == OutputStyle::RandomColorRds) dotColorTable[i] = static_cast<uint8_t>(r & 15);
        else dotColorTable[i] = (r & 16383) < rule.densityThreshold ? 1 : 0;
    }
    line.values.resize(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const int v = dotColorTable[line.indices[x]];
        // v is 0 or 1 in the custom colour style, so the product is 0 or the colour row, held to
        // the range of a byte.
        line.values[x] = static_cast<uint8_t>(rule.style == OutputStyle::CustomColorRds
                                                  ? std::clamp(rule.colorRow * v, 0, 255)
                                                  : v);
    }
    return line;
}

// The caller's array needs room for one byte a pixel, or bytesPerPixel bytes a pixel in the dual
// style.
uint32_t LiteralLineSynthesis::SynthesizeValues(const uint8_t* depth, int width, const SeparationTable& table,
                                                const DotRule& rule, RandomGenerator& random, uint8_t* values)
{
    const LiteralLine line = LiteralSynthesizeLine(depth, width, table, rule, random);
    std::copy(line.values.begin(), line.values.end(), values);
    return line.created;
}

}  // namespace miragedots::testing

#pragma once

#include <cstdint>
#include <vector>

#include "engine/Status.h"
#include "reveal/RevealDepth.h"

namespace miragedots {

// The rows around a sample of a picture's lines, read in one pass and kept,
// so that several looks at the same few lines cost one decode of the file
// rather than one each (a JPEG's decode is most of a tolerant reveal's
// reading). Holds only the rows asked for: memory follows the number of
// lines sampled, not the picture's height.
//
// A read that fails is kept too, and given to whoever asks for a band that
// reaches the row that failed, not before: each look fails exactly where a
// pass of its own over the file would have.
class SampledRows {
public:
    // Reads the picture from its first row to the last of `rows` (ascending,
    // each once), keeping those. A failure to restart is returned at once.
    Status Read(PictureRows& picture, std::vector<int> rows);

    int width() const { return width_; }
    int height() const { return height_; }

    // Line y's band: the rows halfHeight above and below it that exist,
    // each of which must have been asked for; `centre` tells which of
    // them is y.
    Status BandOf(int y, int halfHeight, std::vector<const uint8_t*>& band, int& centre) const;

    // Lets the rows go, once every look at them is done.
    void Release() { pixels_ = {}; kept_ = {}; rowsRead_ = 0; }

private:
    const uint8_t* Row(int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<int> kept_;
    std::vector<std::vector<uint8_t>> pixels_;
    int rowsRead_ = 0;  // rows from the top read whole
    Status failure_ = Status::Ok();
};

}  // namespace miragedots

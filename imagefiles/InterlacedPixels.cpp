/*
 * Stores an Adam7 image pass by pass and rebuilds its full rows. The constructor sizes the passes
 * and gives row storage only to those that hold pixels; AddRow then hands out room for each pass's
 * rows, top first, and GatherRow merges the passes that touch one image row. GatherRow does not
 * check that the rows it reads were added, so Complete must hold first.
 */
#include "imagefiles/InterlacedPixels.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace miragedots {
namespace {

// Adam7: the first column and row of each pass, and its steps across and
// down.
struct PassGrid {
    int x0, y0, dx, dy;
};
constexpr PassGrid kGrid[InterlacedPixels::kPasses] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Rounds up so that a partial step still counts: from column 4 in steps of 8, width 5 gives 1 and
// width 4 gives 0.
int Count(int size, int first, int step) { return size > first ? (size - first + step - 1) / step : 0; }

// Scatters a pass's pixels, `Bytes` each, to every `step`th pixel of a row.
template <size_t Bytes>
void Scatter(const uint8_t* from, int count, uint8_t* to, int step)
{
    const size_t stride = Bytes * static_cast<size_t>(step);
    for (int k = 0; k < count; ++k, from += Bytes, to += stride) std::memcpy(to, from, Bytes);
}

}  // namespace

InterlacedPixels::InterlacedPixels(int width, int height, int pixelBytes)
    : pixelBytes_(pixelBytes)
{
    for (int p = 0; p < kPasses; ++p) {
        Pass& pass = passes_[p];
        pass.width = Count(width, kGrid[p].x0, kGrid[p].dx);
        // A pass without columns has no rows either, whatever the height.
        pass.height = pass.width > 0 ? Count(height, kGrid[p].y0, kGrid[p].dy) : 0;
        if (pass.height > 0) pass.rows.emplace(static_cast<size_t>(pass.width) * static_cast<size_t>(pixelBytes), pass.height);
    }
}

int InterlacedPixels::PassWidth(int pass) const { return passes_[pass].width; }
int InterlacedPixels::PassHeight(int pass) const { return passes_[pass].height; }

uint8_t* InterlacedPixels::AddRow(int pass)
{
    if (pass < 0 || pass >= kPasses || !passes_[pass].rows) return nullptr;
    return passes_[pass].rows->Add();
}

bool InterlacedPixels::Complete() const
{
    // Passes without storage expect no rows, so they count as complete.
    return std::all_of(std::begin(passes_), std::end(passes_),
                       [](const Pass& pass) { return !pass.rows || pass.rows->count() == pass.height; });
}

void InterlacedPixels::GatherRow(int y, uint8_t* row) const
{
    for (int p = 0; p < kPasses; ++p) {
        const Pass& pass = passes_[p];
        const PassGrid& grid = kGrid[p];
        // Image row 4, for example, takes row 0 of pass 2, row 1 of pass 3 and row 2 of pass 5,
        // counting passes from 0.
        if (!pass.rows || y < grid.y0 || (y - grid.y0) % grid.dy != 0) continue;
        const uint8_t* from = pass.rows->Row((y - grid.y0) / grid.dy);
        uint8_t* to = row + static_cast<size_t>(grid.x0) * static_cast<size_t>(pixelBytes_);
        switch (pixelBytes_) {
        case 1:
            Scatter<1>(from, pass.width, to, grid.dx);
            break;
        case 2:
            Scatter<2>(from, pass.width, to, grid.dx);
            break;
        default:
            // Any size other than 1 or 2 is copied as three bytes a pixel.
            Scatter<3>(from, pass.width, to, grid.dx);
            break;
        }
    }
}

}  // namespace miragedots

#include "ColorGradient.h"

namespace miragedots {

void ApplyGradient(const ColorLine& line, GradientOrder order, std::array<uint16_t, 256>& table)
{
    const int startLevel = GradientLevelOf(line.startLevel);
    const int endLevel = GradientLevelOf(line.endLevel);
    const int first = GradientLevelOf(line.startLine);
    const int last = GradientLevelOf(line.endLine);

    // The running value is kept in single precision and picks up the
    // rounding of every addition, so a segment's end level can come out one
    // below its exact value; the next segment starts exactly on its own.
    const float step = static_cast<float>(endLevel - startLevel) / static_cast<float>(last - first);
    float running = static_cast<float>(startLevel);
    for (int position = first; position <= last; ++position) {
        table[static_cast<size_t>(TableEntryOf(position, order))] = static_cast<uint16_t>(static_cast<int>(running));
        running = running + step;
    }
}

}  // namespace miragedots

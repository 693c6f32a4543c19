/*
 * Finds a base colour by a linear search of kBaseColors; the index found is cast to the enum, so
 * table and enum must keep the same order.
 */
#include "BaseColors.h"

#include <cctype>

namespace miragedots {

std::optional<BaseColor> BaseColorNamed(std::string_view name)
{
    for (int i = 0; i < kBaseColorCount; ++i) {
        const std::string_view candidate = kBaseColors[static_cast<size_t>(i)].name;
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (size_t c = 0; c < name.size() && same; ++c) {
            // tolower takes only unsigned char values or EOF, hence the casts from a possibly
            // negative char.
            same = std::tolower(static_cast<unsigned char>(candidate[c])) ==
                   std::tolower(static_cast<unsigned char>(name[c]));
        }
        if (same) return static_cast<BaseColor>(i);
    }
    return std::nullopt;
}

}  // namespace miragedots

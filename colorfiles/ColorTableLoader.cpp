#include "ColorTableLoader.h"

namespace miragedots {

// The colour styles arrive with the colour file loader.
Status LoadColorTables(FileOpener&, const std::string&, const ColorLoadContext&, RandomGenerator&, ColorTables&)
{
    return Status::Fail(FailureKind::Refused, "Color File Error", "Not RANDOM or COLORFILE mode");
}

}  // namespace miragedots

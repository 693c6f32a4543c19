#pragma once

#include <string>

#include "engine/Status.h"

namespace miragedots::scene {

// The font the letters of a text are drawn in unless another is named.
inline constexpr char kDefaultTextFont[] = "DejaVu Sans:bold";

// A font file and the face in it to draw with.
struct FontFile {
    std::string path;
    int faceIndex = 0;
};

// Finds the font that `name` names: a fontconfig name ("DejaVu Serif",
// "DejaVu Sans Mono:bold", "sans-serif:italic"), or the path of a font file
// when it holds a '/'. An empty name is the default font.
//
// Fontconfig offers its nearest font for any name, so a name counts as
// found only when the family it asks for is one of the offered font's
// families (letter case and spaces aside) or one of fontconfig's generic
// families (sans-serif, serif, monospace, ...); a name that asks for no
// family (":bold") takes what fontconfig offers. Any other refusal names
// the font asked for and the family offered in its place.
Status FindFont(const std::string& name, FontFile& found);

}  // namespace miragedots::scene

#pragma once

// The values of the command line's options, each read whole from its text:
// nothing is taken from a value that is not all of the form it should be.

#include <map>
#include <optional>
#include <string>

#include "engine/GenerationSettings.h"
#include "scene/ModelView.h"

namespace miragedots::cli {

// A whole number, written in decimal digits with an optional minus sign.
std::optional<long long> ParseWholeNumber(const std::string& text);
// "full", "auto" or "MIN:MAX" with MIN below MAX, both finite numbers.
std::optional<DepthRange> ParseDepthRange(const std::string& text);
// "A-B" (A to B inclusive, A at most B) or "A-" (from A to the end), both
// whole numbers from 0.
bool ParseSlice(const std::string& text, long long& first, std::optional<long long>& last);
// A finite decimal number (from_chars' general form).
std::optional<double> ParseDecimal(const std::string& text);
// "WxH" (or "WXH"), both whole numbers within the sources' limits.
bool ParseSize(const std::string& text, int& width, int& height);
// "YAW,PITCH" or "YAW,PITCH,ROLL" in degrees, each from -360 to 360.
bool ParseView(const std::string& text, scene::ModelView& view);

// One of the names in `choices`, as it is spelled there.
template <class Enum>
std::optional<Enum> ParseChoice(const std::string& text, const std::map<std::string, Enum>& choices)
{
    const auto found = choices.find(text);
    if (found == choices.end()) return std::nullopt;
    return found->second;
}

}  // namespace miragedots::cli

/*
 * Reads option texts into checked values and reports a bad one as an empty optional or false,
 * leaving the message to the caller. The numbers go through from_chars, which ignores the locale
 * and takes no leading space or plus sign; comparing where it stopped with the end of the text
 * refuses anything left over. ParseWholeNumber also serves the slice and size readers, and
 * ParseDecimal the view reader, so a change to either reaches those forms too.
 */
#include "cli/OptionValues.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "job/SceneSource.h"

namespace miragedots::cli {
namespace {

// The largest frame position --frames takes.
constexpr long long kLastFramePosition = 999999999;

}  // namespace

// "12" gives 12 and "-3" gives -3, while "", "+3", "12x" and a number too large for long long give
// nothing. Callers that want no negative numbers must check for them.
std::optional<long long> ParseWholeNumber(const std::string& text)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<DepthRange> ParseDepthRange(const std::string& text)
{
    if (text == "full") return DepthRange::Full();
    if (text == "auto") return DepthRange::Auto();
    // The search starts at the second character, so MIN cannot be empty: ":5" is refused here.
    const size_t colon = text.find(':', 1);
    if (colon == std::string::npos) return std::nullopt;
    double low = 0;
    double high = 0;
    const char* first = text.data();
    const char* middle = first + colon;
    const char* last = first + text.size();
    const auto lowRead = std::from_chars(first, middle, low);
    const auto highRead = std::from_chars(middle + 1, last, high);
    // Each number must fill its side of the colon. "0:1:2" splits at the first colon, and the
    // reading of "1:2" stops at the second one, short of the end.
    if (lowRead.ec != std::errc() || lowRead.ptr != middle || highRead.ec != std::errc() || highRead.ptr != last)
        return std::nullopt;
    // from_chars also accepts "inf" and "nan", so they are turned away here. The strict comparison
    // refuses an empty range such as "1:1".
    if (!std::isfinite(low) || !std::isfinite(high) || !(low < high)) return std::nullopt;
    return DepthRange::Between(low, high);
}

// "3-7" gives 3 and 7; "3-" gives 3 and clears last, which stands for the end. The outputs count
// only when the result is true: "7-3" has already set first to 7 when it is refused.
bool ParseSlice(const std::string& text, long long& first, std::optional<long long>& last)
{
    const size_t dash = text.find('-');
    // A dash in front would be a minus sign, so a negative start is refused before any number is
    // read.
    if (dash == std::string::npos || dash == 0) return false;
    const auto from = ParseWholeNumber(text.substr(0, dash));
    if (!from || *from < 0 || *from > kLastFramePosition) return false;
    first = *from;
    last.reset();
    if (dash + 1 == text.size()) return true;
    const auto to = ParseWholeNumber(text.substr(dash + 1));
    // Equal ends are allowed and mean one frame. In "3--7" the second part reads as -7, which is
    // below the start and so refused.
    if (!to || *to < *from || *to > kLastFramePosition) return false;
    last = *to;
    return true;
}

std::optional<double> ParseDecimal(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Exponents are accepted, so "1e3" gives 1000; "inf" and "nan" are read by from_chars but fail
    // the last test.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool ParseSize(const std::string& text, int& width, int& height)
{
    const size_t cross = text.find_first_of("xX");
    if (cross == std::string::npos) return false;
    const auto w = ParseWholeNumber(text.substr(0, cross));
    const auto h = ParseWholeNumber(text.substr(cross + 1));
    // The ranges are checked before the values are narrowed to int, and the outputs are written
    // only when both pass. In "640x480x2" the second part is "480x2", which is no whole number, so
    // the text is refused.
    if (!w || !h || !kSceneWidthRange.Contains(*w) || !kSceneHeightRange.Contains(*h)) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

// "30,-90" gives yaw 30, pitch -90 and roll 0. The view is written only after every angle has been
// read and counted, so a refused text leaves it unchanged.
bool ParseView(const std::string& text, scene::ModelView& view)
{
    std::vector<double> angles;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // Takes the piece up to the next comma, or the rest of the text after the last one. A
        // doubled or trailing comma makes an empty piece, which ParseDecimal refuses.
        const auto angle = ParseDecimal(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!angle || std::abs(*angle) > 360) return false;
        angles.push_back(*angle);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (angles.size() < 2 || angles.size() > 3) return false;
    view.yaw = angles[0];
    view.pitch = angles[1];
    // Set even when it was not given, so that no earlier roll stays in the view.
    view.roll = angles.size() == 3 ? angles[2] : 0;
    return true;
}

}  // namespace miragedots::cli

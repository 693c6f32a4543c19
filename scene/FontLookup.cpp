/*
 * Turns a font name into a file path and face index by asking fontconfig for its best match and
 * then checking that answer against what was asked. The family is noted from the parsed name, the
 * pattern is filled in and matched, and the match's families are compared with the noted one. Each
 * lookup through fontconfig loads its own configuration and frees it on return, so no state is
 * shared between calls. The result is written only on success; a failure leaves it untouched.
 */
#include "scene/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <memory>
#include <string_view>

#include "engine/MessageTexts.h"

namespace miragedots::scene {
namespace {

struct ConfigRelease {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternRelease {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Config = std::unique_ptr<FcConfig, ConfigRelease>;
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;

// The names fontconfig's own configuration maps to a font of the kind,
// whatever its family is called.
constexpr auto kGenericFamilies = std::to_array<std::string_view>(
    {"sans-serif", "sans", "serif", "monospace", "mono", "cursive", "fantasy", "system-ui", "emoji", "math"});

const FcChar8* AsFc(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }
std::string AsString(const FcChar8* text) { return reinterpret_cast<const char*>(text); }

// Family names compared as fontconfig compares them: letter case and
// spaces aside.
bool SameFamily(std::string_view a, std::string_view b)
{
    // Only ASCII letters are lowered and only the space is dropped: "DejaVu Sans" and "dejavusans"
    // both fold to "dejavusans", while a hyphen still counts.
    const auto fold = [](std::string_view name) {
        std::string folded;
        for (const char c : name)
            if (c != ' ') folded += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        return folded;
    };
    return fold(a) == fold(b);
}

bool IsGenericFamily(const std::string& family)
{
    for (const std::string_view generic : kGenericFamilies)
        if (SameFamily(family, generic)) return true;
    return false;
}

// The first family the offered font goes by, and whether any of its
// families is the one asked for.
bool OffersFamily(FcPattern* offered, const std::string& asked, std::string& firstFamily)
{
    FcChar8* family = nullptr;
    bool matches = false;
    for (int k = 0; FcPatternGetString(offered, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
        if (k == 0) firstFamily = AsString(family);
        if (SameFamily(AsString(family), asked)) matches = true;
    }
    return matches;
}

Status NotFound(const std::string& name, const std::string& offered)
{
    std::string text = std::string(messages::kFontNotFound) + ": \"" + name + "\"";
    if (!offered.empty()) text += " (the nearest is \"" + offered + "\")";
    return Status::Fail(FailureKind::Unsupported, messages::kSourceFileError, text);
}

}  // namespace

Status FindFont(const std::string& name, FontFile& found)
{
    const std::string wanted = name.empty() ? std::string(kDefaultTextFont) : name;
    if (wanted.find('/') != std::string::npos) {
        found = FontFile{wanted, 0};
        return Status::Ok();
    }
    const Config config(FcInitLoadConfigAndFonts());
    const Pattern pattern(FcNameParse(AsFc(wanted)));
    if (!config || !pattern) return NotFound(wanted, "");
    FcChar8* family = nullptr;
    // Read before the substitutions below, which add fallback families to the pattern: afterwards
    // a fallback could pass for the family asked for. The text is copied, as the string belongs to
    // the pattern.
    const std::string asked =
        FcPatternGetString(pattern.get(), FC_FAMILY, 0, &family) == FcResultMatch ? AsString(family) : "";

    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern offered(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!offered || FcPatternGetString(offered.get(), FC_FILE, 0, &file) != FcResultMatch) return NotFound(wanted, "");
    std::string offeredFamily;
    const bool familyMatches = OffersFamily(offered.get(), asked, offeredFamily);
    // For "sans-serif" an offer of "DejaVu Sans" passes because the name asked for is generic; the
    // same offer for a family "Foo" is refused, and the message names both.
    if (!asked.empty() && !familyMatches && !IsGenericFamily(asked)) return NotFound(wanted, offeredFamily);

    int index = 0;
    if (FcPatternGetInteger(offered.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    // The path is copied here because `file` points into `offered`, which is freed on return.
    found = FontFile{AsString(file), index};
    return Status::Ok();
}

}  // namespace miragedots::scene

// The run's separation tables.

#include "job/StereogramRun.h"

namespace miragedots::stereogram_run {

// The separation of every depth level, then the virtual line's.
bool Run::PrepareTables()
{
    table_ = BuildSeparationTable(settings_);
    // Hidden-surface lines take their separations from their own geometry,
    // which every accepted setting keeps within the pattern width.
    if (!table_.inRange && !settings_.hiddenSurface) {
        // The depth factor applies to Targa sources (and those treated as
        // one) only; a BMP source's advice names what the user can change
        // for it.
        return Fail(TreatedAsTarga(settings_) ? messages::kSeparationOutOfRange : messages::kSeparationOutOfRangeBmp);
    }
    return PrepareOversampling();
}

// The virtual line's separations, for a run of more than one sample a
// pixel. They span the same depths as the ordinary table, which accepted
// the settings already.
bool Run::PrepareOversampling()
{
    if (!oversampled()) return true;
    oversampleTable_ = BuildOversampleTable(settings_, settings_.oversample);
    if (!oversampleTable_.inRange && !settings_.hiddenSurface)
        return Fail(TreatedAsTarga(settings_) ? messages::kSeparationOutOfRange : messages::kSeparationOutOfRangeBmp);
    return true;
}

// The colour of each dot value: the style's, or the background's palette
// (a true-colour background's dots are colours already).
OversampleColors Run::ColorsForOversampling() const
{
    OversampleColors colors = OversampleColors::ForStyle(settings_.outputStyle, state_.colorTables);
    if (!dual()) return colors;
    const BackgroundImageInfo& background = backgroundImage_.info();
    for (int i = 0; i < background.paletteEntries && i < 256; ++i) {
        const Rgb& color = background.palette[static_cast<size_t>(i)];
        colors.Set(i, color.red, color.green, color.blue);
    }
    return colors;
}

}  // namespace miragedots::stereogram_run

// The run's colour tables and destination: its writer, header, lines and
// commit, and how failures are reported.

#include "job/StereogramRun.h"

namespace miragedots::stereogram_run {

bool Run::Fail(const Status& stepStatus, const char* jobText)
{
    env_.messages.ReportError(stepStatus.message());
    if (jobText != nullptr) env_.messages.ReportError(Message{kJobCaption, jobText});
    return false;
}

bool Run::Fail(const char* jobText)
{
    env_.messages.ReportError(Message{kJobCaption, jobText});
    return false;
}

DestinationFormat Run::Format() const
{
    DestinationFormat format{settings_.outputStyle, info().width, info().height, &state_.colorTables, &info()};
    if (dual()) {
        format.background = &backgroundImage_.info();
        if (!backgroundColors_.empty()) format.backgroundColors = &backgroundColors_;
        format.topDown = sourceTopDown();
    }
    format.blended = oversampled();
    format.linesFromTop = LinesGoFromTheTop();
    return format;
}

// The colour styles' tables, drawn or read before the destination exists.
bool Run::PrepareColorTables()
{
    const OutputStyle style = settings_.outputStyle;
    if (style == OutputStyle::RandomColorRds || style == OutputStyle::CustomColorRds) {
        // A PNG destination, like a Targa one, keeps the rows of a source
        // whose lines run from the top in that order.
        const ColorLoadContext context{style, settings_.destinationIsTarga || DestinationIsPngOrWebp(settings_), &info(),
                                       state_.backgroundChoice, state_.backgroundChoiceActive};
        const Status loaded =
            LoadColorTables(env_.files, settings_.colorFilePath, context, state_.random, state_.colorTables);
        if (!loaded) return Fail(loaded.AboutFile(settings_.colorFilePath), messages::kSettingUpColors);
        // A BMP stereogram's palette is the drawn tables, whatever the
        // source's content (a Targa file named ".bmp" makes BMP ones). A
        // Targa stereogram's random-colour map is fixed, and the PNG, GIF
        // and blended pictures of any source but a BMP one show that map's
        // colours, as the Targa stereogram of the same run does.
        const bool bmpDestination = (env_.destinationWriter == nullptr || env_.writerShowsDestinationFile) &&
                                    !DestinationIsPngOrWebp(settings_) && !settings_.destinationIsTarga;
        if (style == OutputStyle::RandomColorRds && info().kind != SourceKind::Bmp && !bmpDestination)
            UseRandomColorMap(state_.colorTables);
    }
    return true;
}

// The destination, its writer (chosen by its name) and its header.
bool Run::PrepareDestination()
{
    if (env_.destinationWriter != nullptr) {
        writer_ = env_.destinationWriter;
    } else {
        destination_ = env_.files.CreateForWriting(settings_.destinationPath);
        if (!destination_) {
            const std::string why = WhyNotOpened();
            return Fail(
                Status::Fail(FailureKind::IoFailed, messages::kDestinationFileError, messages::kCannotOpenDestination)
                    .Because(why)
                    .AboutFile(settings_.destinationPath),
                messages::kOpeningDestination);
        }
        const DestinationKind kind = settings_.destinationIsWebp    ? DestinationKind::Webp
                                     : settings_.destinationIsPng   ? DestinationKind::Png
                                     : settings_.destinationIsTarga ? DestinationKind::Targa
                                                                    : DestinationKind::Bmp;
        ownWriter_ = MakeDestinationWriter(kind, *destination_, imageLine_.get() + kDestinationOffset);
        writer_ = ownWriter_.get();
    }
    if (!CountBackgroundColorsForWriter()) return false;
    guideDotSize_ = GuideDotSizeOf(info().height);
    const Status written = writer_->WriteHeader(Format());
    if (!written) return Fail(written, messages::kWritingDestination);

    if (oversampled()) oversampleColors_ = ColorsForOversampling();
    ResetColorTables(state_.colorTables);
    return true;
}

// A writer of palette indices (a GIF frame's) takes a true-colour
// background that shows few colours: they are counted for it, each row
// read once, before its header.
bool Run::CountBackgroundColorsForWriter()
{
    if (!dual() || oversampled() || backgroundImage_.info().pixels != BackgroundPixels::TrueColor ||
        !writer_->WantsBackgroundColors())
        return true;
    bool fits = false;
    const Status counted = CountBackgroundColors(backgroundImage_, imageLine_.get() + kBackgroundRawOffset,
                                                 imageLine_.get() + kBackgroundRowOffset, 256, backgroundColors_, fits);
    backgroundRowRead_ = -1;
    if (!counted) return Fail(counted, nullptr);
    return true;
}

// Guide dots, then the line into the destination, then its progress:
// `linesBefore` lines written before it (lineIndex unless given).
bool Run::WriteLine(int lineIndex, uint8_t* values, int linesBefore)
{
    if (settings_.guideDots && !dual() && lineIndex < guideDotSize_) {
        if (oversampled())
            AddOversampledGuideDots(values, info().width, info().halfWidth, settings_.patternWidth, guideDotSize_,
                                    oversampleColors_);
        else
            AddGuideDots(values, info().width, info().halfWidth, settings_.patternWidth, guideDotSize_);
    }
    const Status written = writer_->WriteLine(values);
    if (!written) return Fail(written, messages::kWritingDestinationLine);
    env_.progress.ShowProgress(linesBefore >= 0 ? linesBefore : lineIndex, info().height);
    return true;
}

// What the destination's format keeps for after the last line.
bool Run::FinishDestination()
{
    const Status finished = writer_->Finish();
    if (!finished) return Fail(finished, messages::kWritingDestination);
    return true;
}

// The finished file takes the destination's name, or goes to the caller
// that puts it in place.
bool Run::CommitDestination()
{
    if (!destination_) return true;  // the environment's writer took the lines
    if (env_.uncommittedDestination != nullptr) {
        *env_.uncommittedDestination = std::move(destination_);
        return true;
    }
    if (destination_->Commit()) return true;
    return Fail(Status::Fail(FailureKind::IoFailed, messages::kDestinationFileError, messages::kWritingDestinationFile),
                messages::kWritingDestination);
}

}  // namespace miragedots::stereogram_run

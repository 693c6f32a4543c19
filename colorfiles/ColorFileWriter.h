#pragma once

#include <optional>
#include <string>
#include <vector>

#include "colorfiles/BaseColors.h"
#include "engine/Status.h"
#include "io/ByteFile.h"
#include "engine/MessageTexts.h"

namespace miragedots {

// The Create Color File dialog shows these in boxes of its own, with the
// platform's default caption; the empty caption stands for that.
inline constexpr char kColorDialogCaption[] = "";

// An empty list has no colour to write; the dialog refuses it under its
// own title before asking for a file name.
inline constexpr const char* kEmptyColorListCaption = messages::kCreateColorFile;
inline constexpr const char* kEmptyColorListText = messages::kNoColorsListed;

// Writes a colour definition file from the dialog's list of base-colour
// names (the first is the top of the picture) and its background choice
// (none when no background item is selected). Names are matched without
// regard to case. The file holds all RED lines, then all GREEN, then all
// BLUE, each ending in CR LF, and last the BLACK line without a line end;
// the n colours are spread evenly over the lines 0 to 100, integer
// divisions truncating.
//
// A found background name becomes `backgroundChoice`; with no background
// the file ends in "BLACK 0 0 0" and `backgroundChoice` stays as it is.
//
// Failures: an empty list (kEmptyColorListText) or an
// unknown colour name (messages::kReadingColorEntries), both before the
// file is touched; the file cannot be created (messages::kCannotOpenColorFile)
// or written or put in place (messages::kWritingColorFile); an unknown
// background name (messages::kReadingBackgroundColor), after the colour lines
// are written. The file takes its name only when all is written: after a
// failure a file already there stays as it was.
Status WriteColorFile(FileOpener& files, const std::string& path, const std::vector<std::string>& colorNames,
                      const std::optional<std::string>& backgroundName, BaseColor& backgroundChoice);

}  // namespace miragedots

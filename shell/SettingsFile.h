#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Status.h"

namespace miragedots::shell {

// Where the settings file lives and the folder of the program itself.
struct SettingsLocation {
    std::string settingsPath;      // .../miragedots/MIRAGE.INI
    std::string programDirectory;  // the executable's folder, without a trailing slash ("/" for the root)
};

// The five values kept between runs.
struct ShellSettings {
    std::string viewerProgram;
    std::string sourceDirectory;
    std::string destinationDirectory;
    std::string backgroundDirectory;
    std::string colorDirectory;
};

inline constexpr char kDefaultViewer[] = "xdg-open";

// The settings file goes to $XDG_CONFIG_HOME/miragedots/MIRAGE.INI, or to
// ~/.config/miragedots/ when that variable is unset, empty or not absolute.
// Null or empty inputs stand for unset variables; without a home either,
// the file sits beside the program.
SettingsLocation BuildSettingsPath(const char* xdgConfigHome, const char* home, std::string_view executablePath);

// The five settings from the file (read once), each default standing in
// for a missing file, section or key. Values are kept exactly as written.
ShellSettings LoadSettings(const SettingsLocation& location);

// The first of the four directories, in the order source, destination,
// background, colour, that cannot be entered: the message shows its text
// under the caption of its row. An empty text counts as not enterable; the
// text is taken as typed, without "~" expansion.
std::optional<Message> FirstInvalidDirectory(const ShellSettings& settings);

// Writes the five settings into the file, creating its folder. Other
// sections, keys and comments of the file stay as they were, in their
// order. The new file is written beside the old one and renamed over it, so
// an interrupted save leaves the old file whole. False when the folder or
// file cannot be written; the old file is then unchanged.
bool SaveSettings(const SettingsLocation& location, const ShellSettings& settings);

// Sets one value of the settings file, keeping the rest as it was (and
// creating the file and its folder when missing), as SaveSettings does: the
// window's own state that it keeps between runs ("[window]" "preview").
bool SaveProfileValue(const SettingsLocation& location, std::string_view section, std::string_view key,
                      const std::string& value);

// Whether the preview window was open when the program last ended:
// "[window]" "preview=1".
bool LoadPreviewShown(const SettingsLocation& location);
bool SavePreviewShown(const SettingsLocation& location, bool shown);

// Whether Options > Hidden-Surface Removal is on: "[options]"
// "hiddensurface=1"; off without the key.
bool LoadHiddenSurface(const SettingsLocation& location);
bool SaveHiddenSurface(const SettingsLocation& location, bool on);

// One value of a settings file in the usual "[section]" / "key=value"
// layout. Section and key names match without regard to letter case; the
// value loses surrounding blanks and one pair of enclosing quotes.
std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              const std::string& fallback);

}  // namespace miragedots::shell

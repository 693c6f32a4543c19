/*
 * Works out where the settings file lies, and loads and saves values in it through ProfileText.
 * Nothing is cached: every load reads the file again, and every save reads it, sets its own keys
 * and replaces the whole file by a rename, so keys it does not set are carried over. Missing keys
 * give defaults on loading, and a failed save is reported as false.
 */
#include "shell/SettingsFile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "shell/ProfileText.h"
#include "engine/MessageTexts.h"

namespace miragedots::shell {
namespace {

constexpr char kSettingsName[] = "MIRAGE.INI";
constexpr char kFilesSection[] = "files";
constexpr char kWindowSection[] = "window";
constexpr char kOptionsSection[] = "options";
constexpr char kDirectoriesSection[] = "directories";

// An empty variable is treated like one that is not set.
bool IsSet(const char* variable) { return variable != nullptr && variable[0] != '\0'; }

// The file's whole text; empty when it is missing or unreadable.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// For a directory, X_OK asks for the right to pass through it, not to list it. stat follows
// symbolic links, so a link to a folder is accepted. An empty path is refused.
bool CanEnter(const std::string& directory)
{
    struct stat status {};
    return !directory.empty() && ::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           ::access(directory.c_str(), X_OK) == 0;
}

// One write may take only part of the text: of 100 bytes, 60 may go first and the loop then sends
// the other 40. An interrupted call is repeated; a result of zero counts as failure, so the loop
// cannot run forever.
bool WriteAll(int descriptor, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// Writes a temporary file in the target's folder and renames it over the
// target; the target is either the old file or the whole new one.
bool ReplaceFile(const std::string& path, const std::string& text)
{
    // The temporary file lies beside the target because rename cannot cross file systems. mkstemp
    // overwrites the X's in this string, so from then on it holds the real name.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return false;
    // The data is forced to disk before the rename, so that a crash does not leave the new name on
    // unwritten contents.
    const bool written = WriteAll(descriptor, text) && ::fsync(descriptor) == 0;
    // Closed on its own line so that it also happens after a failed write; a combined condition
    // would skip it and leak the descriptor.
    const bool closed = ::close(descriptor) == 0;
    // A failure at any step falls through to the unlink, with the old target left as it was.
    if (written && closed && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace

// The program's folder is cut from the executable's path: "/opt/m/app" gives "/opt/m", "/app"
// gives "/" and a bare "app" gives ".". It serves as the default for the directories and, when
// neither variable helps, as the place of the settings file.
SettingsLocation BuildSettingsPath(const char* xdgConfigHome, const char* home, std::string_view executablePath)
{
    SettingsLocation location;
    const size_t slash = executablePath.find_last_of('/');
    // Made whole, then moved in: GCC 12 at -O3 takes an assignment of "." or
    // "/" for a copy that may overlap itself (a -Wrestrict false positive).
    const std::string_view folder = slash == std::string_view::npos ? std::string_view(".")
                                    : slash == 0                    ? std::string_view("/")
                                                                    : executablePath.substr(0, slash);
    location.programDirectory = std::string(folder);

    std::string configHome;
    // A relative XDG_CONFIG_HOME is ignored, as its specification demands, and HOME is tried next:
    // "/home/u" gives "/home/u/.config".
    if (IsSet(xdgConfigHome) && xdgConfigHome[0] == '/') configHome = xdgConfigHome;
    else if (IsSet(home)) configHome = std::string(home) + "/.config";

    if (configHome.empty()) {
        const std::string& folder = location.programDirectory;
        // The root folder is turned into an empty string so that the path begins with one slash,
        // not two.
        location.settingsPath = (folder == "/" ? std::string() : folder) + "/" + kSettingsName;
    } else {
        location.settingsPath = configHome + "/miragedots/" + kSettingsName;
    }
    return location;
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              const std::string& fallback)
{
    return ProfileText::Parse(ReadText(path)).Get(section, key, fallback);
}

// Parses the file once for all five values. A key that is present but empty gives an empty string,
// not the default; for a directory, FirstInvalidDirectory then reports it.
ShellSettings LoadSettings(const SettingsLocation& location)
{
    const ProfileText file = ProfileText::Parse(ReadText(location.settingsPath));
    const std::string& folder = location.programDirectory;
    ShellSettings settings;
    settings.viewerProgram = file.Get(kFilesSection, "viewer", kDefaultViewer);
    settings.sourceDirectory = file.Get(kDirectoriesSection, "source", folder);
    settings.destinationDirectory = file.Get(kDirectoriesSection, "destination", folder);
    settings.backgroundDirectory = file.Get(kDirectoriesSection, "background", folder);
    settings.colorDirectory = file.Get(kDirectoriesSection, "color", folder);
    return settings;
}

// The order of the rows decides which directory is reported when several are bad. The viewer
// program is not checked here.
std::optional<Message> FirstInvalidDirectory(const ShellSettings& settings)
{
    const std::pair<const std::string*, const char*> rows[] = {
        {&settings.sourceDirectory, messages::kInvalidSourceDirectory},
        {&settings.destinationDirectory, messages::kInvalidDestinationDirectory},
        {&settings.backgroundDirectory, messages::kInvalidBackgroundDirectory},
        {&settings.colorDirectory, messages::kInvalidColorFileDirectory},
    };
    for (const auto& [directory, caption] : rows)
        if (!CanEnter(*directory)) return Message{caption, *directory};
    return std::nullopt;
}

// All values are checked before anything on disk is touched, so a refused save changes nothing.
// With a line end let through, the rest of the value would be read back as a line of its own.
bool SaveSettings(const SettingsLocation& location, const ShellSettings& settings)
{
    const std::string& path = location.settingsPath;
    // A line end inside a value would break the file's layout.
    for (const std::string* value : {&settings.viewerProgram, &settings.sourceDirectory,
                                     &settings.destinationDirectory, &settings.backgroundDirectory,
                                     &settings.colorDirectory})
        if (value->find_first_of("\r\n") != std::string::npos) return false;

    std::error_code ignored;
    // The error can be ignored: if the folder is still missing, ReplaceFile cannot create its
    // temporary file and the save returns false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Read again just before writing, so that comments and the keys of other savers, such as the
    // preview's, are kept.
    ProfileText file = ProfileText::Parse(ReadText(path));
    file.Set(kFilesSection, "viewer", settings.viewerProgram);
    file.Set(kDirectoriesSection, "source", settings.sourceDirectory);
    file.Set(kDirectoriesSection, "destination", settings.destinationDirectory);
    file.Set(kDirectoriesSection, "background", settings.backgroundDirectory);
    file.Set(kDirectoriesSection, "color", settings.colorDirectory);
    return ReplaceFile(path, file.Text());
}

// The same steps as SaveSettings for a single key. Only the value is checked for line ends;
// section and key are written as given, so they must be plain names.
bool SaveProfileValue(const SettingsLocation& location, std::string_view section, std::string_view key,
                      const std::string& value)
{
    if (value.find_first_of("\r\n") != std::string::npos) return false;
    const std::string& path = location.settingsPath;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    ProfileText file = ProfileText::Parse(ReadText(path));
    file.Set(section, key, value);
    return ReplaceFile(path, file.Text());
}

bool LoadPreviewShown(const SettingsLocation& location)
{
    // Only "1" means shown; a missing file or key, or any other text such as "true", means hidden.
    return ReadProfileString(location.settingsPath, kWindowSection, "preview", "0") == "1";
}

bool SavePreviewShown(const SettingsLocation& location, bool shown)
{
    return SaveProfileValue(location, kWindowSection, "preview", shown ? "1" : "0");
}

// Read by the same rule as the preview's flag: anything but "1" is off.
bool LoadHiddenSurface(const SettingsLocation& location)
{
    return ReadProfileString(location.settingsPath, kOptionsSection, "hiddensurface", "0") == "1";
}

bool SaveHiddenSurface(const SettingsLocation& location, bool on)
{
    return SaveProfileValue(location, kOptionsSection, "hiddensurface", on ? "1" : "0");
}

}  // namespace miragedots::shell

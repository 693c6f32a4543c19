#include "shell/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace miragedots::shell {
namespace {

constexpr char kSettingsName[] = "MIRAGE.INI";
constexpr char kBlanks[] = " \t\r";

bool IsSet(const char* variable) { return variable != nullptr && variable[0] != '\0'; }

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool SameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

}  // namespace

SettingsLocation BuildSettingsPath(const char* xdgConfigHome, const char* home, std::string_view executablePath)
{
    SettingsLocation location;
    const size_t slash = executablePath.find_last_of('/');
    if (slash == std::string_view::npos) location.programDirectory = ".";
    else if (slash == 0) location.programDirectory = "/";
    else location.programDirectory = std::string(executablePath.substr(0, slash));

    std::string configHome;
    if (IsSet(xdgConfigHome) && xdgConfigHome[0] == '/') configHome = xdgConfigHome;
    else if (IsSet(home)) configHome = std::string(home) + "/.config";

    if (configHome.empty()) {
        const std::string& folder = location.programDirectory;
        location.settingsPath = (folder == "/" ? std::string() : folder) + "/" + kSettingsName;
    } else {
        location.settingsPath = configHome + "/miragedots/" + kSettingsName;
    }
    return location;
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              const std::string& fallback)
{
    std::ifstream file(path);
    std::string line;
    bool inSection = false;
    while (std::getline(file, line)) {
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == ';' || text.front() == '#') continue;
        if (text.front() == '[') {
            const size_t close = text.find(']');
            inSection = close != std::string_view::npos && SameWord(Trim(text.substr(1, close - 1)), section);
            continue;
        }
        const size_t equals = text.find('=');
        if (!inSection || equals == std::string_view::npos) continue;
        if (SameWord(Trim(text.substr(0, equals)), key)) return Unquote(Trim(text.substr(equals + 1)));
    }
    return fallback;
}

ShellSettings LoadSettings(const SettingsLocation& location)
{
    const std::string& file = location.settingsPath;
    const std::string& folder = location.programDirectory;
    ShellSettings settings;
    settings.viewerProgram = ReadProfileString(file, "files", "viewer", kDefaultViewer);
    settings.sourceDirectory = ReadProfileString(file, "directories", "source", folder);
    settings.destinationDirectory = ReadProfileString(file, "directories", "destination", folder);
    settings.backgroundDirectory = ReadProfileString(file, "directories", "background", folder);
    settings.colorDirectory = ReadProfileString(file, "directories", "color", folder);
    return settings;
}

}  // namespace miragedots::shell

/*
 * Judges paths in two ways. The name tests look only at the text, so they work for files that do
 * not exist, while the identity functions ask the file system and give false or nothing when it
 * cannot answer.
 */
#include "FileNames.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>

namespace miragedots {

namespace {

// Only the path's letters are lowered, so the ending must be given in lower case: "A.PNG" matches
// ".png", but no path matches ".PNG".
bool EndsWith(std::string_view path, std::string_view ending)
{
    // Without this test the subtraction below would wrap around for a path shorter than the
    // ending.
    if (path.size() < ending.size()) return false;
    const std::string_view tail = path.substr(path.size() - ending.size());
    for (size_t i = 0; i < ending.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i]) return false;
    }
    return true;
}

}  // namespace

bool IsPngName(std::string_view path) { return EndsWith(path, ".png"); }

bool IsGifName(std::string_view path) { return EndsWith(path, ".gif"); }

bool IsWebpName(std::string_view path) { return EndsWith(path, ".webp"); }

bool IsDepthImageName(std::string_view path)
{
    for (const std::string_view ending : {".png", ".pgm", ".ppm", ".pfm", ".jpg", ".jpeg", ".webp"}) {
        if (EndsWith(path, ending)) return true;
    }
    return false;
}

bool IsTargaName(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    // Cutting the directory off first keeps a dot in a folder name from counting: "maps.tga/depth"
    // leaves "depth", which has no extension.
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return false;
    // Extensions here may be longer than three letters: "map.tgax" is no Targa name.
    const std::string_view extension = name.substr(dot);
    static constexpr char kTarga[] = ".TGA";
    // sizeof counts the terminating zero, hence the 1 taken off: the extension must have 4
    // characters, dot included.
    if (extension.size() != sizeof kTarga - 1) return false;
    for (size_t i = 0; i < extension.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(extension[i])) != kTarga[i]) return false;
    }
    return true;
}

std::string DisplayNameOf(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool IsSameExistingFile(const std::string& first, const std::string& second)
{
    if (first.empty() || second.empty()) return false;
    std::error_code error;
    // The overload with an error code reports a missing file through it instead of throwing.
    const bool same = std::filesystem::equivalent(first, second, error);
    return !error && same;
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links, so a link and its target get the same identity.
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace miragedots

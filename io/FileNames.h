#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace miragedots {

// True when the extension of the path's last component (from its last dot)
// is ".TGA", in any letter case. An empty path is no Targa name.
bool IsTargaName(std::string_view path);

// True when the path ends in ".png", in any letter case: such a
// destination or background is a PNG file.
bool IsPngName(std::string_view path);

// True when the path ends in ".webp", in any letter case: such a
// destination is a lossless WebP picture, or the animated WebP of a frame
// sequence.
bool IsWebpName(std::string_view path);

// True when the path ends in ".gif", in any letter case: such a destination
// of a frame sequence is one animated GIF.
bool IsGifName(std::string_view path);

// True when the path ends in ".png", ".pgm", ".ppm", ".pfm", ".jpg", ".jpeg" or ".webp", in any
// letter case: the name of a depth map of today's tools. Such a source is
// told by its content where it can be read (job/SourceKinds); the name
// decides only for a file that cannot.
bool IsDepthImageName(std::string_view path);

// The file name without its directory.
std::string DisplayNameOf(std::string_view path);

// True when both paths name the same existing file, however they are
// spelled (relative, through links).
bool IsSameExistingFile(const std::string& first, const std::string& second);

// Which existing file a path names, however it is spelled: two paths name
// the same file when their identities are equal. None when the path names
// no file.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& path);

}  // namespace miragedots

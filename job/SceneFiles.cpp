#include "SceneFiles.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace miragedots {
namespace {

// A file read from memory it owns.
class OwnedBytesFile : public ByteFile {
public:
    explicit OwnedBytesFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    bool SeekTo(uint64_t offset) override
    {
        position_ = static_cast<size_t>(std::min<uint64_t>(offset, bytes_.size()));
        return true;
    }
    long long Read(uint8_t* buffer, size_t count) override
    {
        const size_t n = std::min(count, bytes_.size() - position_);
        if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return static_cast<long long>(n);
    }
    bool Write(const uint8_t*, size_t) override { return false; }

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};

}  // namespace

std::vector<uint8_t> PfmBytesOf(const scene::DepthPicture& picture)
{
    // "Pf", the size, and a negative scale: little-endian floats.
    const std::string header = "Pf\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n-1.0\n";
    const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    std::vector<uint8_t> bytes(header.size() + 4 * pixels);
    std::memcpy(bytes.data(), header.data(), header.size());
    uint8_t* out = bytes.data() + header.size();
    for (int row = picture.height - 1; row >= 0; --row) {
        for (int x = 0; x < picture.width; ++x) {
            uint32_t bits;
            const float value = picture.At(x, row);
            std::memcpy(&bits, &value, 4);
            for (int i = 0; i < 4; ++i) *out++ = static_cast<uint8_t>(bits >> (8 * i));
        }
    }
    return bytes;
}

std::unique_ptr<ByteFile> SceneFiles::OpenForReading(const std::string& path)
{
    const auto found = painters_.find(path);
    if (found == painters_.end()) return files_.OpenForReading(path);
    scene::DepthPicture picture;
    found->second(picture);
    return std::make_unique<OwnedBytesFile>(PfmBytesOf(picture));
}

std::unique_ptr<DestinationFile> SceneFiles::CreateForWriting(const std::string& path)
{
    return files_.CreateForWriting(path);
}

}  // namespace miragedots

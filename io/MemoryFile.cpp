#include "MemoryFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace miragedots {

class MemoryFile : public ByteFile {
public:
    MemoryFile(MemoryFileSystem& owner, std::shared_ptr<MemoryFileSystem::Bytes> bytes)
        : owner_(owner), bytes_(std::move(bytes))
    {
    }

    bool SeekTo(uint64_t offset) override
    {
        if (offset > SIZE_MAX / 2) return false;
        position_ = static_cast<size_t>(offset);
        return true;
    }

    long long Read(uint8_t* buffer, size_t count) override
    {
        if (++owner_.readCalls == owner_.failReadAt_) return -1;
        const size_t available = bytes_->size() - std::min(position_, bytes_->size());
        const size_t delivered = std::min(count, available);
        if (delivered != 0) std::memcpy(buffer, bytes_->data() + position_, delivered);
        position_ += delivered;
        return static_cast<long long>(delivered);
    }

    bool Write(const uint8_t* buffer, size_t count) override
    {
        if (++owner_.writeCalls == owner_.failWriteAt_) return false;
        if (bytes_->size() < position_ + count) bytes_->resize(position_ + count);
        if (count != 0) std::memcpy(bytes_->data() + position_, buffer, count);
        position_ += count;
        return true;
    }

private:
    MemoryFileSystem& owner_;
    std::shared_ptr<MemoryFileSystem::Bytes> bytes_;
    size_t position_ = 0;
};

std::optional<MemoryFileSystem::Bytes> MemoryFileSystem::Get(const std::string& path) const
{
    const auto found = files_.find(path);
    if (found == files_.end()) return std::nullopt;
    return *found->second;
}

bool MemoryFileSystem::IsDenied(const std::string& path) const
{
    return std::find(denied_.begin(), denied_.end(), path) != denied_.end();
}

std::unique_ptr<ByteFile> MemoryFileSystem::OpenForReading(const std::string& path)
{
    const auto found = files_.find(path);
    if (found == files_.end() || IsDenied(path)) return nullptr;
    return std::make_unique<MemoryFile>(*this, found->second);
}

std::unique_ptr<ByteFile> MemoryFileSystem::CreateForWriting(const std::string& path)
{
    if (path.empty() || IsDenied(path)) return nullptr;
    auto bytes = std::make_shared<Bytes>();
    files_[path] = bytes;
    return std::make_unique<MemoryFile>(*this, bytes);
}

}  // namespace miragedots

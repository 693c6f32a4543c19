/*
 * Keeps files as shared byte vectors, so an open file and the name it belongs to can point at the
 * same bytes. A created file writes into a vector that is listed at once among the written ones
 * and reaches the readable names only through Commit. The open files count their calls in the file
 * system that made them, which must therefore outlive them.
 */
#include "MemoryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace miragedots {

// A file read, or one being written: the latter holds its bytes apart and
// gives them to its name at the commit.
class MemoryFile : public DestinationFile {
public:
    MemoryFile(MemoryFileSystem& owner, std::shared_ptr<MemoryFileSystem::Bytes> bytes, std::string name = {})
        : owner_(owner), bytes_(std::move(bytes)), name_(std::move(name))
    {
    }

    bool SeekTo(uint64_t offset) override
    {
        // Half the range of size_t is the limit, which also keeps the position within what size_t
        // holds.
        if (offset > SIZE_MAX / 2) return false;
        position_ = static_cast<size_t>(offset);
        return true;
    }

    long long Read(uint8_t* buffer, size_t count) override
    {
        // The count goes up before the comparison, so the first call is number 1 and a target of 0
        // is not met by counting up from zero.
        if (++owner_.readCalls == owner_.failReadAt_) return -1;
        // A position past the end is clamped to the size, giving 0 bytes available: with 10 bytes
        // and position 12, 10 - 10 = 0.
        const size_t available = bytes_->size() - std::min(position_, bytes_->size());
        const size_t delivered = std::min(count, available);
        if (delivered != 0) std::memcpy(buffer, bytes_->data() + position_, delivered);
        position_ += delivered;
        return static_cast<long long>(delivered);
    }

    bool Write(const uint8_t* buffer, size_t count) override
    {
        if (committed_ || ++owner_.writeCalls == owner_.failWriteAt_) {
            // The failure is remembered, so a later Commit fails even if the writes after this one
            // succeed.
            writeFailed_ = true;
            return false;
        }
        // Writing beyond the end fills the gap with zeros: 4 bytes at position 6 of an empty file
        // make 10, the first six zero.
        if (bytes_->size() < position_ + count) bytes_->resize(position_ + count);
        if (count != 0) std::memcpy(bytes_->data() + position_, buffer, count);
        position_ += count;
        return true;
    }

    bool Commit() override
    {
        if (committed_ || name_.empty()) return false;
        // Set before the outcome is known, so a failed commit cannot be tried again.
        committed_ = true;
        return !writeFailed_ && owner_.Commit(name_, bytes_);
    }

private:
    MemoryFileSystem& owner_;
    std::shared_ptr<MemoryFileSystem::Bytes> bytes_;
    std::string name_;  // empty: a file opened for reading
    size_t position_ = 0;
    bool writeFailed_ = false;
    bool committed_ = false;
};

void MemoryFileSystem::Put(const std::string& path, Bytes bytes)
{
    std::lock_guard lock(lock_.mutex);
    // A new vector replaces the old one rather than changing it, so a file already open for
    // reading keeps the bytes it was opened with.
    files_[path] = std::make_shared<Bytes>(std::move(bytes));
}

bool MemoryFileSystem::Exists(const std::string& path) const
{
    std::lock_guard lock(lock_.mutex);
    return files_.count(path) != 0;
}

std::optional<MemoryFileSystem::Bytes> MemoryFileSystem::Get(const std::string& path) const
{
    std::lock_guard lock(lock_.mutex);
    const auto found = files_.find(path);
    if (found == files_.end()) return std::nullopt;
    return *found->second;
}

std::optional<MemoryFileSystem::Bytes> MemoryFileSystem::Written(const std::string& path) const
{
    std::lock_guard lock(lock_.mutex);
    const auto found = written_.find(path);
    if (found == written_.end()) return std::nullopt;
    return *found->second;
}

bool MemoryFileSystem::IsDenied(const std::string& path) const
{
    return std::find(denied_.begin(), denied_.end(), path) != denied_.end();
}

bool MemoryFileSystem::Commit(const std::string& path, const std::shared_ptr<Bytes>& bytes)
{
    std::lock_guard lock(lock_.mutex);
    // A commit made to fail returns before the name is touched, leaving its earlier bytes in
    // place.
    if (++commitCalls == failCommitAt_) return false;
    files_[path] = bytes;
    return true;
}

std::unique_ptr<ByteFile> MemoryFileSystem::OpenForReading(const std::string& path)
{
    std::lock_guard lock(lock_.mutex);
    const auto found = files_.find(path);
    if (found == files_.end() || IsDenied(path)) {
        errno = found == files_.end() ? ENOENT : EACCES;
        return nullptr;
    }
    return std::make_unique<MemoryFile>(*this, found->second);
}

std::unique_ptr<DestinationFile> MemoryFileSystem::CreateForWriting(const std::string& path)
{
    if (path.empty() || IsDenied(path)) {
        errno = path.empty() ? ENOENT : EACCES;
        return nullptr;
    }
    auto bytes = std::make_shared<Bytes>();
    std::lock_guard lock(lock_.mutex);
    // A second file created for the same path takes over this entry, while files_ stays unchanged
    // until the commit.
    written_[path] = bytes;
    return std::make_unique<MemoryFile>(*this, bytes, path);
}

}  // namespace miragedots

#include "PosixFile.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace miragedots {
namespace {

class PosixFile : public ByteFile {
public:
    explicit PosixFile(int descriptor) : descriptor_(descriptor) {}
    ~PosixFile() override { ::close(descriptor_); }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    bool SeekTo(uint64_t offset) override
    {
        if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
        const off_t target = static_cast<off_t>(offset);
        return ::lseek(descriptor_, target, SEEK_SET) == target;
    }

    long long Read(uint8_t* buffer, size_t count) override
    {
        // read() may deliver less than asked before the end (pipes, signals);
        // keep reading until the count is met or the file ends.
        size_t total = 0;
        while (total < count) {
            const ssize_t got = ::read(descriptor_, buffer + total, count - total);
            if (got < 0) {
                if (errno == EINTR) continue;
                return -1;
            }
            if (got == 0) break;
            total += static_cast<size_t>(got);
        }
        return static_cast<long long>(total);
    }

    bool Write(const uint8_t* buffer, size_t count) override
    {
        size_t total = 0;
        while (total < count) {
            const ssize_t put = ::write(descriptor_, buffer + total, count - total);
            if (put < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (put == 0) return false;
            total += static_cast<size_t>(put);
        }
        return true;
    }

private:
    int descriptor_;
};

std::unique_ptr<ByteFile> Adopt(int descriptor)
{
    if (descriptor < 0) return nullptr;
    struct stat info {};
    // A directory opens for reading on POSIX but is no file to read from.
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(descriptor);
        errno = error;  // the reason, for a message naming the file
        return nullptr;
    }
    return std::make_unique<PosixFile>(descriptor);
}

}  // namespace

std::unique_ptr<ByteFile> PosixFileOpener::OpenForReading(const std::string& path)
{
    if (path.empty()) return nullptr;
    return Adopt(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

std::unique_ptr<ByteFile> PosixFileOpener::CreateForWriting(const std::string& path)
{
    if (path.empty()) return nullptr;
    return Adopt(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

}  // namespace miragedots

#include "PosixFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace miragedots {
namespace {

class PosixFile : public DestinationFile {
public:
    explicit PosixFile(int descriptor) : descriptor_(descriptor) {}
    ~PosixFile() override { Close(); }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    bool SeekTo(uint64_t offset) override
    {
        if (descriptor_ < 0 || offset > static_cast<uint64_t>(INT64_MAX)) return false;
        const off_t target = static_cast<off_t>(offset);
        return ::lseek(descriptor_, target, SEEK_SET) == target;
    }

    long long Read(uint8_t* buffer, size_t count) override
    {
        if (descriptor_ < 0) return -1;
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
        const bool written = WriteAll(buffer, count);
        writeFailed_ = writeFailed_ || !written;
        return written;
    }

    // A file written in place (a device) has nothing to rename: committing
    // closes it, and a close that fails is a failed write.
    bool Commit() override { return Close() && !writeFailed_; }

protected:
    bool Close()
    {
        if (descriptor_ < 0) return true;
        const int closed = ::close(descriptor_);
        descriptor_ = -1;
        return closed == 0;
    }
    bool writeFailed() const { return writeFailed_; }

private:
    bool WriteAll(const uint8_t* buffer, size_t count)
    {
        if (descriptor_ < 0) return false;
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

    int descriptor_;
    bool writeFailed_ = false;
};

// A temporary file beside the name, renamed over it at the commit and
// removed when it goes uncommitted.
class TemporaryFile : public PosixFile {
public:
    TemporaryFile(int descriptor, std::string temporary, std::string name)
        : PosixFile(descriptor), temporary_(std::move(temporary)), name_(std::move(name))
    {
    }
    ~TemporaryFile() override
    {
        if (!committed_) Discard();
    }

    bool Commit() override
    {
        if (committed_) return false;
        const bool closed = Close();
        if (!closed || writeFailed() || ::rename(temporary_.c_str(), name_.c_str()) != 0) {
            Discard();
            return false;
        }
        committed_ = true;
        return true;
    }

private:
    void Discard()
    {
        Close();
        ::unlink(temporary_.c_str());
        committed_ = true;  // nothing left to remove
    }

    std::string temporary_;
    std::string name_;
    bool committed_ = false;
};

std::unique_ptr<PosixFile> Adopt(int descriptor)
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

// The name with six random letters and digits after it, its last
// component kept short enough for any file system's names.
std::string TemporaryNameFor(const std::string& name, std::mt19937& random)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr size_t kLongestStem = 200;
    const size_t slash = name.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string temporary = name.substr(0, start + std::min(name.size() - start, kLongestStem)) + ".";
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int i = 0; i < 6; ++i) temporary += kLetters[pick(random)];
    return temporary;
}

// A new empty file beside the name, with the mode given (the user's umask
// applies), or -1.
int CreateBeside(const std::string& name, mode_t mode, std::string& temporary)
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryNameFor(name, random);
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

}  // namespace

std::unique_ptr<ByteFile> PosixFileOpener::OpenForReading(const std::string& path)
{
    if (path.empty()) return nullptr;
    return Adopt(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

// A file already under the name must be one we may write, as when it was
// written in place. A device (/dev/null, a terminal) is still written in
// place. A regular file is replaced by a temporary one with its
// permissions, made beside the file a symbolic link leads to, so that the
// link stays a link.
std::unique_ptr<DestinationFile> PosixFileOpener::CreateForWriting(const std::string& path)
{
    if (path.empty()) return nullptr;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return nullptr;
        std::string temporary;
        const int descriptor = CreateBeside(path, 0666, temporary);  // the umask applies
        if (descriptor < 0) return nullptr;
        return std::make_unique<TemporaryFile>(descriptor, std::move(temporary), path);
    }
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;  // as writing it in place would say
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) return Adopt(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return nullptr;
    char resolved[PATH_MAX];
    const std::string name = ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
    std::string temporary;
    const int descriptor = CreateBeside(name, 0600, temporary);
    if (descriptor < 0) return nullptr;
    ::fchmod(descriptor, info.st_mode & 0777);
    return std::make_unique<TemporaryFile>(descriptor, std::move(temporary), name);
}

}  // namespace miragedots

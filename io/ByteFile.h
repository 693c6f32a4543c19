#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

namespace miragedots {

// An open file as the readers and writers see it: a byte stream that can
// rewind. Only a failed call is a failure; a read that delivers fewer bytes
// than asked for (the end of the file) is not.
class ByteFile {
public:
    virtual ~ByteFile() = default;

    // Moves to the given offset from the start; a position beyond the end
    // reads as the end of the file. False when the call failed.
    virtual bool SeekTo(uint64_t offset) = 0;
    bool SeekToStart() { return SeekTo(0); }
    // Reads up to `count` bytes into `buffer`, fewer only at the end of the
    // file. Returns the number delivered, or -1 when the call failed.
    virtual long long Read(uint8_t* buffer, size_t count) = 0;
    // Writes all `count` bytes. False when the call failed or could not
    // write them all (a full disk).
    virtual bool Write(const uint8_t* buffer, size_t count) = 0;
    // The memory this open file holds of bytes made for it as it was read
    // (a synthesised picture, rendered), which opening it again would
    // make again: one who will read it again may keep it open instead.
    // 0 for a file whose bytes are stored.
    virtual size_t BytesMadeWhenRead() const { return 0; }
};

// Reads a whole record after zero-filling it, so the part a short read does
// not deliver reads as zero; only a failed call is a failure.
inline bool ReadRecord(ByteFile& file, uint8_t* record, size_t size)
{
    for (size_t i = 0; i < size; ++i) record[i] = 0;
    return file.Read(record, size) >= 0;
}

// A file being made for writing. Its bytes go to a temporary file beside
// the name it was created for, and take that name only at Commit: a run
// that fails drops the file uncommitted, the temporary file goes, and a
// file already under the name stays as it was.
class DestinationFile : public ByteFile {
public:
    // Puts the bytes written under the name, replacing any file there.
    // False when that failed, or when a write before it did: the
    // temporary file is removed and the name keeps what it had. Nothing is
    // written after a commit.
    virtual bool Commit() = 0;
};

// Why this thread's last OpenForReading or CreateForWriting gave null, in
// the system's words ("No such file or directory"): every opener leaves
// errno as the call that failed set it. Asked right after the call.
inline std::string WhyNotOpened() { return std::error_code(errno, std::generic_category()).message(); }

// Where the job's files come from. A real file system for the programs, a
// memory one for tests and fuzzing.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    // An existing file, for reading; null when it cannot be opened, errno
    // saying why.
    virtual std::unique_ptr<ByteFile> OpenForReading(const std::string& path) = 0;
    // A new file for the name, empty, which replaces any file there only
    // when committed; null when it cannot be made (or the name is a file
    // that may not be written, or a folder), errno saying why.
    virtual std::unique_ptr<DestinationFile> CreateForWriting(const std::string& path) = 0;
};

}  // namespace miragedots
